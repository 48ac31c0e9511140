// A framed plot as the plot display draws it, for the tests of the
// terminal's views and of the pictures: 100 points of a damped sine,
// titled "Step response é", with the screen after each press of the right
// arrow. It is the display's own drawing, so a change of the plot's layout
// reaches these tests too.
#pragma once

#include "machine/model/screen.h"

namespace splane {

class PlotScreen {
 public:
  // The plot as the cursor first shows it, the marker on the first point.
  PlotScreen();
  // One press of the right arrow after `from` - 1 others: the marker moves
  // from point `from` to the next and the read-out is rewritten.
  void step_right(int from);

  // The screen the test shows; a test may write on it.
  Screen screen;
};

}  // namespace splane
