#include "common/table_export.h"

#include <cstdlib>
#include <utility>

#include "machine/file_stem.h"

namespace splane {

TableExporter::TableExporter(std::string_view program, std::optional<std::string> directory)
    : file_stem_(snapshot_file_stem(program)), directory_(std::move(directory)) {}

void TableExporter::export_table(std::string_view what, const CsvTable& table) {
  if (!directory_) return;
  const NumberedName name{*directory_, file_stem_, ".csv", ""};
  SavedFile file = save_numbered_file(name, next_number_, [&](int fd) { return write_csv(fd, table); });
  if (file.error.empty()) next_number_ = file.number + 1;
  records_.push_back({std::string(what), std::move(file)});
}

void TableExporter::export_plot_table(std::string_view what, std::function<CsvTable()> make_table) {
  if (directory_) export_table(what, make_table());
  plot_table_ = PlotTable{std::string(what), std::move(make_table)};
}

bool TableExporter::save_plot_table(const std::string& path) {
  if (!plot_table_) return false;
  SavedFile file{path, 0, create_new_file(path, [&](int fd) { return write_csv(fd, plot_table_->make_table()); })};
  records_.push_back({plot_table_->what, std::move(file)});
  return true;
}

void TableExporter::report(std::ostream& errors) const {
  for (const ExportRecord& record : records_) report_saved_file(errors, file_stem_, record.what, record.file);
  errors.flush();
}

std::optional<std::string> export_directory_setting() {
  const char* setting = std::getenv("SPLANE_EXPORT_DIR");
  if (setting == nullptr || setting[0] == '\0') return std::nullopt;
  return std::string(setting);
}

}  // namespace splane
