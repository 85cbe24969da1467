// The insertion strip: per level, 11 frames in which the last tile grows from the centre of
// its cell to the whole tile. Frames are laid one over the other, masked, one pixel left of
// and above the cell's corner, so frame pixel (i, j) lands on tile pixel (i - 1, j - 1).
#include <cmath>

#include "art_sheet.h"
#include "draw_kit.h"
#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"

static void draw_insert_frame(BITMAP *strip, BITMAP *tile, int level, int k)
{
  const level_values &v = LEVEL_TABLE[level - 1];
  int t = v.tile_size;
  int size = k == INSERT_FRAMES - 1 ? t : (int)std::lround(t * (k + 1) / double(INSERT_FRAMES));
  int start = (t - size) / 2;
  int fx = INSERT_STEP * k, fy = INSERT_STEP * (level - 1);
  for (int j = 0; j < t; j++)
    for (int i = 0; i < t; i++) {
      int u = i - 1 - start, w = j - 1 - start;
      int c = colour_of(MASK_RGB);
      if (u >= 0 && w >= 0 && u < size && w < size)
        c = getpixel(tile, u * t / size, w * t / size);
      // The tile's rim in the well colour would only repaint the well: let it show through.
      if (c == colour_of(EMPTY_CELL_RGB))
        c = colour_of(MASK_RGB);
      putpixel(strip, fx + i, fy + j, c);
    }
}

BITMAP *make_insert_strip()
{
  BITMAP *strip = create_bitmap(INSERT_STRIP_MIN_W, INSERT_STRIP_MIN_H);
  clear_to_color(strip, colour_of(MASK_RGB));
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    BITMAP *tile = create_bitmap(v.tile_size, v.tile_size);
    draw_tile_face(tile, 0, 0, v.tile_size);
    draw_tile_number(tile, level, v.cell_count, 0, 0);
    for (int k = 0; k < INSERT_FRAMES; k++)
      draw_insert_frame(strip, tile, level, k);
    destroy_bitmap(tile);
  }
  return strip;
}
