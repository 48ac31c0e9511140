#include "machine/numbered_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "machine/model/visible_text.h"

namespace splane {
namespace {

constexpr int kLastNumber = std::numeric_limits<int>::max();

std::string system_message(int error) { return std::generic_category().message(error); }

// The N of an entry named STEM-N.EXTENSION for either extension, N written
// as the names are made (no sign, no leading zero); 0 for any other name.
int number_in(std::string_view entry, const NumberedName& name) {
  if (!entry.starts_with(name.stem) || entry.size() <= name.stem.size() + 1) return 0;
  entry.remove_prefix(name.stem.size());
  if (entry.front() != '-') return 0;
  entry.remove_prefix(1);
  if (entry.front() < '1' || entry.front() > '9') return 0;
  int number = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), number);
  if (error != std::errc()) return 0;
  const std::string_view extension(end, static_cast<size_t>(entry.data() + entry.size() - end));
  const bool ours = extension == name.extension || (!name.companion.empty() && extension == name.companion);
  return ours ? number : 0;
}

// The numbers from `first` on that the directory's entries take, in no
// order; none where it cannot be read (the exclusive creation still finds
// a free name there, one number at a time).
std::vector<int> numbers_taken(const NumberedName& name, int first) {
  std::vector<int> taken;
  DIR* directory = ::opendir(name.directory.c_str());
  if (directory == nullptr) return taken;
  while (const dirent* entry = ::readdir(directory)) {
    const int number = number_in(entry->d_name, name);
    if (number >= first) taken.push_back(number);
  }
  ::closedir(directory);
  return taken;
}

// Whether anything, a dangling link included, has the companion's name.
bool companion_taken(const NumberedName& name, int number) {
  if (name.companion.empty()) return false;
  struct stat status {};
  return ::lstat(numbered_path(name, number, name.companion).c_str(), &status) == 0;
}

// O_EXCL fails on any existing name, a dangling link included, so the file
// written is always a new one of our own. The error number, or 0 with `fd`.
int open_new(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd < 0 ? errno : 0;
}

std::string write_and_close(int fd, const std::string& path, const FileWriter& write) {
  std::string error = write(fd);
  // Closing shows a failure that a file system reports only then.
  if (::close(fd) != 0 && error.empty()) error = system_message(errno);
  if (!error.empty()) ::unlink(path.c_str());
  return error;
}

}  // namespace

std::string numbered_path(const NumberedName& name, int number, std::string_view extension) {
  return (std::filesystem::path(name.directory) / (name.stem + "-" + std::to_string(number) + std::string(extension)))
      .string();
}

int first_free_number(const NumberedName& name, int first) {
  const std::vector<int> taken = numbers_taken(name, first);
  // Of the numbers first, first + 1, ..., first + taken.size() one is free,
  // so only those need marking: no sort, one more pass.
  std::vector<bool> used(taken.size() + 1);
  for (const int number : taken) {
    const auto offset = static_cast<size_t>(number - first);
    if (offset < used.size()) used[offset] = true;
  }
  const auto free = static_cast<size_t>(std::find(used.begin(), used.end(), false) - used.begin());
  // Near the largest number the free one may lie past it: the last number
  // is given, and found taken when the file is made.
  if (free > static_cast<size_t>(kLastNumber - first)) return kLastNumber;
  return first + static_cast<int>(free);
}

std::string create_new_file(const std::string& path, const FileWriter& write) {
  int fd = -1;
  if (const int error = open_new(path, fd); error != 0) return system_message(error);
  return write_and_close(fd, path, write);
}

SavedFile save_numbered_file(const NumberedName& name, int first, const FileWriter& write) {
  SavedFile file;
  file.number = first_free_number(name, first);
  int fd = -1;
  for (;;) {
    file.path = numbered_path(name, file.number, name.extension);
    const int error = companion_taken(name, file.number) ? EEXIST : open_new(file.path, fd);
    if (error == 0) break;
    // Taken since the directory was read, by another run or anything else.
    if (error != EEXIST || file.number == kLastNumber) {
      file.error = system_message(error);
      return file;
    }
    ++file.number;
  }
  file.error = write_and_close(fd, file.path, write);
  return file;
}

void report_saved_file(std::ostream& out, std::string_view stem, std::string_view what, const SavedFile& file) {
  out << stem << ": " << what;
  if (file.error.empty()) {
    out << " saved as " << visible_text(file.path) << '\n';
  } else {
    out << " not saved as " << visible_text(file.path) << ": " << file.error << '\n';
  }
}

}  // namespace splane
