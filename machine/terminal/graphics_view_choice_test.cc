/*
 * Runs choose_graphics_view over a table of choices and answers, and tells which view came back by
 * its dynamic type, since the function returns just the base class.
 */
#include "machine/terminal/graphics_view_choice.h"

#include <gtest/gtest.h>

#include <memory>

#include "machine/terminal/braille_view.h"
#include "machine/terminal/kitty_view.h"
#include "machine/terminal/sixel_or_braille_view.h"

namespace splane {
namespace {

enum class Shown { braille, sixel, kitty };

// The casts are on pointers, so a mismatch gives null instead of throwing. A view of none of the
// three types fails the expectation but is still returned as braille, so that expectation is what
// catches it in a row expecting braille.
Shown kind_of(const GraphicsView& view) {
  if (dynamic_cast<const KittyView*>(&view) != nullptr) return Shown::kitty;
  if (dynamic_cast<const SixelOrBrailleView*>(&view) != nullptr) return Shown::sixel;
  EXPECT_NE(dynamic_cast<const BrailleView*>(&view), nullptr);
  return Shown::braille;
}

TEST(ChooseGraphicsView, TheTerminalsAnswersDecideOnlyAnOpenChoice) {
  const TerminalAnswers none;
  const TerminalAnswers sixel{.device_attributes = true, .sixel = true, .cell = CellSize{8, 16}};
  // Designated initializers must follow the order in which the members are declared, so kitty
  // comes after cell.
  const TerminalAnswers kitty_and_sixel{
      .device_attributes = true, .sixel = true, .cell = CellSize{8, 16}, .kitty = true};
  struct Case {
    const char* name;
    GraphicsChoice choice;
    TerminalAnswers answers;
    Shown shown;
  };
  const Case cases[] = {
      {"no answer", GraphicsChoice::automatic, none, Shown::braille},
      {"sixel", GraphicsChoice::automatic, sixel, Shown::sixel},
      {"kitty before sixel", GraphicsChoice::automatic, kitty_and_sixel, Shown::kitty},
      {"braille named", GraphicsChoice::braille, kitty_and_sixel, Shown::braille},
      {"sixel named", GraphicsChoice::sixel, none, Shown::sixel},
      {"sixel named, kitty answered", GraphicsChoice::sixel, kitty_and_sixel, Shown::sixel},
      {"kitty named", GraphicsChoice::kitty, none, Shown::kitty},
      {"sixel first, both answered", GraphicsChoice::automatic_sixel_first, kitty_and_sixel, Shown::sixel},
      {"sixel first, kitty alone", GraphicsChoice::automatic_sixel_first,
       TerminalAnswers{.device_attributes = true, .kitty = true}, Shown::kitty},
      {"sixel first, no answer", GraphicsChoice::automatic_sixel_first, none, Shown::braille},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure, which would otherwise show just the shared line in the
    // loop.
    SCOPED_TRACE(c.name);
    const std::unique_ptr<GraphicsView> view = choose_graphics_view(c.choice, c.answers);
    // Ends the test on null, because the next lines dereference the view.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(kind_of(*view), c.shown);
    // Sixel and braille views must answer false here.
    EXPECT_EQ(view->places_images(), c.shown == Shown::kitty);
  }
}

}  // namespace
}  // namespace splane
