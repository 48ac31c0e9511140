// The display for pipes and files: the text screen flows out as a
// transcript (answers echoed after their prompts as a terminal would show
// them, a form feed per screen clear), and each time the graphics screen is
// left it is written as 25 lines of 80 cells.
#pragma once

#include <string>

#include "machine/device.h"
#include "machine/io/byte_io.h"

namespace splane {

class StreamDisplay : public Device {
 public:
  explicit StreamDisplay(ByteSink& output) : output_(output) {}

  void present(const Model& model, std::span<const ScreenEvent> events) override;

 private:
  void follow(const ScreenEvent& event);
  void write_answer(const TypedAnswer& answer);
  void write_graphics_screen(const Screen& screen);

  ByteSink& output_;
  std::string pending_;
  bool at_line_start_ = true;
};

}  // namespace splane
