// Any line against every mix of one to three value kinds: the reader must
// accept or refuse it, never crash, and an accepted line holds exactly the
// values asked for, each number within float range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/input_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto kinds_code = data[0];
  std::vector<splane::ValueKind> kinds;
  for (int i = 0; i < 1 + kinds_code % 3; ++i) kinds.push_back(splane::ValueKind((kinds_code >> (2 + 2 * i)) % 3));
  const std::string_view line(reinterpret_cast<const char*>(data + 1), size - 1);
  const splane::ParsedLine parsed = splane::parse_input_line(line, kinds);
  if (parsed.verdict == splane::LineVerdict::accepted) {
    if (parsed.values.size() != kinds.size()) std::abort();
    for (size_t i = 0; i < kinds.size(); ++i) {
      const float v = parsed.values[i].number.value();
      if (!std::isfinite(v)) std::abort();
      if (kinds[i] == splane::ValueKind::integer && (v != std::nearbyint(v) || v < -32768 || v > 32767)) std::abort();
    }
  }
  return 0;
}
