// The committed data files, loaded with the real library, keep every rule the game relies on:
// the rules of their kind, whichever file it is, and those of what each file is for; each rule
// check notices a copy damaged where the game would break; and the folder's README names every
// file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "asset_rules.h"
#include "puzzle/level.h"
#include "screens/art_regions.h"
#include "shell/resources.h"
#include "screens/instructions.h"

namespace {

// Every letter the game's texts may draw, and how long any of its sounds may last.
const char *const EVERY_LETTER = "0123456789ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
constexpr double SHORTEST_SOUND_S = 0.05;
constexpr double LONGEST_SOUND_S = 3.0;

// A picture the library reads in the game's colour depth; a font drawn in one colour, with
// every letter; a sample that keeps check_sample's rules. A new file of a kind the game has is
// held to them without a line of its own here.
TEST(DataFiles, EachKeepsTheRulesOfItsKind)
{
  for (const data_file &f : DATA_FILES) {
    SCOPED_TRACE(f.name);
    switch (f.kind) {
    case PNG_PICTURE: {
      BITMAP *b = load_picture(f.name);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(bitmap_color_depth(b), 24);
      destroy_bitmap(b);
      break;
    }
    case PCX_FONT: {
      FONT *font = load_game_font(f.name);
      ASSERT_NE(font, nullptr);
      EXPECT_TRUE(is_mono_font(font));
      EXPECT_EQ(check_font_has_glyphs(font, EVERY_LETTER), "");
      destroy_font(font);
      break;
    }
    case WAV_SAMPLE: {
      SAMPLE *s = load_game_sample(f.name);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(check_sample(s, SHORTEST_SOUND_S, LONGEST_SOUND_S), "");
      destroy_sample(s);
      break;
    }
    }
  }
}

// The names in the first column of the README's table of files.
std::set<std::string> files_the_readme_names()
{
  std::ifstream in(std::string(ASSETS_DIR) + "/README.md");
  std::set<std::string> names;
  const std::regex row(R"(^\| `([^`]+)` \|)");
  std::smatch m;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, row))
      names.insert(m[1]);
  return names;
}

TEST(DataFiles, TheReadmeDescribesEachAndNoOther)
{
  std::set<std::string> described = files_the_readme_names();
  for (const data_file &f : DATA_FILES)
    EXPECT_EQ(described.erase(f.name), 1u) << "assets/README.md has no line for " << f.name;
  for (const std::string &name : described)
    ADD_FAILURE() << "assets/README.md describes " << name << ", which the game does not read";
}

BITMAP *sheet()
{
  static BITMAP *b = load_picture(data_file_name(&art_sheet));
  return b;
}

BITMAP *strip()
{
  static BITMAP *b = load_picture(data_file_name(&insert_strip));
  return b;
}

TEST(ArtFiles, LoadWithTheirRegionsInside)
{
  ASSERT_NE(sheet(), nullptr);
  ASSERT_NE(strip(), nullptr);
  EXPECT_EQ(check_sheet_size(sheet()), "");
  EXPECT_EQ(check_strip_size(strip()), "");
}

TEST(ArtFiles, KeepTheColourRules)
{
  ASSERT_NE(sheet(), nullptr);
  ASSERT_NE(strip(), nullptr);
  EXPECT_EQ(check_board_well(sheet()), "");
  EXPECT_EQ(check_face_probes(sheet()), "");
  EXPECT_EQ(check_outside_points(sheet()), "");
  EXPECT_EQ(check_insert_frames(strip()), "");
  EXPECT_EQ(check_sweep_pixel(sheet()), "");
  EXPECT_EQ(check_captions_opaque(sheet()), "");
  EXPECT_EQ(check_number_glyphs(sheet()), "");
}

// One damage per case, on a fresh copy of the committed picture; the named rule must fail.
struct damage_case {
  const char *name;
  bool on_strip;
  int x, y, r, g, b;
  std::function<std::string(BITMAP *)> rule;
};

TEST(ArtRules, NoticeDamagedCopies)
{
  ASSERT_NE(sheet(), nullptr);
  ASSERT_NE(strip(), nullptr);
  const level_values &l3 = LEVEL_TABLE[2];
  const damage_case cases[] = {
      {"sweep pixel painted black", false, 160, 7, 0, 0, 0, check_sweep_pixel},
      {"gap between level 1 tiles painted", false, 255, 100, 200, 200, 200, check_board_well},
      {"margin corner of level 2 painted", false, 150, 16, 0, 0, 0, check_board_well},
      {"level 3 last cell painted", false, 430, 300, 255, 255, 255, check_board_well},
      {"level 2 face probe in the empty colour", false, 539, 387, 1, 99, 18, check_face_probes},
      {"level 1 face probe in the empty colour", false, 410, 356, 1, 99, 18, check_face_probes},
      {"outside point of level 3 in the empty colour", false, 473, 299, 1, 99, 18, check_outside_points},
      {"outside point below level 1 in the empty colour", false, 307, 337, 1, 99, 18, check_outside_points},
      {"last frame of level 3 in the empty colour", true, INSERT_STEP * (INSERT_FRAMES - 1) + 8, INSERT_STEP * 2 + 31,
       1, 99, 18, check_insert_frames},
      {"caption with a mask hole", false, 620, 150, 255, 0, 255, check_captions_opaque},
      {"number glyph cut at its edge", false, 24 * 30 + 15, l3.glyph_y, 0, 0, 0, check_number_glyphs},
  };
  for (const damage_case &c : cases) {
    BITMAP *src = c.on_strip ? strip() : sheet();
    BITMAP *copy = create_bitmap(src->w, src->h);
    blit(src, copy, 0, 0, 0, 0, src->w, src->h);
    putpixel(copy, c.x, c.y, makecol(c.r, c.g, c.b));
    EXPECT_NE(c.rule(copy), "") << c.name;
    destroy_bitmap(copy);
  }
}

