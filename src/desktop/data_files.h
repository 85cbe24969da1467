// The seven data files: their table, and the game's loads of them. Every file is read whole
// and looked at before the library decodes it, because the library's loaders trust what a
// file declares: a picture's size, a font's glyph grid, a sample's length.
#pragma once
#include <allegro.h>

#include "desktop/data_checks.h"
#include "desktop/pcx_fonts.h"
#include "desktop/png_pictures.h"
#include "desktop/wav_samples.h"
#include "desktop/whole_file.h"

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

// Loads data file `file` (ART_SHEET_FILE ...) from the folder dir, "" for the working
// directory. Null, with the reason in data_file_reason, when the file is refused.
BITMAP *load_picture_file(int file, const char *dir);
FONT *load_font_file(int file, const char *dir);
SAMPLE *load_sample_file(int file, const char *dir);
