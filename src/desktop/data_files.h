// The seven data files: their names, what each must hold, and their loading. Every file is
// looked at before the library decodes it, because the library's loaders trust what a file
// declares: a picture's size, a font's glyph grid, a sample's length.
#pragma once
#include <allegro.h>

#include <cstddef>
#include <vector>

#include "screens/art_regions.h"

enum data_kind { PNG_PICTURE, PCX_FONT, WAV_SAMPLE };

struct data_file {
  const char *name;  // bare name, opened in the working directory
  data_kind kind;
  int min_w, min_h;  // the smallest picture accepted (pictures and font grids)
  int max_w, max_h;  // the largest picture accepted
};

// The art may be larger than its regions need, up to this many times each way: the sheet then
// takes at most about 11 MB while it loads.
constexpr int PICTURE_GROWTH = 2;
// A font grid may be drawn at several times the size of the game's own (186 x 375, 141 x 331).
constexpr int FONT_GRID_MAX_W = 2048;
constexpr int FONT_GRID_MAX_H = 2048;
// The library numbers a grid's glyphs from the space on; the texts drawn with the game's
// fonts reach up to ż.
constexpr int FONT_FIRST_CHAR = 0x20;
constexpr int LAST_DRAWN_CHAR = 0x17C;
constexpr int FONT_GLYPHS_MIN = LAST_DRAWN_CHAR - FONT_FIRST_CHAR + 1;
constexpr int FONT_GLYPHS_MAX = 4096;  // each glyph is a bitmap of its own once grabbed
// Rates in real use lie in this range; above it the library's pitch arithmetic overflows
// at the game's fastest playback (1.5 times the rate).
constexpr int SAMPLE_RATE_MIN = 1000;
constexpr int SAMPLE_RATE_MAX = 192000;
// A file is read whole before it is decoded; the largest picture within bounds, stored without
// compression at 4 bytes a pixel, takes 6.3 MB.
constexpr long DATA_FILE_MAX_BYTES = 8L << 20;

enum data_file_id {
  ART_SHEET_FILE,
  INSERT_STRIP_FILE,
  LARGE_FONT_FILE,
  SMALL_FONT_FILE,
  TILE_SOUND_FILE,
  DONE_SOUND_FILE,
  SWEEP_SOUND_FILE,
  DATA_FILE_COUNT
};

// In the order the game loads them.
constexpr data_file DATA_FILES[DATA_FILE_COUNT] = {
  {"cgr.png", PNG_PICTURE, ART_SHEET_MIN_W, ART_SHEET_MIN_H, PICTURE_GROWTH * ART_SHEET_MIN_W,
   PICTURE_GROWTH * ART_SHEET_MIN_H},
  {"ost.png", PNG_PICTURE, INSERT_STRIP_MIN_W, INSERT_STRIP_MIN_H, PICTURE_GROWTH * INSERT_STRIP_MIN_W,
   PICTURE_GROWTH * INSERT_STRIP_MIN_H},
  {"F16.pcx", PCX_FONT, 1, 1, FONT_GRID_MAX_W, FONT_GRID_MAX_H},
  {"c10.pcx", PCX_FONT, 1, 1, FONT_GRID_MAX_W, FONT_GRID_MAX_H},
  {"s3.wav", WAV_SAMPLE, 0, 0, 0, 0},
  {"s5.wav", WAV_SAMPLE, 0, 0, 0, 0},
  {"s7.wav", WAV_SAMPLE, 0, 0, 0, 0},
};

extern char data_file_reason[200];  // why the last read or decode failed, lower case, one line; data_files

// Loads data file `file` (ART_SHEET_FILE ...) from the folder dir, "" for the working
// directory. Null, with the reason in data_file_reason, when the file is refused.
BITMAP *load_picture_file(int file, const char *dir);
FONT *load_font_file(int file, const char *dir);
SAMPLE *load_sample_file(int file, const char *dir);

// The steps of the loads above, for the tests and the fuzzers.
// Reads a whole file that is a regular, readable file of at most DATA_FILE_MAX_BYTES; never
// waits on a pipe or a device.
bool read_data_file(const char *path, std::vector<unsigned char> &bytes);
// Checks and decodes the contents of a data file of the kind and bounds of `file`.
BITMAP *decode_picture(int file, const unsigned char *bytes, std::size_t size);
FONT *decode_font(int file, const unsigned char *bytes, std::size_t size);
SAMPLE *decode_sample(const unsigned char *bytes, std::size_t size);
// How many glyph cells the library's font grabbing finds in grid, counting up to limit + 1.
int count_glyph_cells(BITMAP *grid, int limit);
