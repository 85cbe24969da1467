// make_assets: writes the seven data files of the game into a directory, the same bytes on
// every run. "make_assets OUTDIR" writes them; "make_assets --annotate ASSETDIR OUTDIR"
// draws the developer maps of the files found in ASSETDIR; "make_assets --icons OUTDIR"
// draws the desktop icon in its sizes and "make_assets --xpm FILE" the window's icon as C
// source (neither is a data file: the game never reads them at run time).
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

static bool save_picture(const std::string &path, BITMAP *bmp) {
  bool ok = save_png(path.c_str(), bmp, nullptr) == 0;
  destroy_bitmap(bmp);
  return ok;
}

static bool write_all(const std::string &dir) {
  struct step {
    const char *name;
    bool ok;
  } steps[] = {
      {"cgr.png", save_picture(dir + "/cgr.png", make_art_sheet())},
      {"ost.png", save_picture(dir + "/ost.png", make_insert_strip())},
      {"F16.pcx", write_bitmap_font((dir + "/F16.pcx").c_str(), LARGE_FONT_FACE, LARGE_FONT_PX)},
      {"c10.pcx", write_bitmap_font((dir + "/c10.pcx").c_str(), SMALL_FONT_FACE, SMALL_FONT_PX)},
      {"s3.wav", write_tile_click((dir + "/s3.wav").c_str())},
      {"s5.wav", write_done_chime((dir + "/s5.wav").c_str())},
      {"s7.wav", write_sweep_whoosh((dir + "/s7.wav").c_str())},
  };
  bool all = true;
  for (const step &s : steps)
    if (!s.ok) {
      std::fprintf(stderr, "make_assets: could not write %s/%s\n", dir.c_str(), s.name);
      all = false;
    }
  return all;
}

int main(int argc, char **argv) {
  bool annotate = argc == 4 && std::strcmp(argv[1], "--annotate") == 0;
  bool icons = argc == 3 && std::strcmp(argv[1], "--icons") == 0;
  bool xpm = argc == 3 && std::strcmp(argv[1], "--xpm") == 0;
  if (argc != 2 && !annotate && !icons && !xpm) {
    std::fprintf(stderr,
                 "usage: make_assets OUTDIR\n       make_assets --annotate ASSETDIR OUTDIR\n"
                 "       make_assets --icons OUTDIR\n       make_assets --xpm FILE\n");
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
                     : write_all(argv[1]);
  return ok ? 0 : 1;
}
END_OF_MAIN()
