#include "machine/pictures/png_snapshot.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "machine/testing/snapshot_test_support.h"

namespace splane {
namespace {

TEST(PngSnapshot, SmallRasterBecomesBlocksOfTheTwoColours) {
  ScratchFolder scratch;
  // Two points across, one down: the left point set.
  const Raster raster{2, 1, {1, 0}};
  const SavedFile saved = write_numbered_png(raster, scratch.path().string(), "two", 1);
  ASSERT_EQ(saved.error, "");
  EXPECT_EQ(saved.path, (scratch.path() / "two-1.png").string());
  EXPECT_EQ(saved.number, 1);
  const DecodedPicture picture = decode_png(saved.path);
  ASSERT_TRUE(picture.read);
  ASSERT_EQ(picture.width, 2 * kBlockWidth);
  ASSERT_EQ(picture.height, kBlockHeight);
  for (int row = 0; row < kBlockHeight; ++row) {
    for (int column = 0; column < 2 * kBlockWidth; ++column) {
      EXPECT_EQ(picture.pixel(column, row), column < kBlockWidth ? kForegroundColour : kBackgroundColour)
          << column << "," << row;
    }
  }
}

TEST(PngSnapshot, ScreenPictureMatchesItsRasterPointForPoint) {
  ScratchFolder scratch;
  Screen screen;
  screen.set_mode(ScreenMode::graphics);
  Bitmap& bitmap = screen.bitmap();
  bitmap.draw_line({0, 0}, {639, 199});
  bitmap.draw_line({0, 199}, {639, 0});
  bitmap.set_point(639, 0, true);
  bitmap.set_point(0, 199, true);
  screen.locate(4, 40);
  for (const char32_t c : std::u32string_view(U"Step response")) screen.put_character(c);
  const Raster raster = raster_of(screen);
  const SavedFile saved = write_numbered_png(raster, scratch.path().string(), "screen", 1);
  ASSERT_EQ(saved.error, "");
  const DecodedPicture picture = decode_png(saved.path);
  ASSERT_TRUE(picture.read);
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 1000);
  EXPECT_EQ(first_mismatch(picture, raster), "");
}

TEST(PngSnapshot, FailuresAreReportedAndLeaveNoFile) {
  ScratchFolder scratch;
  const Raster raster{1, 1, {1}};
  std::ofstream(scratch.path() / "plain-file") << "not a directory";
  struct Case {
    std::filesystem::path directory;
    std::string error;
  };
  const Case cases[] = {
      {scratch.path() / "missing", "No such file or directory"},
      {scratch.path() / "plain-file", "Not a directory"},
  };
  for (const Case& c : cases) {
    const SavedFile saved = write_numbered_png(raster, c.directory.string(), "x", 1);
    EXPECT_EQ(saved.error, c.error) << c.directory;
    EXPECT_EQ(saved.path, (c.directory / "x-1.png").string());
  }
  EXPECT_EQ(write_numbered_png(Raster{}, scratch.path().string(), "empty", 1).error, "the picture is empty");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "empty-1.png"));
}

// Whatever takes a name is passed over and left as it was: the picture of an
// earlier run, a link (followed or not it would lead elsewhere), a link to
// nowhere, a directory, a named pipe.
TEST(PngSnapshot, TakenNamesArePassedOverAndLeftAsTheyWere) {
  ScratchFolder scratch;
  const auto at = [&](int n) { return scratch.path() / ("plot-" + std::to_string(n) + ".png"); };
  std::ofstream(at(1)) << std::string(3'000'000, 'x');
  std::ofstream(scratch.path() / "target") << "kept";
  std::filesystem::create_symlink(scratch.path() / "target", at(2));
  std::filesystem::create_symlink(scratch.path() / "nowhere", at(3));
  std::filesystem::create_directory(at(4));
  ASSERT_EQ(::mkfifo(at(5).c_str(), 0644), 0);
  const Raster raster{3, 2, {1, 0, 1, 0, 1, 0}};

  const SavedFile saved = write_numbered_png(raster, scratch.path().string(), "plot", 1);
  EXPECT_EQ(saved.error, "");
  EXPECT_EQ(saved.number, 6);
  EXPECT_EQ(saved.path, at(6).string());
  EXPECT_EQ(first_mismatch(decode_png(at(6)), raster), "");

  EXPECT_EQ(std::filesystem::file_size(at(1)), 3'000'000u);
  std::ifstream target(scratch.path() / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "kept");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "nowhere"));
  EXPECT_TRUE(std::filesystem::is_directory(at(4)));
  EXPECT_TRUE(std::filesystem::is_fifo(at(5)));

  // The search starts at the number given, and stops at the first free one.
  EXPECT_EQ(write_numbered_png(raster, scratch.path().string(), "plot", 9).number, 9);
  EXPECT_EQ(write_numbered_png(raster, scratch.path().string(), "plot", 1).number, 7);
}

