#include "colpick/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <random>

#include "machine/model/held_signals.h"
#include "machine/model/write_all.h"

namespace splane::colpick {
namespace {

[[noreturn]] void stop_with_cause(int error) { stop(std::strerror(error)); }

// A NUL byte would cut the name short on its way to the system, so another
// file would be opened than the one named.
void check_name(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos) stop(kBadFileName);
}

std::string parent_of(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

bool is_directory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// A file missing from a directory that is there, a directory in the name
// that is not there (or is no directory), or the system's words for the cause.
[[noreturn]] void stop_on_open_failure(const std::string& name, int error) {
  if (error == ENOENT && is_directory(parent_of(name))) stop(kFileNotFound);
  if (error == ENOENT || error == ENOTDIR) stop(kPathNotFound);
  stop_with_cause(error);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // A written file's last data may fail only here, on some file systems.
  void close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) stop_with_cause(errno);
  }

 private:
  int fd_;
};

class FileBytes : public DataBytes {
 public:
  explicit FileBytes(int fd) : fd_(fd) {}
  size_t read_some(std::span<char> buffer) override {
    for (;;) {
      const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
      if (count >= 0) return static_cast<size_t>(count);
      if (errno != EINTR) stop_with_cause(errno);
    }
  }

 private:
  int fd_;
};

void write_or_stop(int fd, std::string_view text) {
  if (const int error = write_all(fd, text); error != 0) stop_with_cause(error);
}

// An output name that is a symbolic link names the file it points to: that
// file gets the new contents and the link stays, as when a file is emptied
// and written in place.
std::string followed_link(const std::string& name) {
  struct stat status {};
  if (::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return name;
  char* resolved = ::realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;  // a dangling link is replaced by the file
  std::string target(resolved);
  std::free(resolved);
  return target;
}

// What an existing regular target passes on to the file that replaces it;
// a new file gets 0666 less the umask and the user's own owner and group.
struct TargetAttributes {
  bool exists = false;
  mode_t permissions = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

TargetAttributes attributes_of(const struct stat& status) {
  return {true, static_cast<mode_t>(status.st_mode & 0777), status.st_uid, status.st_gid};
}

mode_t new_file_permissions() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string base_name_of(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The longest name one directory entry may have on the file systems in use.
constexpr size_t kLongestEntryName = 255;
constexpr std::string_view kUniqueTail = ".XXXXXX";

// NAME.XXXXXX, with NAME cut short where the whole would not fit in one
// directory entry, so the new file can be made whenever the target can.
std::string temporary_name_pattern(const std::string& base) {
  const size_t kept = std::min(base.size(), kLongestEntryName - kUniqueTail.size());
  return base.substr(0, kept) + std::string(kUniqueTail);
}

// Fills the X's of the pattern's tail with letters and digits at random.
void fill_unique_tail(std::string& name) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (size_t i = name.size() - (kUniqueTail.size() - 1); i < name.size(); ++i) {
    name[i] = kLetters[random() % kLetters.size()];
  }
}

// The new output file under a unique name in the target's directory; it is
// removed again unless it is moved over the target. Names are taken from
// the directory itself, so the directory's own path is never lengthened.
class NewFile {
 public:
  NewFile(const std::string& target, const TargetAttributes& attributes)
      : directory_(open_directory(target)),
        base_(base_name_of(target)),
        name_(temporary_name_pattern(base_)),
        fd_(create_unique(target)) {
    if (attributes.exists) {
      // Only a privileged user may give a file away; a member of the old
      // file's group may still pass the group on.
      if (::fchown(fd_.get(), attributes.owner, attributes.group) != 0) {
        (void)::fchown(fd_.get(), static_cast<uid_t>(-1), attributes.group);
      }
    }
    // A file system without permissions refuses this; the data is no worse for it.
    (void)::fchmod(fd_.get(), attributes.exists ? attributes.permissions : new_file_permissions());
  }
  ~NewFile() {
    if (!moved_) ::unlinkat(directory_.get(), name_.c_str(), 0);
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void write_and_close(std::string_view text) {
    write_or_stop(fd_.get(), text);
    if (::fsync(fd_.get()) != 0) stop_with_cause(errno);
    fd_.close();
  }
  void move_over() {
    if (::renameat(directory_.get(), name_.c_str(), directory_.get(), base_.c_str()) != 0) stop_with_cause(errno);
    moved_ = true;
  }

 private:
  static int open_directory(const std::string& target) {
    const int fd = ::open(parent_of(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) stop_on_open_failure(target, errno);
    return fd;
  }
  int create_unique(const std::string& target) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
      fill_unique_tail(name_);
      const int fd = ::openat(directory_.get(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) return fd;
      if (errno != EEXIST) stop_on_open_failure(target, errno);
    }
    stop_with_cause(EEXIST);
  }

  FileDescriptor directory_;
  std::string base_;
  std::string name_;
  FileDescriptor fd_;
  bool moved_ = false;
};

// A device or a FIFO is written as it stands: replacing it with a regular
// file would take it away from everyone else. A FIFO that nobody reads is
// reported at once instead of waiting for a reader that may never come.
void write_in_place(const std::string& target, std::string_view text) {
  FileDescriptor file(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) stop_on_open_failure(target, errno);
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) stop_with_cause(errno);
  write_or_stop(file.get(), text);
  file.close();
}

}  // namespace

DataTable read_data_file(const std::string& name, long varCount) {
  check_name(name);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) stop_on_open_failure(name, errno);
  FileDescriptor file(fd);
  FileBytes bytes(file.get());
  return read_data_table(bytes, varCount);
}

void write_data_file(const std::string& name, std::string_view text) {
  check_name(name);
  const std::string target = followed_link(name);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) {
    write_in_place(target, text);
    return;
  }
  const HeldSignals held;
  NewFile file(target, exists && S_ISREG(status.st_mode) ? attributes_of(status) : TargetAttributes{});
  file.write_and_close(text);
  file.move_over();
}

}  // namespace splane::colpick
