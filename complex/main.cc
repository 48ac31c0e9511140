#include "common/program_runner.h"
#include "complex/complex.h"

int main() { return splane::run_on_standard_io("complex", splane::run_complex); }
