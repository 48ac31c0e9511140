/*
 * Runs the wrapping presenter around a stream presenter and checks both sides of it: the PNG
 * files, decoded and compared with rasters of the screen, and the calls passed on, seen in the
 * text that reaches the sink. The report goes to a string of its own, apart from that text. Input
 * comes from a fixed string, so a run needs no keyboard; where the snapshot key matters, a small
 * subclass keeps its action for the test to call.
 */
#include "machine/snapshot_presenter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>

#include "machine/machine.h"
#include "machine/raster.h"
#include "machine/snapshot_test_support.h"
#include "machine/stream_presenter.h"

namespace splane {
namespace {

// A machine whose stream presenter is wrapped in the snapshot presenter,
// as a program run on a pipe would have it with SPLANE_SNAPSHOT_DIR set.
struct SnapshotRun {
  SnapshotRun(std::string_view input, std::string_view program, std::optional<std::string> directory)
      : source(input),
        snapshots(std::make_unique<SnapshotPresenter>(std::make_unique<StreamPresenter>(source, sink), program,
                                                      std::move(directory), report)),
        machine(*snapshots) {}
  // The order of the members matters: the stream presenter is built on source and sink, the
  // snapshot presenter keeps a reference to report, and the machine is built on the snapshot
  // presenter, so each is declared after what it uses and destroyed before it.
  StringSource source;
  StringSink sink;
  std::ostringstream report;
  // Held by its own type, not as a Presenter, so the tests can reach save_snapshot and records.
  std::unique_ptr<SnapshotPresenter> snapshots;
  Machine machine;
};

void write_text(Screen& screen, std::string_view text) {
  for_each_character(text, [&](char32_t c) { screen.put_character(c); });
}

int count_lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(SnapshotPresenter, SavesEachGraphicsScreenAsItIsLeft) {
  ScratchDirectory scratch;
  SnapshotRun run("Bode\n", "gainphase", scratch.path.string());
  Screen& screen = run.machine.screen();
  write_text(screen, " Title of Plot   ? ");
  // The answer is read through the wrapper, and the typed line comes back without its line end;
  // the test writes that itself next.
  ASSERT_EQ(run.machine.presenter().read_line(screen), "Bode");
  screen.line_end();

  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().draw_line({0, 0}, {639, 199});
  screen.locate(4, 40);
  write_text(screen, "Bode");
  // The raster is a copy of the moment: the set_mode that follows saves the picture and then wipes
  // the screen.
  const Raster first = raster_of(screen);
  screen.set_mode(ScreenMode::text);
  write_text(screen, "Redrawing ? Type Y if yes ");
  screen.line_end();

  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().draw_line({0, 199}, {639, 0});
  const Raster second = raster_of(screen);
  // No switch to text follows the second plot, so finish alone must save it.
  run.machine.presenter().finish(screen);  // still in graphics

  const std::string dir = scratch.path.string();
  EXPECT_EQ(first_mismatch(decode_png(scratch.path / "gainphase-1.png"), first), "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path / "gainphase-2.png"), second), "");
  // A third file would mean that one of the two screens was saved twice, once on leaving and once
  // at the end.
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "gainphase-3.png"));
  EXPECT_EQ(run.report.str(), "gainphase: screen saved as " + dir +
                                  "/gainphase-1.png\n"
                                  "gainphase: screen saved as " +
                                  dir + "/gainphase-2.png\n");
  // The wrapped presenter saw everything: the echoed answer, the text
  // between, and both graphics screens as 25 lines each.
  const std::string& transcript = run.sink.text();
  // The title, three spaces, the question mark, the echoed answer and the line end come to exactly
  // 24 characters.
  EXPECT_EQ(transcript.substr(0, 24), " Title of Plot   ? Bode\n");
  EXPECT_NE(transcript.find("\nRedrawing ? Type Y if yes \n"), std::string::npos);
  // The two single lines are the title with its answer and the redrawing question, which makes 52
  // in all.
  EXPECT_EQ(count_lines(transcript), 1 + 25 + 1 + 25);
}

TEST(SnapshotPresenter, ASecondRunKeepsThePicturesOfTheFirst) {
  ScratchDirectory scratch;
  const std::string dir = scratch.path.string();
  std::vector<Raster> pictures;
  for (int run_number = 1; run_number <= 2; ++run_number) {
    // Built anew for each pass, so no count is carried over in memory; the second run can learn of
    // the first only from its files.
    SnapshotRun run("", "complex", dir);
    Screen& screen = run.machine.screen();
    for (int plot = 0; plot < 2; ++plot) {
      // The lines fall on rows 10, 11, 20 and 21, one for each picture, so a file that was
      // replaced or misnumbered would not match its raster.
      const double row = 10 * run_number + plot;
      screen.set_mode(ScreenMode::graphics);
      screen.bitmap().draw_line({0, row}, {639, row});
      pictures.push_back(raster_of(screen));
      screen.set_mode(ScreenMode::text);
    }
    run.machine.presenter().finish(screen);
    if (run_number == 2) {
      EXPECT_EQ(run.report.str(), "complex: screen saved as " + dir + "/complex-3.png\ncomplex: screen saved as " +
                                      dir + "/complex-4.png\n");
    }
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    // File numbers start at 1 and the vector at 0, hence i + 1; the first run made indexes 0 and
    // 1, the second 2 and 3.
    EXPECT_EQ(first_mismatch(decode_png(scratch.path / ("complex-" + std::to_string(i + 1) + ".png")), pictures[i]), "")
        << i + 1;
  }
}

TEST(SnapshotPresenter, FailedSavesAreListedAndTheRunGoesOn) {
  ScratchDirectory scratch;
  // Only the scratch directory exists, not the one named inside it, so the save must fail with the
  // system's message for a missing path.
  const std::string missing = (scratch.path / "missing").string();
  SnapshotRun run("", "complex", missing);
  Screen& screen = run.machine.screen();
  screen.set_mode(ScreenMode::graphics);
  screen.set_mode(ScreenMode::text);
  write_text(screen, "after");
  run.machine.presenter().finish(screen);
  EXPECT_EQ(run.report.str(),
            "complex: screen not saved as " + missing + "/complex-1.png: No such file or directory\n");
  // Only one graphics screen was left, and the run ended in text mode, so finish adds no second
  // try.
  EXPECT_EQ(run.snapshots->records().size(), 1u);
  // Text written after the failed save still reaches the wrapped presenter.
  EXPECT_NE(run.sink.text().find("after"), std::string::npos);
}

TEST(SnapshotPresenter, ProgramNameCannotLeadOutOfTheDirectory) {
  struct Case {
    std::string_view program;
    std::string_view stem;
  };
  // The slashes and dots are what could climb out of a directory, so ".." turns into "__" and
  // "/etc/x" loses its leading slash. The empty name takes the fixed stem "screen".
  for (const Case& c : {Case{"timeresp", "timeresp"}, Case{"../up", "___up"}, Case{"/etc/x", "_etc_x"},
                        Case{"..", "__"}, Case{"", "screen"}}) {
    EXPECT_EQ(snapshot_file_stem(c.program), c.stem) << c.program;
  }
  ScratchDirectory scratch;
  std::filesystem::create_directory(scratch.path / "inner");
  SnapshotRun run("", "../up", (scratch.path / "inner").string());
  run.machine.screen().set_mode(ScreenMode::graphics);
  // Leaving graphics saves at once, within this call, so the files can be checked without
  // finishing the run.
  run.machine.screen().set_mode(ScreenMode::text);
  EXPECT_TRUE(std::filesystem::exists(scratch.path / "inner" / "___up-1.png"));
  // The plain name "../up-1.png" would resolve to this path, one level above inner.
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "up-1.png"));
}

