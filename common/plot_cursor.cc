#include "common/plot_cursor.h"

#include <algorithm>
#include <cstdlib>

namespace splane {
namespace {

// Points the page keys and Ctrl with an arrow step at once.
constexpr int kPageStep = 10;

// The marker's block stands this far left of and above its point, so the
// cross is drawn over the point without covering it.
constexpr double kMarkerLeft = 8;
constexpr double kMarkerAbove = 29;

// For a point at (80, 71) the block's corner is (72, 42); the block is 10 units high, so it ends
// at y = 52, 19 above the point.
WorldPoint marker_corner(const ScaledPoints& points, int index) {
  return {(points.sx[index] - Real(kMarkerLeft)).value(), (points.sy[index] - Real(kMarkerAbove)).value()};
}

void toggle_marker(Bitmap& graphics, const PlotCursor& cursor, const ScaledPoints& points) {
  graphics.put_block_xor(marker_corner(points, cursor.index), cursor.marker);
}

// The keys beyond the arrows, in the rows below the plot left of the
// sample cross (row 23 holds 24 characters there, the rows below 38), one
// line each; a line added here goes on the next row free.
struct HelpLine {
  int row;
  const char* text;
};
constexpr HelpLine kMoreKeysHelp[] = {
    {23, ": Home End  first, last"},
    {24, ": PgUp PgDn Ctrl-arrow  10 points"},
};
constexpr HelpLine kLandmarkKeysHelp = {25, ": Tab Shift-Tab  landmarks"};

// The arrows' and ESC's lines last, so the text cursor ends where it always has.
void show_key_help(Console& console, bool landmarks) {
  for (const HelpLine& line : kMoreKeysHelp) {
    console.locate(line.row, 1);
    console.print_text(line.text, LineEnding::none);
  }
  if (landmarks) {
    console.locate(kLandmarkKeysHelp.row, 1);
    console.print_text(kLandmarkKeysHelp.text, LineEnding::none);
  }
  console.locate(23, 40);
  console.print_text(": Move cursor Right or Left");
  console.locate(24, 40);
  console.print_text(": Press ESC to exit");
}

// Blocks until the user presses a key; the wait uses no processor time.
Key next_key(Console& console) {
  for (;;) {
    console.wait_for_key();
    const Key key = console.read_key();
    if (!key.empty()) return key;
  }
}

// What each key does at the cursor; any other key only prints the read-out again.
enum class CursorAction {
  none,
  leave,
  next_point,
  previous_point,
  page_on,
  page_back,
  first,
  last,
  nearest,
  next_landmark,
  previous_landmark
};

CursorAction action_of(const Key& key) {
  if (key == Key::of(U'\t')) return CursorAction::next_landmark;
  switch (key.name) {
    case KeyName::escape: return CursorAction::leave;
    case KeyName::right:
    case KeyName::wheel_down: return CursorAction::next_point;
    case KeyName::left:
    case KeyName::wheel_up: return CursorAction::previous_point;
    case KeyName::page_down:
    case KeyName::ctrl_right: return CursorAction::page_on;
    case KeyName::page_up:
    case KeyName::ctrl_left: return CursorAction::page_back;
    case KeyName::home: return CursorAction::first;
    case KeyName::end: return CursorAction::last;
    case KeyName::click: return CursorAction::nearest;
    case KeyName::back_tab: return CursorAction::previous_landmark;
    default: return CursorAction::none;
  }
}

void show_readout(Console& console, const PlotRequest& request, int index) {
  if (request.readout) {
    request.readout(console, index);
  } else {
    framed_readout(console, request, index);
  }
}

// The marker goes to the point nearest the landmark; it stays where it is
// when the landmark lies beyond the plotted range.
void visit_landmark(Console& console, PlotCursor& cursor, const PlotRequest& request, const ScaledPoints& points,
                    int step) {
  if (!request.landmarks) return;
  if (!cursor.landmarks) cursor.landmarks = request.landmarks();
  const std::optional<int> point = show_next_landmark(console, *cursor.landmarks, cursor.tour, step);
  if (!point || *point == cursor.index) return;
  toggle_marker(console.graphics(), cursor, points);
  cursor.index = *point;
  toggle_marker(console.graphics(), cursor, points);
}

}  // namespace

PointBlock make_marker(Bitmap& graphics) {
  graphics.draw_line({-144, 246}, {-138, 246});
  graphics.draw_line({-134, 246}, {-128, 246});
  graphics.draw_line({-136, 241}, {-136, 245});
  graphics.draw_line({-136, 247}, {-136, 251});
  return graphics.get_block({-144, 241}, {-128, 251});
}

void move_cursor_to(Console& console, PlotCursor& cursor, const ScaledPoints& points, int count, int wanted) {
  toggle_marker(console.graphics(), cursor, points);
  cursor.index = std::clamp(wanted, 1, count);
  if (cursor.index != wanted) console.tone(250, Real(0.7));
  toggle_marker(console.graphics(), cursor, points);
}

void move_cursor(Console& console, PlotCursor& cursor, const ScaledPoints& points, int count, int step) {
  move_cursor_to(console, cursor, points, count, cursor.index + step);
}

int nearest_point(const Bitmap& graphics, PlotStyle style, const ScaledPoints& points, int count, ScreenPoint at) {
  // A point of the screen is about twice as tall as it is wide.
  constexpr long kRowWeight = 2;
  int nearest = 1;
  long best_across = 0;
  long best_distance = 0;
  for (int i = 1; i <= count; ++i) {
    const long across = std::labs(graphics.column_of(points.sx[i].value()) - at.column);
    const long down = kRowWeight * std::labs(graphics.row_of(points.sy[i].value()) - at.row);
    const long distance = across * across + down * down;
    const bool nearer = style == PlotStyle::framed
                            ? across < best_across || (across == best_across && distance < best_distance)
                            : distance < best_distance;
    if (i == 1 || nearer) {
      nearest = i;
      best_across = across;
      best_distance = distance;
    }
  }
  return nearest;
}

void framed_readout(Console& console, const PlotRequest& request, int index) {
  console.locate(15, 1);
  console.print_text(request.xReadLabel);
  console.locate(15, 6);
  console.print_formatted("##.###^^^^", request.data.x[index]);
  console.locate(16, 1);
  console.print_text("Y = ");
  console.locate(16, 6);
  console.print_formatted("##.###^^^^", request.data.y[index]);
}

void run_cursor(Console& console, const PlotRequest& request, const ScaledPoints& points, int count) {
  PlotCursor cursor;
  cursor.marker = make_marker(console.graphics());
  show_key_help(console, static_cast<bool>(request.landmarks));
  toggle_marker(console.graphics(), cursor, points);
  for (;;) {
    const Key key = next_key(console);
    // Home and End at their own end, like an arrow there, sound the end tone.
    const int before_first = cursor.index == 1 ? 0 : 1;
    const int past_last = cursor.index == count ? count + 1 : count;
    switch (action_of(key)) {
      case CursorAction::leave: console.tone(350, Real(5)); return;
      case CursorAction::next_point: move_cursor(console, cursor, points, count, +1); break;
      case CursorAction::previous_point: move_cursor(console, cursor, points, count, -1); break;
      case CursorAction::page_on: move_cursor(console, cursor, points, count, +kPageStep); break;
      case CursorAction::page_back: move_cursor(console, cursor, points, count, -kPageStep); break;
      case CursorAction::first: move_cursor_to(console, cursor, points, count, before_first); break;
      case CursorAction::last: move_cursor_to(console, cursor, points, count, past_last); break;
      case CursorAction::nearest:
        move_cursor_to(console, cursor, points, count,
                       nearest_point(console.graphics(), request.style, points, count, key.point));
        break;
      case CursorAction::next_landmark: visit_landmark(console, cursor, request, points, +1); break;
      case CursorAction::previous_landmark: visit_landmark(console, cursor, request, points, -1); break;
      case CursorAction::none: break;
    }
    show_readout(console, request, cursor.index);
  }
}

}  // namespace splane
