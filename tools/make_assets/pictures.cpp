// The game's pictures, each drawn by its routine and written as a PNG file.
#include <allegro.h>
#include <loadpng.h>

#include "art_sheet.h"
#include "synthesis.h"

static bool save_picture(const char *path, BITMAP *bmp)
{
  bool ok = save_png(path, bmp, nullptr) == 0;
  destroy_bitmap(bmp);
  return ok;
}

static const synthesis PICTURES[] = {
    {"cgr.png", [](const char *path) { return save_picture(path, make_art_sheet()); }},
    {"ost.png", [](const char *path) { return save_picture(path, make_insert_strip()); }},
};

file_writer picture_synthesis(const char *name)
{
  return find_synthesis(PICTURES, name);
}
