// The start of the names of the files a run saves (its pictures, its
// tables): the program's name made a plain file name.
#pragma once

#include <string>
#include <string_view>

namespace splane {

// Every character but letters, digits, '-' and '_' becomes '_', so no name
// can lead out of the directory; an empty name gives "screen".
std::string snapshot_file_stem(std::string_view program);

}  // namespace splane
