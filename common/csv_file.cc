/*
 * Builds a table's whole CSV text in memory, record by record and field by field, before writing
 * any of it. Cells arrive as strings, so callers format numbers first.
 */
#include "common/csv_file.h"

#include <charconv>
#include <system_error>

#include "machine/model/write_all.h"

namespace splane {

std::string csv_number(float value) {
  char text[32];
  // Without a format argument to_chars picks the shortest exact text. It writes no terminator, so
  // end.ptr gives the length; 32 characters hold any float.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

std::string csv_double(double value) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote is written twice: a"b becomes "a""b".
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

namespace {

void append_record(std::string& text, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text.push_back(',');
    text += csv_field(fields[i]);
  }
  text.push_back('\n');
}

}  // namespace

std::string csv_text(const CsvTable& table) {
  std::string text;
  append_record(text, table.header);
  for (const std::vector<std::string>& row : table.rows) append_record(text, row);
  return text;
}

std::string write_csv(int fd, const CsvTable& table) {
  // write_all's result is 0 or an errno value.
  const int error = write_all(fd, csv_text(table));
  return error == 0 ? "" : std::generic_category().message(error);
}

}  // namespace splane
