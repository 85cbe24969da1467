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
#include "draw_kit.h"
#include "icon.h"
#include "synthesis.h"
#include "shell/resources.h"

// Every data file of the game, each made by the routine that its kind's table names for it.
static bool write_all(const std::string &dir)
{
  using lookup = file_writer (*)(const char *name);
  const lookup synthesis_of[] = {picture_synthesis, font_synthesis, sample_synthesis};  // by data_kind
  bool all = true;
  for (const data_file &f : DATA_FILES) {
    std::string path = dir + "/" + f.name;
    file_writer write = synthesis_of[f.kind](f.name);
    bool written = write && write(path.c_str());
    if (!write)
      std::fprintf(stderr, "make_assets: nothing makes %s: its kind's table has no routine of that name\n", f.name);
    else if (!written)
      std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
    all = all && written;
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
