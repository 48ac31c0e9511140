// A whole program run in-process on a script of input bytes, as the stream
// keyboard would read them from a pipe: the transcript, the error output,
// the tones, the exit status and each graphics screen as it was when the
// program left it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_runner.h"

namespace splane {

class ScriptedSession {
 public:
  explicit ScriptedSession(std::string_view input);
  ~ScriptedSession();
  ScriptedSession(const ScriptedSession&) = delete;
  ScriptedSession& operator=(const ScriptedSession&) = delete;

  // The run is named `program`, and the tables it exports go into
  // `directory` as PROGRAM-N.csv.
  void export_into(std::string_view program, std::string directory);
  int run(Program program);

  const std::string& transcript() const;
  const std::string& errors() const { return errors_; }
  // Every tone presented so far (all of a finished run's).
  const std::vector<Tone>& tones() const;
  const std::vector<Screen>& graphics_screens() const;
  Machine& machine() { return machine_; }

 private:
  // The stream's keyboard and display on the script, and recorders of the
  // graphics screens and the tones.
  struct Devices;

  std::unique_ptr<Devices> devices_;
  Machine machine_;
  std::string name_ = "test";
  std::optional<std::string> export_directory_;
  std::string errors_;
};

}  // namespace splane
