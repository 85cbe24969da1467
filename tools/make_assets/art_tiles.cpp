// The tiles of the art sheet: one face per level, shared by every tile of it, and the row of
// number glyphs that the game copies masked over the face.
#include <algorithm>
#include <cmath>
#include <string>

#include "art_sheet.h"
#include "bitmap_fonts.h"
#include "draw_kit.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"

void draw_tile_face(BITMAP *bmp, int x, int y, int size)
{
  // The outermost ring keeps the well colour: the inserted last tile never covers its own
  // right column and bottom row, so every tile wears that ring and they all look alike.
  int b = std::max(2, size / 25);
  double r = std::max(2.0, size / 9.0);
  rectfill(bmp, x, y, x + size - 1, y + size - 1, colour_of(EMPTY_CELL_RGB));
  rounded_plate(bmp, x + 1, y + 1, x + size - 2, y + size - 2, r, FRAME_DARK, shade(FRAME_DARK, 0.8),
                shade(FRAME_DARK, 0.9), shade(FRAME_DARK, 0.6));
  rounded_plate(bmp, x + 1, y + 1, x + size - 2 - b, y + size - 2 - b, r, {255, 250, 226}, {240, 226, 170},
                {255, 252, 236}, {236, 220, 160});
  rounded_plate(bmp, x + 1 + b, y + 1 + b, x + size - 2 - b, y + size - 2 - b, r - b / 2.0, CREAM_RGB, {214, 192, 122},
                {250, 240, 204}, {196, 172, 100});
}

// The largest pixel size, from max_px down, at which every number 1..count fits w by h:
// all numbers of a level are drawn at that one size, so they match.
int size_for_numbers(const char *face, int max_px, int count, int w, int h)
{
  for (int px = max_px; px > 6; px--) {
    bool fits = true;
    for (int n = 1; n <= count && fits; n++) {
      ink k = render_text(face, px, std::to_string(n));
      fits = k.w <= w && k.h <= h;
    }
    if (fits)
      return px;
  }
  return 6;
}

const char *number_face(int level)
{
  return level == 3 ? SANS_COND_BOLD : SANS_BOLD;
}

// The widest number fits the glyph rectangle around the tile's centre, with room for the
// engraved edge.
static ink number_ink(int level, int t)
{
  const level_values &v = LEVEL_TABLE[level - 1];
  double c = v.tile_size / 2.0;
  int half_w = (int)std::floor(std::min(c - v.glyph_dx, v.glyph_dx + v.glyph_w - c)) - 1;
  int half_h = (int)std::floor(std::min(c - v.glyph_dy, v.glyph_dy + v.glyph_h - c)) - 1;
  static int size[4] = {0, 0, 0, 0};
  if (!size[level])
    size[level] = size_for_numbers(number_face(level), 60, v.cell_count, 2 * half_w - 1, 2 * half_h - 1);
  return render_text(number_face(level), size[level], std::to_string(t));
}

void draw_tile_number(BITMAP *bmp, int level, int t, int x, int y)
{
  const level_values &v = LEVEL_TABLE[level - 1];
  ink k = number_ink(level, t);
  double c = v.tile_size / 2.0;
  // An engraved number: a pale edge one pixel below and right of the dark ink.
  int left = (int)std::lround(x + c - (k.w + 1) / 2.0), top = (int)std::lround(y + c - (k.h + 1) / 2.0);
  draw_ink(bmp, k, left + 1, top + 1, {255, 252, 232});
  draw_ink(bmp, k, left, top, INK_GREEN);
}

void draw_faces_and_glyphs(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    draw_tile_face(sheet, v.face_x, v.face_y, v.tile_size);
    BITMAP *plain = create_bitmap(v.tile_size, v.tile_size);
    BITMAP *marked = create_bitmap(v.tile_size, v.tile_size);
    draw_tile_face(plain, 0, 0, v.tile_size);
    // Glyphs are copied masked over the face, so they keep only the pixels the number changed.
    for (int t = 1; t < v.cell_count; t++) {
      blit(plain, marked, 0, 0, 0, 0, v.tile_size, v.tile_size);
      draw_tile_number(marked, level, t, 0, 0);
      for (int j = 0; j < v.glyph_h; j++)
        for (int i = 0; i < v.glyph_w; i++) {
          int p = getpixel(marked, v.glyph_dx + i, v.glyph_dy + j);
          bool changed = p != getpixel(plain, v.glyph_dx + i, v.glyph_dy + j);
          putpixel(sheet, t * v.glyph_w + i, v.glyph_y + j, changed ? p : colour_of(MASK_RGB));
        }
    }
    destroy_bitmap(plain);
    destroy_bitmap(marked);
  }
}
