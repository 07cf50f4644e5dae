// An SVG picture rendered by a real renderer (rsvg-convert, started without
// a shell) and read back as pixels, so that tests judge what a person sees.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hlmhost_process.h"

namespace preview_test {

struct Rgb {
  int r, g, b;
};

// "#3b7dd8" as its three channels.
inline Rgb colour(const std::string& hex) {
  const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
  return {static_cast<int>(v >> 16 & 255), static_cast<int>(v >> 8 & 255),
          static_cast<int>(v & 255)};
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  Rgb at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    // Composited over white, as a viewer shows it.
    const int a = rgba[i + 3];
    auto over = [&](int c) { return (c * a + 255 * (255 - a)) / 255; };
    return {over(rgba[i]), over(rgba[i + 1]), over(rgba[i + 2])};
  }
};

struct PixelBox {
  int count = 0;
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
  int width() const { return count ? x1 - x0 + 1 : 0; }
  int height() const { return count ? y1 - y0 + 1 : 0; }
};

// How much of the pixel `v` a shape of colour `c` covers, drawn over white:
// v = white + coverage * (c - white) in every channel that tells (within
// `spread`); nullopt for a pixel of another colour, such as the grey of an
// anti-aliased black line over a blue one.
inline std::optional<double> coverage(Rgb v, Rgb c, double spread = 0.08) {
  double low = 2, high = -1, sum = 0;
  int used = 0;
  for (const auto& [value, target] : {std::pair{v.r, c.r}, {v.g, c.g}, {v.b, c.b}}) {
    if (255 - target < 40) {
      if (255 - value > 40 + 255 - target) return std::nullopt;  // darker than the colour allows
      continue;
    }
    const double k = (255.0 - value) / (255.0 - target);
    low = std::min(low, k);
    high = std::max(high, k);
    sum += k;
    ++used;
  }
  if (used == 0 || high - low > spread) return std::nullopt;
  return sum / used;
}

// The box of the pixels that a shape of colour `c` covers by at least
// `at_least` (0.5: a pixel counts when the shape covers half of it).
inline PixelBox pixels_of(const Picture& p, Rgb c, double at_least = 0.5) {
  PixelBox box;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const std::optional<double> k = coverage(p.at(x, y), c);
      if (!k || *k < at_least || *k > 1.05) continue;  // darker: another colour
      if (box.count++ == 0) {
        box.x0 = box.x1 = x;
        box.y0 = box.y1 = y;
      }
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x);
      box.y0 = std::min(box.y0, y);
      box.y1 = std::max(box.y1, y);
    }
  }
  return box;
}

// The number of pixels that are not white.
inline int inked_pixels(const Picture& p) {
  int count = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Rgb v = p.at(x, y);
      if (v.r < 250 || v.g < 250 || v.b < 250) ++count;
    }
  return count;
}

// Renders `svg` to `png` with rsvg-convert and reads it; nullopt (with a
// test failure) when the renderer fails.
inline std::optional<Picture> render(const std::string& svg, const std::string& png) {
  const hlm_test::Outcome rendered = hlm_test::Process("rsvg-convert").run({svg, "-o", png});
  if (rendered.status != 0) {
    ADD_FAILURE() << "rsvg-convert (Debian package librsvg2-bin) failed on " << svg << ": "
                  << rendered.err;
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png.c_str())) {
    ADD_FAILURE() << "cannot read " << png << ": " << image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    ADD_FAILURE() << "cannot decode " << png << ": " << image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace preview_test
