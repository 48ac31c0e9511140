// The display for pipes and files: the text screen flows out as a
// transcript (answers echoed after their prompts as a terminal would show
// them, a form feed per screen clear), and each time the graphics screen is
// left it is written as 25 lines of 80 cells. What it follows while the
// program goes on without waiting (a script's answers already there) is
// held until the next present, or until it grows long, so a script's
// transcript goes out in one write instead of one a prompt.
#pragma once

#include <string>

#include "machine/device.h"
#include "machine/io/byte_io.h"

namespace splane {

class StreamDisplay : public Device {
 public:
  explicit StreamDisplay(ByteSink& output) : output_(output) {}

  void present(const Model& model, std::span<const ScreenEvent> events) override;
  void follow(const Model& model, std::span<const ScreenEvent> events) override;

 private:
  void follow_event(const ScreenEvent& event);
  void write_pending();
  void write_answer(const TypedAnswer& answer);
  void write_graphics_screen(const Screen& screen);

  ByteSink& output_;
  std::string pending_;
  bool at_line_start_ = true;
};

}  // namespace splane
