// PNG pictures: the chunks checked, and the PNG add-on handed only the ones it reads.
//
// The add-on's PNG library prints a warning about a side chunk (a damaged text, a colour
// profile) on stderr itself, and the add-on keeps the bitmap it has made when the library
// gives up partway through the pixels, as it does at a damaged chunk. So the add-on reads the
// file through a stream of only the chunks it uses, each whole and with a sound check sum: the
// header, a palette picture's palette, a transparency chunk the library takes, the pixel
// chunks and the end. The pixels come out as the whole file gives them: the add-on uses no
// other chunk with gamma correction off.
#include "desktop/png_pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <loadpng.h>
#include <png.h>
#include <zlib.h>

#include "desktop/byte_stream.h"
#include "desktop/data_checks.h"

constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr std::size_t CHUNK_FRAME = 12;  // a chunk's length and name before its data, its check sum after
constexpr std::size_t HEADER_BYTES = 13;
constexpr std::size_t HEADER_END = SIGNATURE_BYTES + CHUNK_FRAME + HEADER_BYTES;

struct png_walk {
  const unsigned char *b = nullptr;  // the file's bytes
  std::size_t n = 0;
  int colour_type = 0, bit_depth = 0;
  unsigned palette_entries = 0;  // those the PNG library keeps; 0 until a palette is handed on
  bool pixels_seen = false, transparency_handed = false, ended = false;
  std::vector<byte_span> pieces;  // what the add-on reads, in order
};

// The bit depths a colour type may have, as a mask of 1 << depth; 0 for no colour type.
static unsigned depths_of(int colour_type)
{
  constexpr unsigned LOW = 1 << 1 | 1 << 2 | 1 << 4, FULL = 1 << 8 | 1 << 16;
  static const unsigned DEPTHS[] = {LOW | FULL, 0, FULL, LOW | 1 << 8, FULL, 0, FULL};
  return colour_type < 7 ? DEPTHS[colour_type] : 0;
}

static unsigned big_endian_16(const unsigned char *p)
{
  return unsigned{p[0]} << 8 | p[1];
}

// The check sum covers the chunk's name and data.
static bool chunk_sound(const png_walk &w, std::size_t at, std::uint32_t length)
{
  const unsigned char *name = w.b + at + 4;
  return crc32(0, name, 4 + length) == big_endian_32(name + 4 + length);
}

static void hand_on(png_walk &w, std::size_t at, std::uint32_t length)
{
  std::size_t size = CHUNK_FRAME + length;
  if (!w.pieces.empty() && w.pieces.back().at + w.pieces.back().size == at)
    w.pieces.back().size += size;
  else
    w.pieces.push_back({at, size});
}

static bool refuse_damaged_chunk(const char *name)
{
  return refuse_data_file("a damaged PNG picture: its %s chunk fails its check sum", name);
}

// The signature and the header chunk: the size within bounds, and a kind of picture the PNG
// library reads (it would print its own words about any other before it gives up).
static bool check_header(png_walk &w)
{
  static const unsigned char SIGNATURE[SIGNATURE_BYTES] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const unsigned char *b = w.b;
  if (w.n < HEADER_END || std::memcmp(b, SIGNATURE, SIGNATURE_BYTES) != 0 || big_endian_32(b + 8) != HEADER_BYTES ||
      std::memcmp(b + 12, "IHDR", 4) != 0)
    return refuse_data_file("not a PNG picture");
  if (!check_picture_size("a picture", big_endian_32(b + 16), big_endian_32(b + 20))) return false;
  w.bit_depth = b[24];
  w.colour_type = b[25];
  bool known_depth = w.bit_depth <= 16 && (depths_of(w.colour_type) >> w.bit_depth & 1);
  bool known_coding = b[26] == 0 && b[27] == 0 && b[28] <= 1;  // compression, filter, interlace
  if (!known_depth || !known_coding) return refuse_data_file("a PNG picture of a kind the PNG library does not read");
  if (!chunk_sound(w, SIGNATURE_BYTES, HEADER_BYTES)) return refuse_damaged_chunk("IHDR");
  hand_on(w, 0, HEADER_END - CHUNK_FRAME);
  return true;
}

// A palette picture's colours, from its first palette before the pixels. Any other palette
// is one the add-on never uses: a grey or true-colour picture's suggestion, or one too late.
static bool take_palette(png_walk &w, std::size_t at, std::uint32_t length)
{
  if (w.colour_type != PNG_COLOR_TYPE_PALETTE || w.palette_entries > 0 || w.pixels_seen) return true;
  if (length == 0 || length % 3 != 0 || length > 3 * 256)
    return refuse_data_file("a damaged PNG picture: a palette of %lu bytes", static_cast<unsigned long>(length));
  if (!chunk_sound(w, at, length)) return refuse_damaged_chunk("PLTE");
  // The PNG library drops the entries that the bit depth cannot reach.
  w.palette_entries = std::min(length / 3, 1u << w.bit_depth);
  hand_on(w, at, length);
  return true;
}