TEST(SnapshotPresenter, WithoutADirectoryOnlyAskedForPicturesAreSavedHere) {
  ScratchDirectory scratch;
  const auto previous = std::filesystem::current_path();
  // The default directory is ".", which follows the process, so the process is moved for the run
  // and moved back before the checks.
  std::filesystem::current_path(scratch.path);
  SnapshotRun run("", "factmul", std::nullopt);
  Screen& screen = run.machine.screen();
  screen.set_mode(ScreenMode::graphics);
  screen.set_mode(ScreenMode::text);
  write_text(screen, "Coefficients");
  // Nothing was saved when graphics was left above, so number 1 is still free and the asked-for
  // picture, of a text screen, takes it.
  const SnapshotRecord record = run.snapshots->save_snapshot(screen);
  run.machine.presenter().finish(screen);
  std::filesystem::current_path(previous);
  EXPECT_EQ(record.path, "./factmul-1.png");
  EXPECT_EQ(record.error, "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path / "factmul-1.png"), raster_of(screen)), "");
  EXPECT_EQ(run.report.str(), "factmul: screen saved as ./factmul-1.png\n");
}

// A stream presenter whose keyboard has the snapshot key; the test presses it.
struct PresenterWithSnapshotKey : StreamPresenter {
  using StreamPresenter::StreamPresenter;
  // Keeps the action in place of the empty default in Presenter, so the test can call it as a key
  // press would.
  void set_snapshot_key(SnapshotKeyAction action) override { press = std::move(action); }
  SnapshotKeyAction press;
};

TEST(SnapshotPresenter, SnapshotKeySavesTheScreenAsItStandsInTheSameSeries) {
  ScratchDirectory scratch;
  StringSource source("");
  StringSink sink;
  std::ostringstream report;
  auto keyboard = std::make_unique<PresenterWithSnapshotKey>(source, sink);
  // The wrapper takes ownership of the keyboard below, so this plain pointer is the way to press
  // the key later; it stays valid as long as snapshots lives.
  PresenterWithSnapshotKey* const inner = keyboard.get();
  SnapshotPresenter snapshots(std::move(keyboard), "timeresp", scratch.path.string(), report);
  Machine machine(snapshots);
  Screen& screen = machine.screen();
  // The wrapper hands over its action while it is being built, so it must be there before any
  // screen is shown; calling an empty std::function would throw.
  ASSERT_TRUE(inner->press) << "the wrapped presenter was given no action for its key";

  write_text(screen, " Number of terms ? 2");
  inner->press(screen);  // on the text screen, mid-answer
  const Raster text = raster_of(screen);
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().draw_line({0, 100}, {639, 100});
  inner->press(screen);
  // Compared with two files: the key's picture and the one saved on leaving, since the plot does
  // not change between them.
  const Raster plot = raster_of(screen);
  screen.set_mode(ScreenMode::text);  // leaving saves the third
  // The screen is back in text mode, so this adds no fourth picture and only writes the list.
  snapshots.finish(screen);

  EXPECT_EQ(first_mismatch(decode_png(scratch.path / "timeresp-1.png"), text), "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path / "timeresp-2.png"), plot), "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path / "timeresp-3.png"), plot), "");
  const std::string dir = scratch.path.string();
  EXPECT_EQ(report.str(), "timeresp: screen saved as " + dir + "/timeresp-1.png\n" + "timeresp: screen saved as " +
                              dir + "/timeresp-2.png\n" + "timeresp: screen saved as " + dir + "/timeresp-3.png\n");
}

