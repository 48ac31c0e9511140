/*
 * Runs a program on a machine whose keyboard reads a given string and whose display writes into
 * another, with two more devices copying graphics screens and tones as they are presented. The
 * accessors return references into those devices, valid only while the session lives. A name and
 * export directory must be set before the run that is to use them.
 */
#include "common/testing/scripted_session.h"

#include <sstream>
#include <utility>

#include "machine/io/stream_display.h"
#include "machine/io/stream_keyboard.h"
#include "machine/testing/string_bytes.h"

namespace splane {
namespace {

// Keeps a copy of each graphics screen as it was left.
class GraphicsScreenRecorder : public Device {
 public:
  void present(const Model&, std::span<const ScreenEvent> events) override {
    for (const ScreenEvent& event : events) {
      if (event.kind == ScreenEventKind::graphics_left) screens.push_back(*event.screen);
    }
  }
  std::vector<Screen> screens;
};

// Keeps every tone the devices were given, for the tests to read back; the
// speaker itself forgets them once they are taken.
class ToneRecorder : public Device {
 public:
  // A tone still queued at a second present would be recorded twice.
  void present(const Model& model, std::span<const ScreenEvent>) override {
    tones.insert(tones.end(), model.speaker.queued().begin(), model.speaker.queued().end());
  }
  std::vector<Tone> tones;
};

}  // namespace

// The keyboard and display are built on the two strings, which are declared first because members
// are constructed in declaration order.
struct ScriptedSession::Devices {
  explicit Devices(std::string_view script) : input(script), keyboard(input), display(output) {}
  StringSource input;
  StringSink output;
  StreamKeyboard keyboard;
  StreamDisplay display;
  GraphicsScreenRecorder recorder;
  ToneRecorder tones;
};

// The class declares devices_ before machine_, so the keyboard exists when the machine is built
// and outlives it.
ScriptedSession::ScriptedSession(std::string_view input)
    : devices_(std::make_unique<Devices>(input)), machine_(devices_->keyboard) {
  machine_.add_device(devices_->display);
  machine_.add_device(devices_->recorder);
  machine_.add_device(devices_->tones);
}

// Defined here because unique_ptr needs the complete Devices type to delete it.
ScriptedSession::~ScriptedSession() = default;

const std::string& ScriptedSession::transcript() const { return devices_->output.text(); }

const std::vector<Screen>& ScriptedSession::graphics_screens() const { return devices_->recorder.screens; }

const std::vector<Tone>& ScriptedSession::tones() const { return devices_->tones.tones; }

void ScriptedSession::export_into(std::string_view program, std::string directory) {
  name_ = std::string(program);
  export_directory_ = std::move(directory);
}

// Another run replaces errors_, while the recorded screens and tones accumulate.
int ScriptedSession::run(Program program) {
  std::ostringstream errors;
  TableExporter exporter(name_, export_directory_);
  const int status = run_program(machine_, name_, program, errors, FailureReport::screen_and_errors, exporter);
  errors_ = errors.str();
  return status;
}

}  // namespace splane
