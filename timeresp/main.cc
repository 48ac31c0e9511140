#include "common/program_runner.h"
#include "timeresp/timeresp.h"

int main() { return splane::run_on_standard_io("timeresp", splane::run_timeresp); }
