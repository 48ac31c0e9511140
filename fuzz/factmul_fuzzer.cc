// factmul's whole dialogue on fuzzed input (see dialogue_fuzz.h).
#include "factmul/factmul.h"
#include "fuzz/dialogue_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  splane::enter_scratch_folder("factmul");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  splane::fuzz_dialogue(splane::run_factmul, data, size, splane::FileNames::none);
  return 0;
}
