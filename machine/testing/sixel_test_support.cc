/*
 * Turns a stream of terminal bytes into a grid of optional colours and compares that grid with a
 * raster. feed() walks the stream and tracks the text cursor; at a sixel introducer it hands over
 * to decode_image(), which returns the index where feed() resumes. Cursor place, colour registers
 * and painted pixels belong to the canvas, so they carry over from one image or feed() call to the
 * next. A fault is noted by fail() and does not stop the decoding, so error() has to be checked as
 * well as the pixels.
 */
#include "machine/testing/sixel_test_support.h"

#include <cstdlib>

#include "machine/keyboard/control_characters.h"

namespace splane {
namespace {

constexpr int kRegisters = 256;
constexpr int kSixelHeight = 6;

// Reads a decimal number at bytes[i], moving i past it; 0 where none stands.
int read_number(std::string_view bytes, size_t& i) {
  // Digits are taken only while n is below 100000, so the result stays under 1000000 and cannot
  // overflow.
  int n = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && n < 100000) n = n * 10 + (bytes[i++] - '0');
  return n;
}

// Numbers separated by ';' from bytes[i] on.
std::vector<int> read_numbers(std::string_view bytes, size_t& i) {
  // The list has at least one element, so callers may use [0] unchecked; a missing number counts
  // as 0, and "5;;7" gives 5, 0, 7.
  std::vector<int> numbers{read_number(bytes, i)};
  while (i < bytes.size() && bytes[i] == ';') {
    ++i;
    numbers.push_back(read_number(bytes, i));
  }
  return numbers;
}

// Adding 50 rounds to the nearest level: 50 percent gives 12800 / 100 = 128, where plain division
// would give 127.
std::uint8_t level_of_percent(int percent) { return static_cast<std::uint8_t>((percent * 255 + 50) / 100); }

// One percent is 2.55 levels, so a colour sent in percent may come back changed: level 100 is
// nearest to 39 percent, which returns as 99.
bool near(Colour a, Colour b) {
  return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 && std::abs(a.blue - b.blue) <= 2;
}

}  // namespace

SixelCanvas::SixelCanvas(int rows, int columns, CellSize cell)
    : width_(columns * cell.width),
      height_(rows * cell.height),
      cell_(cell),
      pixels_(static_cast<size_t>(width_) * height_),
      registers_(kRegisters) {}

void SixelCanvas::fail(const std::string& why) {
  // Only the first fault is kept, as later ones may merely follow from it.
  if (error_.empty()) error_ = why;
}

void SixelCanvas::feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    // An escape that is the last byte has no introducer to look at and is passed over like text,
    // so a sequence has to arrive whole in one call.
    if (bytes[i] != kEscape || i + 1 >= bytes.size()) {
      cursor_row_.reset();  // text: the cursor moves on by a glyph's width
      ++i;
      continue;
    }
    const char introducer = bytes[i + 1];
    i += 2;
    if (introducer == 'P') {
      const size_t start = i;
      while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) ++i;
      if (i == bytes.size() || bytes[i] != 'q') {
        fail("a device control string that is no sixel image at byte " + std::to_string(start));
        continue;
      }
      i = decode_image(bytes, i + 1);
      continue;
    }
    if (introducer != '[') continue;
    size_t j = i;
    // Whatever follows the leading numbers is skipped up to the final byte, so "?25h" reads as a
    // single 0 and changes nothing.
    const std::vector<int> parameters = read_numbers(bytes, j);
    while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
    if (j == bytes.size()) break;
    if (bytes[j] == 'H') {
      cursor_row_ = parameters[0] == 0 ? 1 : parameters[0];
      cursor_column_ = parameters.size() < 2 || parameters[1] == 0 ? 1 : parameters[1];
    } else if (bytes[j] == 'J' && parameters[0] == 2) {
      pixels_.assign(pixels_.size(), std::nullopt);
    }
    i = j + 1;
  }
}

