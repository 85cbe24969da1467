// The seven data files: their table, reading one whole, and the game's loads of them. Every
// file is read whole and looked at before the library decodes it where the library's reader
// trusts what a file declares: a picture's size, a font's glyph grid, a sample's length.
#pragma once
#include <allegro.h>

#include <vector>

#include "desktop/data_checks.h"

enum data_kind { PNG_PICTURE, PCX_FONT, WAV_SAMPLE };

struct data_file {
  const char *name;  // bare name, opened in the working directory
  data_kind kind;
};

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

// In the order the game loads them. packaging/CMakeLists.txt reads the names from these lines:
// one file a line, its kind followed by a comma.
constexpr data_file DATA_FILES[DATA_FILE_COUNT] = {
  {"cgr.png", PNG_PICTURE,},
  {"ost.png", PNG_PICTURE,},
  {"F16.pcx", PCX_FONT,},
  {"c10.pcx", PCX_FONT,},
  {"s3.wav", WAV_SAMPLE,},
  {"s5.wav", WAV_SAMPLE,},
  {"s7.wav", WAV_SAMPLE,},
};

// The library numbers a font grid's glyphs from the space on.
constexpr int FONT_FIRST_CHAR = 0x20;
// The texts drawn with the game's fonts reach up to ż, and the generator draws its grids at
// least that far. A font from elsewhere may stop sooner: the letters past its end draw nothing.
constexpr int LAST_DRAWN_CHAR = 0x17C;

// A file is read whole before it is decoded; the largest is a picture. One of PICTURE_MAX_PIXELS
// stored without compression takes up to 8 bytes a pixel (16-bit channels and alpha), 32 MiB,
// and a little more: a filter byte a row, a few bytes of each compressed block and of each
// chunk. Twice that leaves room for those, for pixel chunks cut small and for side chunks (a
// colour profile, texts). The game's own largest file takes 88 KB.
constexpr long DATA_FILE_MAX_BYTES = 2 * 8 * PICTURE_MAX_PIXELS;

// Reads the whole file at path into bytes: a regular, readable, non-empty file of at most
// DATA_FILE_MAX_BYTES. Never waits on a pipe or a device. False, with data_file_reason, when
// the file is refused.
bool read_data_file(const char *path, std::vector<unsigned char> &bytes);
// Loads data file `file` (ART_SHEET_FILE ...) from the folder dir, "" for the working
// directory. Null, with the reason in data_file_reason, when the file is refused.
BITMAP *load_picture_file(int file, const char *dir);
FONT *load_font_file(int file, const char *dir);
SAMPLE *load_sample_file(int file, const char *dir);
