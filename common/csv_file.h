// Tables of computed values as CSV text and as the files that hold it.
// The text follows RFC 4180 with one difference: every record ends with a
// line feed alone. A field holding a comma, a double quote or a line end
// is put in double quotes with its quotes doubled; every other field,
// every number among them, stands as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace splane {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // an empty field where a value is not defined
};

// The shortest text that reads back as the same single-precision value:
// "0.1", "-3", "1e-08", "1.2345678e+20".
std::string csv_number(float value);
// The same for a figure computed in double: "0.44574569801", "6".
std::string csv_double(double value);

std::string csv_field(std::string_view text);

// The header record, then one record per row.
std::string csv_text(const CsvTable& table);

// Writes the table's text to the new file open at `fd` (create_new_file and
// save_numbered_file make it): "", or why it could not be written.
std::string write_csv(int fd, const CsvTable& table);

}  // namespace splane