// A transparency chunk as the PNG library takes it: its length fits the colour type, and a
// colour within the bit depth.
static bool transparency_fits(const png_walk &w, const unsigned char *body, std::uint32_t length)
{
  unsigned most = (1u << w.bit_depth) - 1;
  switch (w.colour_type) {
  case PNG_COLOR_TYPE_GRAY: return length == 2 && big_endian_16(body) <= most;
  case PNG_COLOR_TYPE_RGB:
    return length == 6 && big_endian_16(body) <= most && big_endian_16(body + 2) <= most &&
           big_endian_16(body + 4) <= most;
  case PNG_COLOR_TYPE_PALETTE: return length >= 1 && length <= w.palette_entries;
  }
  return false;  // the types with an alpha channel have their transparency in their pixels
}

// Only the first, and only one that fits: the PNG library warns about any other on stderr and
// then goes on without it, so the pixels are the same without it.
static bool take_transparency(png_walk &w, std::size_t at, std::uint32_t length)
{
  if (w.pixels_seen || w.transparency_handed || !transparency_fits(w, w.b + at + 8, length) ||
      !chunk_sound(w, at, length))
    return true;
  w.transparency_handed = true;
  hand_on(w, at, length);
  return true;
}

// Every pixel chunk, whatever stood between them in the file.
static bool take_pixels(png_walk &w, std::size_t at, std::uint32_t length)
{
  if (w.colour_type == PNG_COLOR_TYPE_PALETTE && w.palette_entries == 0)
    return refuse_data_file("a damaged PNG picture: a palette picture without its palette");
  if (!chunk_sound(w, at, length)) return refuse_damaged_chunk("IDAT");
  w.pixels_seen = true;
  hand_on(w, at, length);
  return true;
}

static bool take_end(png_walk &w, std::size_t at, std::uint32_t length)
{
  if (!w.pixels_seen) return refuse_data_file("a damaged PNG picture: no pixels");
  if (length != 0 || !chunk_sound(w, at, length)) return refuse_damaged_chunk("IEND");
  w.ended = true;
  hand_on(w, at, length);
  return true;
}

struct chunk_rule {
  char name[5];
  bool (*take)(png_walk &w, std::size_t at, std::uint32_t length);  // false when the picture is refused
};

static const chunk_rule CHUNK_RULES[] = {
  {"PLTE", take_palette}, {"tRNS", take_transparency}, {"IDAT", take_pixels}, {"IEND", take_end},
};

// A side chunk (a lower-case first letter) is left out; a critical chunk the add-on does not
// read, or a second header, is one the PNG library gives up at.
static bool take_chunk(png_walk &w, std::size_t at, std::uint32_t length)
{
  const unsigned char *name = w.b + at + 4;
  for (const chunk_rule &rule : CHUNK_RULES) {
    if (std::memcmp(name, rule.name, 4) == 0) return rule.take(w, at, length);
  }
  if (name[0] & 0x20) return true;
  return refuse_data_file("a damaged PNG picture: a critical chunk out of place or unknown");
}

// Every chunk up to the end chunk must lie whole within the file.
static bool plan_pieces(png_walk &w)
{
  for (std::size_t at = HEADER_END; !w.ended;) {
    if (at == w.n) return refuse_data_file("a damaged PNG picture: it stops before its end chunk");
    std::uint32_t length = w.n - at >= CHUNK_FRAME ? big_endian_32(w.b + at) : 0;
    if (w.n - at < CHUNK_FRAME || length > w.n - at - CHUNK_FRAME)
      return refuse_data_file("a damaged PNG picture: a chunk runs past the end");
    if (!take_chunk(w, at, length)) return false;
    at += CHUNK_FRAME + length;
  }
  return true;
}

// The game hands every loader the library's default_palette, as load_png is handed it.
static BITMAP *read_png(PACKFILE *pf)
{
  return load_png_pf(pf, default_palette);
}

BITMAP *decode_picture(const unsigned char *bytes, std::size_t size)
{
  png_walk w;
  w.b = bytes;
  w.n = size;
  if (!check_header(w) || !plan_pieces(w)) return nullptr;
  // The art is taken exactly as stored: the empty cell is known by its colour, and a gamma
  // correction (from SCREEN_GAMMA, or the PNG's own gamma) would change it.
  _png_screen_gamma = 0.0;
  return read_pieces(bytes, w.pieces.data(), w.pieces.size(), read_png, "a damaged PNG picture");
}
