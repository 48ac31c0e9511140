/*
 * Drives a machine with a SnapshotSaver attached, then reads the PNG files back and compares them
 * with rasters taken from the live screen. Most tests switch the screen out of graphics mode and
 * end the run with finish, since pictures are saved as events arrive but listed only at the end.
 * Each of these works in its own ScratchFolder, so numbering starts at 1 there. The last test
 * checks only whether the environment and the terminal call for a saver.
 */
#include "machine/pictures/snapshot_saver.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>

#include "machine/machine.h"
#include "machine/model/utf8.h"
#include "machine/pictures/raster.h"
#include "machine/testing/no_keys.h"
#include "machine/testing/screen_text.h"
#include "machine/testing/snapshot_test_support.h"

namespace splane {
namespace {

// A machine with the snapshot saver among its devices, as a program run
// with SPLANE_SNAPSHOT_DIR set has it.
struct SnapshotRun {
  SnapshotRun(std::string_view program, std::optional<std::string> directory)
      : snapshots(program, std::move(directory), report), machine(keys) {
    machine.add_device(snapshots);
  }
  // Destruction runs in reverse order of these fields, so machine goes first, while the keys and
  // the saver it was given still exist.
  NoKeys keys;
  std::ostringstream report;
  SnapshotSaver snapshots;
  Machine machine;
};

TEST(SnapshotSaver, SavesEachGraphicsScreenAsItWasLeft) {
  ScratchFolder scratch;
  SnapshotRun run("gainphase", scratch.path().string());
  Screen& screen = run.machine.screen();
  write_text(screen, " Title of Plot   ? Bode");
  screen.line_end();

  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().draw_line({0, 0}, {639, 199});
  screen.locate(4, 40);
  write_text(screen, "Bode");
  // Taken before the mode switch, which leaves an empty screen; this is the expected content of
  // picture 1.
  const Raster first = raster_of(screen);
  screen.set_mode(ScreenMode::text);
  write_text(screen, "Redrawing ? Type Y if yes ");
  screen.line_end();

  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().draw_line({0, 199}, {639, 0});
  const Raster second = raster_of(screen);
  // The saver's own finish only reports, so the second picture depends on the machine presenting a
  // graphics_left event for this last screen before it finishes its devices.
  run.machine.finish(RunEnding::normal);  // still in graphics

  const std::string dir = scratch.path().string();
  EXPECT_EQ(first_mismatch(decode_png(scratch.path() / "gainphase-1.png"), first), "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path() / "gainphase-2.png"), second), "");
  // Two graphics screens give two files; the text screen between them adds none.
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "gainphase-3.png"));
  EXPECT_EQ(run.report.str(), "gainphase: screen saved as " + dir +
                                  "/gainphase-1.png\n"
                                  "gainphase: screen saved as " +
                                  dir + "/gainphase-2.png\n");
}

TEST(SnapshotSaver, ASecondRunKeepsThePicturesOfTheFirst) {
  ScratchFolder scratch;
  const std::string dir = scratch.path().string();
  std::vector<Raster> pictures;
  for (int run_number = 1; run_number <= 2; ++run_number) {
    // A new saver starts its search at 1 again, so only the files on disk can push the second run
    // on to 3.
    SnapshotRun run("complex", dir);
    Screen& screen = run.machine.screen();
    for (int plot = 0; plot < 2; ++plot) {
      // Gives rows 10 and 11, then 20 and 21, so the four pictures differ and an overwritten file
      // would not match.
      const double row = 10 * run_number + plot;
      screen.set_mode(ScreenMode::graphics);
      screen.bitmap().draw_line({0, row}, {639, row});
      pictures.push_back(raster_of(screen));
      screen.set_mode(ScreenMode::text);
    }
    run.machine.finish(RunEnding::normal);
    if (run_number == 2) {
      EXPECT_EQ(run.report.str(), "complex: screen saved as " + dir + "/complex-3.png\ncomplex: screen saved as " +
                                      dir + "/complex-4.png\n");
    }
  }
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(first_mismatch(decode_png(scratch.path() / ("complex-" + std::to_string(i + 1) + ".png")), pictures[i]),
              "")
        << i + 1;
  }
}

TEST(SnapshotSaver, FailedSavesAreListedAndTheRunGoesOn) {
  ScratchFolder scratch;
  const std::string missing = (scratch.path() / "missing").string();
  // The directory is never created, so the save fails; the failure becomes a record just as a
  // success does, and finish lists it with the name that was tried.
  SnapshotRun run("complex", missing);
  Screen& screen = run.machine.screen();
  screen.set_mode(ScreenMode::graphics);
  screen.set_mode(ScreenMode::text);
  write_text(screen, "after");
  run.machine.finish(RunEnding::normal);
  EXPECT_EQ(run.report.str(),
            "complex: screen not saved as " + missing + "/complex-1.png: No such file or directory\n");
}

