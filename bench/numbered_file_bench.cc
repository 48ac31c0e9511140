// The cost of a numbered name (PROGRAM-N.csv, PROGRAM-N.png) in a folder
// that earlier runs have filled: one run's file saved into a folder of
// 10 000 (and 100 000) earlier files of the same program, and the search
// for the free number alone. The file saved is removed again after each
// iteration, so every iteration sees the same folder.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>

#include "machine/numbered_file.h"
#include "machine/testing/scratch_folder.h"

namespace splane {
namespace {

// A folder holding timeresp-1.csv to timeresp-COUNT.csv, removed with it.
class FullFolder {
 public:
  explicit FullFolder(int count) {
    for (int n = 1; n <= count; ++n) folder_.write("timeresp-" + std::to_string(n) + ".csv", "t,y\n");
  }
  std::string path() const { return folder_.path().string(); }

 private:
  ScratchFolder folder_{"splane-bench"};
};

void BM_SaveIntoAFullFolder(benchmark::State& state) {
  const int earlier = static_cast<int>(state.range(0));
  const FullFolder folder(earlier);
  const NumberedName name{folder.path(), "timeresp", ".csv", ""};
  const FileWriter table = [](int) { return std::string(); };
  for (auto _ : state) {
    const SavedFile saved = save_numbered_file(name, 1, table);
    if (saved.number != earlier + 1 || !saved.error.empty()) state.SkipWithError("the next number was not found");
    state.PauseTiming();
    ::unlink(saved.path.c_str());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveIntoAFullFolder)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

void BM_FirstFreeNumberInAFullFolder(benchmark::State& state) {
  const int earlier = static_cast<int>(state.range(0));
  const FullFolder folder(earlier);
  const NumberedName name{folder.path(), "timeresp", ".png", ".csv"};
  for (auto _ : state) {
    const int number = first_free_number(name, 1);
    if (number != earlier + 1) state.SkipWithError("the next number was not found");
    benchmark::DoNotOptimize(number);
  }
}
BENCHMARK(BM_FirstFreeNumberInAFullFolder)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace splane
