// A presenter shows the screen model to the user and brings the user's keys
// and lines back. The stream presenter serves pipes and files (and the
// scripted tests); the terminal presenter serves an interactive terminal.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "machine/keyboard/key.h"
#include "machine/screen.h"

namespace splane {

// What the machine does with the screen when the snapshot key is pressed.
using SnapshotKeyAction = std::function<void(const Screen&)>;

class Presenter : public ScreenObserver {
 public:
  // Reads one line, echoing it on the screen as it is typed (without the
  // line end). nullopt when input has ended with nothing typed.
  virtual std::optional<std::string> read_line(Screen& screen) = 0;
  // The next key if one waits, else the empty key; nullopt when input ended.
  virtual std::optional<Key> poll_key() = 0;
  // Blocks, using no CPU, until a key can be read or input has ended.
  virtual void wait_for_key() = 0;
  // Brings the user's view up to date with the model.
  virtual void present(const Screen& /*screen*/) {}
  // The program is ending: the last view, and the user's terminal as it was.
  virtual void finish(const Screen& /*screen*/) {}
  // Gives the snapshot key (F12) its action, where the keyboard has one: the
  // machine handles that key itself, and the program never sees it.
  virtual void set_snapshot_key(SnapshotKeyAction /*action*/) {}
};

}  // namespace splane
