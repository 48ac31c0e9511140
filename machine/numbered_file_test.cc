/*
 * Runs the numbering and saving of files against real scratch folders: the search for the lowest
 * free number, the exclusive creation that moves past a taken name, the removal after a failed
 * write, and the report line. The disk tests seed a folder, call the code with a small writer
 * callback, and compare what it returns and what is left on disk. Expected numbers depend on the
 * entries made so far, so the order of steps within a test matters.
 */
#include "machine/numbered_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/model/write_all.h"
#include "machine/testing/snapshot_test_support.h"

namespace splane {
namespace {

namespace fs = std::filesystem;

// The lambda owns its text, so the writer stays valid after this call returns. It leaves the
// descriptor open, because write_and_close closes it afterwards.
FileWriter writes(std::string text) {
  return [text = std::move(text)](int fd) -> std::string { return write_all(fd, text) == 0 ? "" : "cut short"; };
}

std::string read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Which entries of a folder take a number, read in one pass: only names
// made as the saver makes them, for its stem and its extensions.
TEST(NumberedFile, TheFirstFreeNumberPassesOverEveryNameThatTakesIt) {
  ScratchFolder scratch;
  const NumberedName name{scratch.path().string(), "plot", ".png", ".csv"};
  const auto touch = [&](const std::string& entry) { std::ofstream(scratch.path() / entry) << "x"; };
  EXPECT_EQ(first_free_number(name, 1), 1) << "an empty folder";
  // Only the first three take a number. A zero, a sign or a second dash fails the check for a
  // first digit of 1 to 9, while plot-5.txt and plot-5.png.part parse as 5 but end in neither
  // extension.
  for (const char* entry : {"plot-1.png", "plot-2.csv", "plot-4.png", "plot-03.png", "plot-+5.png", "plot-5.txt",
                            "plot-5", "plot5.png", "plots-5.png", "xplot-5.png", "plot-5.png.part", "plot--5.png"}) {
    touch(entry);
  }
  fs::create_directory(scratch.path() / "plot-3.png");
  // Taken are 1 to 4, so offsets 0 to 3 of the five slots are marked; offset 4 is free, giving 1 +
  // 4 = 5.
  EXPECT_EQ(first_free_number(name, 1), 5)
      << "1 and 2 by files, 3 by a folder, 4 by a file; the rest are no names of ours";
  EXPECT_EQ(first_free_number(name, 4), 5);
  EXPECT_EQ(first_free_number(name, 9), 9) << "the search starts where it is told";
  fs::create_symlink(scratch.path() / "nowhere", scratch.path() / "plot-5.csv");
  EXPECT_EQ(first_free_number(name, 1), 6) << "a dangling link takes its name";
  EXPECT_EQ(first_free_number({name.directory, "plot", ".png", ""}, 1), 2) << "without a companion";
  touch("plot-" + std::to_string(INT_MAX) + ".png");
  // Too large for an int, so from_chars reports an error and the name counts as no number.
  touch("plot-99999999999999999999.png");
  EXPECT_EQ(first_free_number(name, INT_MAX), INT_MAX) << "the last number is told, and found taken when made";
  EXPECT_EQ(first_free_number({(scratch.path() / "missing").string(), "plot", ".png", ""}, 3), 3);
}

TEST(NumberedFile, IsMadeAtTheFirstFreeNumberAndNeverOverwrites) {
  ScratchFolder scratch;
  const NumberedName name{scratch.path().string(), "rootfind", ".csv", ""};
  std::ofstream(scratch.path() / "rootfind-1.csv") << "earlier";
  fs::create_symlink(scratch.path() / "target", scratch.path() / "rootfind-2.csv");
  const SavedFile saved = save_numbered_file(name, 1, writes("roots\n"));
  EXPECT_EQ(saved.error, "");
  EXPECT_EQ(saved.number, 3);
  EXPECT_EQ(saved.path, (scratch.path() / "rootfind-3.csv").string());
  EXPECT_EQ(read(saved.path), "roots\n");
  EXPECT_EQ(read(scratch.path() / "rootfind-1.csv"), "earlier");
  EXPECT_FALSE(fs::exists(scratch.path() / "target")) << "a link is never followed";
  EXPECT_EQ(save_numbered_file(name, 1, writes("")).number, 4);
}

// A folder that can be written but not read: the names are found by trying.
TEST(NumberedFile, AFolderThatCannotBeListedIsTriedNumberByNumber) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  ScratchFolder scratch;
  std::ofstream(scratch.path() / "x-1.csv") << "earlier";
  // Write and search permission without read: opendir fails, so the search answers 1, and the
  // exclusive open then finds x-1.csv there and moves on to 2.
  ASSERT_EQ(::chmod(scratch.path().c_str(), 0300), 0);
  const SavedFile saved = save_numbered_file({scratch.path().string(), "x", ".csv", ""}, 1, writes("new"));
  ::chmod(scratch.path().c_str(), 0700);
  EXPECT_EQ(saved.error, "");
  EXPECT_EQ(saved.number, 2);
}

TEST(NumberedFile, AFileThatCannotBeWrittenIsRemovedAndToldWhy) {
  ScratchFolder scratch;
  const NumberedName name{scratch.path().string(), "factmul", ".csv", ""};
  // The file already exists when the writer runs, so its absence afterwards shows that the failure
  // unlinked it.
  const SavedFile failed = save_numbered_file(name, 1, [](int) -> std::string { return "the disk is full"; });
  EXPECT_EQ(failed.error, "the disk is full");
  EXPECT_FALSE(fs::exists(failed.path));
  // Only EEXIST moves on to the next number; a missing folder ends the loop at the first attempt.
  const SavedFile nowhere = save_numbered_file({(scratch.path() / "missing").string(), "f", ".csv", ""}, 1, writes(""));
  EXPECT_EQ(nowhere.error, "No such file or directory");
  EXPECT_EQ(create_new_file(failed.path, writes("a")), "");
  EXPECT_EQ(create_new_file(failed.path, writes("b")), "File exists");
  EXPECT_EQ(read(failed.path), "a");
}

TEST(NumberedFile, EachFileIsReportedOnOneLine) {
  std::ostringstream out;
  report_saved_file(out, "timeresp", "time response", {"/d/timeresp-2.csv", 2, ""});
  // The line feed, ESC and BEL in the path each become one replacement character, so the path
  // cannot break the report into two lines.
  report_saved_file(out, "timeresp", "screen", {"/d\n\x1b]0;t\a/timeresp-3.png", 3, "Permission denied"});
  EXPECT_EQ(out.str(),
            "timeresp: time response saved as /d/timeresp-2.csv\n"
            "timeresp: screen not saved as /d\uFFFD\uFFFD]0;t\uFFFD/timeresp-3.png: Permission denied\n");
}

}  // namespace
}  // namespace splane
