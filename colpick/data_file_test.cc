#include "colpick/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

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

// A device or a FIFO named as the output is written as it stands and never
// replaced by a regular file, also when reached through a link; its errors
// are reported like any other.
TEST_F(DataFile, ASpecialFileIsWrittenInPlaceAndNeverReplaced) {
  // Nodes of the test's own, never the system's: a fault here must not
  // replace the machine's /dev/full or /dev/null.
  if (::mknod(path("devfull").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
      ::mknod(path("devnull").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    GTEST_SKIP() << "device nodes cannot be made here";
  }
  std::filesystem::create_symlink(path("devfull"), path("link"));
  EXPECT_EQ(write_failure(path("devfull")), "No space left on device");
  EXPECT_EQ(write_failure(path("link")), "No space left on device");
  EXPECT_EQ(write_failure(path("devnull")), "no stop");
  EXPECT_TRUE(std::filesystem::is_character_file(path("devfull")));
  EXPECT_TRUE(std::filesystem::is_character_file(path("devnull")));
  EXPECT_TRUE(std::filesystem::is_symlink(path("link")));
  EXPECT_EQ(listing(), "devfull devnull link ");
}

TEST_F(DataFile, AFifoGetsTheTextOrSaysThatNobodyReadsIt) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // Nobody reads: reported at once instead of waiting for a reader.
  EXPECT_EQ(write_failure(path("fifo")), "No such device or address");

  std::string received;
  std::thread reader([&] {
    const int fd = ::open(path("fifo").c_str(), O_RDONLY);
    char buffer[256];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
    ::close(fd);
  });
  // The reader opens the FIFO in its own time; until it has, the write is refused.
  std::string message;
  for (int attempt = 0; attempt < 2000; ++attempt) {
    message = write_failure(path("fifo"), "1 \r\n");
    if (message == "no stop") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  reader.join();
  EXPECT_EQ(message, "no stop");
  EXPECT_EQ(received, "1 \r\n");
  EXPECT_TRUE(std::filesystem::is_fifo(path("fifo")));
  EXPECT_EQ(listing(), "fifo ");
}

// The new file is made under a name beside the target; that name must fit
// in a directory entry whenever the target's own name does.
TEST_F(DataFile, TheLongestNamesAreWritten) {
  for (const size_t length : {248, 249, 255}) {
    const std::string name(length, 'n');
    EXPECT_EQ(write_failure(path(name), "1\r\n"), "no stop") << length;
    EXPECT_EQ(read(name), "1\r\n") << length;
    write_data_file(path(name), "2\r\n");  // replaced in turn
    EXPECT_EQ(read(name), "2\r\n") << length;
    std::filesystem::remove(path(name));
  }
  EXPECT_EQ(write_failure(path(std::string(256, 'n'))), "File name too long");
  EXPECT_EQ(listing(), "");
}

TEST_F(DataFile, AReplacedFileKeepsItsOwnerGroupAndMode) {
  write("theirs.dat", "old\r\n");
  if (::chown(path("theirs.dat").c_str(), 1234, 5678) != 0) GTEST_SKIP() << "files cannot be given away here";
  ASSERT_EQ(::chmod(path("theirs.dat").c_str(), 0600), 0);
  write_data_file(path("theirs.dat"), "new\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(path("theirs.dat").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(read("theirs.dat"), "new\r\n");
}

// A terminating signal that arrives while the new file is being written
// takes effect only once it has become the output file: nothing is left
// behind under a temporary name, and the file is whole.
TEST_F(DataFile, ASignalDuringTheWriteLeavesNoTemporaryFile) {
  const std::string text(64 << 20, '7');
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    write_data_file(path("out.dat"), text);
    ::_exit(0);
  }
  bool seen_while_written = false;
  for (int attempt = 0; attempt < 200000 && !seen_while_written; ++attempt) {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.path().filename() != "out.dat") seen_while_written = true;
    }
  }
  ::kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(seen_while_written) << "the write ended before it could be interrupted";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(listing(), "out.dat ");
  EXPECT_EQ(std::filesystem::file_size(path("out.dat")), text.size());
}

}  // namespace
}  // namespace splane::colpick
