// A keyboard without keys, for tests that write the screen themselves: no
// line, no key, the input ended.
#pragma once

#include "machine/keyboard/keyboard.h"

namespace splane {

struct NoKeys : Keyboard {
  std::optional<std::string> read_line(LineEcho&) override { return std::nullopt; }
  std::optional<Key> poll_key() override { return std::nullopt; }
  void wait_for_key() override {}
};

}  // namespace splane
