// Checks of the rules the game's data files keep. Colours are compared with makecol, never
// with packed literals, so the checks hold under either 24-bit pixel layout.
#include "asset_rules.h"

#include <loadpng.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/level.h"
#include "puzzle/slides.h"
#include "screens/art_regions.h"

namespace {

// Only y shifts between window and sheet; x is the same in both. The level's face_x, face_y and
// glyph_y are used as sheet coordinates and need no shift.
const int SHEET_DY = BACKDROP_Y;  // window y minus this is sheet y

int empty_cell_colour()
{
  return colour_of(EMPTY_CELL_RGB);
}
// Worked out on each call, because makecol packs for the colour depth in force, which main sets
// only after static objects have been built.
int mask_colour()
{
  return makecol(255, 0, 255);
}

std::string at(const char *what, int level, int x, int y)
{
  return std::string(what) + " (level " + std::to_string(level) + ") at (" + std::to_string(x) + ", " +
         std::to_string(y) + ")";
}

// Window corner of cell k (1-based) of a level.
void cell_corner(const level_values &v, int k, int *x, int *y)
{
  // With 4 cells a side, cell 6 gives (6 - 1) % 4 = 1 and (6 - 1) / 4 = 1, so it lies one pitch
  // right and one pitch down.
  int pitch = v.tile_size + v.tile_gap;
  *x = v.board_left + ((k - 1) % v.grid_side) * pitch;
  *y = v.board_top + ((k - 1) / v.grid_side) * pitch;
}

bool in_tile(const level_values &v, int wx, int wy)
{
  // Stops before cell_count: the last cell is the empty one, so its pixels count as well and must
  // have the empty colour.
  for (int k = 1; k < v.cell_count; k++) {
    int x, y;
    cell_corner(v, k, &x, &y);
    if (wx >= x && wy >= y && wx < x + v.tile_size && wy < y + v.tile_size)
      return true;
  }
  return false;
}

// Offsets inside a tile that the probes of its four neighbours read.
std::vector<std::pair<int, int>> probe_offsets(const level_values &v)
{
  // Probes land 10 pixels beyond a tile's edge. For a tile of 100 and a gap of 2, the left
  // neighbour reads this tile at 10 - 2 = 8 and the right one at 102 - 10 = 92.
  int half = v.tile_size / 2, far = v.tile_size + v.tile_gap - 10, near = 10 - v.tile_gap;
  return {{far, half}, {near, half}, {half, far}, {half, near}};
}

}  // namespace

// The caller owns the bitmap. The checks below dereference it at once, so a null from a failed
// load must be caught before they run.
BITMAP *load_picture(const std::string &file, const std::string &dir)
{
  return load_png((dir + "/" + file).c_str(), nullptr);
}

FONT *load_game_font(const std::string &file, const std::string &dir)
{
  return load_font((dir + "/" + file).c_str(), nullptr, nullptr);
}

SAMPLE *load_game_sample(const std::string &file, const std::string &dir)
{
  return load_sample((dir + "/" + file).c_str());
}

// Size needs a check of its own: getpixel gives -1 off the bitmap, which equals no 24-bit colour,
// so a check that a colour is absent would pass there.
std::string check_sheet_size(BITMAP *sheet)
{
  if (sheet->w < ART_SHEET_MIN_W || sheet->h < ART_SHEET_MIN_H)
    return "art sheet is " + std::to_string(sheet->w) + " x " + std::to_string(sheet->h);
  return "";
}

std::string check_strip_size(BITMAP *strip)
{
  if (strip->w < INSERT_STRIP_MIN_W || strip->h < INSERT_STRIP_MIN_H)
    return "insertion strip is " + std::to_string(strip->w) + " x " + std::to_string(strip->h);
  return "";
}

std::string check_board_well(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    // The last tile has no gap after it: 4 tiles of 100 with gaps of 2 make 4 * 102 - 2 = 406, so
    // offset 407 is the second pixel past the board.
    int extent = v.grid_side * (v.tile_size + v.tile_gap) - v.tile_gap;
    // One pixel left of and above the board to two pixels right of and below it.
    for (int wy = v.board_top - 1; wy <= v.board_top + extent + 1; wy++)
      for (int wx = v.board_left - 1; wx <= v.board_left + extent + 1; wx++)
        if (!in_tile(v, wx, wy) && getpixel(sheet, wx, wy - SHEET_DY) != empty_cell_colour())
          return at("well pixel not in the empty colour", level, wx, wy - SHEET_DY);
  }
  return "";
}

