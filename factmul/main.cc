#include "common/program_main.h"
#include "factmul/factmul.h"

int main() { return splane::run_on_standard_io("factmul", splane::run_factmul); }
