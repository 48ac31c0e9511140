// A whole program run in-process on a script of input bytes, as the stream
// presenter would read them from a pipe: the transcript, the error output,
// the tones, the exit status and each graphics screen as it was when the
// program left it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_runner.h"
#include "machine/stream_presenter.h"

namespace splane {

class ScriptedSession {
 public:
  explicit ScriptedSession(std::string_view input);
  // The run is named `program`, and the tables it exports go into
  // `directory` as PROGRAM-N.csv.
  void export_into(std::string_view program, std::string directory);
  int run(Program program);

  const std::string& transcript() const { return output_.text(); }
  const std::string& errors() const { return errors_; }
  const std::vector<Tone>& tones() const { return machine_.speaker().tones(); }
  const std::vector<Screen>& graphics_screens() const { return presenter_.graphics_screens; }
  Machine& machine() { return machine_; }

 private:
  // A stream presenter that also keeps a copy of each graphics screen it leaves.
  struct RecordingPresenter : StreamPresenter {
    using StreamPresenter::StreamPresenter;
    void on_mode(const Screen& screen, ScreenMode from, ScreenMode to) override;
    void finish(const Screen& screen) override;
    std::vector<Screen> graphics_screens;
  };

  StringSource input_;
  StringSink output_;
  RecordingPresenter presenter_;
  Machine machine_;
  std::string name_ = "test";
  std::optional<std::string> export_directory_;
  std::string errors_;
};

}  // namespace splane
