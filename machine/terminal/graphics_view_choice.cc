#include "machine/terminal/graphics_view_choice.h"

#include "machine/terminal/braille_view.h"
#include "machine/terminal/kitty_view.h"
#include "machine/terminal/sixel_view.h"

namespace splane {

std::unique_ptr<GraphicsView> choose_graphics_view(GraphicsChoice choice, const TerminalAnswers& answers) {
  const bool open = choice == GraphicsChoice::automatic;
  if (choice == GraphicsChoice::kitty || (open && answers.kitty)) return std::make_unique<KittyView>();
  if (choice == GraphicsChoice::sixel || (open && answers.sixel)) return std::make_unique<SixelView>();
  return std::make_unique<BrailleView>();
}

}  // namespace splane