TEST(ArtRules, NoticeAnInsertionThatNeverCoversTheProbedPoint)
{
  ASSERT_NE(strip(), nullptr);
  BITMAP *copy = create_bitmap(strip()->w, strip()->h);
  blit(strip(), copy, 0, 0, 0, 0, copy->w, copy->h);
  for (int k = 0; k < INSERT_FRAMES; k++)
    putpixel(copy, INSERT_STEP * k + 51, 7, makecol(255, 0, 255));
  EXPECT_NE(check_insert_frames(copy), "");
  destroy_bitmap(copy);
}

// Every text the game draws with its two fonts, and the room it has (every letter of every
// font is checked above).
struct font_case {
  const char *file;
  const char *text;
  int max_width;
};

std::vector<font_case> font_cases()
{
  std::vector<font_case> cases = {
      {data_file_name(&font_large), " 123 ", 104},
      {data_file_name(&font_large), " 0123456789 ", 480},
      {data_file_name(&font_small), "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", 480},
      {data_file_name(&font_large), "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", 480},
  };
  // The instructions' lines in the two fonts; the library's built-in font draws the credits.
  for (const info_line &l : INFO_LINES)
    if (l.face != INFO_FONT_BUILT_IN)
      cases.push_back({data_file_name(l.face == INFO_FONT_LARGE ? &font_large : &font_small), l.text, 480});
  return cases;
}

TEST(Fonts, DrawEveryTextOfTheGameWithRealGlyphs)
{
  for (const font_case &c : font_cases()) {
    FONT *f = load_game_font(c.file);
    ASSERT_NE(f, nullptr) << c.file;
    EXPECT_EQ(check_font_has_glyphs(f, c.text), "") << c.file << ": " << c.text;
    EXPECT_LE(text_length(f, c.text), c.max_width) << c.file << ": " << c.text;
    EXPECT_GT(text_length(f, c.text), 0) << c.file;
    destroy_font(f);
  }
}

TEST(Fonts, AreSizedForTheirPlaces)
{
  FONT *large = load_game_font(data_file_name(&font_large));
  FONT *small = load_game_font(data_file_name(&font_small));
  ASSERT_NE(large, nullptr);
  ASSERT_NE(small, nullptr);
  EXPECT_GE(text_height(large), 14);
  EXPECT_GE(text_height(small), 10);
  EXPECT_LT(text_height(small), text_height(large));
  // The move count fits in the counter slot (28 rows, text top 3 rows down).
  EXPECT_LE(text_height(large), 28 - 3);
  // The instructions' first line ends above the second, and the body lines keep to their
  // rows (22 each).
  EXPECT_LE(text_height(large), INFO_LINES[1].y - INFO_LINES[0].y);
  EXPECT_LE(text_height(small), INFO_LINES[2].y - INFO_LINES[1].y);
  destroy_font(large);
  destroy_font(small);
}

TEST(FontRules, NoticeAFontWithoutPolishLetters)
{
  FONT *f = load_game_font(data_file_name(&font_small));
  ASSERT_NE(f, nullptr);
  FONT *ascii = extract_font_range(f, ' ', '~');
  ASSERT_NE(ascii, nullptr);
  EXPECT_EQ(check_font_has_glyphs(ascii, "Zabawa polega"), "");
  EXPECT_NE(check_font_has_glyphs(ascii, "ułozeniu"), "");
  destroy_font(ascii);
  destroy_font(f);
}

// What each sound is for narrows how long it lasts.
struct sample_case {
  const char *file;
  double min_seconds, max_seconds;
};

TEST(Samples, LastAsLongAsWhatTheySoundFor)
{
  const sample_case cases[] = {
      {data_file_name(&snd_tile), 0.06, 0.12},
      {data_file_name(&snd_done), 1.0, 2.0},
      {data_file_name(&snd_sweep), 1.5, 2.5},
  };
  for (const sample_case &c : cases) {
    SAMPLE *s = load_game_sample(c.file);
    ASSERT_NE(s, nullptr) << c.file;
    EXPECT_EQ(check_sample(s, c.min_seconds, c.max_seconds), "") << c.file;
    destroy_sample(s);
  }
}

TEST(SampleRules, NoticeClippingAndAHardStart)
{
  SAMPLE *s = load_game_sample(data_file_name(&snd_tile));
  ASSERT_NE(s, nullptr);
  unsigned short *d = static_cast<unsigned short *>(s->data);
  unsigned short first = d[0], middle = d[s->len / 2];
  d[s->len / 2] = 0xFFFF;
  EXPECT_NE(check_sample(s, 0.0, 10.0), "");
  d[s->len / 2] = middle;
  d[0] = 0x8000 + 12000;
  EXPECT_NE(check_sample(s, 0.0, 10.0), "");
  d[0] = first;
  EXPECT_EQ(check_sample(s, 0.0, 10.0), "");
  destroy_sample(s);
}

}  // namespace
