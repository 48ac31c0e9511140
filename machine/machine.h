// The machine of one program run: the model (the screen and the speaker),
// which only the console services write; the keyboard, which hands over
// lines and keys; and the devices that read the model: the display the
// user sees and, where wanted, the snapshot saver. Another device (a
// sound device, a recorder of the screens) joins them with add_device.
#pragma once

#include <vector>

#include "machine/device.h"
#include "machine/keyboard/keyboard.h"
#include "machine/model/model.h"

namespace splane {

class Machine {
 public:
  explicit Machine(Keyboard& keyboard) : keyboard_(keyboard) {}
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Screen& screen() { return model_.screen; }
  const Screen& screen() const { return model_.screen; }
  Speaker& speaker() { return model_.speaker; }
  const Speaker& speaker() const { return model_.speaker; }
  Keyboard& keyboard() { return keyboard_; }

  // Devices are brought up to date in the order they were added: the
  // display first, so what a later device reports at the end comes after
  // the terminal is given back.
  void add_device(Device& device) { devices_.push_back(&device); }
  // Brings every device up to date with the model, to be shown now.
  void present();
  // Brings every device up to date with the model while the program goes
  // on without waiting: what they would show may wait for the next
  // present. The log and the queued tones are dropped all the same, so
  // they stay as small as one prompt's.
  void follow();
  // The run has ended: a graphics screen still shown counts as left, and
  // every device is brought up to date and finishes.
  void finish(RunEnding ending);

 private:
  // Once every device has had them.
  void forget_handed_over();

  Keyboard& keyboard_;
  Model model_;
  std::vector<Device*> devices_;
};

}  // namespace splane
