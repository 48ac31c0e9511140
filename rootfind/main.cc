#include "common/program_runner.h"
#include "rootfind/rootfind.h"

int main() { return splane::run_on_standard_io("rootfind", splane::run_rootfind); }
