// make_assets: writes the data files of the game into a directory, the same bytes on
// every run. "make_assets OUTDIR" writes them; "make_assets --annotate ASSETDIR OUTDIR"
// draws the developer maps of the files found in ASSETDIR; "make_assets --icons OUTDIR"
// draws the desktop icon in its sizes, "make_assets --xpm FILE" the window's icon as C
// source and "make_assets --argb FILE" the same icon in ARGB at the smaller sizes, as C
// source too (none is a data file: the game never reads them at run time).
#include <allegro.h>
#include <loadpng.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "annotate.h"
#include "art_sheet.h"
#include "bitmap_fonts.h"
#include "draw_kit.h"
#include "icon.h"
#include "samples.h"
#include "desktop/data_files.h"

static bool save_picture(const std::string &path, BITMAP *bmp)
{
  bool ok = save_png(path.c_str(), bmp, nullptr) == 0;
  destroy_bitmap(bmp);
  return ok;
}

static bool write_all(const std::string &dir)
{
  auto path = [&](int file) { return dir + "/" + DATA_FILES[file].name; };
  const bool ok[DATA_FILE_COUNT] = {
      save_picture(path(ART_SHEET_FILE), make_art_sheet()),
      save_picture(path(INSERT_STRIP_FILE), make_insert_strip()),
      write_bitmap_font(path(LARGE_FONT_FILE).c_str(), LARGE_FONT_FACE, LARGE_FONT_PX),
      write_bitmap_font(path(SMALL_FONT_FILE).c_str(), SMALL_FONT_FACE, SMALL_FONT_PX),
      write_tile_click(path(TILE_SOUND_FILE).c_str()),
      write_done_chime(path(DONE_SOUND_FILE).c_str()),
      write_sweep_whoosh(path(SWEEP_SOUND_FILE).c_str()),
  };
  bool all = true;
  for (int file = 0; file < DATA_FILE_COUNT; file++)
    if (!ok[file]) {
      std::fprintf(stderr, "make_assets: could not write %s\n", path(file).c_str());
      all = false;
    }
  return all;
}

int main(int argc, char **argv)
{
  bool annotate = argc == 4 && std::strcmp(argv[1], "--annotate") == 0;
  bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
  bool xpm = argc == 3 && std::strcmp(argv[1], "--xpm") == 0;
  bool argb = argc == 3 && std::strcmp(argv[1], "--argb") == 0;
  if (argc != 2 && !annotate && !icons && !xpm && !argb) {
    std::fprintf(stderr,
                 "usage: make_assets OUTDIR\n       make_assets --annotate ASSETDIR OUTDIR\n"
                 "       make_assets --icons OUTDIR\n       make_assets --xpm FILE\n       make_assets --argb FILE\n");
    return 2;
  }
  // No display: memory bitmaps, PNG and PCX work without one. Red sits in the low byte
  // under SYSTEM_NONE; every colour goes through makecol, so the files come out the same.
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "make_assets: the library did not start\n");
    return 1;
  }
  set_color_depth(24);
  set_color_conversion(COLORCONV_NONE);
  register_png_file_type();
  bool ok = annotate ? write_annotations(argv[2], argv[3])
            : icons  ? write_icons(argv[2])
            : xpm    ? write_icon_xpm(argv[2])
            : argb   ? write_icon_argb(argv[2])
                     : write_all(argv[1]);
  return ok ? 0 : 1;
}
END_OF_MAIN()