void SixelCanvas::paint(int x, int y, int colour_register) {
  if (x >= width_) return;  // terminals cut images at the right edge
  // A register of -1 means that the image has not selected a colour yet.
  if (colour_register < 0 || !registers_[static_cast<size_t>(colour_register)]) {
    fail("pixels painted in a colour never defined");
    return;
  }
  pixels_[static_cast<size_t>(y * width_ + x)] = registers_[static_cast<size_t>(colour_register)];
}

size_t SixelCanvas::decode_image(std::string_view bytes, size_t start) {
  if (!cursor_row_) fail("an image drawn where the cursor was not placed");
  const int origin_x = (cursor_column_.value_or(1) - 1) * cell_.width;
  const int origin_y = (cursor_row_.value_or(1) - 1) * cell_.height;
  SixelImagePlace place{cursor_row_.value_or(0), cursor_column_.value_or(0), 0, 0};
  int x = 0;
  int y = 0;
  int colour = -1;
  const auto row_fits = [&] {
    // The whole band of six pixels must fit, even where its lower bits are off; this also keeps
    // paint() inside pixels_ at the bottom.
    if (origin_y + y + kSixelHeight <= height_) return true;
    fail("a row of sixels reaches past the bottom of the window, which scrolls it");
    return false;
  };
  const auto draw = [&](char sixel, int count) {
    if (sixel < '?' || sixel > '~') {
      fail(std::string("a repeat of the byte '") + sixel + "'");
      return;
    }
    if (!row_fits()) return;
    for (int n = 0; n < count; ++n, ++x) {
      for (int k = 0; k < kSixelHeight; ++k) {
        // The lowest bit is the top pixel: 'A' is 65 - 63 = 2, so only the second pixel down is
        // painted.
        if (((sixel - '?') >> k) & 1) paint(origin_x + x, origin_y + y + k, colour);
      }
    }
  };
  size_t i = start;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == kEscape) {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\\') fail("an image not ended by the string terminator");
      images_.push_back(place);
      // Where the cursor stands after an image is not followed, so the next image needs a
      // placement of its own.
      cursor_row_.reset();
      return i + 2;
    }
    ++i;
    if (c == '"') {
      const std::vector<int> attributes = read_numbers(bytes, i);
      if (attributes.size() != 4 || attributes[0] != attributes[1]) fail("raster attributes not of square pixels");
      if (attributes.size() == 4) {
        place.width = attributes[2];
        place.height = attributes[3];
      }
    } else if (c == '#') {
      const std::vector<int> numbers = read_numbers(bytes, i);
      if (numbers[0] >= kRegisters) {
        fail("colour register out of range");
        continue;
      }
      // "#5" only selects register 5, while "#5;2;100;0;0" also defines it, as full red.
      colour = numbers[0];
      if (numbers.size() == 5 && numbers[1] == 2) {
        registers_[static_cast<size_t>(colour)] =
            Colour{level_of_percent(numbers[2]), level_of_percent(numbers[3]), level_of_percent(numbers[4])};
      } else if (numbers.size() != 1) {
        fail("a colour defined other than in RGB percentages");
      }
    } else if (c == '!') {
      const int count = read_number(bytes, i);
      if (i < bytes.size()) draw(bytes[i++], count);
    } else if (c == '$') {
      // Back to the left edge of the same band, so that another colour can be laid over it.
      x = 0;
    } else if (c == '-') {
      x = 0;
      y += kSixelHeight;
    } else if (c >= '?' && c <= '~') {
      draw(c, 1);
    } else {
      fail(std::string("an unknown byte in an image: ") + std::to_string(static_cast<unsigned char>(c)));
    }
  }
  fail("an image cut off");
  return i;
}

std::string first_mismatch(const SixelCanvas& canvas, const Raster& picture, int width, int height) {
  const int w = width < 0 ? picture.width : width;
  const int h = height < 0 ? picture.height : height;
  if (w > canvas.width() || h > canvas.height()) return "size";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::optional<Colour> shown = canvas.pixel(x, y);
      const Colour expected = picture.point(x, y) ? kForegroundColour : kBackgroundColour;
      // A pixel never painted is a mismatch even where the picture shows background.
      if (!shown || !near(*shown, expected)) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

}  // namespace splane
