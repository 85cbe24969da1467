// The desktop icon: a 3 x 3 board in a gilt frame, tiles 1..7 in order and tile 8 caught
// halfway into the empty corner, the same picture as the instructions emblem. Drawn at
// each size rather than scaled, so the small ones stay crisp.
#include "icon.h"

#include <allegro.h>
#include <loadpng.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "art_sheet.h"
#include "draw_kit.h"
#include "puzzle/slides.h"

static constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256};
static constexpr rgb WHITE = {255, 255, 255}, BLACK = {0, 0, 0};

// The game's tile face and engraved-looking number where there is room for them; below
// that a flat cream square with a shaded edge, which reads better than a squeezed face.
static void draw_icon_tile(BITMAP *bmp, int x, int y, int size, int number)
{
  if (size < 12) {
    rectfill(bmp, x, y, x + size - 1, y + size - 1, colour_of(FRAME_MID));
    rectfill(bmp, x, y, x + size - 2, y + size - 2, colour_of(CREAM_RGB));
    return;
  }
  draw_tile_face(bmp, x, y, size);
  if (size < 20)
    return;
  ink k = render_fitting(SANS_BOLD, size * 2 / 3, std::to_string(number), size - size / 3, size - size / 3);
  draw_ink_centred(bmp, k, x + size / 2.0, y + size / 2.0, INK_GREEN);
}

// The opaque picture, corners included; the corners are cut away by the alpha channel.
static BITMAP *draw_icon_colour(int s)
{
  BITMAP *bmp = create_bitmap(s, s);
  clear_to_color(bmp, colour_of(DARK_RIM));
  int m = s / 32, band = std::max(1, s / 12);
  double r = std::max(1.5, s / 8.0);
  rounded_plate(bmp, m, m, s - 1 - m, s - 1 - m, r, FRAME_LIGHT, FRAME_DARK, FRAME_LIGHT, DARK_RIM);
  int w1 = m + band, w2 = s - 1 - m - band;
  rectfill(bmp, w1, w1, w2, w2, colour_of(EMPTY_CELL_RGB));
  int gap = s / 64, inner = w2 - w1 + 1;
  int tile = (inner - 4 * gap) / 3;
  int left = w1 + (inner - 3 * tile - 2 * gap) / 2;
  for (int n = 1; n <= 8; n++) {
    int tx = left + ((n - 1) % 3) * (tile + gap), ty = left + ((n - 1) / 3) * (tile + gap);
    if (n == 8)
      tx += (tile + gap) / 2;
    draw_icon_tile(bmp, tx, ty, tile, n);
  }
  return bmp;
}

// Coverage of the frame's rounded outline, 0..255, drawn by the same plate routine.
static BITMAP *draw_icon_alpha(int s)
{
  BITMAP *bmp = create_bitmap(s, s);
  clear_to_color(bmp, colour_of(BLACK));
  int m = s / 32;
  double r = std::max(1.5, s / 8.0);
  rounded_plate(bmp, m, m, s - 1 - m, s - 1 - m, r, WHITE, WHITE, WHITE, WHITE);
  return bmp;
}

// The icon with its alpha channel: a 32-bit bitmap, which is what the PNG writer saves with
// one, and what the window's ARGB icon is read from.
static BITMAP *draw_icon_rgba(int s)
{
  BITMAP *colour = draw_icon_colour(s), *alpha = draw_icon_alpha(s);
  BITMAP *rgba = create_bitmap_ex(32, s, s);
  for (int y = 0; y < s; y++)
    for (int x = 0; x < s; x++) {
      rgb c = rgb_at(colour, x, y);
      putpixel(rgba, x, y, makeacol32(c.r, c.g, c.b, rgb_at(alpha, x, y).r));
    }
  destroy_bitmap(alpha);
  destroy_bitmap(colour);
  return rgba;
}

static bool write_icon(const std::string &path, int s)
{
  BITMAP *rgba = draw_icon_rgba(s);
  bool ok = save_png(path.c_str(), rgba, nullptr) == 0;
  destroy_bitmap(rgba);
  return ok;
}

bool write_icons(const char *out_dir)
{
  bool all = true;
  for (int s : ICON_SIZES) {
    // The theme's own layout, NxN/apps/, so that installing is one copy of the tree.
    std::string dir = std::string(out_dir) + "/" + std::to_string(s) + "x" + std::to_string(s);
    mkdir(out_dir, 0755);
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/apps").c_str(), 0755);
    std::string path = dir + "/apps/ukladanka.png";
    if (!write_icon(path, s)) {
      std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
      all = false;
    }
  }
  return all;
}

