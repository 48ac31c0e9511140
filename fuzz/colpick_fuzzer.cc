// colpick's whole dialogue on fuzzed input (see dialogue_fuzz.h).
#include "colpick/colpick.h"
#include "fuzz/dialogue_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  splane::enter_scratch_folder("colpick");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  splane::fuzz_dialogue(splane::run_colpick, data, size, splane::FileNames::kept_in_folder);
  return 0;
}
