#include "machine/pictures/png_snapshot.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>

#include "machine/testing/snapshot_test_support.h"

namespace splane {
namespace {

TEST(PngSnapshot, SmallRasterBecomesBlocksOfTheTwoColours) {
  ScratchDirectory scratch;
  // Two points across, one down: the left point set.
  const Raster raster{2, 1, {1, 0}};
  const auto path = scratch.path / "two.png";
  ASSERT_EQ(write_png(raster, path.string()), "");
  const DecodedPicture picture = decode_png(path);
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
  ScratchDirectory scratch;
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
  const auto path = scratch.path / "screen.png";
  // A longer file already there is replaced, not left with a tail.
  std::ofstream(path) << std::string(3'000'000, 'x');
  ASSERT_EQ(write_png(raster, path.string()), "");
  const DecodedPicture picture = decode_png(path);
  ASSERT_TRUE(picture.read);
  EXPECT_EQ(picture.width, 1280);
  EXPECT_EQ(picture.height, 1000);
  EXPECT_EQ(first_mismatch(picture, raster), "");
}

TEST(PngSnapshot, FailuresAreReportedAndLeaveNoFile) {
  ScratchDirectory scratch;
  const Raster raster{1, 1, {1}};
  std::ofstream(scratch.path / "plain-file") << "not a directory";
  std::filesystem::create_directory(scratch.path / "a-directory");
  std::ofstream(scratch.path / "target") << "kept";
  std::filesystem::create_symlink(scratch.path / "target", scratch.path / "link.png");
  struct Case {
    std::filesystem::path path;
    std::string error;
  };
  const Case cases[] = {
      {scratch.path / "missing" / "x.png", "No such file or directory"},
      {scratch.path / "plain-file" / "x.png", "Not a directory"},
      {scratch.path / "a-directory", "Is a directory"},
      {scratch.path / "link.png", "it is a symbolic link"},
      {"/dev/null", "it is not a regular file"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(write_png(raster, c.path.string()), c.error) << c.path;
  }
  EXPECT_EQ(write_png(Raster{}, (scratch.path / "empty.png").string()), "the picture is empty");
  EXPECT_FALSE(std::filesystem::exists(scratch.path / "empty.png"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  std::ifstream target(scratch.path / "target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "kept");
}

// A limit on the size of files stands in for a full disk: the write fails
// part way through the picture.
TEST(PngSnapshot, WriteFailingPartWayIsReportedAndLeavesNoFile) {
  ScratchDirectory scratch;
  Raster noise{kBitmapWidth, kBitmapHeight, std::vector<std::uint8_t>(kBitmapWidth * kBitmapHeight)};
  std::mt19937 generator(7);
  for (std::uint8_t& point : noise.points) point = static_cast<std::uint8_t>(generator() & 1u);
  const auto path = scratch.path / "noise.png";
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  small.rlim_cur = 4096;
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = write_png(noise, path.string());
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_NE(error, "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PngSnapshot, DirectoryWithoutWritePermissionIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  ScratchDirectory scratch;
  std::filesystem::permissions(scratch.path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(write_png(Raster{1, 1, {0}}, (scratch.path / "x.png").string()), "Permission denied");
}

}  // namespace
}  // namespace splane