// An XPM names every colour with a code of a few printable characters; the alphabet leaves
// out '"' and '\\', which would end or escape the C string. Code 0 is the transparent one.
static const char XPM_CODE_CHARS[] =
    " .+@#$%&*=-;>,')!~{]^/(_:<[}|1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ`";
static constexpr int XPM_CODE_BASE = sizeof XPM_CODE_CHARS - 1;

static std::string xpm_code(int index, int width)
{
  std::string code;
  for (int i = 0; i < width; i++, index /= XPM_CODE_BASE)
    code += XPM_CODE_CHARS[index % XPM_CODE_BASE];
  return code;
}

// The window icon as an XPM sees it: a list of colours (0xRRGGBB, -1 for transparent) in
// the order they first appear, so the same picture gives the same bytes, and each pixel's
// place in that list.
struct indexed_picture {
  std::vector<int> palette = {-1};
  std::vector<int> index_of;
};

static indexed_picture window_icon_picture()
{
  constexpr int s = WINDOW_ICON_PX;
  BITMAP *colour = draw_icon_colour(s), *alpha = draw_icon_alpha(s);
  indexed_picture pic;
  for (int y = 0; y < s; y++)
    for (int x = 0; x < s; x++) {
      rgb c = rgb_at(colour, x, y);
      int packed = rgb_at(alpha, x, y).r >= 128 ? (c.r << 16) | (c.g << 8) | c.b : -1;
      auto at = std::find(pic.palette.begin(), pic.palette.end(), packed);
      pic.index_of.push_back(static_cast<int>(at - pic.palette.begin()));
      if (at == pic.palette.end())
        pic.palette.push_back(packed);
    }
  destroy_bitmap(alpha);
  destroy_bitmap(colour);
  return pic;
}

static void print_xpm(FILE *f, const indexed_picture &pic)
{
  constexpr int s = WINDOW_ICON_PX;
  int colours = static_cast<int>(pic.palette.size()), width = 1;
  for (long room = XPM_CODE_BASE; room < colours; room *= XPM_CODE_BASE)
    width++;
  std::fprintf(f, "/* XPM */\n/* Made by make_assets --xpm from the desktop icon's art; not edited by hand. */\n");
  std::fprintf(f, "static const char *const window_icon_xpm[] = {\n\"%d %d %d %d\",\n", s, s, colours, width);
  for (int i = 0; i < colours; i++) {
    if (pic.palette[i] < 0)
      std::fprintf(f, "\"%s c None\",\n", xpm_code(i, width).c_str());
    else
      std::fprintf(f, "\"%s c #%06X\",\n", xpm_code(i, width).c_str(), pic.palette[i]);
  }
  for (int y = 0; y < s; y++) {
    std::string row;
    for (int x = 0; x < s; x++)
      row += xpm_code(pic.index_of[y * s + x], width);
    std::fprintf(f, "\"%s\"%s\n", row.c_str(), y + 1 < s ? "," : "};");
  }
}

// C source that the game compiles in; false, with a line that says so, if it could not be written.
static bool write_source(const char *path, void (*print)(FILE *))
{
  FILE *f = std::fopen(path, "w");
  if (f) {
    print(f);
    bool written = !std::ferror(f);
    if (std::fclose(f) == 0 && written)
      return true;
  }
  std::fprintf(stderr, "make_assets: could not write %s\n", path);
  return false;
}

bool write_icon_xpm(const char *path)
{
  return write_source(path, [](FILE *f) { print_xpm(f, window_icon_picture()); });
}

// Each installed size up to the window icon's: the ones a panel or a title bar shows without
// scaling a larger one down.
static void print_argb(FILE *f)
{
  std::fprintf(f, "// Made by make_assets --argb from the desktop icon's art; not edited by hand.\n");
  std::fprintf(f, "static const unsigned long window_icon_argb_data[] = {\n");
  for (int s : ICON_SIZES) {
    if (s > WINDOW_ICON_PX)
      continue;
    BITMAP *rgba = draw_icon_rgba(s);
    std::fprintf(f, "%d, %d,\n", s, s);
    for (int y = 0; y < s; y++) {
      for (int x = 0; x < s; x++) {
        int p = getpixel(rgba, x, y);
        unsigned argb = static_cast<unsigned>(geta32(p)) << 24 | getr32(p) << 16 | getg32(p) << 8 | getb32(p);
        std::fprintf(f, "0x%08X,%s", argb, x % 8 == 7 ? "\n" : " ");
      }
    }
    destroy_bitmap(rgba);
  }
  std::fprintf(f, "};\n");
}

bool write_icon_argb(const char *path)
{
  return write_source(path, print_argb);
}
