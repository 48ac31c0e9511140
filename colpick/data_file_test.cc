#include "colpick/data_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "colpick/test_folder.h"

namespace splane::colpick {
namespace {

std::string read_failure(const std::string& name, long varCount = 1) {
  try {
    read_data_file(name, varCount);
  } catch (const FailureStop& failure) {
    return failure.message;
  }
  return "no stop";
}

std::string write_failure(const std::string& name, const std::string& text = "new\r\n") {
  try {
    write_data_file(name, text);
  } catch (const FailureStop& failure) {
    return failure.message;
  }
  return "no stop";
}

using DataFile = TestFolder;

TEST_F(DataFile, ReadsTheNamedFile) {
  write("in.dat", counting_values(200));
  const DataTable table = read_data_file(path("in.dat"), 2);
  EXPECT_EQ(table.at(1, 1), Real(1.0));
  EXPECT_EQ(table.at(100, 2), Real(200.0));
}

TEST_F(DataFile, InputFailuresNameTheirCause) {
  write("in.dat", counting_values(100));
  write("short.dat", counting_values(99));
  write("plain", "1");
  std::filesystem::create_directory(path("folder"));
  struct FailureCase {
    std::string name;
    std::string message;
  };
  const FailureCase cases[] = {
      {path("missing.dat"), "File not found"},
      {path("missing/in.dat"), "Path not found"},
      {path("plain/in.dat"), "Path not found"},  // a file where a directory should be
      {"", "Bad file name or number"},
      {path("in.dat") + std::string(1, '\0') + "x", "Bad file name or number"},
      {path("short.dat"), "Input past end of file"},
      {path("folder"), "Is a directory"},
  };
  for (const FailureCase& c : cases) EXPECT_EQ(read_failure(c.name), c.message) << c.name;
  // No variables read no values, but the file must still be there.
  EXPECT_EQ(read_failure(path("missing.dat"), 0), "File not found");
  EXPECT_EQ(read_failure(path("short.dat"), 0), "no stop");
}

TEST_F(DataFile, WritesTheWholeTextAndReplacesAnOldFile) {
  write_data_file(path("out.dat"), "1\r\n2\r\n");
  EXPECT_EQ(read("out.dat"), "1\r\n2\r\n");

  write("old.dat", std::string(10000, 'x'));
  std::filesystem::permissions(path("old.dat"), std::filesystem::perms(0640));
  write_data_file(path("old.dat"), "new\r\n");
  EXPECT_EQ(read("old.dat"), "new\r\n");
  EXPECT_EQ(std::filesystem::status(path("old.dat")).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(listing(), "old.dat out.dat ");
}

TEST_F(DataFile, ANewFileGetsTheUsualPermissions) {
  const mode_t mask = ::umask(022);
  write_data_file(path("out.dat"), "1\r\n");
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status(path("out.dat")).permissions(), std::filesystem::perms(0644));
}

TEST_F(DataFile, ALinkedOutputFileGetsTheTextAndTheLinkStays) {
  write("target.dat", "old\r\n");
  std::filesystem::create_symlink(path("target.dat"), path("link.dat"));
  write_data_file(path("link.dat"), "new\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(path("link.dat")));
  EXPECT_EQ(read("target.dat"), "new\r\n");
  EXPECT_EQ(listing(), "link.dat target.dat ");
}

TEST_F(DataFile, OutputFailuresNameTheirCauseAndLeaveNothingBehind) {
  write("plain", "kept");
  std::filesystem::create_directory(path("folder"));
  struct FailureCase {
    std::string name;
    std::string message;
  };
  const FailureCase cases[] = {
      {path("missing/out.dat"), "Path not found"},
      {path("plain/out.dat"), "Path not found"},
      {"", "Bad file name or number"},
      {path("folder"), "Is a directory"},
  };
  for (const FailureCase& c : cases) EXPECT_EQ(write_failure(c.name), c.message) << c.name;
  EXPECT_EQ(read("plain"), "kept");
  EXPECT_TRUE(std::filesystem::is_empty(path("folder")));
  EXPECT_EQ(listing(), "folder plain ");
}

// A file size limit makes the write fail part way through, as a full disk
// would; the old output file must survive it whole.
TEST_F(DataFile, AWriteThatFailsHalfWayKeepsTheOldFile) {
  write("out.dat", "old contents\r\n");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 1000;
  void (*saved_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string message = write_failure(path("out.dat"), std::string(5000, '7'));
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, saved_handler);

  EXPECT_EQ(message, "File too large");
  EXPECT_EQ(read("out.dat"), "old contents\r\n");
  EXPECT_EQ(listing(), "out.dat ");
}

}  // namespace
}  // namespace splane::colpick
