// The stand-in for the old personal computer of one program run: its
// screen, its speaker, and the presenter through which the user sees the
// screen and types.
#pragma once

#include "machine/model/speaker.h"
#include "machine/presenter.h"
#include "machine/screen.h"

namespace splane {

class Machine {
 public:
  explicit Machine(Presenter& presenter) : presenter_(presenter) { screen_.set_observer(&presenter_); }
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Speaker& speaker() { return speaker_; }
  const Speaker& speaker() const { return speaker_; }
  Presenter& presenter() { return presenter_; }

 private:
  Presenter& presenter_;
  Screen screen_;
  Speaker speaker_;
};

}  // namespace splane