TEST(SnapshotSaver, ProgramNameCannotLeadOutOfTheDirectory) {
  struct Case {
    std::string_view program;
    std::string_view stem;
  };
  // Each dot and slash becomes one underscore, so "../up" gets three before "up"; an empty name
  // falls back to "screen".
  for (const Case& c : {Case{"timeresp", "timeresp"}, Case{"../up", "___up"}, Case{"/etc/x", "_etc_x"},
                        Case{"..", "__"}, Case{"", "screen"}}) {
    EXPECT_EQ(snapshot_file_stem(c.program), c.stem) << c.program;
  }
  ScratchFolder scratch;
  std::filesystem::create_directory(scratch.path() / "inner");
  SnapshotRun run("../up", (scratch.path() / "inner").string());
  run.machine.screen().set_mode(ScreenMode::graphics);
  run.machine.screen().set_mode(ScreenMode::text);
  // Hands pending events to the saver without ending the run, so the file exists before the
  // checks.
  run.machine.present();
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "inner" / "___up-1.png"));
  // This is where "inner/../up-1.png" would land if the program name were used as given.
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "up-1.png"));
}

TEST(SnapshotSaver, WithoutADirectoryOnlyAskedForPicturesAreSavedHere) {
  ScratchFolder scratch;
  const auto previous = std::filesystem::current_path();
  // The default directory is ".", so the process has to stand in the scratch folder while the
  // saver writes; the old directory is put back before the checks.
  std::filesystem::current_path(scratch.path());
  SnapshotRun run("factmul", std::nullopt);
  Screen& screen = run.machine.screen();
  screen.set_mode(ScreenMode::graphics);
  // Leaving graphics saves nothing here, so the picture asked for below gets number 1.
  screen.set_mode(ScreenMode::text);
  write_text(screen, "Coefficients");
  const SavedFile record = run.snapshots.save_snapshot(screen);
  run.machine.finish(RunEnding::normal);
  std::filesystem::current_path(previous);
  EXPECT_EQ(record.path, "./factmul-1.png");
  EXPECT_EQ(record.error, "");
  // Nothing is drawn after the save, so the expected raster can still be taken from the screen
  // now.
  EXPECT_EQ(first_mismatch(decode_png(scratch.path() / "factmul-1.png"), raster_of(screen)), "");
  EXPECT_EQ(run.report.str(), "factmul: screen saved as ./factmul-1.png\n");
}

TEST(SnapshotSaver, SnapshotKeySavesTheScreenAsItStandsInTheSameSeries) {
  ScratchFolder scratch;
  SnapshotRun run("timeresp", scratch.path().string());
  Screen& screen = run.machine.screen();

  write_text(screen, " Number of terms ? ");
  screen.begin_answer();
  screen.show_answer("2", 1);
  // Called directly in place of a key press.
  run.snapshots.save_snapshot(screen);  // on the text screen, mid-answer
  const Raster text = raster_of(screen);
  screen.end_answer();
  screen.set_mode(ScreenMode::graphics);
  screen.bitmap().draw_line({0, 100}, {639, 100});
  run.machine.present();
  run.snapshots.save_snapshot(screen);
  const Raster plot = raster_of(screen);
  // Nothing is drawn after the second save, so pictures 2 and 3 are both compared with plot.
  screen.set_mode(ScreenMode::text);  // leaving saves the third
  run.machine.finish(RunEnding::normal);

  EXPECT_EQ(first_mismatch(decode_png(scratch.path() / "timeresp-1.png"), text), "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path() / "timeresp-2.png"), plot), "");
  EXPECT_EQ(first_mismatch(decode_png(scratch.path() / "timeresp-3.png"), plot), "");
  const std::string dir = scratch.path().string();
  EXPECT_EQ(run.report.str(), "timeresp: screen saved as " + dir + "/timeresp-1.png\n" + "timeresp: screen saved as " +
                                  dir + "/timeresp-2.png\n" + "timeresp: screen saved as " + dir + "/timeresp-3.png\n");
}

TEST(SnapshotSaver, SettingAndTerminalDecideWhetherThereIsOne) {
  struct Case {
    const char* setting;  // nullptr: not set
    bool on_terminal;
    bool saver;
  };
  // A saver is expected when a directory is set or the run is on a terminal. An empty setting
  // names no directory, so it gives a saver only in the terminal case.
  const Case cases[] = {{nullptr, false, false}, {"", false, false}, {"/tmp", false, true},
                        {nullptr, true, true},   {"", true, true},   {"/tmp", true, true}};
  for (const Case& c : cases) {
    // A null setting removes the variable, because set but empty is a case of its own.
    if (c.setting) {
      ::setenv("SPLANE_SNAPSHOT_DIR", c.setting, 1);
    } else {
      ::unsetenv("SPLANE_SNAPSHOT_DIR");
    }
    // The saver is a temporary, destroyed without a present or finish call, so no picture is
    // written to /tmp.
    EXPECT_EQ(snapshot_saver_for("rootfind", c.on_terminal) != nullptr, c.saver)
        << (c.setting ? c.setting : "unset") << (c.on_terminal ? " on a terminal" : " on a stream");
  }
  ::unsetenv("SPLANE_SNAPSHOT_DIR");
}

}  // namespace
}  // namespace splane
