#include "common/plot_display.h"

#include <stdexcept>

#include "common/plot_cursor.h"

namespace splane {
namespace {

constexpr double kPlotWidth = kPlotRight - kPlotLeft;   // 480
constexpr double kPlotHeight = kPlotBottom - kPlotTop;  // 360

WorldPoint world(Real x, Real y) { return {x.value(), y.value()}; }

void ask_titles(Console& console, PlotRequest& request) {
  console.tone(350, Real(3));
  console.tone(400, Real(5));
  console.tone(450, Real(7));
  console.print_text("");
  request.title = console.input_text(" Title of Plot   ");
  console.print_text("");
  request.xLabel = console.input_text(" Label of X-axis ");
  console.print_text("");
  request.yLabel = console.input_text(" Label of Y-axis ");
}

// The least and greatest of values 1 to count, both starting from 0 so the
// range always holds 0.
void span_with_zero(const std::array<Real, kPlotCapacity + 1>& values, int count, Real& low, Real& high) {
  // The x values 2 to 4 give the range 0 to 4, and the y values -2 and -1 give -2 to 0. If all
  // values are 0 the width stays 0, and scaling then stops.
  low = Real(0);
  high = Real(0);
  for (int i = 1; i <= count; ++i) {
    if (values[i] > high) high = values[i];
    if (values[i] < low) low = values[i];
  }
}

// A range of zero width cannot be scaled: every value of a flat curve would
// map through 0/0. It is widened on each side by the magnitude of its value,
// so that it runs from 0 to twice the value and the curve lies across the
// middle of the plot area, and still holds 0 like every searched range. A
// range at 0 (a curve that is 0 everywhere) has no magnitude to take a width
// from: it becomes -1 to 1, a unit either side, which keeps the tick values
// plain numbers. Only a value beyond half the single-precision range fails,
// with "Overflow", as the widened end would not be finite.
void widen_flat(Real& low, Real& high) {
  if (low != high) return;
  const Real half = low == Real(0) ? Real(1) : abs(low);
  low = low - half;
  high = high + half;
}

// Widens a range by a tenth of its span at both ends.
void add_margin(Real& low, Real& high) {
  // The span is taken before either end moves, so both ends shift by the same amount: 0 to 3
  // becomes -0.3 to 3.3.
  const Real margin = Real(0.1) * (high - low);
  high = high + margin;
  low = low - margin;
}

// World point of a data point.
WorldPoint scaled(const PlotRange& range, Real x, Real y) {
  const double xLow = range.xLow.value(), xHigh = range.xHigh.value();
  const double yLow = range.yLow.value(), yHigh = range.yHigh.value();
  // x = 3 in the range 0 to 4 gives 3/4 * 480 - 160 = 200.
  const Real sx = checked_quotient(double(x.value()) - xLow, xHigh - xLow) * kPlotWidth + kPlotLeft;
  // The quotient runs from 0 at yLow to -1 at yHigh because world y grows downward: y = 3 in -0.3
  // to 3.3 gives -3.3/3.6 * 360 + 201 = -129.
  const Real sy = checked_quotient(yLow - double(y.value()), yHigh - yLow) * kPlotHeight + kPlotBottom;
  return world(sx, sy);
}

void print_value_row(Console& console, int row, std::string_view name, Real value) {
  console.locate(row, 1);
  console.print_text(name, LineEnding::none);
  console.print_number(value);
}

void print_framed_texts(Console& console, const PlotRequest& request, const PlotRange& range) {
  console.locate(4, 40);
  console.print_text(request.title);
  console.locate(7, 1);
  console.print_text("X : ", LineEnding::none);
  console.print_text(request.xLabel);
  console.locate(11, 1);
  console.print_text("Y : ", LineEnding::none);
  console.print_text(request.yLabel);
  // Where the points are placed by their numbers the x range is the scale
  // of point numbers, so the frequencies given are shown; every other range
  // is shown as the plot area's edges stand, a given one widened if its ends
  // were equal.
  const bool showGiven = request.xGiven && request.indexAsX;
  print_value_row(console, 8, "Xmax = ", showGiven ? request.xGivenHigh : range.xHigh);
  print_value_row(console, 9, "Xmin = ", showGiven ? request.xGivenLow : range.xLow);
  print_value_row(console, 12, "Ymax = ", range.yHigh);
  print_value_row(console, 13, "Ymin = ", range.yLow);
}

void draw_frame(Bitmap& graphics) {
  // Each draw_line_to goes on from the end of the line before it, so the corners must stay in
  // order round the frame.
  graphics.draw_line({kPlotLeft, kPlotTop}, {kPlotRight, kPlotTop});
  graphics.draw_line_to({kPlotRight, kPlotBottom});
  graphics.draw_line_to({kPlotLeft, kPlotBottom});
  graphics.draw_line_to({kPlotLeft, kPlotTop});
}

// 11 ticks across the bottom edge, 6 across the left edge.
void draw_ticks(Bitmap& graphics) {
  // Steps of 48 cut the width of 480 into 10 parts and steps of 72 cut the height of 360 into 5,
  // with ticks at both ends; each tick reaches to both sides of its edge.
  for (int x = -160; x <= 320; x += 48) graphics.draw_line({double(x), 196}, {double(x), 206});
  for (int y = 201; y >= -159; y -= 72) graphics.draw_line({-163, double(y)}, {-157, double(y)});
}

void draw_curve(Bitmap& graphics, const ScaledPoints& points, int count) {
  // Sets the start for the first draw_line_to, which would otherwise run from the last tick to the
  // curve.
  graphics.plot_point(world(points.sx[1], points.sy[1]));
  for (int i = 1; i <= count; ++i) graphics.draw_line_to(world(points.sx[i], points.sy[i]));
}

void draw_framed(Console& console, const PlotRequest& request, const PlotRange& range, const ScaledPoints& points) {
  print_framed_texts(console, request, range);
  draw_frame(console.graphics());
  draw_ticks(console.graphics());
  draw_curve(console.graphics(), points, request.count);
}

void draw_complex_plane(Console& console, const PlotRequest& request, const PlotRange& range,
                        const ScaledPoints& points) {
  console.locate(3, 35);
  console.print_text(" Complex Plot ");
  console.locate(5, 32);
  console.print_text(request.title);
  Bitmap& graphics = console.graphics();
  // The y range always holds 0, and so does an x range taken from the data, so such axes fall
  // inside the plot area.
  graphics.draw_line(scaled(range, range.xLow, Real(0)), scaled(range, range.xHigh, Real(0)));
  graphics.draw_line(scaled(range, Real(0), range.yLow), scaled(range, Real(0), range.yHigh));
  graphics.plot_point(world(points.sx[1], points.sy[1]));
  for (int i = 1; i <= request.count; ++i) graphics.plot_point(world(points.sx[i], points.sy[i]));
}

}  // namespace

PlotRange find_ranges(const PlotRequest& request) {
  PlotRange range;
  span_with_zero(request.data.y, request.count, range.yLow, range.yHigh);
  if (!request.xGiven) {
    span_with_zero(request.data.x, request.count, range.xLow, range.xHigh);
  } else if (request.indexAsX) {
    range.xLow = Real(0);
    range.xHigh = Real(100);
  } else {
    range.xLow = request.xGivenLow;
    range.xHigh = request.xGivenHigh;
  }
  widen_flat(range.yLow, range.yHigh);
  widen_flat(range.xLow, range.xHigh);
  add_margin(range.yLow, range.yHigh);
  if (request.style == PlotStyle::complex_plane) add_margin(range.xLow, range.xHigh);
  return range;
}

ScaledPoints scale_point(const PlotRequest& request, const PlotRange& range) {
  ScaledPoints points;
  for (int i = 1; i <= request.count; ++i) {
    const Real x = request.indexAsX ? Real(i - 1) : request.data.x[i];
    const WorldPoint p = scaled(range, x, request.data.y[i]);
    points.sx[i] = p.x;
    points.sy[i] = p.y;
  }
  return points;
}

bool end_question(Console& console, EndQuestion kind) {
  std::string answer;
  if (kind == EndQuestion::repeat) {
    console.set_screen_mode(ScreenMode::text);
    console.print_text("");
    answer = console.input_text(" Repeat ? Type Y if yes ");
  } else {
    console.locate(25, 40);
    answer = console.input_text("Redrawing ? Type Y if yes ");
    console.set_screen_mode(ScreenMode::text);
  }
  return answer == "Y" || answer == "y";
}

bool show_plot(Console& console, PlotRequest& request) {
  // The point arrays hold elements 1 to kPlotCapacity; a count outside that
  // is a fault of the calling program, not of the user's data.
  if (request.count < 1 || request.count > kPlotCapacity) throw std::out_of_range("plot point count");
  if (request.askTitles) ask_titles(console, request);
  const PlotRange range = find_ranges(request);
  const ScaledPoints points = scale_point(request, range);
  console.set_screen_mode(ScreenMode::graphics);
  // The window must be set before any drawing, since the plot area, the ticks and the marker are
  // all given in these units.
  console.graphics().set_window(-399, -299, 400, 300);
  if (request.style == PlotStyle::framed) {
    draw_framed(console, request, range, points);
  } else {
    draw_complex_plane(console, request, range, points);
  }
  run_cursor(console, request, points, request.count);
  return end_question(console, request.endQuestion);
}

}  // namespace splane
