// Any bytes as colpick's input data file, read for a varCount taken from the
// first byte (-1 to 6), in pieces of every size: the reader must fill the
// table or stop with its failure, never read or write outside the table,
// and store only values within float range.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "colpick/data_table.h"

namespace {

// The file's bytes handed over a few at a time, as reads from a file come.
class FuzzedBytes : public splane::colpick::DataBytes {
 public:
  FuzzedBytes(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  size_t read_some(std::span<char> buffer) override {
    const size_t n = std::min({buffer.size(), bytes_.size(), piece_});
    std::memcpy(buffer.data(), bytes_.data(), n);
    bytes_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view bytes_;
  size_t piece_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const long varCount = long(data[0] % 8) - 1;
  const size_t piece = 1 + data[1] % 64;
  FuzzedBytes bytes(std::string_view(reinterpret_cast<const char*>(data + 2), size - 2), piece);
  try {
    const splane::colpick::DataTable table = splane::colpick::read_data_table(bytes, varCount);
    for (const auto& row : table.cells) {
      for (const splane::Real value : row) {
        if (!std::isfinite(value.value())) std::abort();
      }
      if (row[0].value() != 0.0f) std::abort();  // column 0 is never read
    }
  } catch (const splane::FailureStop&) {
    // "Input past end of file" or "Overflow": the stop the program reports
  }
  return 0;
}
