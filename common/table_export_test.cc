#include "common/table_export.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "common/testing/csv_test_support.h"
#include "common/testing/scripted_session.h"

namespace splane {
namespace {

CsvTable roots_table(const char* first_real) {
  CsvTable table;
  table.header = {"real", "imag"};
  table.rows = {{first_real, "0"}};
  return table;
}

std::string report_of(const TableExporter& exporter) {
  std::ostringstream report;
  exporter.report(report);
  return report.str();
}

TEST(TableExporter, WithoutADirectoryWritesAndListsNothing) {
  ScratchFolder folder;
  TableExporter exporter("rootfind", std::nullopt);
  exporter.export_table("roots", roots_table("1"));
  EXPECT_EQ(report_of(exporter), "");
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

// Each run counts from 1 and takes the next name not yet taken, so a
// second run into the same directory continues after the first, and a
// file of someone else's is passed over and kept as it was.
TEST(TableExporter, RunsIntoOneDirectoryTakeTheNextFreeNumbers) {
  ScratchFolder folder;
  {
    TableExporter first("rootfind", folder.path());
    first.export_table("roots", roots_table("1"));
    first.export_table("roots", roots_table("2"));
    EXPECT_EQ(report_of(first), "rootfind: roots saved as " + folder.file("rootfind-1.csv") +
                                    "\nrootfind: roots saved as " + folder.file("rootfind-2.csv") + "\n");
  }
  std::ofstream(folder.file("rootfind-3.csv")) << "kept\n";
  TableExporter second("rootfind", folder.path());
  second.export_table("roots", roots_table("3"));
  EXPECT_EQ(report_of(second), "rootfind: roots saved as " + folder.file("rootfind-4.csv") + "\n");
  EXPECT_EQ(folder.names(),
            (std::vector<std::string>{"rootfind-1.csv", "rootfind-2.csv", "rootfind-3.csv", "rootfind-4.csv"}));
  EXPECT_EQ(folder.read("rootfind-1.csv"), "real,imag\n1,0\n");
  EXPECT_EQ(folder.read("rootfind-2.csv"), "real,imag\n2,0\n");
  EXPECT_EQ(folder.read("rootfind-3.csv"), "kept\n");
  EXPECT_EQ(folder.read("rootfind-4.csv"), "real,imag\n3,0\n");
}

TEST(TableExporter, ATableThatCannotBeWrittenIsListedWithTheReason) {
  ScratchFolder folder;
  const std::string missing = folder.file("missing");
  TableExporter exporter("factmul", missing);
  exporter.export_table("coefficients", roots_table("1"));
  EXPECT_EQ(report_of(exporter),
            "factmul: coefficients not saved as " + missing + "/factmul-1.csv: No such file or directory\n");
}

TEST(TableExporter, TheDirectoryComesFromTheEnvironment) {
  ::setenv("SPLANE_EXPORT_DIR", "/some/where", 1);
  EXPECT_EQ(export_directory_setting(), "/some/where");
  ::setenv("SPLANE_EXPORT_DIR", "", 1);
  EXPECT_EQ(export_directory_setting(), std::nullopt);
  ::unsetenv("SPLANE_EXPORT_DIR");
  EXPECT_EQ(export_directory_setting(), std::nullopt);
}

// Through a whole run: the console hands tables to the run's exporter, and
// the list follows the program's end, also when input runs out.
TEST(TableExporter, AProgramRunListsItsTablesAtTheEnd) {
  ScratchFolder folder;
  ScriptedSession session("");
  session.export_into("rootfind", folder.path());
  const int status = session.run([](Console& console) {
    console.export_table("roots", [] { return roots_table("-1"); });
    console.input_text("* Order of Polynomial:");
    return 0;
  });
  EXPECT_EQ(status, kExitFailure);
  EXPECT_EQ(session.errors(), "rootfind: roots saved as " + folder.file("rootfind-1.csv") +
                                  "\nrootfind: input ended while waiting for an answer\n");
  EXPECT_EQ(folder.read("rootfind-1.csv"), "real,imag\n-1,0\n");
}

// The snapshot key saves a plot's table only while that plot is up: from
// the graphics screen it was shown on until the text screen comes back.
TEST(TableExporter, APlotTableIsKeptUntilTheGraphicsScreenIsLeft) {
  ScratchFolder folder;
  ScriptedSession session("");
  TableExporter exporter("timeresp", std::nullopt);
  Console console(session.machine(), &exporter);
  EXPECT_FALSE(exporter.save_plot_table(folder.file("none.csv")));
  int made = 0;
  console.export_table("partial fractions of term 1", [&made] {
    ++made;
    return roots_table("2");
  });
  EXPECT_EQ(made, 0) << "a table is made only to be written, and without a directory it is not";
  EXPECT_FALSE(exporter.save_plot_table(folder.file("none.csv"))) << "a table of no plot";
  console.export_plot_table("time response", [&made] {
    ++made;
    return roots_table("-1");
  });
  console.set_screen_mode(ScreenMode::graphics);
  EXPECT_EQ(made, 0) << "a plot's table is made only to be written";
  EXPECT_TRUE(exporter.save_plot_table(folder.file("at-plot.csv")));
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(exporter.save_plot_table(folder.file("at-plot.csv"))) << "pressed again";
  console.set_screen_mode(ScreenMode::text);
  EXPECT_FALSE(exporter.save_plot_table(folder.file("after.csv")));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"at-plot.csv"});
  EXPECT_EQ(folder.read("at-plot.csv"), "real,imag\n-1,0\n");
  // Without a directory the plot's table is listed only as the key saved
  // it; a name taken is told with its reason, never written over.
  EXPECT_EQ(report_of(exporter), "timeresp: time response saved as " + folder.file("at-plot.csv") +
                                     "\ntimeresp: time response not saved as " + folder.file("at-plot.csv") +
                                     ": File exists\n");
}

TEST(TableExporter, ThePlotsLandmarksAreSavedBesideItsTableAndLeftWithIt) {
  ScratchFolder folder;
  ScriptedSession session("");
  TableExporter exporter("gainphase", std::nullopt);
  Console console(session.machine(), &exporter);
  console.export_plot_table("frequency response", [] { return roots_table("-1"); });
  console.export_plot_landmarks("landmarks of the frequency response", [] { return roots_table("-2"); });
  console.set_screen_mode(ScreenMode::graphics);
  EXPECT_TRUE(exporter.save_plot_table(folder.file("gainphase-3.csv")));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"gainphase-3-landmarks.csv", "gainphase-3.csv"}));
  EXPECT_EQ(folder.read("gainphase-3.csv"), "real,imag\n-1,0\n");
  EXPECT_EQ(folder.read("gainphase-3-landmarks.csv"), "real,imag\n-2,0\n");
  // The next plot has no landmarks of its own: none are saved with it.
  console.set_screen_mode(ScreenMode::text);
  console.export_plot_table("frequency response", [] { return roots_table("-4"); });
  console.set_screen_mode(ScreenMode::graphics);
  EXPECT_TRUE(exporter.save_plot_table(folder.file("gainphase-4.csv")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("gainphase-4-landmarks.csv")));
  EXPECT_EQ(landmarks_path("dir/timeresp-12.csv"), "dir/timeresp-12-landmarks.csv");
}

TEST(TableExporter, AConsoleWithoutAnExporterExportsNothing) {
  ScratchFolder folder;
  ScriptedSession session("");
  Console console(session.machine());
  console.export_table("roots", [] { return roots_table("1"); });
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace splane
