/*
 * Works out from LEVEL_TABLE and the data files which pixels the window should show, and holds
 * screenshots against them. The cell helpers turn a level and a cell, both counted from 1, into
 * window coordinates; read_board uses these to test a cell for the well colour first and then for
 * tile faces put together from the art sheet. For the move counter a reference picture is drawn
 * instead, and differing pixels are counted. Sheet and font are loaded on first use and kept from
 * then on.
 */
#include "screen_model.h"

#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "shell/resources.h"

int cells_of(int level)
{
  return LEVEL_TABLE[level - 1].cell_count;
}

int side_of(int level)
{
  return LEVEL_TABLE[level - 1].grid_side;
}

// The column is the remainder of the zero-based cell: on a side of 3, cell 5 gives (5 - 1) % 3 =
// 1, one tile and one gap right of board_left.
int cell_left(int level, int cell)
{
  const level_values &g = LEVEL_TABLE[level - 1];
  return g.board_left + (cell - 1) % g.grid_side * (g.tile_size + g.tile_gap);
}

int cell_top(int level, int cell)
{
  const level_values &g = LEVEL_TABLE[level - 1];
  return g.board_top + (cell - 1) / g.grid_side * (g.tile_size + g.tile_gap);
}

int cell_centre_x(int level, int cell)
{
  return cell_left(level, cell) + LEVEL_TABLE[level - 1].tile_size / 2;
}

int cell_centre_y(int level, int cell)
{
  return cell_top(level, cell) + LEVEL_TABLE[level - 1].tile_size / 2;
}

// The colours are taken apart with the 24-bit getters, so the bitmap must be 24 bits deep.
static picture from_bitmap(BITMAP *bmp)
{
  picture pic;
  pic.w = bmp->w;
  pic.h = bmp->h;
  pic.pixels.resize(pic.w * pic.h);
  for (int y = 0; y < pic.h; y++) {
    for (int x = 0; x < pic.w; x++) {
      int p = getpixel(bmp, x, y);
      pic.pixels[y * pic.w + x] = rgb(getr24(p), getg24(p), getb24(p));
    }
  }
  return pic;
}

static std::string asset(const char *name)
{
  return std::string(ASSETS_DIR) + "/" + name;
}

// The bitmap is shared by art_picture and render_move_counter, so callers must not destroy it.
// Without the sheet no comparison means anything, hence the abort.
static BITMAP *sheet_bitmap()
{
  static BITMAP *sheet = load_png(asset(data_file_name(&art_sheet)).c_str(), default_palette);
  if (!sheet) {
    std::fprintf(stderr, "cannot load %s\n", asset(data_file_name(&art_sheet)).c_str());
    std::abort();
  }
  return sheet;
}

const picture &art_picture()
{
  static picture sheet = from_bitmap(sheet_bitmap());
  return sheet;
}

picture render_move_counter(int moves)
{
  static FONT *large = load_font(asset(data_file_name(&font_large)).c_str(), default_palette, nullptr);
  if (!large) {
    std::fprintf(stderr, "cannot load %s\n", asset(data_file_name(&font_large)).c_str());
    std::abort();
  }
  // Drawn in window coordinates on a whole window, so clipping is the game's own.
  BITMAP *window = create_bitmap_ex(24, WINDOW_W, WINDOW_H);
  // A new bitmap's contents are undefined, so it is cleared before anything is drawn.
  clear_to_color(window, 0);
  blit(sheet_bitmap(), window, COUNTER_X, COUNTER_SHEET_Y, COUNTER_X, COUNTER_Y, COUNTER_W, COUNTER_H);
  // The dark copy, one pixel right and down, goes first so that the light digits cover it;
  // background -1 leaves the ground visible around both.
  textprintf_centre_ex(window, large, COUNT_X + 1, COUNT_Y + 1, makecol(88, 88, 88), -1, " %d ", moves);
  textprintf_centre_ex(window, large, COUNT_X, COUNT_Y, makecol(200, 200, 200), -1, " %d ", moves);
  BITMAP *area = create_bitmap_ex(24, COUNTER_W, COUNTER_H);
  blit(window, area, COUNTER_X, COUNTER_Y, 0, 0, COUNTER_W, COUNTER_H);
  picture pic = from_bitmap(area);
  destroy_bitmap(area);
  destroy_bitmap(window);
  return pic;
}

int count_differences(const screenshot &shot, int x, int y, const picture &pic, int px, int py, int w, int h,
                      bool masked)
{
  int differences = 0;
  for (int dy = 0; dy < h; dy++) {
    for (int dx = 0; dx < w; dx++) {
      std::uint32_t want = pic.at(px + dx, py + dy);
      // The mask is looked for in the reference picture, not in the screenshot.
      if (masked && want == MASK_COLOUR)
        continue;
      if (shot.at(x + dx, y + dy) != want)
        differences++;
    }
  }
  return differences;
}

int counter_differences(const screenshot &shot, const picture &counter)
{
  return count_differences(shot, COUNTER_X, COUNTER_Y, counter, 0, 0, COUNTER_W, COUNTER_H, false);
}

// A tile shows the level's face with its number glyph copied over it, mask pixels skipped.
static bool cell_shows_tile(const screenshot &shot, int level, int cell, int tile)
{
  const level_values &g = LEVEL_TABLE[level - 1];
  const picture &sheet = art_picture();
  int x0 = cell_left(level, cell);
  int y0 = cell_top(level, cell);
  for (int dy = 0; dy < g.tile_size; dy++) {
    for (int dx = 0; dx < g.tile_size; dx++) {
      std::uint32_t want = sheet.at(g.face_x + dx, g.face_y + dy);
      int gx = dx - g.glyph_dx;
      int gy = dy - g.glyph_dy;
      if (gx >= 0 && gx < g.glyph_w && gy >= 0 && gy < g.glyph_h) {
        // Glyphs lie side by side in the sheet, indexed by tile number: tile 3 starts at 3 *
        // glyph_w.
        std::uint32_t ink = sheet.at(tile * g.glyph_w + gx, g.glyph_y + gy);
        if (ink != MASK_COLOUR)
          want = ink;
      }
      if (shot.at(x0 + dx, y0 + dy) != want)
        return false;
    }
  }
  return true;
}

std::vector<int> read_board(const screenshot &shot, int level)
{
  int cells = cells_of(level);
  std::vector<int> board(cells, -1);
  for (int k = 1; k <= cells; k++) {
    // One pixel decides that a cell is empty, while a tile must match in full; a cell passing
    // neither test keeps its initial -1.
    if (shot.at(cell_centre_x(level, k), cell_centre_y(level, k)) == WELL_COLOUR) {
      board[k - 1] = 0;
      continue;
    }
    for (int t = 1; t < cells; t++) {
      if (cell_shows_tile(shot, level, k, t)) {
        board[k - 1] = t;
        break;
      }
    }
  }
  return board;
}

// Sorting a copy brings any -1 to index 0, where it fails at once; a duplicate fails too, as 0 1 1
// holds 1 at index 2.
bool is_arrangement(const std::vector<int> &board)
{
  std::vector<int> sorted = board;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); i++) {
    if (sorted[i] != static_cast<int>(i))
      return false;
  }
  return true;
}

std::string board_text(const std::vector<int> &board)
{
  std::string text;
  for (int t : board)
    text += (text.empty() ? "" : " ") + std::to_string(t);
  return text;
}
