#include "machine/terminal_presenter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <memory>

#include "machine/cell_view.h"
#include "machine/machine.h"

namespace splane {
namespace {

// The terminal presenter in this process on a pseudo-terminal whose other
// side the test types into and reads. What is typed before the presenter
// starts waits in the terminal's input, as type-ahead does.
struct PresenterOnPty {
  PresenterOnPty(std::string_view typed_before_start, GraphicsChoice graphics, CellSize cell_pixels = {8, 16}) {
    winsize size{26, 80, static_cast<unsigned short>(80 * cell_pixels.width),
                 static_cast<unsigned short>(26 * cell_pixels.height)};
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    type(typed_before_start);
    presenter = std::make_unique<TerminalPresenter>(slave, slave, graphics);
    start_output = take_output();
    machine = std::make_unique<Machine>(*presenter);
  }
  ~PresenterOnPty() {
    machine.reset();
    presenter.reset();
    ::close(master);
    ::close(slave);
  }
  void type(std::string_view bytes) const {
    if (bytes.empty()) return;
    EXPECT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string take_output() const {
    std::string output;
    char chunk[4096];
    for (ssize_t got; (got = ::read(master, chunk, sizeof chunk)) > 0;) output.append(chunk, static_cast<size_t>(got));
    return output;
  }
  // The keys the program is given up to and including `last`, waiting for
  // each as the plot cursor does.
  std::vector<Key> keys_until(const Key& last) {
    std::vector<Key> keys;
    while (keys.empty() || keys.back() != last) {
      presenter->present(machine->screen());
      presenter->wait_for_key();
      const std::optional<Key> key = presenter->poll_key();
      if (!key) break;
      if (!key->empty()) keys.push_back(*key);
    }
    return keys;
  }

  int master = -1;
  int slave = -1;
  std::unique_ptr<TerminalPresenter> presenter;
  std::unique_ptr<Machine> machine;
  std::string start_output;
};

void write_text(Screen& screen, std::string_view text) {
  for_each_character(text, [&](char32_t c) { screen.put_character(c); });
}

Key extended(char scan) { return Key{'\0', scan}; }

// Whether the bytes hold a braille glyph (U+2800 to U+28FF in UTF-8).
bool has_braille(std::string_view bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == '\xe2' && bytes[i + 1] >= '\xa0' && bytes[i + 1] <= '\xa3') return true;
  }
  return false;
}

TEST(TerminalPresenter, SnapshotKeyGoesToItsActionAndNeverToTheProgram) {
  PresenterOnPty pty("", GraphicsChoice::braille);
  std::vector<std::string> pictures;  // the first row of the screen at each press
  pty.presenter->set_snapshot_key([&](const Screen& screen) { pictures.push_back(row_text(screen, 1)); });
  Screen& screen = pty.machine->screen();

  // In a line being typed, in each of its forms.
  write_text(screen, " Title of Plot   ? ");
  pty.type("Pro\x1b[24~b\x1b[24;5~e\x1b[24$\r");
  EXPECT_EQ(pty.presenter->read_line(screen), "Probe");
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].substr(0, 22), " Title of Plot   ? Pro");
  EXPECT_EQ(pictures[1].substr(0, 23), " Title of Plot   ? Prob");
  EXPECT_EQ(pictures[2].substr(0, 24), " Title of Plot   ? Probe");

  // Among keys, and a late answer of the terminal, which is no key either.
  pty.type("\x1b[C\x1b[24~x\x1b[?62;4c\x1b[24~\x1b[D");
  EXPECT_EQ(pty.keys_until(extended(kScanLeft)), (std::vector<Key>{extended(kScanRight), "x", extended(kScanLeft)}));
  EXPECT_EQ(pictures.size(), 5u);
}

TEST(TerminalPresenter, AnswerToTheDeviceAttributesChoosesSixelAndKeepsWhatWasTypedAroundIt) {
  struct Case {
    const char* name;
    std::string_view typed;  // before the presenter starts, the answer among it
    GraphicsChoice graphics;
    CellSize cell_pixels;    // as the window tells them
    std::string_view query;  // sent at start
    bool sixel;
  };
  const Case cases[] = {
      {"sixel", "ab\x1b[?62;4;22c" "cd\r", GraphicsChoice::automatic, {8, 16}, "\x1b[c", true},
      {"no sixel", "ab\x1b[?62;22c" "cd\r", GraphicsChoice::automatic, {8, 16}, "\x1b[c", false},
      {"no answer", "abcd\r", GraphicsChoice::automatic, {8, 16}, "\x1b[c", false},
      {"cell size asked", "ab\x1b[6;16;8t\x1b[?62;4c" "cd\r", GraphicsChoice::automatic, {0, 0}, "\x1b[16t\x1b[c",
       true},
      {"braille asked for", "ab\x1b[?62;4c" "cd\r", GraphicsChoice::braille, {8, 16}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PresenterOnPty pty(c.typed, c.graphics, c.cell_pixels);
    EXPECT_EQ(pty.start_output.find("\x1b[c") != std::string::npos, !c.query.empty());
    if (!c.query.empty()) {
      EXPECT_NE(pty.start_output.find(c.query), std::string::npos);
    }
    Screen& screen = pty.machine->screen();
    EXPECT_EQ(pty.presenter->read_line(screen), "abcd");
    screen.set_mode(ScreenMode::graphics);
    screen.bitmap().draw_line({0, 0}, {639, 199});
    pty.presenter->present(screen);
    const std::string graphics = pty.take_output();
    EXPECT_EQ(graphics.find("\x1bP") != std::string::npos, c.sixel);
    EXPECT_EQ(graphics.find("\x1b[?8452h") != std::string::npos, c.sixel);
    EXPECT_EQ(has_braille(graphics), !c.sixel);
  }
}

}  // namespace
}  // namespace splane
