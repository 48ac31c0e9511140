// For the tests of exported tables: a strict reader of the CSV text they
// hold, so a test sees the files as a spreadsheet or a script would read
// them; the files go to a ScratchFolder.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/csv_file.h"
#include "machine/testing/scratch_folder.h"

namespace splane {

// The records of a CSV text, the first one as the header. Fields are read
// as RFC 4180 says; every record must end with a line feed, a carriage
// return anywhere outside quotes is an error, and so is anything but a
// comma or the line end after a closing quote. An error fails the test.
inline CsvTable parse_csv(std::string_view text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;       // inside a quoted field
  bool after_quote = false;  // a quoted field just closed
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else {
        quoted = false;
        after_quote = true;
      }
      continue;
    }
    if (c == ',' || c == '\n') {
      record.push_back(field);
      field.clear();
      after_quote = false;
      if (c == '\n') {
        records.push_back(record);
        record.clear();
      }
      continue;
    }
    if (after_quote || c == '\r') {
      ADD_FAILURE() << "unexpected character " << int(c) << " at " << i;
      return {};
    }
    if (c == '"' && field.empty()) {
      quoted = true;
    } else {
      field.push_back(c);
    }
  }
  if (quoted || !field.empty() || !record.empty()) ADD_FAILURE() << "the last record does not end with a line feed";
  CsvTable table;
  if (records.empty()) return table;
  table.header = records.front();
  table.rows.assign(records.begin() + 1, records.end());
  return table;
}

// The single-precision value a field holds, read whole; NaN for anything
// else, an empty field included.
inline float csv_float(const std::string& field) {
  float value = 0;
  const std::from_chars_result end = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || end.ec != std::errc() || end.ptr != field.data() + field.size()) return std::nanf("");
  return value;
}

}  // namespace splane