std::string check_face_probes(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    for (auto [ox, oy] : probe_offsets(v))
      if (getpixel(sheet, v.face_x + ox, v.face_y + oy) == empty_cell_colour())
        return at("tile face in the empty colour", level, v.face_x + ox, v.face_y + oy);
  }
  return "";
}

std::string check_outside_points(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    int t = v.tile_size, half = t / 2, last = v.grid_side - 1;
    // Includes the last cell, whose outer sides are probed too. Inner cells add no points and
    // corner cells add two: with 4 a side, cell 4 has row 0 and col 3, giving its right and upper
    // points.
    for (int k = 1; k <= v.cell_count; k++) {
      int x, y, row = (k - 1) / v.grid_side, col = (k - 1) % v.grid_side;
      cell_corner(v, k, &x, &y);
      std::vector<std::pair<int, int>> points;
      if (col == 0)
        points.push_back({x - 10, y + half});
      if (col == last)
        points.push_back({x + t + 10, y + half});
      if (row == 0)
        points.push_back({x + half, y - 10});
      if (row == last)
        points.push_back({x + half, y + t + 10});
      for (auto [wx, wy] : points)
        if (getpixel(sheet, wx, wy - SHEET_DY) == empty_cell_colour())
          return at("outside point in the empty colour", level, wx, wy - SHEET_DY);
    }
  }
  return "";
}

std::string check_insert_frames(BITMAP *strip)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    // The frames land one pixel left of and above the last cell, hence the + 1.
    int near = 10 - v.tile_gap + 1, half = v.tile_size / 2 + 1;
    // The last cell sits in the bottom right corner, so only its left and upper neighbours probe
    // it and the far offsets are not needed.
    for (auto [ox, oy] : std::vector<std::pair<int, int>>{{near, half}, {half, near}}) {
      // Follows what masked drawing leaves behind: a masked pixel keeps the earlier frame's
      // colour. Frames reading red, mask, mask end as red; -1 means every frame was masked here.
      int last = -1;
      for (int k = 0; k < INSERT_FRAMES; k++) {
        int p = getpixel(strip, INSERT_STEP * k + ox, INSERT_STEP * (level - 1) + oy);
        if (p != mask_colour())
          last = p;
      }
      if (last == -1)
        return at("no insertion frame covers", level, ox, oy);
      if (last == empty_cell_colour())
        return at("last insertion frame in the empty colour", level, ox, oy);
    }
  }
  return "";
}

std::string check_sweep_pixel(BITMAP *sheet)
{
  int p = getpixel(sheet, 160, 7);
  if (getr(p) == 0 && getg(p) == 0 && getb(p) == 0)
    return "sweep test pixel (160, 7) is black";
  return "";
}

std::string check_captions_opaque(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    // Levels count from 1, so the first caption starts one CAPTION_STEP below CAPTION_SHEET_Y0.
    int y0 = CAPTION_SHEET_Y0 + CAPTION_STEP * level;
    for (int y = y0; y < y0 + CAPTION_H; y++)
      for (int x = CAPTION_SHEET_X; x < CAPTION_SHEET_X + CAPTION_W; x++)
        if (getpixel(sheet, x, y) == mask_colour())
          return at("mask colour in caption", level, x, y);
  }
  return "";
}

