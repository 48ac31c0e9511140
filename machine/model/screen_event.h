// What the screen's log holds, in the order it happened: what was written
// on the text screen (text, line ends, wraps, clears, and each answer
// as it stood when it was ended), the mode switches, and each time the
// graphics screen was left, with that screen as it was. The stream's
// transcript is made from it, and the displays, the snapshots and the
// tests follow it.
#pragma once

#include <memory>
#include <string>

#include "machine/model/screen_mode.h"
#include "machine/model/typed_answer.h"

namespace splane {

class Screen;

enum class ScreenEventKind {
  text,           // `text` (UTF-8, every character visible), written along one row of the text screen
  line_end,       // an explicit line end on the text screen
  wrap,           // the text screen's cursor passed column 80
  clear,          // the text screen was cleared
  answer_ended,   // `answer` as it stood when it was ended, typed on the screen in `mode`
  mode_set,       // the screen was switched to `mode` and is empty
  graphics_left,  // `screen`, the graphics screen as it was when it was left
};

struct ScreenEvent {
  ScreenEventKind kind = ScreenEventKind::text;
  std::string text;
  ScreenMode mode = ScreenMode::text;
  std::shared_ptr<const TypedAnswer> answer;
  std::shared_ptr<const Screen> screen;
};

}  // namespace splane
