// Runs one program's dialogue on a machine and turns the ways it can end
// into exit statuses: 0 at a normal end; 1 after the failure stop (the
// message with its place, "Hit any key to return to system", one key) or
// when input ends while the program waits for it.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "common/console.h"
#include "common/program_arguments.h"
#include "common/table_export.h"

namespace splane {

using Program = int (*)(Console&);

inline constexpr int kExitNormal = 0;
inline constexpr int kExitFailure = 1;

// Where a failure stop is told besides the screen. Through a pipe a script
// sees only standard error and the exit status, so the message goes to the
// error stream too, as the end of input does; on a terminal the screen
// already shows it.
enum class FailureReport { screen_only, screen_and_errors };

// The tables the program exports go to `exporter`, which lists them at the end.
int run_program(Machine& machine, std::string_view name, Program program, std::ostream& errors, FailureReport report,
                TableExporter& exporter);

// Names the stage in which an arithmetic or file failure stopped the
// program ("Division by zero in partial fractions").
template <typename Stage>
decltype(auto) in_stage(std::string_view place, Stage&& stage) {
  try {
    return std::forward<Stage>(stage)();
  } catch (FailureStop& failure) {
    if (failure.place.empty()) failure.place = std::string(place);
    throw;
  }
}

}  // namespace splane
