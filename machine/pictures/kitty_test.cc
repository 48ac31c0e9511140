/*
 * Round-trips pictures through the kitty encoder: a raster is appended to a string as image
 * commands, decode_kitty_commands reads the string back, and kitty_image_points rebuilds the
 * points for comparison with the source. Comparing points keeps these tests independent of the
 * exact bytes zlib produces. Only the query and the delete command, which hold no compressed data,
 * are compared as exact text.
 */
#include "machine/pictures/kitty.h"

#include <gtest/gtest.h>

#include <random>

#include "common/testing/plot_screen.h"
#include "machine/pictures/sixel.h"
#include "machine/testing/kitty_decoder.h"
#include "machine/testing/screen_text.h"

namespace splane {
namespace {

// The 640 x 200 raster of the plot goes through sixel_picture, which doubles its height to the 640
// x 400 pixels expected below.
Raster plot_picture() {
  PlotScreen plot;
  return sixel_picture(raster_of(plot.screen));
}

// Points lie row by row, so a band is one contiguous slice: rows 224 to 256 of a 640-wide picture
// are the points from 143360 up to, not including, 163840. The band must lie within the picture.
Raster rows_of(const Raster& picture, PictureRows rows) {
  Raster part{picture.width, rows.bottom - rows.top, {}};
  part.points.assign(picture.points.begin() + static_cast<std::ptrdiff_t>(rows.top * picture.width),
                     picture.points.begin() + static_cast<std::ptrdiff_t>(rows.bottom * picture.width));
  return part;
}

TEST(Base64, EncodesTheStandardVectors) {
  // Lengths 0 to 6 cover every remainder by three, and so no, two and one padding signs. The last
  // case needs its explicit length, since a string built from the literal alone would end at the
  // zero byte; its bytes above 0x7f would show a sign extension.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\x00\x80", 3), "/wCA"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64(plain), encoded) << plain;
    bool ok = true;
    EXPECT_EQ(from_base64(encoded, ok), plain);
    EXPECT_TRUE(ok);
  }
}

// The whole picture, decoded as a terminal would take it, gives back every
// point; its keys place it at the cursor, scaled to the cells asked for,
// under the id given, without an answer.
TEST(KittyImage, TheWholePictureDecodesBackPointForPoint) {
  const Raster picture = plot_picture();
  std::string out;
  append_kitty_image(out, picture, {0, picture.height}, 7, {80, 25});
  const std::vector<KittyCommand> commands = decode_kitty_commands(out);
  ASSERT_EQ(commands.size(), 1u);
  const KittyCommand& image = commands[0];
  EXPECT_TRUE(image.well_formed);
  // In the protocol, T sends and shows the image at once, q=2 silences both success and error
  // answers, C=1 leaves the cursor where it is, and o=z marks zlib data.
  EXPECT_EQ(image.keys.at("a"), "T");
  EXPECT_EQ(image.keys.at("q"), "2");
  EXPECT_EQ(image.keys.at("C"), "1");
  EXPECT_EQ(image.keys.at("o"), "z");
  EXPECT_EQ(key_number(image, "i"), 7);
  EXPECT_EQ(key_number(image, "c"), 80);
  EXPECT_EQ(key_number(image, "r"), 25);
  const std::optional<Raster> points = kitty_image_points(image);
  // Stops the test here on failure, because the optional is dereferenced below.
  ASSERT_TRUE(points);
  EXPECT_EQ(points->width, 640);
  EXPECT_EQ(points->height, 400);
  EXPECT_EQ(points->points, picture.points);
}

TEST(KittyImage, ABandOfRowsDecodesToThoseRows) {
  const Raster picture = plot_picture();
  // The bands touch the top, the middle and the bottom edge. Each is a multiple of 16 pixel rows
  // high, so the division gives whole cells: 1, 2 and 1.
  for (const PictureRows rows : {PictureRows{0, 16}, PictureRows{224, 256}, PictureRows{384, 400}}) {
    std::string out;
    append_kitty_image(out, picture, rows, 3, {80, (rows.bottom - rows.top) / 16});
    const std::vector<KittyCommand> commands = decode_kitty_commands(out);
    ASSERT_EQ(commands.size(), 1u);
    const std::optional<Raster> points = kitty_image_points(commands[0]);
    ASSERT_TRUE(points) << rows.top;
    EXPECT_EQ(points->points, rows_of(picture, rows).points) << rows.top;
  }
}

// Noise compresses badly, so its data needs many chunks: each at most 4096
// bytes of base64, whole groups of four, and all but the last saying that
// more follows; only the first carries the keys.
TEST(KittyImage, LargeDataIsSentInChunksAsTheProtocolAsks) {
  Raster noise{640, 400, std::vector<std::uint8_t>(640 * 400)};
  // The fixed seed gives the same noise on every run.
  std::mt19937 random(7);
  for (auto& point : noise.points) point = random() % 2;
  std::string out;
  append_kitty_image(out, noise, {0, 400}, 1, {80, 25});
  size_t chunks = 0;
  // Counts the raw command starts, since the decoder joins the chunks into one command. Base64 has
  // no ESC, so data cannot match by chance.
  for (size_t at = out.find("\x1b_G"); at != std::string::npos; at = out.find("\x1b_G", at + 1)) ++chunks;
  // The 256000 random points carry about 32000 bytes of information, some 42700 base64 characters,
  // or 11 chunks, so the bound leaves ample room.
  EXPECT_GT(chunks, 3u);
  const std::vector<KittyCommand> commands = decode_kitty_commands(out);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(commands[0].well_formed);
  const std::optional<Raster> points = kitty_image_points(commands[0]);
  ASSERT_TRUE(points);
  EXPECT_EQ(points->points, noise.points);
}

TEST(KittyCommands, QueryDeleteAndTheirAnswers) {
  // The four base64 characters are the three bytes of the single RGB pixel that f=24, s=1 and v=1
  // announce.
  EXPECT_EQ(kitty_query(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\");
  std::string out;
  append_kitty_delete(out, 12);
  EXPECT_EQ(out, "\x1b_Ga=d,d=I,q=2,i=12\x1b\\");
  // The id and the message must each match whole: 310 begins with 31 and OKAY with OK, yet both
  // are refused. Further keys beside the id are allowed.
  const std::pair<std::string_view, bool> answers[] = {
      {"i=31;OK", true},  {"i=31,p=0;OK", true}, {"i=31;ENOENT:no such image", false},
      {"i=32;OK", false}, {"i=310;OK", false},   {"OK", false},
      {"", false},        {"i=31;OKAY", false},
  };
  for (const auto& [answer, ok] : answers) EXPECT_EQ(is_kitty_query_ok(answer), ok) << answer;
}

}  // namespace
}  // namespace splane
