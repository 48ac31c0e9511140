#include "common/program_main.h"
#include "gainphase/gainphase.h"

int main() { return splane::run_on_standard_io("gainphase", splane::run_gainphase); }
