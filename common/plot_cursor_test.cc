#include "common/plot_cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/testing/plot_test_support.h"
#include "common/testing/typical_answers.h"

namespace splane {
namespace {

// Four points; scaled, they stand at x = -91.43, 45.71, 182.86, 320 and
// y = 21, 171, -129, -79.
PlotRequest four_points() { return request_of(PlotStyle::framed, {{0.5, 1}, {1.5, -2}, {2.5, 4}, {3.5, 3}}); }

// Label, a blank, then the 10 characters of "##.###^^^^" from column 6.
const char* const kXReadout[] = {"", "X =   5.000E-01", "X =   1.500E+00", "X =   2.500E+00", "X =   3.500E+00"};
const char* const kYReadout[] = {"", "Y =   1.000E+00", "Y =  -2.000E+00", "Y =   4.000E+00", "Y =   3.000E+00"};

const Tone kEndTone{250, 0.7f};
const Tone kEscTone{350, 5};

WorldPoint marker_corner(const ScaledPoints& points, int index) {
  return {points.sx[index].value() - 8.0, points.sy[index].value() - 29.0};
}

// The first difference of two bitmaps, or an empty text when they agree.
std::string first_difference(const Bitmap& got, const Bitmap& expected) {
  for (int r = 0; r < kBitmapHeight; ++r) {
    for (int c = 0; c < kBitmapWidth; ++c) {
      if (got.point(c, r) != expected.point(c, r)) return std::to_string(c) + "," + std::to_string(r);
    }
  }
  return "";
}

TEST(PlotCursor, EscFirstLeavesTheSampleCrossTheKeyHelpAndTheMarkerOnPointOne) {
  PlotRun run(kLeavePlot);
  PlotRequest request = four_points();
  run.show(request);
  const Screen& screen = run.picture();
  EXPECT_EQ(run.tones(), std::vector<Tone>{kEscTone});
  EXPECT_EQ(screen_text(screen, 23, 40, 28), ": Move cursor Right or Left ");
  EXPECT_EQ(screen_text(screen, 24, 40, 20), ": Press ESC to exit ");
  // No read-out before the first key.
  EXPECT_EQ(screen_text(screen, 15, 1, 15), std::string(15, ' '));
  EXPECT_EQ(screen_text(screen, 16, 1, 15), std::string(15, ' '));
  // The sample cross around (-136, 246), below the plot area.
  for (WorldPoint end : {WorldPoint{-144, 246}, {-128, 246}, {-136, 241}, {-136, 251}}) {
    EXPECT_TRUE(lit(screen, end.x, end.y)) << end.x << "," << end.y;
  }
  // The marker: the same cross with its block's corner 8 units left of and
  // 29 above point 1 (-91.43, 21), so its centre stands over the point.
  const int column = point_column(-91.43 - 8), row = point_row(21 - 29);
  const int across = point_column(-128) - point_column(-144), centre = point_column(-136) - point_column(-144);
  const int middle = point_row(246) - point_row(241), down = point_row(251) - point_row(241);
  EXPECT_TRUE(screen.bitmap().point(column, row + middle));
  EXPECT_TRUE(screen.bitmap().point(column + across, row + middle));
  EXPECT_TRUE(screen.bitmap().point(column + centre, row));
  EXPECT_TRUE(screen.bitmap().point(column + centre, row + down));
  EXPECT_FALSE(screen.bitmap().point(column - 1, row + middle));
  EXPECT_FALSE(screen.bitmap().point(column + centre, row + down + 1));
}

TEST(PlotCursor, ArrowsStepTheOneMarkerAndEveryKeyShowsTheReadout) {
  struct Case {
    const char* name;
    std::string keys;
    int index;     // where the marker ends
    int endTones;  // how often a move ran into an end
    bool readout;  // a key other than ESC was pressed
  };
  const std::string R(kRightKey), L(kLeftKey);
  const Case cases[] = {
      {"ESC only", "", 1, 0, false},
      {"right", R, 2, 0, true},
      {"right past the last point", R + R + R + R + R, 4, 2, true},
      {"left on point 1", L, 1, 1, true},
      {"back and forth", R + R + L + R + R + L, 3, 0, true},
      {"one-character key", "M\n", 1, 0, true},
      {"another extended key", R + kUpKey, 2, 0, true},
  };

  // The picture with the marker on point 1, and the marker's image taken
  // from the sample cross.
  PlotRun reference(kLeavePlot);
  PlotRequest request = four_points();
  reference.show(request);
  const ScaledPoints points = scale_point(request, find_ranges(request));
  const PointBlock marker = reference.picture().bitmap().get_block({-144, 241}, {-128, 251});
  Bitmap bare = reference.picture().bitmap();
  bare.put_block_xor(marker_corner(points, 1), marker);

  for (const Case& c : cases) {
    PlotRun run(c.keys + kLeavePlot);
    PlotRequest walked = four_points();
    run.show(walked);
    const Screen& screen = run.picture();

    Bitmap expected = bare;
    expected.put_block_xor(marker_corner(points, c.index), marker);
    EXPECT_EQ(first_difference(screen.bitmap(), expected), "") << c.name;

    std::vector<Tone> tones(static_cast<size_t>(c.endTones), kEndTone);
    tones.push_back(kEscTone);
    EXPECT_EQ(run.tones(), tones) << c.name;

    EXPECT_EQ(screen_text(screen, 15, 1, 15), c.readout ? kXReadout[c.index] : std::string(15, ' ')) << c.name;
    EXPECT_EQ(screen_text(screen, 16, 1, 15), c.readout ? kYReadout[c.index] : std::string(15, ' ')) << c.name;
  }
}

// 25 points along a line, x = 1 .. 25: the read-out names the point.
PlotRequest line_of_points(PlotStyle style) {
  std::vector<std::pair<double, double>> points;
  for (int i = 1; i <= 25; ++i) points.emplace_back(i, style == PlotStyle::framed ? i % 7 : i * i % 11 - 5);
  return request_of(style, points);
}

// "X = " and x = index in the form of "##.###^^^^".
std::string x_readout(int index) {
  const std::string digits = std::to_string(index);
  if (index < 10) return "X =   " + digits + ".000E+00";
  return "X =   " + digits.substr(0, 1) + "." + digits.substr(1) + "00E+01";
}

// The keys beyond the arrows, as a script sends them, each from both ends
// and from the middle: where the marker ends, and how often it ran into an
// end. The picture holds the one marker on that point.
TEST(PlotCursor, HomeEndAndTheTenPointStepsStopAtTheEndsWithTheEndTone) {
  const std::string home = "\x1b[H\n", end = "\x1b[F\n", page_up = "\x1b[5~\n", page_down = "\x1b[6~\n";
  const std::string ctrl_left = "\x1b[1;5D\n", ctrl_right = "\x1b[1;5C\n", ten_right = [] {
    std::string keys;
    for (int i = 0; i < 12; ++i) keys += kRightKey;
    return keys;
  }();
  struct Case {
    const char* name;
    std::string keys;
    int index;
    int endTones;
  };
  const Case cases[] = {
      {"End from the first point", end, 25, 0},
      {"End on the last point", end + end, 25, 1},
      {"End from the middle", ten_right + end, 25, 0},
      {"Home on the first point", home, 1, 1},
      {"Home from the last point", end + home, 1, 0},
      {"Home from the middle", ten_right + home, 1, 0},
      {"Page Down from the first point", page_down, 11, 0},
      {"Page Down from the middle", ten_right + page_down, 23, 0},
      {"Page Down short of the end", ten_right + page_down + page_down, 25, 1},
      {"Page Down on the last point", end + page_down, 25, 1},
      {"Page Up from the middle", ten_right + page_up, 3, 0},
      {"Page Up short of the start", ten_right + page_up + page_up, 1, 1},
      {"Page Up on the first point", page_up, 1, 1},
      {"Ctrl-Right from the first point", ctrl_right, 11, 0},
      {"Ctrl-Right on the last point", end + ctrl_right, 25, 1},
      {"Ctrl-Left from the middle", ten_right + ctrl_left, 3, 0},
      {"Ctrl-Left on the first point", ctrl_left, 1, 1},
      {"Page Down, then an arrow", page_down + kLeftKey, 10, 0},
  };

  PlotRun reference(kEscKey + "n\n");
  PlotRequest request = line_of_points(PlotStyle::framed);
  reference.show(request);
  const ScaledPoints points = scale_point(request, find_ranges(request));
  const PointBlock marker = reference.picture().bitmap().get_block({-144, 241}, {-128, 251});
  Bitmap bare = reference.picture().bitmap();
  bare.put_block_xor(marker_corner(points, 1), marker);

  for (const Case& c : cases) {
    PlotRun run(c.keys + kEscKey + "n\n");
    PlotRequest walked = line_of_points(PlotStyle::framed);
    run.show(walked);
    Bitmap expected = bare;
    expected.put_block_xor(marker_corner(points, c.index), marker);
    EXPECT_EQ(first_difference(run.picture().bitmap(), expected), "") << c.name;
    std::vector<Tone> tones(static_cast<size_t>(c.endTones), kEndTone);
    tones.push_back(kEscTone);
    EXPECT_EQ(run.tones(), tones) << c.name;
    EXPECT_EQ(screen_text(run.picture(), 15, 1, 15), x_readout(c.index)) << c.name;
  }
}

TEST(PlotCursor, KeyHelpNamesTheNewKeysBelowThePlotLeftOfTheSampleCross) {
  PlotRun run(kEscKey + "n\n");
  PlotRequest request = four_points();
  run.show(request);
  EXPECT_EQ(screen_text(run.picture(), 23, 1, 25), ": Home End  first, last  ");
  EXPECT_EQ(screen_text(run.picture(), 24, 1, 39), ": PgUp PgDn Ctrl-arrow  10 points      ");
  // The landmarks' line stands here on a plot that has them; these points have none.
  EXPECT_EQ(screen_text(run.picture(), 25, 1, 39), std::string(39, ' '));
}

// The points a click and the wheel lead to, as the read-out is called with
// them; each click is exactly as an arrow key, tones and all.
std::vector<int> readouts_after(PlotRequest& request, const std::vector<Key>& keys, std::vector<Tone>* tones);

TEST(PlotCursor, AClickPutsTheMarkerOnTheNearestPointAndTheWheelStepsIt) {
  for (const PlotStyle style : {PlotStyle::framed, PlotStyle::complex_plane}) {
    SCOPED_TRACE(style == PlotStyle::framed ? "framed" : "complex plane");
    PlotRequest request = line_of_points(style);
    const ScaledPoints points = scale_point(request, find_ranges(request));
    Bitmap window;
    window.set_window(-399, -299, 400, 300);
    auto at = [&](int index, int right, int down) {
      return Key::click_at(
          {window.column_of(points.sx[index].value()) + right, window.row_of(points.sy[index].value()) + down});
    };
    std::vector<Tone> tones;
    const std::vector<int> shown =
        readouts_after(request,
                       {at(25, 0, 0), at(1, 0, 0), at(13, 0, 0), at(13, 1, 3), Key::named(KeyName::wheel_down),
                        Key::named(KeyName::wheel_up), Key::named(KeyName::wheel_up), at(1, -40, 0),
                        Key::named(KeyName::wheel_up), at(25, 40, -10), Key::named(KeyName::wheel_down)},
                       &tones);
    EXPECT_EQ(shown, (std::vector<int>{25, 1, 13, 13, 14, 13, 12, 1, 1, 25, 25}));
    EXPECT_EQ(tones, (std::vector<Tone>{kEndTone, kEndTone, kEscTone}));
  }
}

// In a framed plot only the distance across counts: a click high above a
// point, or far below, still takes that point.
TEST(PlotCursor, AFramedPlotTakesTheNearestPointAcrossTheComplexPlaneTheNearestOnTheScreen) {
  PlotRequest framed = request_of(PlotStyle::framed, {{1, 0}, {2, 10}, {3, 0}});
  PlotRequest plane = request_of(PlotStyle::complex_plane, {{1, 0}, {2, 10}, {3, 0}});
  Bitmap window;
  window.set_window(-399, -299, 400, 300);
  const ScaledPoints on_frame = scale_point(framed, find_ranges(framed));
  const ScaledPoints on_plane = scale_point(plane, find_ranges(plane));
  // Just right of point 2 across, level with points 1 and 3.
  const ScreenPoint framed_click{window.column_of(on_frame.sx[2].value()) + 5, window.row_of(on_frame.sy[1].value())};
  const ScreenPoint plane_click{window.column_of(on_plane.sx[2].value()) + 5, window.row_of(on_plane.sy[1].value())};
  EXPECT_EQ(nearest_point(window, PlotStyle::framed, on_frame, 3, framed_click), 2);
  EXPECT_EQ(nearest_point(window, PlotStyle::complex_plane, on_plane, 3, plane_click), 3);
}

TEST(PlotCursor, ProgramsOwnReadoutIsCalledWithThePointAfterEveryKey) {
  PlotRun run(kRightKey + "M\n" + kLeftKey + kLeftKey + kLeavePlot);
  PlotRequest request = four_points();
  std::vector<int> shown;
  request.readout = [&shown](Console& console, int index) {
    shown.push_back(index);
    console.locate(11, 1);
    console.print_text("* Data ::");
  };
  run.show(request);
  EXPECT_EQ(shown, (std::vector<int>{2, 2, 1, 1}));
  EXPECT_EQ(screen_text(run.picture(), 11, 1, 9), "* Data ::");
  EXPECT_EQ(screen_text(run.picture(), 15, 1, 15), std::string(15, ' '));  // no framed read-out
  EXPECT_EQ(run.tones(), (std::vector<Tone>{kEndTone, kEscTone}));
}

TEST(PlotCursor, PointsPlacedByNumberStillReadOutTheirFrequency) {
  PlotRun run(kRightKey + kRightKey + kLeavePlot);
  PlotRequest request = request_of(PlotStyle::framed, {{0.1, -20}, {10, -40}, {1000, -60}});
  request.xGiven = true;
  request.xGivenLow = 0.1;
  request.xGivenHigh = 1000;
  request.indexAsX = true;
  request.xReadLabel = "w = ";
  run.show(request);
  EXPECT_EQ(screen_text(run.picture(), 15, 1, 15), "w =   1.000E+03");
  EXPECT_EQ(screen_text(run.picture(), 16, 1, 15), "Y =  -6.000E+01");
}

// Hands out a key only after the program has waited for one, as a terminal
// does, so a key loop that polls without waiting fails.
class WaitingKeys : public Keyboard {
 public:
  explicit WaitingKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}
  std::optional<std::string> read_line(LineEcho&) override { return std::string("n"); }
  std::optional<Key> poll_key() override {
    if (!waited_) throw std::logic_error("polled for a key without waiting");
    waited_ = false;
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
  }
  void wait_for_key() override {
    waited_ = true;
    ++waits;
  }
  int waits = 0;

