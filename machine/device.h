// A device of the machine reads the model and shows, saves or sounds it
// for the user: the terminal or the stream display, the snapshot saver.
// Only the console services write the model; a device never does.
#pragma once

#include <span>

#include "machine/model/model.h"

namespace splane {

// How a run ended, for a device that ends differently after a failure or
// when the input ran out.
enum class RunEnding { normal, failure_stop, input_ended };

// A device could not take what it was to show: its output's reader has
// gone (EPIPE), the disk is full, the descriptor is closed. Nothing more
// can be shown, so the program ends.
struct OutputFailed {
  int error = 0;  // the errno of the failed write
};

class Device {
 public:
  virtual ~Device() = default;
  // Brings the device up to date with the model and shows it: the program
  // is about to wait for the user. `events` are what the screen's log
  // holds since the last present or follow, in order.
  virtual void present(const Model& model, std::span<const ScreenEvent> events) = 0;
  // Takes the model in while the program goes on without waiting, the
  // next answer or key being already there: a device may hold what it
  // would show (the stream display its bytes) until the next present. One
  // that holds nothing presents.
  virtual void follow(const Model& model, std::span<const ScreenEvent> events) { present(model, events); }
  // The run has ended, and the device has been brought up to date.
  virtual void finish(RunEnding /*ending*/) {}
};

}  // namespace splane
