// The game's bitmaps, fonts and samples: made once at start-up, released once at shut-down;
// the table of its data files, and how it plays a sample.
#pragma once
#include <allegro.h>

#include "desktop/data_files.h"

constexpr int SCREEN_W_PX = 480;  // the window, and the back buffer that is copied to it whole
constexpr int SCREEN_H_PX = 360;
constexpr int INFO_PANEL_H = 240;  // the instructions panel is as wide as the window

// 480 x 360 back buffer, everything is drawn here: by board_screen, side_panel, completion, slides
// (the sliding tile) and main_loop (a level's panel top); instructions only reads it.
extern BITMAP *buffer;
extern BITMAP *panel_save;  // 480 x 360, top-left 130 x 110 holds the clean panel top; board_screen
extern BITMAP *info_panel;  // 480 x 240, the instructions panel is composed here; instructions
// Where the game holds its data files, decoded by load_data_files and never written after it.
// Defined here, beside the table below that takes their addresses, so that a tool that reads
// the table needs no more of the game.
inline BITMAP *art_sheet = nullptr;     // every picture of the game
inline BITMAP *insert_strip = nullptr;  // the frames of the last tile's insertion
inline FONT *font_large = nullptr;      // the move count, the first instructions line
inline FONT *font_small = nullptr;      // instructions lines 2 to 4
inline SAMPLE *snd_tile = nullptr;      // a tile is dealt or slides
inline SAMPLE *snd_done = nullptr;      // the puzzle is completed
inline SAMPLE *snd_sweep = nullptr;     // the old board is swept away

// A data file: its bare name, opened in the working directory, and where the game holds it,
// whose type gives the file's kind: a BITMAP * a PNG picture, a FONT * a PCX font grid, a
// SAMPLE * a WAVE sample. Of the three holders, the one of its kind is set.
struct data_file {
  const char *name;
  data_kind kind;
  BITMAP **picture = nullptr;
  FONT **font = nullptr;
  SAMPLE **sample = nullptr;
  constexpr data_file(const char *file, BITMAP **holder) : name(file), kind(PNG_PICTURE), picture(holder) {}
  constexpr data_file(const char *file, FONT **holder) : name(file), kind(PCX_FONT), font(holder) {}
  constexpr data_file(const char *file, SAMPLE **holder) : name(file), kind(WAV_SAMPLE), sample(holder) {}
};

// Every data file, in the order the game loads them; loading, release, the tests' stand-ins
// and checks, the generator and the packaging all follow this table. packaging/CMakeLists.txt
// reads the names from here: every {"NAME", &HOLDER} of this header, however many to a line.
constexpr data_file DATA_FILES[] = {
    {"cgr.png", &art_sheet}, {"ost.png", &insert_strip}, {"F16.pcx", &font_large}, {"c10.pcx", &font_small},
    {"s3.wav", &snd_tile},   {"s5.wav", &snd_done},      {"s7.wav", &snd_sweep},
};
constexpr int DATA_FILE_COUNT = sizeof DATA_FILES / sizeof DATA_FILES[0];

// The name of the data file held in *holder (&art_sheet ...), for the tests and tools that
// read one file of the game; null for a holder of none.
template <typename T> constexpr const char *data_file_name(T **holder)
{
  const void *h = holder;
  for (const data_file &f : DATA_FILES)
    if (f.picture == h || f.font == h || f.sample == h)
      return f.name;
  return nullptr;
}

// Plays sample once, from the middle, at VOLUME (0 to 255) and PITCH thousandths of its own
// rate; the compiler holds the pitch to what any sample the loader takes plays safely at.
constexpr int SOUND_PAN = 127;  // every sound comes from the middle
template <int VOLUME, int PITCH> void play_once(SAMPLE *sample)
{
  static_assert(PITCH > 0 && PITCH <= SAMPLE_PITCH_MAX, "above SAMPLE_PITCH_MAX a sample at SAMPLE_RATE_MAX overflows");
  play_sample(sample, VOLUME, SOUND_PAN, PITCH, 0);
}

// Creates buffer (cleared to 0: a new game reads (160, 20) to tell whether an old board is
// on show), panel_save and info_panel; the name of the first that failed, or null.
const char *create_bitmaps();
// Loads the data files of DATA_FILES in their order from the folder dir ("" for the working
// directory, where the game finds them) into their holders; the index of the first refused,
// its reason in refusal, or -1.
int load_data_files(const char *dir, data_refusal *refusal);
// Releases whatever has been made or loaded, in the order of shut-down; each pointer is null after.
void release_resources();
