// PNG pictures: read by libpng from the bytes in memory, with the PNG add-on's transforms and
// conversion (its really_load_png), so that every picture gives the pixels that load_png gives
// it with gamma off: the art as stored, the empty cell in its exact colour.
//
// Not the add-on itself: libpng prints its warnings on stderr there, and the add-on keeps the
// bitmap it has made when libpng gives up partway through the pixels. Not libpng's simplified
// png_image reader either: it rounds 16-bit channels instead of taking their high byte,
// corrects for a file's gamma, and keeps a palette's colours at 8 bits, where the add-on
// takes them through the library's palette of 6 bits a colour.
#include "desktop/data_files.h"

#include <allegro/internal/aintern.h>
#include <png.h>

#include <cstring>

// libpng's words go into the reason, and libpng must not come back here: it jumps to read_png.
static void on_png_error(png_structp png, png_const_charp message)
{
  refuse_data_file(static_cast<data_refusal *>(png_get_error_ptr(png)), "a damaged PNG picture: %s", message);
  png_longjmp(png, 1);
}

static void read_png_bytes(png_structp png, png_bytep out, png_size_t n)
{
  if (take_bytes(out, static_cast<long>(n), png_get_io_ptr(png)) != static_cast<long>(n))
    png_error(png, "it stops before its end chunk");
}

// The add-on's transforms, in its order: a byte a pixel at least, low-bit grey widened, a
// transparent colour made alpha, 16-bit channels cut to their high byte, grey made RGB, and
// the passes of an interlaced picture.
static void set_transforms(png_structp png, png_infop info)
{
  int type = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  png_set_packing(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
    png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_tRNS_to_alpha(png);
  if (depth == 16)
    png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// As the add-on converts a picture of a byte a pixel, a palette picture: through the
// library's palette, of 6 bits a colour; the entries the file lacks are black.
static BITMAP *convert(png_structp png, png_infop info, BITMAP *picture)
{
  PALETTE palette = {};
  png_colorp c;
  int count = 0;
  int bpp = bitmap_color_depth(picture);
  int depth = _color_load_depth(bpp, bpp == 32);
  auto six_bits = [](png_byte eight_bits) { return static_cast<unsigned char>(eight_bits >> 2); };
  png_get_PLTE(png, info, &c, &count);
  for (int i = 0; i < count; i++)
    palette[i] = {six_bits(c[i].red), six_bits(c[i].green), six_bits(c[i].blue), 0};
  return depth == bpp ? picture : _fixup_loaded_bitmap(picture, palette, depth);
}

// The picture at the game's depth; null, with the reason, when libpng gives up or memory runs
// out. Side chunks other than a transparent colour are skipped unread: with gamma off, the
// pixels never depend on them.
static BITMAP *read_png(png_structp png, png_infop info, unread_bytes *unread, data_refusal *refusal)
{
  BITMAP *volatile picture = nullptr;  // kept across libpng's jump
  // NOLINTNEXTLINE(cert-err52-cpp): libpng's C interface comes back from an error only by a jump to here
  if (setjmp(png_jmpbuf(png))) {
    destroy_bitmap(picture);
    return nullptr;
  }
  png_set_read_fn(png, unread, read_png_bytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  set_transforms(png, info);
  // A byte a pixel at least, by the packing.
  int w = static_cast<int>(png_get_image_width(png, info));
  int bpp = static_cast<int>(png_get_rowbytes(png, info) * 8 / w);
  if (!(picture = create_bitmap_ex(bpp, w, static_cast<int>(png_get_image_height(png, info))))) {
    refuse_data_file(refusal, "out of memory");
    return nullptr;
  }
  // libpng puts red first in memory, where the library may keep blue.
  int blue = bpp == 8 ? 0 : makecol_depth(bpp, 0, 0, 255);
  if (*reinterpret_cast<unsigned char *>(&blue) == 255)
    png_set_bgr(png);
  png_read_image(png, picture->line);
  png_read_end(png, info);
  BITMAP *converted = convert(png, info, picture);
  if (!converted)
    refuse_data_file(refusal, "out of memory");
  return converted;
}

BITMAP *decode_picture(const unsigned char *bytes, std::size_t size, data_refusal *refusal)
{
  // Every PNG starts with its signature and the header chunk's length and name.
  static const unsigned char START[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (size < 24 || std::memcmp(bytes, START, sizeof START) != 0) {
    refuse_data_file(refusal, "not a PNG picture");
    return nullptr;
  }
  if (!check_picture_size(refusal, "a picture", png_get_uint_32(bytes + 16), png_get_uint_32(bytes + 20)))
    return nullptr;
  // A warning is about a side chunk that libpng goes without, or a value it mends: nothing to say.
  auto on_warning = [](png_structp, png_const_charp) {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, refusal, on_png_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  unread_bytes unread{bytes, bytes + size};
  BITMAP *picture = info ? read_png(png, info, &unread, refusal) : nullptr;
  if (!info)
    refuse_data_file(refusal, "out of memory");
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}
