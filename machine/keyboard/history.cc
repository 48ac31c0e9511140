#include "machine/keyboard/history.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "machine/model/utf8.h"
#include "machine/model/visible_text.h"
#include "machine/model/write_all.h"

namespace splane {
namespace {

// The bytes the last kHistoryLength answers can take at most: four bytes a
// character and a line feed. Only that much of the end of a file is read,
// so a huge file (a binary one put in its place) costs no more.
constexpr off_t kLongestFile = static_cast<off_t>(kHistoryLength * (kLongestAnswer * 4 + 1));

// A descriptor closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now, saying whether everything written reached the file.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// Up to `wanted` bytes from `offset` on; fewer where the file ends first.
std::string read_from(int fd, off_t offset, size_t wanted) {
  std::string bytes(wanted, '\0');
  size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(fd, bytes.data() + got, wanted - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

// The end of the file's text, starting at a line start. A file that is not
// a regular one (a directory, a FIFO, a device) holds no history.
std::string read_tail(const std::filesystem::path& file) {
  // Not blocking: a FIFO put in the file's place must not hold the dialogue up.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  // One byte more than the answers can take, so that a window that starts
  // in the middle of a line drops only that line, never a whole one.
  const off_t start = status.st_size > kLongestFile + 1 ? status.st_size - kLongestFile - 1 : 0;
  std::string bytes = read_from(fd.get(), start, static_cast<size_t>(status.st_size - start));
  if (start == 0) return bytes;
  const size_t first_end = bytes.find('\n');
  return first_end == std::string::npos ? std::string() : bytes.substr(first_end + 1);
}

void keep_newest(std::vector<std::string>& answers) {
  if (answers.size() > kHistoryLength) answers.erase(answers.begin(), answers.end() - kHistoryLength);
}

// The answers a file holds, oldest first. Lines that are not an answer's
// text (invalid UTF-8, control characters, too long, empty) are passed over.
std::vector<std::string> read_answers(const std::filesystem::path& file) {
  const std::string text = read_tail(file);
  std::vector<std::string> answers;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (decode_answer(line)) answers.emplace_back(line);
    start = end + 1;
  }
  keep_newest(answers);
  return answers;
}

bool add_answer(std::vector<std::string>& answers, std::string_view answer) {
  if (!answers.empty() && answers.back() == answer) return false;
  answers.emplace_back(answer);
  keep_newest(answers);
  return true;
}

// Makes the folder and those above it that do not exist yet, readable by
// the user alone: the answers are the user's own business.
void make_folders(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    ::mkdir(partial.c_str(), 0700);  // one that exists already stays as it is
  }
}

// Writes the answers to a new file beside `file` and renames it over it, so
// a reader sees the old file or the new one, each whole.
void replace_file(const std::filesystem::path& file, const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& answer : answers) {
    text += answer;
    text += '\n';
  }
  std::string temporary = file.string() + ".XXXXXX";
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return;
  const bool written = write_all(fd.get(), text) == 0;
  if (!fd.close() || !written || ::rename(temporary.c_str(), file.c_str()) != 0) ::unlink(temporary.c_str());
}

// Adds the answer to what the file holds now, which may include answers
// other runs of the program have added since this one loaded it. The lock
// is a file of its own: the history file is replaced on every write, and a
// lock on it would be a lock on the file just replaced.
void store(const std::filesystem::path& file, std::string_view answer) {
  make_folders(file.parent_path());
  const std::string lock_name = file.string() + ".lock";
  const Descriptor lock(::open(lock_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return;
  int locked = 0;
  do {
    locked = ::flock(lock.get(), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) return;
  std::vector<std::string> answers = read_answers(file);
  if (add_answer(answers, answer)) replace_file(file, answers);
  // Closing the lock file releases the lock.
}

}  // namespace

bool is_answer_character(char32_t c) { return visible_character(c) == c; }

std::optional<std::u32string> decode_answer(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > kLongestAnswer * 4) return std::nullopt;
  std::u32string characters;
  for_each_character(utf8, [&](char32_t c) { characters.push_back(c); });
  if (characters.size() > kLongestAnswer) return std::nullopt;
  for (const char32_t c : characters) {
    if (!is_answer_character(c)) return std::nullopt;
  }
  // Invalid bytes were decoded as the replacement character, which encodes
  // to other bytes; a text that comes back unchanged was valid UTF-8.
  if (encode_answer(characters) != utf8) return std::nullopt;
  return characters;
}

std::string encode_answer(std::u32string_view characters) {
  std::string utf8;
  for (const char32_t c : characters) append_utf8(utf8, c);
  return utf8;
}

std::optional<std::filesystem::path> history_file(std::string_view program) {
  const char* setting = std::getenv("SPLANE_HISTORY");
  if (setting != nullptr && std::string_view(setting) == "off") return std::nullopt;
  // A relative path is no base folder: it would change with the working folder.
  std::filesystem::path base;
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state != nullptr && state[0] == '/') {
    base = state;
  } else if (home != nullptr && home[0] == '/') {
    base = std::filesystem::path(home) / ".local" / "state";
  } else {
    return std::nullopt;
  }
  return base / "splane" / (std::string(program) + ".history");
}

History::History(std::filesystem::path file) : file_(std::move(file)), answers_(read_answers(*file_)) {}

History History::for_program(std::string_view program) {
  const std::optional<std::filesystem::path> file = history_file(program);
  return file ? History(*file) : History();
}

void History::add(std::string_view answer) {
  if (!decode_answer(answer)) return;
  add_answer(answers_, answer);
  // The file may have another run's answer as its newest, so it is asked
  // on its own whether this one repeats it.
  if (file_) store(*file_, answer);
}

}  // namespace splane
