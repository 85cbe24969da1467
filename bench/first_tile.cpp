// The first dealt tile as the art sheet draws it, read with the library started headless.
#include "first_tile.h"

#include <string>

#include <allegro.h>
#include <loadpng.h>

#include "shell/resources.h"
#include "puzzle/level.h"
#include "support/headless_start.h"

first_tile read_first_tile(const char *assets_dir)
{
  first_tile t{};
  start_headless_library();
  BITMAP *sheet = load_png((std::string(assets_dir) + "/" + data_file_name(&art_sheet)).c_str(), default_palette);
  if (sheet) {
    level = 1;
    setup_level();
    t.x = cell_x[1];
    t.y = cell_y[1];
    t.w = tile_size;
    t.h = glyph_dy;  // the number starts this far down the tile
    for (int y = 0; y < t.h; y++) {
      for (int x = 0; x < t.w; x++) {
        int c = getpixel(sheet, face_x + x, face_y + y);
        t.rgb.push_back(getr24(c) << 16 | getg24(c) << 8 | getb24(c));
      }
    }
    destroy_bitmap(sheet);
  }
  return t;
}
