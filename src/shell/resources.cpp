// The bitmaps, fonts and samples that every screen draws on, draws from or plays.
#include "shell/resources.h"

#include "desktop/data_files.h"

BITMAP *buffer = nullptr;
BITMAP *panel_save = nullptr;
BITMAP *info_panel = nullptr;
BITMAP *art_sheet = nullptr;
BITMAP *insert_strip = nullptr;
FONT *font_large = nullptr;
FONT *font_small = nullptr;
SAMPLE *snd_tile = nullptr;
SAMPLE *snd_done = nullptr;
SAMPLE *snd_sweep = nullptr;

const char *create_bitmaps()
{
  if (!(buffer = create_bitmap(SCREEN_W_PX, SCREEN_H_PX)))
    return "the back buffer";
  clear_to_color(buffer, 0);
  if (!(panel_save = create_bitmap(SCREEN_W_PX, SCREEN_H_PX)))
    return "the panel bitmap";
  if (!(info_panel = create_bitmap(SCREEN_W_PX, INFO_PANEL_H)))
    return "the instructions bitmap";
  return nullptr;
}

// Loaded with the library up: pictures take the pixel layout of the window.
int load_data_files(const char *dir, data_refusal *refusal)
{
  if (!(art_sheet = load_data_file(ART_SHEET_FILE, dir, decode_picture, refusal)))
    return ART_SHEET_FILE;
  if (!(insert_strip = load_data_file(INSERT_STRIP_FILE, dir, decode_picture, refusal)))
    return INSERT_STRIP_FILE;
  if (!(font_large = load_data_file(LARGE_FONT_FILE, dir, decode_font, refusal)))
    return LARGE_FONT_FILE;
  if (!(font_small = load_data_file(SMALL_FONT_FILE, dir, decode_font, refusal)))
    return SMALL_FONT_FILE;
  if (!(snd_tile = load_data_file(TILE_SOUND_FILE, dir, decode_sample, refusal)))
    return TILE_SOUND_FILE;
  if (!(snd_done = load_data_file(DONE_SOUND_FILE, dir, decode_sample, refusal)))
    return DONE_SOUND_FILE;
  if (!(snd_sweep = load_data_file(SWEEP_SOUND_FILE, dir, decode_sample, refusal)))
    return SWEEP_SOUND_FILE;
  return -1;
}

void release_resources()
{
  BITMAP **bitmaps[] = {&buffer, &art_sheet, &insert_strip, &panel_save, &info_panel};
  for (BITMAP **b : bitmaps) {
    if (*b)
      destroy_bitmap(*b);
    *b = nullptr;
  }
  SAMPLE **samples[] = {&snd_tile, &snd_done, &snd_sweep};
  for (SAMPLE **s : samples) {
    if (*s)
      destroy_sample(*s);
    *s = nullptr;
  }
  FONT **fonts[] = {&font_large, &font_small};
  for (FONT **f : fonts) {
    if (*f)
      destroy_font(*f);
    *f = nullptr;
  }
}
