/*
 * Writes tables as numbered CSV files and records each attempt, failed ones included, for the
 * report at the end. With a directory set, a table is written as soon as it is exported. Plot
 * tables are also kept as functions, so they can be built and saved later beside a picture, even
 * with no directory set.
 */
#include "common/table_export.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "machine/file_stem.h"

namespace splane {

TableExporter::TableExporter(std::string_view program, std::optional<std::string> directory)
    : file_stem_(snapshot_file_stem(program)), directory_(std::move(directory)) {}

void TableExporter::export_table(std::string_view what, const CsvTable& table) {
  if (!directory_) return;
  const NumberedName name{*directory_, file_stem_, ".csv", ""};
  SavedFile file = save_numbered_file(name, next_number_, [&](int fd) { return write_csv(fd, table); });
  // Only a successful save moves the number on, so a failed one leaves no gap.
  if (file.error.empty()) next_number_ = file.number + 1;
  records_.push_back({std::string(what), std::move(file)});
}

// make_table may run again in save_plot_table, so what it captures must stay valid until then. It
// is called before it is moved from.
void TableExporter::export_plot_table(std::string_view what, std::function<CsvTable()> make_table) {
  if (directory_) export_table(what, make_table());
  plot_table_ = PlotTable{std::string(what), std::move(make_table)};
}

void TableExporter::export_plot_landmarks(std::string_view what, std::function<CsvTable()> make_table) {
  if (directory_) export_table(what, make_table());
  plot_landmarks_ = PlotTable{std::string(what), std::move(make_table)};
}

// True means that a plot table was held, not that writing succeeded; an error is kept in the
// record.
bool TableExporter::save_plot_table(const std::string& path) {
  if (!plot_table_) return false;
  const auto save = [this](const std::string& to, const PlotTable& kept) {
    // A new file only: a name taken since the number was chosen is reported, never written over.
    SavedFile file{to, 0, create_new_file(to, [&](int fd) { return write_csv(fd, kept.make_table()); })};
    records_.push_back({kept.what, std::move(file)});
  };
  save(path, *plot_table_);
  if (plot_landmarks_) save(landmarks_path(path), *plot_landmarks_);
  return true;
}

// "out/timeresp-3.csv" becomes "out/timeresp-3-landmarks.csv".
std::string landmarks_path(const std::string& tablePath) {
  std::filesystem::path path(tablePath);
  path.replace_filename(path.stem().string() + "-landmarks" + path.extension().string());
  return path.string();
}

void TableExporter::report(std::ostream& errors) const {
  for (const ExportRecord& record : records_) report_saved_file(errors, file_stem_, record.what, record.file);
  errors.flush();
}

std::optional<std::string> export_directory_setting() {
  const char* setting = std::getenv("SPLANE_EXPORT_DIR");
  // A variable that is set but empty counts as unset, so nothing is exported.
  if (setting == nullptr || setting[0] == '\0') return std::nullopt;
  return std::string(setting);
}

}  // namespace splane
