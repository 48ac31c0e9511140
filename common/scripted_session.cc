#include "common/scripted_session.h"

#include <sstream>

namespace splane {

ScriptedSession::ScriptedSession(std::string_view input)
    : input_(input), presenter_(input_, output_), machine_(presenter_) {}

void ScriptedSession::RecordingPresenter::on_mode(const Screen& screen, ScreenMode from, ScreenMode to) {
  if (from == ScreenMode::graphics) {
    graphics_screens.push_back(screen);
    graphics_screens.back().set_observer(nullptr);
  }
  StreamPresenter::on_mode(screen, from, to);
}

void ScriptedSession::RecordingPresenter::finish(const Screen& screen) {
  if (screen.mode() == ScreenMode::graphics) {
    graphics_screens.push_back(screen);
    graphics_screens.back().set_observer(nullptr);
  }
  StreamPresenter::finish(screen);
}

int ScriptedSession::run(Program program) {
  std::ostringstream errors;
  const int status = run_program(machine_, "test", program, errors, FailureReport::screen_and_errors);
  errors_ = errors.str();
  return status;
}

}  // namespace splane
