// main() of every program: its dialogue on the machine of this process's
// standard input and output, a terminal's or a stream's, with the snapshot
// saver where it is wanted. The program's exit status is returned.
#pragma once

#include <string_view>

#include "common/program_runner.h"

namespace splane {

int run_on_standard_io(std::string_view name, Program program);

}  // namespace splane
