#include "common/program_main.h"
#include "timeresp/timeresp.h"

int main() { return splane::run_on_standard_io("timeresp", splane::run_timeresp); }
