// A key as the keyboard hands it over, and as a program reads it: one typed
// character (control characters such as Ctrl-A = 1 included), or one of the
// named keys that arrive from a terminal as escape sequences.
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
  home,
  end,
  insert,
  delete_key,
  page_up,
  page_down,
  f12,
  back_tab,  // Shift-Tab
  unknown,   // a whole escape sequence of a key this keyboard has no name for
};

struct Key {
  KeyName name = KeyName::none;
  char32_t character = 0;  // only for KeyName::character

  static constexpr Key of(char32_t c) { return Key{KeyName::character, c}; }
  static constexpr Key named(KeyName name) { return Key{name, 0}; }
  constexpr bool empty() const { return name == KeyName::none; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

}  // namespace splane
