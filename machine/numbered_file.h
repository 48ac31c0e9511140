// The files a run saves under numbered names, DIRECTORY/STEM-N.EXTENSION
// (timeresp-3.png, timeresp-3.csv): each is a new file at the lowest number
// not yet taken, so the files of earlier runs, and those another program
// saves there at the same moment, are never overwritten; and what was
// saved, or why not, is told in one form.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace splane {

struct NumberedName {
  std::string directory;
  std::string stem;       // a plain file name: snapshot_file_stem
  std::string extension;  // ".png"
  // Another extension whose name must be free at the same number too, so a
  // file made beside this one can share its number; empty for none.
  std::string companion;
};

std::string numbered_path(const NumberedName& name, int number, std::string_view extension);

// The lowest number from `first` on that no entry of the directory (a file,
// a link, a directory) takes with the extension or the companion, found in
// one pass over the directory; `first` where it cannot be read.
int first_free_number(const NumberedName& name, int first);

struct SavedFile {
  std::string path;   // the file written, or the name it would have had
  int number = 0;     // the N in its name
  std::string error;  // empty when the file was written, else why not
};

// Writes the file's contents to the descriptor it is given (and leaves it
// open); returns why it could not, or nothing.
using FileWriter = std::function<std::string(int fd)>;

// Creates the new file at `path`, which must not exist (not even as a
// dangling link), and writes it; a file that could not be written whole is
// removed again.
std::string create_new_file(const std::string& path, const FileWriter& write);

// Writes a new file at the first free number from `first`. The creation is
// exclusive: a name taken since the directory was read moves on upward.
SavedFile save_numbered_file(const NumberedName& name, int first, const FileWriter& write);

// "STEM: WHAT saved as PATH", or "STEM: WHAT not saved as PATH: WHY", one
// line, the path shown as visible text.
void report_saved_file(std::ostream& out, std::string_view stem, std::string_view what, const SavedFile& file);

}  // namespace splane
