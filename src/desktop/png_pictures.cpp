// PNG pictures: read by libpng from the bytes in memory, with the PNG add-on's transforms and
// conversion, so that every picture gives the pixels that load_png gives it with gamma off.
//
// Not the add-on itself: its PNG library prints warnings on stderr, and it keeps the bitmap it
// has made when libpng gives up partway through the pixels. Not libpng's simplified png_image
// reader either: it rounds 16-bit channels instead of taking their high byte, corrects for a
// file's gamma, and keeps a palette's colours at 8 bits, where the add-on takes them through
// the library's 6-bit palette.
#include "desktop/png_pictures.h"

#include <allegro/internal/aintern.h>
#include <png.h>

#include <algorithm>
#include <cstring>

#include "desktop/data_checks.h"

struct png_source {
  const unsigned char *next, *end;  // the bytes libpng has not read yet
  BITMAP *picture;                  // made so far; freed when libpng gives up
};

// libpng's words go into the reason, and it must not come back here: it jumps to read_png.
static void on_png_error(png_structp png, png_const_charp message)
{
  refuse_data_file("a damaged PNG picture: %s", message);
  longjmp(png_jmpbuf(png), 1);
}

// A warning is about a side chunk libpng goes without, or a value it mends: nothing to say.
static void on_png_warning(png_structp, png_const_charp) {}

static void read_png_bytes(png_structp png, png_bytep out, png_size_t n)
{
  auto *s = static_cast<png_source *>(png_get_io_ptr(png));
  if (n > static_cast<std::size_t>(s->end - s->next)) png_error(png, "it stops before its end chunk");
  std::memcpy(out, s->next, n);
  s->next += n;
}

// The add-on's transforms, in its order: a byte a pixel at least, low-bit grey widened, a
// transparent colour made alpha, 16-bit channels cut to their high byte, grey made RGB. Returns
// the number of passes over the rows.
static int set_transforms(png_structp png, png_infop info)
{
  int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  png_set_packing(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return passes;
}

// The add-on writes the palette it converts through into the one it is handed, which the game
// has always made the library's default_palette: a palette picture's colours in 6 bits, any
// other picture's a 3-3-2 palette.
static void take_palette(png_structp png, png_infop info, int type)
{
  png_colorp colours;
  int count = 0;
  if (!(type & PNG_COLOR_MASK_PALETTE)) return generate_332_palette(default_palette);
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < 256; i++) {
    default_palette[i].r = i < count ? colours[i].red >> 2 : 0;
    default_palette[i].g = i < count ? colours[i].green >> 2 : 0;
    default_palette[i].b = i < count ? colours[i].blue >> 2 : 0;
  }
}

// Reads the picture at its own depth into s->picture; false, with the reason, when libpng
// gives up (s->picture may then hold a half-read bitmap). Side chunks other than the
// transparent colour are skipped unread: the pixels never depend on them with gamma off.
static bool read_png(png_structp png, png_infop info, png_source *s)
{
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_read_fn(png, s, read_png_bytes);
  png_read_info(png, info);
  int type = png_get_color_type(png, info), w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  int passes = set_transforms(png, info);
  take_palette(png, info, type);
  int bpp = std::max<int>(8, png_get_rowbytes(png, info) * 8 / w);
  if (!(s->picture = create_bitmap_ex(bpp, w, h))) return refuse_data_file("out of memory");
  // libpng puts red first in memory; the library may keep blue there.
  int blue = bpp == 8 ? 0 : makecol_depth(bpp, 0, 0, 255);
  if (*reinterpret_cast<unsigned char *>(&blue) == 255) png_set_bgr(png);
  for (int pass = 0; pass < passes; pass++) {
    for (int y = 0; y < h; y++) png_read_row(png, s->picture->line[y], nullptr);
  }
  png_read_end(png, info);
  return true;
}

BITMAP *decode_picture(const unsigned char *bytes, std::size_t size)
{
  // Every PNG starts with its signature and the header chunk's length and name.
  static const unsigned char START[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (size < 24 || std::memcmp(bytes, START, sizeof START) != 0) return refuse_data_file("not a PNG picture"), nullptr;
  if (!check_picture_size("a picture", png_get_uint_32(bytes + 16), png_get_uint_32(bytes + 20))) return nullptr;
  png_source s{bytes, bytes + size, nullptr};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool read = info ? read_png(png, info, &s) : refuse_data_file("out of memory");
  png_destroy_read_struct(&png, &info, nullptr);
  if (!read) {
    if (s.picture) destroy_bitmap(s.picture);
    return nullptr;
  }
  int bpp = bitmap_color_depth(s.picture), depth = _color_load_depth(bpp, bpp == 32);
  if (depth != bpp && !(s.picture = _fixup_loaded_bitmap(s.picture, default_palette, depth)))
    refuse_data_file("out of memory");
  return s.picture;
}
