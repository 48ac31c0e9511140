// rootfind's whole dialogue on fuzzed input (see dialogue_fuzz.h).
#include "fuzz/dialogue_fuzz.h"
#include "rootfind/rootfind.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  splane::enter_scratch_folder("rootfind");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  splane::fuzz_dialogue(splane::run_rootfind, data, size, splane::FileNames::none);
  return 0;
}
