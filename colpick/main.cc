#include "colpick/colpick.h"
#include "common/program_main.h"

int main() { return splane::run_on_standard_io("colpick", splane::run_colpick); }
