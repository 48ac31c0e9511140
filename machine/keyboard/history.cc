#include "machine/keyboard/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ostream>
#include <system_error>
#include <utility>

#include "machine/model/held_signals.h"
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
  // Hands the descriptor over to the caller, who closes it.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// What mkostemp makes of the end of a temporary file's name.
constexpr std::string_view kStaleTemporary = ".XXXXXX";

// A file holding more lines than this is cut back to its last
// kHistoryLength at the next answer: well past the limit, so that most
// answers are only appended.
constexpr size_t kTrimAbove = 2 * kHistoryLength;
// Below this size a file is never looked at for trimming.
constexpr off_t kFirstTrimCheck = off_t{32} * 1024;

std::string error_text(int error) { return std::generic_category().message(error); }

std::string shown(const std::filesystem::path& path) { return visible_text(path.string()); }

// Why a file just opened, or not opened, is no history file. Links are
// never followed (O_NOFOLLOW gives ELOOP), and only a regular file is one.
std::string open_failure(const std::filesystem::path& file, int error) {
  if (error == ELOOP) return shown(file) + " is a symbolic link";
  if (error == ENXIO) return shown(file) + " is not a regular file";
  return shown(file) + ": " + error_text(error);
}

// Opens the history's file or its lock without following a link and
// without waiting on a FIFO; nullopt, with why, unless it is a regular
// file.
std::optional<Descriptor> open_regular(const std::filesystem::path& file, int flags, std::string& why) {
  Descriptor fd(::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  struct stat status {};
  if (fd.get() < 0) {
    why = open_failure(file, errno);
    return std::nullopt;
  }
  if (::fstat(fd.get(), &status) != 0) {
    why = shown(file) + ": " + error_text(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    why = shown(file) + " is not a regular file";
    return std::nullopt;
  }
  return std::optional<Descriptor>(std::in_place, fd.release());
}

// Whether no one but the user (and root) can change what the folder holds,
// as ssh asks of the folders of its files: the history's own folder must be
// the user's and writable by no one else; each folder above it must be the
// user's or root's and writable by no one else, unless it is root's with
// the sticky bit (as /tmp), where no one can move or remove another's
// entries. Folders that do not exist yet are made by the user. Empty when
// all is well, else why not.
std::string unsafe_folders(const std::filesystem::path& folder) {
  const uid_t user = ::geteuid();
  bool own_folder = true;
  for (std::filesystem::path at = folder;; at = at.parent_path()) {
    struct stat status {};
    if (::stat(at.c_str(), &status) == 0) {
      if (!S_ISDIR(status.st_mode)) return shown(at) + " is not a folder";
      const bool owner_ok = status.st_uid == user || (!own_folder && status.st_uid == 0);
      if (!owner_ok) return shown(at) + " is owned by another user";
      const bool shared_safely = !own_folder && status.st_uid == 0 && (status.st_mode & S_ISVTX) != 0;
      if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !shared_safely) return shown(at) + " is writable by others";
    } else if (errno != ENOENT) {
      return shown(at) + ": " + error_text(errno);
    }
    own_folder = false;
    if (at == at.parent_path() || at.empty()) return {};
  }
}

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

// Where the part of a file that is read begins: at most the bytes the last
// kHistoryLength answers can take and one more, so that a part that starts
// in the middle of a line drops only that line, never a whole one, and a
// huge file (a binary one put in its place) costs no more.
off_t tail_start(off_t size) { return size > kLongestFile + 1 ? size - kLongestFile - 1 : 0; }

off_t size_of(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? status.st_size : 0;
}

// The bytes read from a file at a time.
constexpr size_t kChunk = size_t{64} * 1024;
// The most bytes an answer's line can hold.
constexpr size_t kLongestAnswerBytes = kLongestAnswer * 4;

// Calls visit(offset, length, text) for each line of the file from `start`
// to its end, in order, the last one perhaps without its line end; `text`
// is the line, or empty where it is longer than any answer. Where `start`
// is not the file's start, the line it falls in is passed over. The file
// is read a chunk at a time, so no more than a chunk and a line is held.
template <typename Visit>
void for_each_line(int fd, off_t start, const Visit& visit) {
  bool passing_over = start > 0;
  std::string line;
  off_t line_start = start;
  size_t length = 0;
  for (off_t at = start;;) {
    const std::string chunk = read_from(fd, at, kChunk);
    if (chunk.empty()) break;
    for (size_t from = 0; from < chunk.size();) {
      const size_t newline = chunk.find('\n', from);
      const size_t stop = newline == std::string::npos ? chunk.size() : newline;
      if (line.size() <= kLongestAnswerBytes) {
        line.append(chunk, from, std::min(stop - from, kLongestAnswerBytes + 1 - line.size()));
      }
      length += stop - from;
      if (newline == std::string::npos) break;
      if (!passing_over) visit(line_start, length, length <= kLongestAnswerBytes ? std::string_view(line) : "");
      passing_over = false;
      line_start += static_cast<off_t>(length + 1);
      line.clear();
      length = 0;
      from = newline + 1;
    }
    at += static_cast<off_t>(chunk.size());
  }
  if (length > 0 && !passing_over) {
    visit(line_start, length, length <= kLongestAnswerBytes ? std::string_view(line) : "");
  }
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

// Whether a name is one mkostemp made from the file's name.
bool is_temporary_of(std::string_view name, std::string_view file_name) {
  if (name.size() != file_name.size() + kStaleTemporary.size() || !name.starts_with(file_name)) return false;
  if (name[file_name.size()] != '.') return false;
  for (const char c : name.substr(file_name.size() + 1)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// Removes the temporary files a run killed while it rewrote the file left
// behind. Called under the lock, which every writer holds while its
// temporary file exists, so each one found is stale.
void remove_stale_temporaries(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const std::string file_name = file.filename().string();
  while (const dirent* entry = ::readdir(listing)) {
    if (is_temporary_of(entry->d_name, file_name)) ::unlinkat(::dirfd(listing), entry->d_name, 0);
  }
  ::closedir(listing);
}

// Writes the bytes of `from` from `start` on to a new file beside `file`,
// with a line end after the last line where it had none, and renames it
// over `file`, so a reader sees the old file or the new one, each whole.
// The bytes are copied a chunk at a time.
bool replace_file(const std::filesystem::path& file, int from, off_t start, std::string& why) {
  const HeldSignals held;
  std::string temporary = file.string() + std::string(kStaleTemporary);
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    why = shown(file.parent_path()) + ": " + error_text(errno);
    return false;
  }
  int written = 0;
  char last = '\n';
  for (off_t at = start; written == 0;) {
    const std::string chunk = read_from(from, at, kChunk);
    if (chunk.empty()) break;
    written = write_all(fd.get(), chunk);
    last = chunk.back();
    at += static_cast<off_t>(chunk.size());
  }
  if (written == 0 && last != '\n') written = write_all(fd.get(), "\n");
  const bool closed = fd.close();
  if (written == 0 && closed && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
  why = shown(file) + ": " + error_text(written != 0 ? written : errno);
  ::unlink(temporary.c_str());
  return false;
}

// Whether the file's last line is the answer.
bool ends_with_line(int fd, off_t size, std::string_view answer) {
  const size_t wanted = std::min(static_cast<size_t>(size), answer.size() + 2);
  const std::string end = read_from(fd, size - static_cast<off_t>(wanted), wanted);
  const std::string line = std::string(answer) + '\n';
  return end == line || end == '\n' + line;
}

}  // namespace

// Adds the answer at the end of the file under the lock, unless the file's
// newest answer (perhaps another run's) is this one; cuts the file back
// once it has grown well past its length. Every line is kept as it
// stands, the history's or not. The lock is a file of its own: the history
// file is replaced when it is cut back, and a lock on it would be a lock on
// the file just replaced.
bool History::store(std::string_view answer, std::string& why) {
  const std::filesystem::path& file = *file_;
  make_folders(file.parent_path());
  why = unsafe_folders(file.parent_path());
  if (!why.empty()) return false;
  const std::optional<Descriptor> lock = open_regular(file.string() + ".lock", O_RDWR | O_CREAT, why);
  if (!lock) return false;
  int locked = 0;
  do {
    locked = ::flock(lock->get(), LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    why = shown(file.string() + ".lock") + ": " + error_text(errno);
    return false;
  }
  if (!cleaned_up_) {
    remove_stale_temporaries(file);
    cleaned_up_ = true;
  }
  // Read as well as appended to: its last line is looked at first.
  const std::optional<Descriptor> fd = open_regular(file, O_RDWR | O_APPEND | O_CREAT, why);
  if (!fd) return false;
  const off_t size = size_of(fd->get());
  if (!ends_with_line(fd->get(), size, answer)) {
    // A last line without its end (written by hand, say) keeps it.
    const bool line_open = size > 0 && read_from(fd->get(), size - 1, 1) != "\n";
    std::string text(line_open ? "\n" : "");
    text += answer;
    text += '\n';
    const HeldSignals held;
    if (const int error = write_all(fd->get(), text); error != 0) {
      why = shown(file) + ": " + error_text(error);
      return false;
    }
  }
  return trim_if_long(fd->get(), why);
  // Closing the lock file releases the lock.
}

// Looks at the file only as it doubles in size, so trimming costs each
// answer a constant share however long the file grows.
bool History::trim_if_long(int fd, std::string& why) {
  const off_t size = size_of(fd);
  if (size <= std::max(next_trim_check_, kFirstTrimCheck)) return true;
  next_trim_check_ = 2 * size;
  // Where the last kHistoryLength lines start, round and round.
  std::vector<off_t> starts(kHistoryLength);
  size_t lines = 0;
  const off_t start = tail_start(size);
  for_each_line(fd, start, [&](off_t offset, size_t, std::string_view) { starts[lines++ % kHistoryLength] = offset; });
  if (start == 0 && lines <= kTrimAbove) return true;
  if (lines == 0) return replace_file(*file_, fd, size, why);
  const off_t first_kept = starts[lines < kHistoryLength ? 0 : lines % kHistoryLength];
  if (!replace_file(*file_, fd, first_kept, why)) return false;
  next_trim_check_ = 2 * (size - first_kept);
  return true;
}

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

History::History(std::filesystem::path file) : file_(std::move(file)) {
  trouble_ = unsafe_folders(file_->parent_path());
  if (!trouble_.empty()) {
    trouble_ = "history not used: " + trouble_;
    file_.reset();
    return;
  }
  std::string why;
  std::optional<Descriptor> fd = open_regular(*file_, O_RDONLY, why);
  if (!fd) return;
  for_each_line(fd->get(), tail_start(size_of(fd->get())), [&](off_t offset, size_t length, std::string_view text) {
    if (!decode_answer(text)) return;
    kept_.push_back({offset, length});
    // Dropped a thousand at a time, so a file of many short lines costs
    // no more than twice the answers kept.
    if (kept_.size() == 2 * kHistoryLength) {
      kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(kHistoryLength));
    }
  });
  keep_newest();
  kept_file_ = fd->release();
}

History::History(History&& other) noexcept
    : file_(std::move(other.file_)),
      kept_file_(std::exchange(other.kept_file_, -1)),
      kept_(std::move(other.kept_)),
      answers_(std::move(other.answers_)),
      trouble_(std::move(other.trouble_)),
      cleaned_up_(other.cleaned_up_),
      next_trim_check_(other.next_trim_check_) {}

History& History::operator=(History&& other) noexcept {
  if (this == &other) return *this;
  if (kept_file_ >= 0) ::close(kept_file_);
  file_ = std::move(other.file_);
  kept_file_ = std::exchange(other.kept_file_, -1);
  kept_ = std::move(other.kept_);
  answers_ = std::move(other.answers_);
  trouble_ = std::move(other.trouble_);
  cleaned_up_ = other.cleaned_up_;
  next_trim_check_ = other.next_trim_check_;
  return *this;
}

History::~History() {
  if (kept_file_ >= 0) ::close(kept_file_);
}

History History::for_program(std::string_view program) {
  const std::optional<std::filesystem::path> file = history_file(program);
  return file ? History(*file) : History();
}

std::string History::newest(size_t back) const {
  if (back < answers_.size()) return answers_[answers_.size() - 1 - back];
  const KeptAnswer& kept = kept_[kept_.size() - 1 - (back - answers_.size())];
  std::string text = read_from(kept_file_, kept.offset, kept.length);
  return text.size() == kept.length && decode_answer(text) ? text : std::string();
}

void History::keep_newest() {
  const size_t over = size() > kHistoryLength ? size() - kHistoryLength : 0;
  const size_t from_file = std::min(over, kept_.size());
  kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(from_file));
  answers_.erase(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(over - from_file));
}

void History::add(std::string_view answer) {
  if (!decode_answer(answer)) return;
  if (size() == 0 || newest(0) != answer) {
    answers_.emplace_back(answer);
    keep_newest();
  }
  // The file may have another run's answer as its newest, so it is asked
  // on its own whether this one repeats it.
  if (!file_) return;
  std::string why;
  if (!store(answer, why) && trouble_.empty()) trouble_ = "history not written: " + why;
}

void History::report(std::string_view program, std::ostream& errors) const {
  if (!trouble_.empty()) errors << program << ": " << trouble_ << std::endl;
}

}  // namespace splane
