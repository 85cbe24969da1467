// A damaged or hostile data file stops the game at start-up with one line that names the file
// and the reason, and exit status 1: never a crash, never a wait, never a game that plays on
// with a broken picture, font or sound. A well-formed picture of another size plays. The art
// reads the same whatever the environment says.
#include <gtest/gtest.h>

#include <allegro.h>
#include <loadpng.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "data_file_spoilers.h"
#include "game_process.h"
#include "game_session.h"
#include "screen_model.h"
#include "shell/resources.h"

namespace {

const std::string SAID_BEFORE_NAME = "ukladanka: cannot load data file: ";

// Starts the game on a directory whose data file of that name was spoiled by `spoil`, and
// checks the one line and the status.
void expect_refused(const char *file, const std::function<void(game_dir &, const std::string &path)> &spoil,
                    const std::string &reason_part)
{
  game_dir dir = make_game_dir(SOUND_TO_FILE);
  spoil(dir, dir.work + "/" + file);
  game_run run = launch_game(dir);
  bool ended = wait_for_end(run, 20);
  std::vector<std::string> said = game_messages(run);
  remove_game_dir(dir);
  ASSERT_TRUE(ended) << "the game started and played on";
  EXPECT_EQ(1, run.status) << (run.status > 128 ? "ended by a signal" : "") << game_said(run);
  ASSERT_EQ(1u, said.size()) << "expected one line on stderr" << game_said(run);
  std::string start = SAID_BEFORE_NAME + file + ": ";
  EXPECT_EQ(start, said[0].substr(0, start.size())) << said[0];
  EXPECT_GT(said[0].size(), start.size()) << "no reason given: " << said[0];
  EXPECT_NE(std::string::npos, said[0].find(reason_part)) << said[0];
}

enum damage { MISSING, EMPTY, TRUNCATED, OTHER_KIND };
const char *const DAMAGE_NAMES[] = {"missing", "empty", "truncated", "of another kind"};

// Another of the game's own files, of a different kind, under the damaged file's name.
const char *stand_in_for(const data_file &file)
{
  switch (file.kind) {
  case PNG_PICTURE:
    return data_file_name(&snd_tile);
  case PCX_FONT:
    return data_file_name(&insert_strip);
  case WAV_SAMPLE:
    break;
  }
  return data_file_name(&font_small);
}

void spoil(const std::string &work, const data_file &file, damage how)
{
  std::string path = work + "/" + file.name;
  std::string good = read_file(path);
  switch (how) {
  case MISSING:
    std::filesystem::remove(path);
    break;
  case EMPTY:
    write_file(path, "");
    break;
  case TRUNCATED:
    write_file(path, good.substr(0, good.size() / 2));
    break;
  case OTHER_KIND:
    write_file(path, read_file(work + "/" + stand_in_for(file)));
    break;
  }
}

TEST(DataFiles, EachDamagedFileIsNamedInOneLineWithExitOne)
{
  const char *const reasons[] = {"no such file or directory", "an empty file", "", "not a "};
  for (const data_file &f : DATA_FILES) {
    for (damage how : {MISSING, EMPTY, TRUNCATED, OTHER_KIND}) {
      SCOPED_TRACE(std::string(f.name) + " " + DAMAGE_NAMES[how]);
      expect_refused(
          f.name, [&](game_dir &dir, const std::string &) { spoil(dir.work, f, how); }, reasons[how]);
    }
  }
}

// ---------------------------------------------------------------- hostile files

struct hostile_case {
  const char *what;
  const char *file;
  spoiler spoil;
  const char *reason_part;
};

TEST(DataFiles, HostileFilesAreRefusedBeforeTheLibraryDecodesThem)
{
  const hostile_case cases[] = {
      // Sizes whose pixel count wraps the library's arithmetic, or would take gigabytes.
      {"27000 x 27000 header", data_file_name(&art_sheet), png_header_of(27000, 27000), "27000x27000 pixels"},
      {"30000 x 30000 header", data_file_name(&insert_strip), png_header_of(30000, 30000), "30000x30000 pixels"},
      {"65536 x 21846 header", data_file_name(&art_sheet), png_header_of(65536, 21846), "65536x21846 pixels"},
      {"1000000 x 716 header", data_file_name(&art_sheet), png_header_of(1000000, 716), "1000000x716 pixels"},
      {"a picture beyond the pixel bound", data_file_name(&art_sheet), plain_png_of(2049, 2048), "2049x2048 pixels"},
      // libpng would set aside the 150 MB that a text chunk of a few bytes declares, were side
      // chunks not skipped unread: the file ends within it.
      {"a chunk declaring 150 MB", data_file_name(&art_sheet),
       [](game_dir &, const std::string &path) {
         std::string b = read_file(path);
         write_file(path, b.insert(33, std::string("\x09\x09\x09\x38zTXtk\0\0", 11)));
       },
       "a damaged PNG picture: it stops before its end chunk"},
      // Font grids the library's grabbing cannot cut into glyphs.
      {"one plain colour", data_file_name(&font_large),
       [](game_dir &, const std::string &path) { save_plain_pcx(path, 186, 375); }, "of 0 glyphs"},
      {"1 x 1 grid", data_file_name(&font_small),
       [](game_dir &, const std::string &path) { save_plain_pcx(path, 1, 1); }, "of 0 glyphs"},
      {"zero height", data_file_name(&font_large), pcx_header_of(0, 1, 185, 0, 186), "186x0 pixels"},
      {"rows of 0 bytes", data_file_name(&font_large), pcx_header_of(0, 0, 185, 374, 0), "rows of 0 bytes"},
      {"inverted bounds", data_file_name(&font_small), pcx_header_of(100, 0, 10, 330, 142), "-89x331 pixels"},
      {"30000 x 30000 grid", data_file_name(&font_large), pcx_header_of(0, 0, 29999, 29999, 30000),
       "30000x30000 pixels"},
      // Samples the library would read wrongly or play at a rate that overflows its arithmetic.
      {"rate of 0 Hz", data_file_name(&snd_tile), wav_field_of("fmt ", 12, 0), "at 0 Hz"},
      {"rate of 10 MHz", data_file_name(&snd_done), wav_field_of("fmt ", 12, 10000000), "at 10000000 Hz"},
      {"2 GB of data declared", data_file_name(&snd_sweep), wav_field_of("data", 4, 0x7ffffffe), "runs past the end"},
      // Files that are not plain files: none may make the game wait.
      {"a named pipe", data_file_name(&font_small),
       [](game_dir &, const std::string &path) {
         std::filesystem::remove(path);
         mkfifo(path.c_str(), 0644);
       },
       "named pipe"},
      {"a folder", data_file_name(&snd_done),
       [](game_dir &, const std::string &path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       "folder"},
      {"a device", data_file_name(&art_sheet),
       [](game_dir &, const std::string &path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink("/dev/zero", path);
       },
       "character device"},
      {"unreadable", data_file_name(&snd_sweep),
       [](game_dir &dir, const std::string &path) {
         chmod(path.c_str(), 0);
         dir.bound_by_permissions = true;
       },
       "permission denied"},
  };
  for (const hostile_case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    expect_refused(c.file, c.spoil, c.reason_part);
  }
}

// ---------------------------------------------------------------- art of another size

struct played_case {
  const char *what;
  const char *file;
  spoiler replace;
  bool looks_as_ever;  // the board shows the committed art's tiles
};

// Once refused for being smaller or larger than the art's layout: the game copies fixed
// rectangles with clipping, so it plays on with such a picture and simply shows less of it.
TEST(DataFiles, TheGamePlaysWithPicturesOfAnySize)
{
  const played_case cases[] = {
      {"1 x 1", data_file_name(&art_sheet), plain_png_of(1, 1), false},
      {"300 x 200", data_file_name(&art_sheet), plain_png_of(300, 200), false},
      {"750 x 360", data_file_name(&art_sheet), plain_png_of(750, 360), false},
      {"1501 x 1044", data_file_name(&art_sheet), plain_png_of(1501, 1044), false},
      // A picture within the pixel bound whose file is large: 12 MiB of noise, once refused.
      {"2048 x 2048 of noise", data_file_name(&art_sheet), noise_png_of(2048, 2048), false},
      {"the sheet on a canvas three times its size", data_file_name(&art_sheet), sheet_on_canvas(3), true},
      {"strip of 1 x 1", data_file_name(&insert_strip), plain_png_of(1, 1), true},
      {"strip of 3 x 2", data_file_name(&insert_strip), plain_png_of(3, 2), true},
  };
  for (const played_case &c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.what);
    game_session s;
    s.dir = make_game_dir(SOUND_TO_FILE);
    c.replace(s.dir, s.dir.work + "/" + c.file);
    s.dpy = open_display();
    s.run = launch_game(s.dir);
    s.win = s.dpy ? find_window(s.dpy, WINDOW_W, WINDOW_H, 30) : 0;
    screenshot shot;
    bool looks_as_ever = c.looks_as_ever;
    auto ready = [&](const screenshot &sh) { return frames_running(sh) && (!looks_as_ever || dealt_board(sh, 1)); };
    bool running = s.win && wait_for_screen(s, ready, 60, shot);
    // Keys go to the window under the pointer: Xvfb runs no window manager to give it the focus.
    if (running)
      move_pointer(s.dpy, 140, 5);
    bool ended = running && escape_until_end(s, 30);
    std::vector<std::string> said = game_messages(s.run);
    std::string said_text = game_said(s.run);
    std::string name = std::string("played-") + c.file + "-" + std::to_string(&c - cases);
    end_session(s);
    ASSERT_NE(0u, s.win) << "no window came" << said_text;
    EXPECT_TRUE(running) << "the frames did not run, or no board came; last screen: " << keep_screenshot(shot, name);
    EXPECT_TRUE(ended) << "Escape did not end the game";
    EXPECT_EQ(0, s.run.status) << said_text;
    EXPECT_TRUE(said.empty()) << said_text;
  }
}

// ---------------------------------------------------------------- the environment

// The PNG reader would correct the art for the screen's gamma when SCREEN_GAMMA says so, and
// the empty cell, known by its exact colour, would no longer be found: no tile could move.
TEST(DataFilesEnvironment, ArtReadsTheSameWhateverScreenGammaSays)
{
  for (const char *gamma : {"1.0", "1.8", "2.4", "nan"}) {
    SCOPED_TRACE(std::string("SCREEN_GAMMA=") + gamma);
    game_session s;
    std::string why;
    bool started = start_session(s, SOUND_TO_FILE, why, {std::string("SCREEN_GAMMA=") + gamma});
    screenshot shot;
    auto ready = [](const screenshot &sh) { return frames_running(sh) && dealt_board(sh, 1); };
    bool dealt = started && wait_for_screen(s, ready, 60, shot);
    bool synced = dealt && sync_pointer(s);
    bool slid = false;
    if (synced) {
      // A fresh board has its empty cell last; the cell above it holds a movable tile.
      constexpr int CELL = 6;
      move_pointer(s.dpy, cell_centre_x(1, CELL), cell_centre_y(1, CELL));
      sleep_s(0.2);
      press_button(s.dpy, 1);
      slid = wait_for_screen(
          s, [](const screenshot &sh) { return read_board(sh, 1)[CELL - 1] == 0; }, 20, shot);
      release_button(s.dpy, 1);
    }
    bool ended = synced && escape_until_end(s, 30);
    std::string said = game_said(s.run);
    end_session(s);
    std::string name = std::string("gamma-") + gamma;
    ASSERT_TRUE(started) << why;
    EXPECT_TRUE(dealt) << "no level-1 board came; last screen: " << keep_screenshot(shot, name) << said;
    EXPECT_TRUE(synced) << "the game does not follow the pointer";
    EXPECT_TRUE(slid) << "the tile above the empty cell did not slide; " << keep_screenshot(shot, name);
    EXPECT_TRUE(ended) << "Escape did not end the game";
    EXPECT_EQ(0, s.run.status) << said;
  }
}

}  // namespace
