#include "common/program_main.h"
#include "complex/complex.h"

int main() { return splane::run_on_standard_io("complex", splane::run_complex); }
