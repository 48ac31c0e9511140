#include "colpick/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t count = ::write(fd, text.data(), text.size());
    if (count < 0) {
      if (errno == EINTR) continue;
      stop_with_cause(errno);
    }
    text.remove_prefix(static_cast<size_t>(count));
  }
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

// The permissions the output file would have if it were emptied in place
// (those of the file it replaces) or created (0666 less the umask).
mode_t output_permissions(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 0777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The new output file under a unique name in the target's directory; it is
// removed again unless it is moved over the target.
class NewFile {
 public:
  explicit NewFile(const std::string& target) : path_(target + ".XXXXXX"), fd_(::mkstemp(path_.data())) {
    if (fd_.get() < 0) stop_on_open_failure(target, errno);
    // A file system without permissions refuses this; the data is no worse for it.
    (void)::fchmod(fd_.get(), output_permissions(target));
  }
  ~NewFile() {
    if (!moved_) ::unlink(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void write_and_close(std::string_view text) {
    write_all(fd_.get(), text);
    if (::fsync(fd_.get()) != 0) stop_with_cause(errno);
    fd_.close();
  }
  void move_over(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) stop_with_cause(errno);
    moved_ = true;
  }

 private:
  std::string path_;
  FileDescriptor fd_;
  bool moved_ = false;
};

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
  NewFile file(target);
  file.write_and_close(text);
  file.move_over(target);
}

}  // namespace splane::colpick
