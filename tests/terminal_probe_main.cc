#include "common/program_main.h"
#include "tests/terminal_probe.h"

int main() { return splane::run_on_standard_io("terminal_probe", splane::run_terminal_probe); }