TEST(SnapshotPresenter, SettingAndTerminalDecideWhetherThePresenterIsWrapped) {
  StringSource source("");
  StringSink sink;
  struct Case {
    const char* setting;  // nullptr: not set
    bool on_terminal;
    bool wrapped;
  };
  // The last two columns differ in one case only: a directory without a terminal still brings the
  // wrapper. The constructor writes no files, so naming /tmp leaves nothing there.
  const Case cases[] = {{nullptr, false, false}, {"", false, false}, {"/tmp", false, true},
                        {nullptr, true, true},   {"", true, true},   {"/tmp", true, true}};
  for (const Case& c : cases) {
    if (c.setting) {
      ::setenv("SPLANE_SNAPSHOT_DIR", c.setting, 1);
    } else {
      ::unsetenv("SPLANE_SNAPSHOT_DIR");
    }
    auto plain = std::make_unique<StreamPresenter>(source, sink);
    // Noted before the move, to tell later whether the same object came back.
    Presenter* const original = plain.get();
    const std::unique_ptr<Presenter> chosen = with_snapshots(std::move(plain), "rootfind", c.on_terminal);
    EXPECT_EQ(dynamic_cast<SnapshotPresenter*>(chosen.get()) != nullptr, c.wrapped)
        << (c.setting ? c.setting : "unset") << (c.on_terminal ? " on a terminal" : " on a stream");
    if (!c.wrapped) {
      // Having no wrapper is not enough: the result must be the presenter that was passed in, not
      // another one of its kind.
      EXPECT_EQ(chosen.get(), original);
    }
  }
  ::unsetenv("SPLANE_SNAPSHOT_DIR");
}

}  // namespace
}  // namespace splane
