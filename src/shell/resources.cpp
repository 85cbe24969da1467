// The bitmaps, fonts and samples that every screen draws on, draws from or plays.
#include "shell/resources.h"

BITMAP *buffer = nullptr;
BITMAP *panel_save = nullptr;
BITMAP *info_panel = nullptr;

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
  for (int i = 0; i < DATA_FILE_COUNT; i++) {
    const data_file &f = DATA_FILES[i];
    if (f.picture && !(*f.picture = load_data_file(f.name, dir, decode_picture, refusal)))
      return i;
    if (f.font && !(*f.font = load_data_file(f.name, dir, decode_font, refusal)))
      return i;
    if (f.sample && !(*f.sample = load_data_file(f.name, dir, decode_sample, refusal)))
      return i;
  }
  return -1;
}

// Destroys what *holder holds, if anything, and forgets it; a null holder holds nothing.
template <typename T> static void release(T **holder, void (*destroy)(T *))
{
  if (!holder)
    return;
  if (*holder)
    destroy(*holder);
  *holder = nullptr;
}

void release_resources()
{
  release(&buffer, destroy_bitmap);
  release(&panel_save, destroy_bitmap);
  release(&info_panel, destroy_bitmap);
  for (const data_file &f : DATA_FILES) {
    release(f.picture, destroy_bitmap);
    release(f.font, destroy_font);
    release(f.sample, destroy_sample);
  }
}
