// The sixel encoding of the graphics screen, for terminals that draw sixel
// images: the screen as a picture of its points (the raster, characters
// drawn from our own font), each point 1 pixel wide and 2 tall, so the
// 640 x 200 points make 640 x 400 pixels, in two colours: the PNG
// pictures' own, or the terminal's. A sixel is one column of 6 pixels; an image is sent as rows of
// sixels.
#pragma once

#include <string>

#include "machine/pictures/png_snapshot.h"
#include "machine/pictures/raster.h"

namespace splane {

inline constexpr int kSixelPointWidth = 1;
inline constexpr int kSixelPointHeight = 2;
inline constexpr int kSixelPictureWidth = kBitmapWidth * kSixelPointWidth;
inline constexpr int kSixelPictureHeight = kBitmapHeight * kSixelPointHeight;
inline constexpr int kPixelsPerSixel = 6;

// The picture of a raster as it is sent: each point a block of
// kSixelPointWidth x kSixelPointHeight pixels.
Raster sixel_picture(const Raster& raster);

// Appends the data of one sixel image of pixel rows [top, bottom) and
// columns [0, width) of the picture (what stands between the DCS that opens
// a sixel image and the ST that ends it): its size, the two colour
// registers, and every pixel painted in one of them, so nothing shown
// before shows through.
void append_sixel_data(std::string& out, const Raster& picture, int top, int bottom, int width,
                       const PictureColours& colours = {});

// The same data in parts, for an image made a few rows of sixels at a
// time: the header of an image `width` x `height` pixels in `colours`, then
// its rows of sixels in order, each part whole rows of sixels but the last
// (pixel rows [top, bottom) and columns [0, width) of `part`); `first`
// for the part that begins the image.
void append_sixel_header(std::string& out, int width, int height, const PictureColours& colours);
void append_sixel_rows(std::string& out, const Raster& part, int top, int bottom, int width, bool first);

}  // namespace splane
