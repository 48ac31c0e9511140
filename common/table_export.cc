#include "common/table_export.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "machine/file_stem.h"

namespace splane {

TableExporter::TableExporter(std::string_view program, std::optional<std::string> directory)
    : file_stem_(snapshot_file_stem(program)), directory_(std::move(directory)) {}

void TableExporter::export_table(std::string_view what, const CsvTable& table) {
  if (!directory_) return;
  ExportRecord record;
  record.what = std::string(what);
  for (;;) {
    const std::string name = file_stem_ + "-" + std::to_string(next_number_) + ".csv";
    record.path = (std::filesystem::path(*directory_) / name).string();
    const int error = create_csv_file(record.path, table);
    // A name taken, by an earlier run or anything else, moves on to the next.
    if (error == EEXIST && next_number_ < INT_MAX) {
      ++next_number_;
      continue;
    }
    if (error == 0) {
      ++next_number_;
    } else {
      record.error = std::generic_category().message(error);
    }
    break;
  }
  records_.push_back(std::move(record));
}

void TableExporter::export_plot_table(std::string_view what, std::function<CsvTable()> make_table) {
  if (directory_) export_table(what, make_table());
  plot_table_ = PlotTable{std::string(what), std::move(make_table)};
}

bool TableExporter::save_plot_table(const std::string& path) {
  if (!plot_table_) return false;
  ExportRecord record{plot_table_->what, path, ""};
  if (const int error = create_csv_file(path, plot_table_->make_table()); error != 0) {
    record.error = std::generic_category().message(error);
  }
  records_.push_back(std::move(record));
  return true;
}

void TableExporter::report(std::ostream& errors) const {
  for (const ExportRecord& record : records_) {
    errors << file_stem_ << ": " << record.what;
    if (record.error.empty()) {
      errors << " saved as " << record.path << '\n';
    } else {
      errors << " not saved as " << record.path << ": " << record.error << '\n';
    }
  }
  errors.flush();
}

std::optional<std::string> export_directory_setting() {
  const char* setting = std::getenv("SPLANE_EXPORT_DIR");
  if (setting == nullptr || setting[0] == '\0') return std::nullopt;
  return std::string(setting);
}

}  // namespace splane
