// colpick: a 100 x 6 data file read, parsed and two of its columns written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "colpick/data_file.h"
#include "colpick/data_table.h"
#include "machine/testing/scratch_folder.h"

namespace splane::colpick {
namespace {

// A measured step response as colpick reads it: 100 rows of six columns
// (t, e^-t, 1 - e^-t, sin t, cos t, t e^-t), blank-separated, CR LF line ends.
std::string measured_data_text() {
  std::string text;
  char line[160];
  for (int i = 1; i <= kRows; ++i) {
    const double t = 0.1 * i;
    std::snprintf(line, sizeof line, "%g %g %g %g %g %g\r\n", t, std::exp(-t), 1 - std::exp(-t), std::sin(t),
                  std::cos(t), t * std::exp(-t));
    text += line;
  }
  return text;
}

// An input data file held in memory.
class MemoryBytes : public DataBytes {
 public:
  explicit MemoryBytes(std::string_view text) : text_(text) {}
  size_t read_some(std::span<char> buffer) override {
    const size_t count = std::min(buffer.size(), text_.size());
    std::copy_n(text_.begin(), count, buffer.begin());
    text_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view text_;
};

// Opened, read and closed as the program does it.
void BM_ReadFile100x6(benchmark::State& state) {
  const ScratchFolder folder("splane-bench");
  const std::string text = measured_data_text();
  std::ofstream(folder.file("measured.dat"), std::ios::binary) << text;
  for (auto _ : state) {
    DataTable table = read_data_file(folder.file("measured.dat"), kMaxVarCount);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadFile100x6);

// The parse alone, from memory.
void BM_Parse100x6(benchmark::State& state) {
  const std::string text = measured_data_text();
  for (auto _ : state) {
    MemoryBytes bytes(text);
    DataTable table = read_data_table(bytes, kMaxVarCount);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Parse100x6);

// Two columns formatted, written to the file beside the target and renamed.
void BM_WriteTwoColumns(benchmark::State& state) {
  const ScratchFolder folder("splane-bench");
  const std::string text = measured_data_text();
  MemoryBytes bytes(text);
  const DataTable table = read_data_table(bytes, kMaxVarCount);
  for (auto _ : state) write_data_file(folder.file("step.dat"), output_text(table, 1, 3));
}
BENCHMARK(BM_WriteTwoColumns);

}  // namespace
}  // namespace splane::colpick
