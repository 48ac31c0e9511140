/*
 * Turns a raster into the text of sixel graphics. append_sixel_data writes a header that gives the
 * size and defines two colour registers, then the rows of sixels that select them, so the header
 * must come first. Each row is painted in up to two passes, background and foreground, which
 * together cover every pixel once.
 */
#include "machine/pictures/sixel.h"

#include "machine/pictures/png_snapshot.h"

namespace splane {
namespace {

// A sixel character is 63, the code of '?', plus a mask of six pixels, so '?' itself paints none.
constexpr char kNoPixels = '?';
constexpr int kBackgroundRegister = 0;
constexpr int kForegroundRegister = 1;
// Sixel colour levels run from 0 to 100; adding 127 rounds to the nearest, so 232 becomes 91 and
// 16 becomes 6.
int percent_of(std::uint8_t level) { return (level * 100 + 127) / 255; }

void append_colour(std::string& out, int colour_register, Colour colour) {
  out += '#' + std::to_string(colour_register) + ";2;" + std::to_string(percent_of(colour.red)) + ';' +
         std::to_string(percent_of(colour.green)) + ';' + std::to_string(percent_of(colour.blue));
}

// A run of one sixel, as the repeat introducer where that is shorter.
void append_run(std::string& out, char sixel, int count) {
  // A repeat such as !4~ takes three characters, so it saves nothing for runs of three or fewer.
  if (count > 3) {
    out += '!' + std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<size_t>(count), sixel);
  }
}

// One colour of one row of sixels, run-length encoded, without the pixels
// it leaves unpainted at its end; empty when it paints nothing.
std::string colour_pass(const std::vector<char>& sixels) {
  size_t end = sixels.size();
  while (end > 0 && sixels[end - 1] == kNoPixels) --end;
  std::string pass;
  // Each turn takes the longest run of equal sixels from i; j passes at least i itself, so the
  // loop always advances.
  for (size_t i = 0; i < end;) {
    size_t j = i;
    while (j < end && sixels[j] == sixels[i]) ++j;
    append_run(pass, sixels[i], static_cast<int>(j - i));
    i = j;
  }
  return pass;
}

// The row of sixels whose top pixel row is `top`: the foreground pass and
// the background pass, each selecting its colour register.
void append_sixel_row(std::string& out, const Raster& picture, int top, int bottom, int width) {
  std::vector<char> foreground(static_cast<size_t>(width), kNoPixels);
  std::vector<char> background(static_cast<size_t>(width), kNoPixels);
  for (int column = 0; column < width; ++column) {
    int on = 0;
    int off = 0;
    // Bit 0 is the top pixel. Rows from `bottom` on enter neither mask and stay unpainted: 400
    // rows leave 4 for the last row of sixels.
    for (int k = 0; k < kPixelsPerSixel && top + k < bottom; ++k) {
      (picture.point(column, top + k) ? on : off) |= 1 << k;
    }
    // With only pixels 0 and 2 set, on is 5 and gives 'D', while off is 58 and gives 'y'.
    foreground[static_cast<size_t>(column)] = static_cast<char>(kNoPixels + on);
    background[static_cast<size_t>(column)] = static_cast<char>(kNoPixels + off);
  }
  const std::string background_pass = colour_pass(background);
  const std::string foreground_pass = colour_pass(foreground);
  if (!background_pass.empty()) out += '#' + std::to_string(kBackgroundRegister) + background_pass;
  // The $ returns to the start of the same row, so the second pass lands over the first.
  if (!background_pass.empty() && !foreground_pass.empty()) out += '$';
  if (!foreground_pass.empty()) out += '#' + std::to_string(kForegroundRegister) + foreground_pass;
}

}  // namespace

Raster sixel_picture(const Raster& raster) {
  Raster picture{raster.width * kSixelPointWidth, raster.height * kSixelPointHeight, {}};
  picture.points.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      picture.points[static_cast<size_t>(row) * picture.width + column] =
          raster.point(column / kSixelPointWidth, row / kSixelPointHeight) ? 1 : 0;
    }
  }
  return picture;
}

// The leading 1;1 declares square pixels.
void append_sixel_header(std::string& out, int width, int height, const PictureColours& colours) {
  out += "\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  append_colour(out, kBackgroundRegister, colours.background);
  append_colour(out, kForegroundRegister, colours.foreground);
}

// The - moves down a whole row of sixels. With `first` false the output continues earlier rows, so
// a part that another follows should hold a multiple of six pixel rows, or a gap appears between
// them.
void append_sixel_rows(std::string& out, const Raster& part, int top, int bottom, int width, bool first) {
  for (int row = top; row < bottom; row += kPixelsPerSixel) {
    if (row > top || !first) out += '-';
    append_sixel_row(out, part, row, bottom, width);
  }
}

void append_sixel_data(std::string& out, const Raster& picture, int top, int bottom, int width,
                       const PictureColours& colours) {
  append_sixel_header(out, width, bottom - top, colours);
  append_sixel_rows(out, picture, top, bottom, width, true);
}

}  // namespace splane
