// The presenter for pipes and files: the text screen flows out as a
// transcript (answers echoed after their prompts, a form feed per screen
// clear), the graphics screen is written as 25 lines of 80 cells each time
// it is left, and keys are decoded from the input bytes.
#pragma once

#include <string>

#include "machine/byte_io.h"
#include "machine/presenter.h"

namespace splane {

class StreamPresenter : public Presenter {
 public:
  StreamPresenter(ByteSource& input, ByteSink& output) : input_(input), output_(output) {}

  std::optional<std::string> read_line(Screen& screen) override;
  std::optional<Key> poll_key() override;
  void wait_for_key() override;
  void present(const Screen& screen) override;
  void finish(const Screen& screen) override;

  void on_character(char32_t c) override;
  void on_line_end() override;
  void on_wrap() override;
  void on_clear() override;
  void on_mode(const Screen& screen, ScreenMode from, ScreenMode to) override;

 private:
  void write_graphics_screen(const Screen& screen);
  void flush();

  ByteSource& input_;
  ByteSink& output_;
  std::string pending_;
  ScreenMode mode_ = ScreenMode::text;
  bool skip_line_feed_ = false;
  bool at_line_start_ = true;
};

// The longest answer line kept; the rest of a longer line is read and dropped.
inline constexpr size_t kLongestLine = 255;

}  // namespace splane