 private:
  std::vector<Key> keys_;
  size_t next_ = 0;
  bool waited_ = false;
};

// The tones presented, kept: the speaker drops them once presented.
struct ToneLog : Device {
  void present(const Model& model, std::span<const ScreenEvent>) override {
    tones.insert(tones.end(), model.speaker.queued().begin(), model.speaker.queued().end());
  }
  std::vector<Tone> tones;
};

TEST(PlotCursor, KeyLoopWaitsBeforeEveryPoll) {
  // An empty key: woken without a key, as by a lone line feed.
  WaitingKeys keyboard({Key{}, Key::named(KeyName::right), Key{}, Key::named(KeyName::escape)});
  Machine machine(keyboard);
  ToneLog heard;
  machine.add_device(heard);
  Console console(machine);
  PlotRequest request = four_points();
  EXPECT_FALSE(show_plot(console, request));
  EXPECT_EQ(keyboard.waits, 4);
  machine.finish(RunEnding::normal);
  EXPECT_EQ(heard.tones, std::vector<Tone>{kEscTone});
}

std::vector<int> readouts_after(PlotRequest& request, const std::vector<Key>& keys, std::vector<Tone>* tones) {
  std::vector<Key> script = keys;
  script.push_back(Key::named(KeyName::escape));
  WaitingKeys keyboard(script);
  Machine machine(keyboard);
  ToneLog heard;
  machine.add_device(heard);
  Console console(machine);
  std::vector<int> shown;
  request.readout = [&shown](Console&, int index) { shown.push_back(index); };
  show_plot(console, request);
  machine.finish(RunEnding::normal);
  *tones = heard.tones;
  return shown;
}

int plot_four_points(Console& console) {
  PlotRequest request = four_points();
  return show_plot(console, request) ? 1 : 0;
}

TEST(PlotCursor, DumpedScreenShowsTheReadoutOfThePointUnderTheMarker) {
  ScriptedSession session(kRightKey + kRightKey + kLeavePlot);
  EXPECT_EQ(session.run(plot_four_points), 0);
  std::vector<std::string> lines;
  const std::string& out = session.transcript();
  size_t start = 0;
  for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(out.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 27u);  // the screen, then the blank line and the repeat question
  EXPECT_EQ(lines[14].substr(0, 15), "X =   2.500E+00");
  EXPECT_EQ(lines[15].substr(0, 15), "Y =   4.000E+00");
  EXPECT_NE(lines[22].find(": Move cursor Right or Left"), std::string::npos);
  EXPECT_EQ(lines[26], " Repeat ? Type Y if yes ? n");
}

}  // namespace
}  // namespace splane
