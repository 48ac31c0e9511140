// The export service of one program run: every table a stage hands over
// (the partial-fraction coefficients of a term, the points of a plot, the
// roots, the coefficients of a product) is written as a CSV file
// DIR/PROGRAM-N.csv, N the next number not yet taken in DIR, so two runs
// into one directory never overwrite each other's files. Without a
// directory it writes nothing. What was saved, and what could not be and
// why, is listed on the error stream when the program ends, one line a
// table, so the dialogue on the screen is never written into. The table of
// a plot is also kept while that plot is on the graphics screen, so the
// snapshot key can save it beside the picture, with or without a directory;
// the landmarks of the plot are kept with it and saved beside it too, as
// PROGRAM-N-landmarks.csv beside PROGRAM-N.csv.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv_file.h"
#include "machine/numbered_file.h"

namespace splane {

struct ExportRecord {
  std::string what;  // "time response", "partial fractions of term 2"
  SavedFile file;
};

class TableExporter {
 public:
  TableExporter(std::string_view program, std::optional<std::string> directory);

  // Whether the tables handed over are written: a directory was given.
  bool writes_files() const { return directory_.has_value(); }
  void export_table(std::string_view what, const CsvTable& table);
  // The table of the plot about to be shown, made by `make_table`: exported,
  // and kept until the graphics screen is left. It is made only when it is
  // written, since most plots are never saved.
  void export_plot_table(std::string_view what, std::function<CsvTable()> make_table);
  // The landmarks of that plot: exported, and kept with its table.
  void export_plot_landmarks(std::string_view what, std::function<CsvTable()> make_table);
  void plot_left() {
    plot_table_.reset();
    plot_landmarks_.reset();
  }
  bool holds_plot_table() const { return plot_table_.has_value(); }
  // Writes the table of the plot on the screen as the new file `path`,
  // and its landmarks beside it (landmarks_path), each listed with the
  // others; false, and nothing written, when no plot is shown.
  bool save_plot_table(const std::string& path);
  // "timeresp: time response saved as DIR/timeresp-2.csv", or "... not
  // saved as PATH: REASON", for every table handed over.
  void report(std::ostream& errors) const;

 private:
  std::string file_stem_;
  std::optional<std::string> directory_;
  int next_number_ = 1;
  std::vector<ExportRecord> records_;
  struct PlotTable {
    std::string what;
    std::function<CsvTable()> make_table;
  };
  std::optional<PlotTable> plot_table_;
  std::optional<PlotTable> plot_landmarks_;
};

// "DIR/timeresp-3-landmarks.csv" beside "DIR/timeresp-3.csv".
std::string landmarks_path(const std::string& tablePath);

// The directory that SPLANE_EXPORT_DIR names; none when it is unset or empty.
std::optional<std::string> export_directory_setting();

}  // namespace splane
