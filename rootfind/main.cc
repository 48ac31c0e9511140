#include "common/program_main.h"
#include "rootfind/rootfind.h"

int main() { return splane::run_on_standard_io("rootfind", splane::run_rootfind); }