// A picture with a file beside it under the same number passes over the
// numbers whose companion name is taken, by a file or a dangling link.
TEST(PngSnapshot, ACompanionNameTakenMovesThePictureOn) {
  ScratchFolder scratch;
  const Raster raster{2, 1, {1, 0}};
  std::ofstream(scratch.path() / "plot-1.csv") << "taken";
  std::filesystem::create_symlink(scratch.path() / "nowhere", scratch.path() / "plot-2.csv");
  const SavedFile saved = write_numbered_png(raster, scratch.path().string(), "plot", 1, ".csv");
  EXPECT_EQ(saved.number, 3);
  EXPECT_EQ(saved.error, "");
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "plot-1.png"));
  EXPECT_EQ(write_numbered_png(raster, scratch.path().string(), "plot", 1).number, 1) << "without a companion";
}

// Programs saving into one directory at the same moment never share a name:
// each picture lands in a file of its own, whole.
TEST(PngSnapshot, WritersAtTheSameMomentNeverShareAFile) {
  ScratchFolder scratch;
  constexpr int kWriters = 4;
  constexpr int kPictures = 12;
  std::vector<std::vector<int>> numbers(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Each writer's picture is a point of its own, so a file tells whose it is.
      Raster raster{kWriters, 1, std::vector<std::uint8_t>(kWriters)};
      raster.points[static_cast<size_t>(w)] = 1;
      int next = 1;
      for (int i = 0; i < kPictures; ++i) {
        const SavedFile saved = write_numbered_png(raster, scratch.path().string(), "race", next);
        if (!saved.error.empty()) return;
        numbers[static_cast<size_t>(w)].push_back(saved.number);
        next = saved.number + 1;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  std::set<int> all;
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(numbers[static_cast<size_t>(w)].size(), size_t{kPictures}) << "writer " << w;
    Raster raster{kWriters, 1, std::vector<std::uint8_t>(kWriters)};
    raster.points[static_cast<size_t>(w)] = 1;
    for (const int n : numbers[static_cast<size_t>(w)]) {
      EXPECT_TRUE(all.insert(n).second) << "two writers took number " << n;
      EXPECT_EQ(first_mismatch(decode_png(scratch.path() / ("race-" + std::to_string(n) + ".png")), raster), "")
          << "race-" << n << ".png is not writer " << w << "'s picture";
    }
  }
  EXPECT_EQ(all.size(), size_t{kWriters * kPictures});
  EXPECT_EQ(*all.rbegin(), kWriters * kPictures);  // no number skipped
}

// A limit on the size of files stands in for a full disk: the write fails
// part way through the picture.
TEST(PngSnapshot, WriteFailingPartWayIsReportedAndLeavesNoFile) {
  ScratchFolder scratch;
  Raster noise{kBitmapWidth, kBitmapHeight, std::vector<std::uint8_t>(kBitmapWidth * kBitmapHeight)};
  std::mt19937 generator(7);
  for (std::uint8_t& point : noise.points) point = static_cast<std::uint8_t>(generator() & 1u);
  const auto path = scratch.path() / "noise-1.png";
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 4096;
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = write_numbered_png(noise, scratch.path().string(), "noise", 1).error;
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_NE(error, "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PngSnapshot, DirectoryWithoutWritePermissionIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ScratchFolder scratch;
  std::filesystem::permissions(scratch.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(write_numbered_png(Raster{1, 1, {0}}, scratch.path().string(), "x", 1).error, "Permission denied");
}

}  // namespace
}  // namespace splane