std::string check_number_glyphs(BITMAP *sheet)
{
  for (int level = 1; level <= LEVEL_COUNT; level++) {
    const level_values &v = LEVEL_TABLE[level - 1];
    // A number drawn over a probed point would replace the face colour that check_face_probes
    // tested, so the rectangle must miss all four offsets.
    for (auto [ox, oy] : probe_offsets(v))
      if (ox >= v.glyph_dx && ox < v.glyph_dx + v.glyph_w && oy >= v.glyph_dy && oy < v.glyph_dy + v.glyph_h)
        return at("glyph rectangle covers a probe offset", level, ox, oy);
    for (int t = 1; t < v.cell_count; t++) {
      // Number t sits in slot t, so number 1 starts one glyph width in and slot 0 is not examined.
      int x0 = t * v.glyph_w, ink = 0;
      for (int j = 0; j < v.glyph_h; j++)
        for (int i = 0; i < v.glyph_w; i++) {
          // A pixel off the sheet reads as -1 and counts as unmasked, so a glyph running past the
          // sheet fails at its border.
          bool masked = getpixel(sheet, x0 + i, v.glyph_y + j) == mask_colour();
          bool border = i == 0 || j == 0 || i == v.glyph_w - 1 || j == v.glyph_h - 1;
          if (border && !masked)
            return at("number touches its glyph's edge", level, x0 + i, v.glyph_y + j);
          ink += !masked;
        }
      if (ink < 20)
        return at("number glyph nearly empty", level, x0, v.glyph_y);
    }
  }
  return "";
}

// Renders one character with a given fallback; a character with a glyph of its own draws
// the same whatever the fallback is.
static std::vector<int> render_char(FONT *f, int c, int fallback)
{
  // The fallback character is a global of the library, so it is put back before returning;
  // otherwise later text would use this one.
  int saved = allegro_404_char;
  allegro_404_char = fallback;
  char text[8] = {0};
  usetc(text, c);
  BITMAP *b = create_bitmap(64, 64);
  clear_to_color(b, 0);
  textout_ex(b, f, text, 0, 0, makecol(255, 255, 255), -1);
  std::vector<int> pixels(64 * 64);
  for (int i = 0; i < 64 * 64; i++)
    pixels[i] = getpixel(b, i % 64, i / 64);
  // The width goes in as one extra element after the pixels, so two renderings also differ when
  // only their widths do.
  pixels.push_back(text_length(f, text));
  destroy_bitmap(b);
  allegro_404_char = saved;
  return pixels;
}

std::string check_font_has_glyphs(FONT *f, const std::string &utf8)
{
  for (int pos = 0; pos < ustrlen(utf8.c_str()); pos++) {
    int c = ugetat(utf8.c_str(), pos);
    // A character missing from the font is drawn as A in one rendering and B in the other, so the
    // two differ.
    std::vector<int> a = render_char(f, c, 'A'), b = render_char(f, c, 'B');
    bool inked = false;
    // Leaves out the final element, which is the width and would pass for ink. A space may be
    // blank.
    for (size_t i = 0; i + 1 < a.size(); i++)
      inked |= a[i] != 0;
    if (a != b || (c != ' ' && !inked))
      return "no glyph for U+" + std::to_string(c);
  }
  return "";
}

std::string check_sample(SAMPLE *s, double min_seconds, double max_seconds)
{
  // Must come first, since the data is read below as 16-bit values.
  if (s->bits != 16)
    return "not 16-bit";
  // The length counts sample frames, so stereo does not double it: 22050 at 44100 Hz lasts 0.5 s.
  double seconds = double(s->len) / s->freq;
  if (seconds < min_seconds || seconds > max_seconds)
    return "lasts " + std::to_string(seconds) + " s";
  // The library keeps 16-bit samples unsigned, centred on 0x8000.
  const unsigned short *d = static_cast<const unsigned short *>(s->data);
  int channels = s->stereo ? 2 : 1, peak = 0;
  unsigned long n = s->len * channels;
  for (unsigned long i = 0; i < n; i++) {
    int v = int(d[i]) - 0x8000;
    // 0x8000 becomes 0 and 0xFFFF becomes 32767, which is refused; at the low end both 0 and 1
    // are.
    if (v <= -32767 || v >= 32767)
      return "clips at sample " + std::to_string(i);
    peak = std::max(peak, std::abs(v));
  }
  // An empty sample has a peak of 0 and returns here, before its first and last values are read.
  if (peak < 3000)
    return "nearly silent";
  // A fade at both ends: no jump from or to silence.
  if (std::abs(int(d[0]) - 0x8000) > 300 || std::abs(int(d[n - 1]) - 0x8000) > 300)
    return "does not start and end at rest";
  return "";
}
