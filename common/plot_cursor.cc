#include "common/plot_cursor.h"

namespace splane {
namespace {

// The marker's block stands this far left of and above its point, so the
// cross is drawn over the point without covering it.
constexpr double kMarkerLeft = 8;
constexpr double kMarkerAbove = 29;

WorldPoint marker_corner(const ScaledPoints& points, int index) {
  return {(points.sx[index] - Real(kMarkerLeft)).value(), (points.sy[index] - Real(kMarkerAbove)).value()};
}

void toggle_marker(Bitmap& graphics, const PlotCursor& cursor, const ScaledPoints& points) {
  graphics.put_block_xor(marker_corner(points, cursor.index), cursor.marker);
}

void show_key_help(Console& console) {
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
enum class CursorAction { none, leave, next_point, previous_point, next_landmark, previous_landmark };

CursorAction action_of(const Key& key) {
  if (key == Key::of(U'\t')) return CursorAction::next_landmark;
  switch (key.name) {
    case KeyName::escape: return CursorAction::leave;
    case KeyName::right: return CursorAction::next_point;
    case KeyName::left: return CursorAction::previous_point;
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

void move_cursor(Console& console, PlotCursor& cursor, const ScaledPoints& points, int count, int step) {
  toggle_marker(console.graphics(), cursor, points);
  cursor.index += step;
  if (cursor.index > count || cursor.index < 1) {
    cursor.index = cursor.index > count ? count : 1;
    console.tone(250, Real(0.7));
  }
  toggle_marker(console.graphics(), cursor, points);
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
  show_key_help(console);
  if (request.landmarks) show_landmark_key_help(console);
  toggle_marker(console.graphics(), cursor, points);
  for (;;) {
    switch (action_of(next_key(console))) {
      case CursorAction::leave: console.tone(350, Real(5)); return;
      case CursorAction::next_point: move_cursor(console, cursor, points, count, +1); break;
      case CursorAction::previous_point: move_cursor(console, cursor, points, count, -1); break;
      case CursorAction::next_landmark: visit_landmark(console, cursor, request, points, +1); break;
      case CursorAction::previous_landmark: visit_landmark(console, cursor, request, points, -1); break;
      case CursorAction::none: break;
    }
    show_readout(console, request, cursor.index);
  }
}

}  // namespace splane
