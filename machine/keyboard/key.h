// A key as the keyboard hands it over, and as a program reads it: one typed
// character (control characters such as Ctrl-A = 1 included), or one of the
// named keys that arrive from a terminal as escape sequences, or a press
// of the mouse on the graphics screen, at the point of that screen it fell
// on.
#pragma once

namespace splane {

enum class KeyName {
  none,       // no key waits
  character,  // `character` holds it
  escape,
  up,
  down,
  left,
  right,
  ctrl_left,  // the arrows with Ctrl held
  ctrl_right,
  home,
  end,
  insert,
  delete_key,
  page_up,
  page_down,
  f12,
  back_tab,    // Shift-Tab
  click,       // the left button pressed (or held and moved) at `point`
  wheel_up,    // the mouse wheel turned away from the user
  wheel_down,  // and towards the user
  unknown,     // a whole escape sequence of a key this keyboard has no name for
};

// A point of the 640 x 200 graphics screen: column 0 at the left, row 0 at
// the top.
struct ScreenPoint {
  int column = 0;
  int row = 0;
  friend constexpr bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct Key {
  KeyName name = KeyName::none;
  char32_t character = 0;  // only for KeyName::character
  ScreenPoint point;       // only for KeyName::click

  static constexpr Key of(char32_t c) { return Key{KeyName::character, c, {}}; }
  static constexpr Key named(KeyName name) { return Key{name, 0, {}}; }
  static constexpr Key click_at(ScreenPoint point) { return Key{KeyName::click, 0, point}; }
  constexpr bool empty() const { return name == KeyName::none; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace splane
