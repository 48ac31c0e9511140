// The two files of colpick, opened by the names the user gave, used as
// paths as they stand. A failure stops the program with one of the file
// messages of the suite where one fits ("File not found", "Path not found",
// "Bad file name or number", "Input past end of file") and with the
// operating system's own words for the cause otherwise ("Permission
// denied", "Is a directory").
#pragma once

#include <string>
#include <string_view>

#include "colpick/data_table.h"

namespace splane::colpick {

inline constexpr std::string_view kBadFileName = "Bad file name or number";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";

// Opens the input data file, reads 100 rows of varCount values from it and
// closes it.
DataTable read_data_file(const std::string& name, long varCount);

// Writes the whole text as the output data file, created or replacing the
// file of that name. The text goes to a new file beside it first, which
// takes the name only once it is complete and closed: a failure half way
// leaves an existing file as it was. A replaced file's mode, and where
// permitted its owner and group, pass to the new one. A device or a FIFO
// is written in place and never replaced.
void write_data_file(const std::string& name, std::string_view text);

}  // namespace splane::colpick
