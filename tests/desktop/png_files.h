// PNG files made for the picture tests: chunks put together and placed, pictures written by
// the PNG library itself in every kind the format has, and pictures saved by the library.
#pragma once
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <initializer_list>

#include "desktop/data_file_bytes.h"

// A chunk as it stands in a file: length, name, data, check sum (spoiled when !sound).
inline bytes chunk(const char *name, const bytes &body, bool sound = true)
{
  bytes c(8);
  put_be32(c, 0, static_cast<std::uint32_t>(body.size()));
  std::memcpy(&c[4], name, 4);
  c.insert(c.end(), body.begin(), body.end());
  c.resize(c.size() + 4);
  put_be32(c, c.size() - 4, crc32(0, &c[4], static_cast<uInt>(4 + body.size())) ^ (sound ? 0 : 1));
  return c;
}

// Where the nth chunk of that name starts; the end of the file when there is none.
inline std::size_t chunk_at(const bytes &png, const char *name, int nth = 0)
{
  std::size_t at = 8;
  while (at + 8 <= png.size() && (std::memcmp(&png[at + 4], name, 4) != 0 || nth-- > 0))
    at += 12 + (std::size_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
  return std::min(at, png.size());
}

inline void insert_at(bytes &png, std::size_t at, const bytes &c)
{
  png.insert(png.begin() + static_cast<long>(at), c.begin(), c.end());
}

// A PNG that ends after its header: all that a reader trusting the header needs.
inline bytes png_header(std::uint32_t w, std::uint32_t h)
{
  bytes body(13);
  put_be32(body, 0, w);
  put_be32(body, 4, h);
  body[8] = 8;  // bits a channel
  body[9] = 2;  // RGB
  bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  insert_at(b, b.size(), chunk("IHDR", body));
  return b;
}

// A picture written by the PNG library itself, of every kind the format has: samples from a
// fixed sequence, a palette of 1 << depth colours for a palette picture, pixel chunks of a few
// hundred bytes so that others can stand between them.
inline bytes written_png(int w, int h, int colour_type, int depth, bool interlaced)
{
  bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto *o = static_cast<bytes *>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_compression_buffer_size(png, 256);
  png_set_IHDR(png, info, w, h, depth, colour_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(colour_type == PNG_COLOR_TYPE_PALETTE ? 1 << depth : 0);
  for (std::size_t i = 0; i < palette.size(); i++)
    palette[i] = {static_cast<png_byte>(i * 37 + 1), static_cast<png_byte>(i * 91 + 2),
                  static_cast<png_byte>(i * 13 + 3)};
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  std::vector<bytes> rows(h, bytes(png_get_rowbytes(png, info)));
  std::vector<png_bytep> row_pointers;
  std::uint32_t seed = 12345;
  for (bytes &row : rows) {
    for (unsigned char &c : row)
      c = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
    row_pointers.push_back(row.data());
  }
  png_write_image(png, row_pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A picture saved by the library from a bitmap, which is then destroyed.
inline bytes saved_png(BITMAP *b)
{
  scratch_dir dir;
  save_png((dir / "saved.png").c_str(), b, nullptr);
  destroy_bitmap(b);
  return contents_of(dir / "saved.png");
}

inline bytes plain_png(int w, int h)
{
  BITMAP *b = create_bitmap_ex(24, w, h);
  clear_to_color(b, makecol(1, 99, 18));
  putpixel(b, w - 1, h - 1, makecol(200, 10, 40));
  return saved_png(b);
}

// The committed sheet in the top-left corner of a larger canvas.
inline bytes sheet_on_canvas(int times)
{
  BITMAP *sheet = load_png(asset(&art_sheet).c_str(), nullptr);
  BITMAP *canvas = create_bitmap_ex(24, sheet->w * times, sheet->h * times);
  clear_to_color(canvas, makecol(40, 40, 40));
  blit(sheet, canvas, 0, 0, 0, 0, sheet->w, sheet->h);
  destroy_bitmap(sheet);
  return saved_png(canvas);
}

inline bytes with_chunks_before_pixels(bytes png, std::initializer_list<bytes> chunks)
{
  for (const bytes &c : chunks)
    insert_at(png, chunk_at(png, "IDAT"), c);
  return png;
}

// A text chunk's body: a keyword, a zero, the words.
inline bytes text(const char *keyword, const char *words)
{
  bytes b(keyword, keyword + std::strlen(keyword) + 1);
  b.insert(b.end(), words, words + std::strlen(words));
  return b;
}
