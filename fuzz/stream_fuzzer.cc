// Any byte stream as the keyboard of a small dialogue that mixes lines,
// keys and the graphics screen, as the programs do: it must end (input is
// finite), never crash, and never put a control character on the screen.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/testing/scripted_session.h"

namespace {

int mixed_dialogue(splane::Console& console) {
  for (;;) {
    const std::string title = console.input_text(" Title of Plot   ");
    const auto [a, b] = console.input_two_reals("  a and m : ");
    console.print_number(a, splane::LineEnding::next_zone);
    console.print_number(b);
    console.set_screen_mode(splane::ScreenMode::graphics);
    console.locate(4, 40);
    console.print_text(title);
    for (int keys = 0; keys < 3; ++keys) {
      console.wait_for_key();
      if (console.read_key().name == splane::KeyName::escape) break;
    }
    console.locate(25, 40);
    const std::string answer = console.input_text("Redrawing ? Type Y if yes ");
    console.set_screen_mode(splane::ScreenMode::text);
    if (answer != "Y") return 0;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  splane::ScriptedSession session(std::string_view(reinterpret_cast<const char*>(data), size));
  const int status = session.run(mixed_dialogue);
  if (status != 0 && status != 1) std::abort();
  for (unsigned char c : session.transcript()) {
    if (c < 0x20 && c != '\n' && c != '\f') std::abort();
    if (c == 0x7F) std::abort();
  }
  return 0;
}
