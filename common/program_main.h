// main() of every program: it answers --help and --version and refuses any
// other argument; otherwise it runs the program's dialogue on the machine of
// this process's standard input and output, a terminal's or a stream's,
// with the snapshot saver where it is wanted and the tables exported where
// SPLANE_EXPORT_DIR says. The program's exit status is returned.
#pragma once

#include "common/program_arguments.h"
#include "common/program_runner.h"

namespace splane {

int run_on_standard_io(const ProgramAbout& about, Program program, int argc, const char* const* argv);

}  // namespace splane
