// How well a player can read what the screen shows: luminance contrast as WCAG 2.x defines it,
// read from the pixels, and the extent of a text's ink.
#pragma once

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Relative luminance of a 24-bit colour, 0 for black to 1 for white (sRGB made linear).
inline double relative_luminance(int colour)
{
  auto linear = [](int v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(getr(colour)) + 0.7152 * linear(getg(colour)) + 0.0722 * linear(getb(colour));
}

// 1 for two equal luminances up to 21 for black on white; AA asks 4.5 of normal text.
inline double luminance_contrast(double a, double b)
{
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

inline double contrast_ratio(int a, int b)
{
  return luminance_contrast(relative_luminance(a), relative_luminance(b));
}

// A light caption on a darker plate, inside the box (x, y, w, h) whose left and right columns
// show only the plate. On each row the plate is the brighter of the row's two ends; a pixel
// is ink when it lies nearer the caption's brightest pixel than that plate, so the thin,
// blurred strokes of a small text count as the player sees them. The caption's ink is the
// median ink pixel, and the brightest plate on the rows holding ink counts: the least contrast.
inline double caption_contrast(BITMAP *bmp, int x, int y, int w, int h)
{
  double brightest = 0;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++)
      brightest = std::max(brightest, relative_luminance(getpixel(bmp, i, j)));
  std::vector<double> ink;
  double plate = 0;
  for (int j = y; j < y + h; j++) {
    double row_plate =
        std::max(relative_luminance(getpixel(bmp, x, j)), relative_luminance(getpixel(bmp, x + w - 1, j)));
    bool inked = false;
    for (int i = x; i < x + w; i++) {
      double l = relative_luminance(getpixel(bmp, i, j));
      if (l > (brightest + row_plate) / 2) {
        ink.push_back(l);
        inked = true;
      }
    }
    if (inked)
      plate = std::max(plate, row_plate);
  }
  if (ink.empty())
    return 1;
  std::nth_element(ink.begin(), ink.begin() + ink.size() / 2, ink.end());
  return luminance_contrast(ink[ink.size() / 2], plate);
}

// Bounding box of the pixels of one colour inside a rectangle; w and h are 0 when there are none.
struct ink_box {
  int x = 0, y = 0, w = 0, h = 0;
};

inline ink_box box_of_colour(BITMAP *bmp, int x, int y, int w, int h, int colour)
{
  int x1 = x + w, y1 = y + h, x2 = x - 1, y2 = y - 1;
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++)
      if (getpixel(bmp, i, j) == colour) {
        x1 = std::min(x1, i), y1 = std::min(y1, j), x2 = std::max(x2, i), y2 = std::max(y2, j);
      }
  if (x2 < x1)
    return {};
  return {x1, y1, x2 - x1 + 1, y2 - y1 + 1};
}
