/*
 * Runs a program in-process with its input and output held in strings. The machine shows its
 * screens through a recording presenter, which copies each graphics screen before the stream
 * presenter handles the change.
 */
#include "common/scripted_session.h"

#include <sstream>
#include <utility>

namespace splane {

ScriptedSession::ScriptedSession(std::string_view input)
    : input_(input), presenter_(input_, output_), machine_(presenter_) {}

void ScriptedSession::RecordingPresenter::on_mode(const Screen& screen, ScreenMode from, ScreenMode to) {
  if (from == ScreenMode::graphics) {
    graphics_screens.push_back(screen);
    // The copy outlives the moment it records, so it is detached from any observer.
    graphics_screens.back().set_observer(nullptr);
  }
  StreamPresenter::on_mode(screen, from, to);
}

// A program that ends while still in graphics mode makes no further mode change, so its last
// screen is kept here.
void ScriptedSession::RecordingPresenter::finish(const Screen& screen) {
  if (screen.mode() == ScreenMode::graphics) {
    graphics_screens.push_back(screen);
    graphics_screens.back().set_observer(nullptr);
  }
  StreamPresenter::finish(screen);
}

void ScriptedSession::export_into(std::string_view program, std::string directory) {
  name_ = std::string(program);
  export_directory_ = std::move(directory);
}

int ScriptedSession::run(Program program) {
  std::ostringstream errors;
  const int status = run_program(machine_, name_, program, errors, FailureReport::screen_and_errors, export_directory_);
  errors_ = errors.str();
  return status;
}

}  // namespace splane
