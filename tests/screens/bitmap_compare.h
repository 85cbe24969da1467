// Pixel comparisons shared by the screen tests: patterned fixtures and readable differences.
#pragma once

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

// Every pixel tells where it came from, so a copy from the wrong corner shows. The salt
// tells bitmaps apart; blue stays below 64, so no pixel is ever the mask colour.
inline void fill_with_coordinates(BITMAP *bmp, int salt)
{
  for (int y = 0; y < bmp->h; y++) {
    for (int x = 0; x < bmp->w; x++)
      putpixel(bmp, x, y, makecol(x & 255, y & 255, 16 * salt + 4 * (x >> 8) + (y >> 8)));
  }
}

inline std::string describe_pixel(BITMAP *bmp, int x, int y)
{
  int c = getpixel(bmp, x, y);
  char text[48];
  std::snprintf(text, sizeof text, "(%d,%d,%d)", getr(c), getg(c), getb(c));
  return text;
}

// The first pixel, row by row, where the two rectangles differ, or "" when they agree.
inline std::string first_difference(BITMAP *a, int ax, int ay, BITMAP *b, int bx, int by, int w, int h)
{
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      if (getpixel(a, ax + x, ay + y) != getpixel(b, bx + x, by + y)) {
        return "at offset (" + std::to_string(x) + "," + std::to_string(y) + "): " + describe_pixel(a, ax + x, ay + y) +
               " instead of " + describe_pixel(b, bx + x, by + y);
      }
    }
  }
  return "";
}

inline std::string first_difference(BITMAP *a, BITMAP *b)
{
  return first_difference(a, 0, 0, b, 0, 0, a->w, a->h);
}

// count whole rows of two 24-bit memory bitmaps of one width agree, a row at a time.
inline bool rows_equal(BITMAP *a, int a_top, BITMAP *b, int b_top, int count)
{
  for (int r = 0; r < count; r++) {
    if (std::memcmp(a->line[a_top + r], b->line[b_top + r], 3 * a->w) != 0)
      return false;
  }
  return true;
}

inline BITMAP *copy_of(BITMAP *bmp)
{
  BITMAP *copy = create_bitmap(bmp->w, bmp->h);
  blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
  return copy;
}
