// A damaged data file stops the game at start-up with one line that names the file and exit
// status 1: never a crash, never a game that plays on with a broken picture, font or sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_process.h"

namespace {

enum damage { MISSING, EMPTY, TRUNCATED, OTHER_KIND };
const char *const DAMAGE_NAMES[] = {"missing", "empty", "truncated", "of another kind"};

// Another of the game's own files, of a different kind, under the damaged file's name.
std::string stand_in_for(const std::string &name)
{
  std::string ext = name.substr(name.size() - 3);
  if (ext == "png") return "s3.wav";
  if (ext == "pcx") return "ost.png";
  return "c10.pcx";
}

void spoil(const std::string &work, const std::string &name, damage how)
{
  std::string path = work + "/" + name;
  std::string good = read_file(path);
  switch (how) {
  case MISSING: std::filesystem::remove(path); break;
  case EMPTY: write_file(path, ""); break;
  case TRUNCATED: write_file(path, good.substr(0, good.size() / 2)); break;
  case OTHER_KIND: write_file(path, read_file(work + "/" + stand_in_for(name))); break;
  }
}

TEST(DataFiles, EachDamagedFileIsNamedInOneLineWithExitOne)
{
  const char *const files[] = {"cgr.png", "ost.png", "F16.pcx", "c10.pcx", "s3.wav", "s5.wav", "s7.wav"};
  for (const char *file : files) {
    for (damage how : {MISSING, EMPTY, TRUNCATED, OTHER_KIND}) {
      SCOPED_TRACE(std::string(file) + " " + DAMAGE_NAMES[how]);
      game_dir dir = make_game_dir(SOUND_TO_FILE);
      spoil(dir.work, file, how);
      game_run run = launch_game(dir);
      bool ended = wait_for_end(run, 20);
      std::vector<std::string> said = game_messages(run);
      remove_game_dir(dir);
      EXPECT_TRUE(ended) << "the game started and played on";
      if (!ended) continue;
      EXPECT_EQ(1, run.status) << (run.status > 128 ? "ended by a signal" : "");
      ASSERT_EQ(1u, said.size()) << "expected one line on stderr" << game_said(run);
      EXPECT_NE(std::string::npos, said[0].find(file)) << said[0];
    }
  }
}

}  // namespace
