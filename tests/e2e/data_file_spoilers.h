// Data files spoiled for the end-to-end tests: a spoiler writes a damaged, hostile or merely
// unusual file in place of one of the game's own in its working directory.
#pragma once
#include <allegro.h>
#include <loadpng.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game_process.h"
#include "screen_model.h"

inline void put_u16le(std::string &b, std::size_t at, unsigned v)
{
  b[at] = static_cast<char>(v & 0xff);
  b[at + 1] = static_cast<char>(v >> 8);
}

inline void put_u32le(std::string &b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; i++)
    b[at + i] = static_cast<char>(v >> (8 * i));
}

inline void put_u32be(std::string &b, std::size_t at, std::uint32_t v)
{
  for (int i = 0; i < 4; i++)
    b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// A PNG that goes no further than its header: enough for a reader that trusts the header.
inline std::string png_header(std::uint32_t w, std::uint32_t h)
{
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  b += std::string(17, '\0');
  put_u32be(b, 16, w);
  put_u32be(b, 20, h);
  b[24] = 8;  // bits a channel
  b[25] = 2;  // RGB
  return b;
}

// A whole, valid picture of one colour.
inline void save_plain_png(const std::string &path, int w, int h)
{
  BITMAP *b = create_bitmap_ex(24, w, h);
  clear_to_color(b, colour_of(EMPTY_CELL_RGB));
  save_png(path.c_str(), b, nullptr);
  destroy_bitmap(b);
}

// A whole, valid picture of random pixels, which compression cannot shrink: the file takes
// more than the 3 bytes of each pixel.
inline void save_noise_png(const std::string &path, int w, int h)
{
  BITMAP *b = create_bitmap_ex(24, w, h);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w * 3; x++) {
      seed = seed * 1103515245 + 12345;
      b->line[y][x] = static_cast<unsigned char>(seed >> 16);
    }
  }
  save_png(path.c_str(), b, nullptr);
  destroy_bitmap(b);
}

// A whole, valid palette PCX of one colour: a font grid without a single cell.
inline void save_plain_pcx(const std::string &path, int w, int h)
{
  BITMAP *b = create_bitmap_ex(8, w, h);
  clear_to_color(b, 0);
  save_pcx(path.c_str(), b, default_palette);
  destroy_bitmap(b);
}

// The game's own font file with its header changed: the picture's bounds (x min, y min,
// x max, y max) and the bytes of a row.
inline std::string pcx_with_header(const std::string &path, unsigned x0, unsigned y0, unsigned x1, unsigned y1,
                                   unsigned row_bytes)
{
  std::string b = read_file(path);
  put_u16le(b, 4, x0);
  put_u16le(b, 6, y0);
  put_u16le(b, 8, x1);
  put_u16le(b, 10, y1);
  put_u16le(b, 66, row_bytes);
  return b;
}

// The game's own sample with a field of its format chunk, or its data chunk's length, changed.
inline std::string wav_with(const std::string &path, const char *chunk, std::size_t offset, std::uint32_t value)
{
  std::string b = read_file(path);
  put_u32le(b, b.find(chunk) + offset, value);
  return b;
}

using spoiler = std::function<void(game_dir &, const std::string &path)>;

inline spoiler png_header_of(std::uint32_t w, std::uint32_t h)
{
  return [=](game_dir &, const std::string &path) { write_file(path, png_header(w, h)); };
}

inline spoiler plain_png_of(int w, int h)
{
  return [=](game_dir &, const std::string &path) { save_plain_png(path, w, h); };
}

inline spoiler noise_png_of(int w, int h)
{
  return [=](game_dir &, const std::string &path) { save_noise_png(path, w, h); };
}

inline spoiler pcx_header_of(unsigned x0, unsigned y0, unsigned x1, unsigned y1, unsigned row_bytes)
{
  return
      [=](game_dir &, const std::string &path) { write_file(path, pcx_with_header(path, x0, y0, x1, y1, row_bytes)); };
}

inline spoiler wav_field_of(const char *chunk, std::size_t offset, std::uint32_t value)
{
  return [=](game_dir &, const std::string &path) { write_file(path, wav_with(path, chunk, offset, value)); };
}

// The committed sheet in the top-left corner of a canvas `times` its size each way.
inline spoiler sheet_on_canvas(int times)
{
  return [=](game_dir &, const std::string &path) {
    BITMAP *sheet = load_png(path.c_str(), nullptr);
    BITMAP *canvas = create_bitmap_ex(24, sheet->w * times, sheet->h * times);
    clear_to_color(canvas, makecol(40, 40, 40));
    blit(sheet, canvas, 0, 0, 0, 0, sheet->w, sheet->h);
    save_png(path.c_str(), canvas, nullptr);
    destroy_bitmap(canvas);
    destroy_bitmap(sheet);
  };
}
