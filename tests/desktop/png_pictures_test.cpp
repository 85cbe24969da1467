// PNG pictures: any well-formed picture within the pixel bound loads as the PNG add-on reads it,
// silently; a picture beyond the bound is refused from its header, a damaged one with libpng's
// words, its half-made bitmap freed.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "desktop/png_files.h"

namespace {

struct picture_case {
  const char *what;
  std::function<bytes()> make;
};

// The picture loads, says nothing on stderr, and has the add-on's pixels.
void expect_read_as_the_add_on_reads(const bytes &png)
{
  data_refusal refusal{};
  testing::internal::CaptureStderr();
  BITMAP *ours = decode_picture(png.data(), png.size(), &refusal);
  std::string said = testing::internal::GetCapturedStderr();
  BITMAP *theirs = library_load_png(png);
  EXPECT_NE(nullptr, ours) << refusal.why;
  ASSERT_NE(nullptr, theirs);
  if (ours) {
    EXPECT_EQ("", picture_difference(ours, theirs));
    destroy_bitmap(ours);
  }
  EXPECT_EQ("", said);
  destroy_bitmap(theirs);
}

// The art's size used to be bound to the layout's (750 x 522 to twice that for the sheet): now
// any picture within the pixel bound is played, and the game shows what it holds.
TEST_F(DataFiles, WellFormedPicturesOfAnySizeLoadSilentlyAsTheLibraryReadsThem)
{
  const picture_case cases[] = {
      {"a 1 x 1 art sheet", [] { return plain_png(1, 1); }},
      {"a 3 x 2 insertion strip", [] { return plain_png(3, 2); }},
      {"the art sheet on a canvas three times its size", [] { return sheet_on_canvas(3); }},
      {"the most pixels, 2048 x 2048", [] { return plain_png(2048, 2048); }},
      {"the longest side, 16384 x 256", [] { return plain_png(16384, 256); }},
      {"a palette of 16 colours with a transparent one",
       [] {
         return with_chunks_before_pixels(written_png(40, 30, PNG_COLOR_TYPE_PALETTE, 4, false),
                                          {chunk("tRNS", {255, 255, 0})});
       }},
      {"grey of 2 bits, interlaced", [] { return written_png(33, 17, PNG_COLOR_TYPE_GRAY, 2, true); }},
      {"grey of 16 bits with a transparent grey",
       [] {
         return with_chunks_before_pixels(written_png(20, 9, PNG_COLOR_TYPE_GRAY, 16, false), {chunk("tRNS", {1, 2})});
       }},
      {"grey and alpha of 16 bits", [] { return written_png(21, 22, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false); }},
      {"true colour and alpha, interlaced", [] { return written_png(31, 29, PNG_COLOR_TYPE_RGB_ALPHA, 8, true); }},
      {"side chunks before and after the pixel chunks",
       [] {
         bytes png = with_chunks_before_pixels(
             written_png(60, 50, PNG_COLOR_TYPE_RGB, 8, false),
             {chunk("gAMA", {0, 1, 0x86, 0xa0}), chunk("sRGB", {0}), chunk("tEXt", text("Title", "x"), false),
              chunk("iCCP", {'x', 0, 0, 'j', 'u', 'n', 'k'}), chunk("prVt", text("our", "own"))});
         insert_at(png, chunk_at(png, "IEND"), chunk("tEXt", text("Author", "us")));
         return png;
       }},
      {"chunks the PNG library warns about and goes without",
       [] {
         bytes palette = with_chunks_before_pixels(written_png(12, 12, PNG_COLOR_TYPE_PALETTE, 2, false),
                                                   {chunk("tRNS", {1, 2, 3, 4, 5}), chunk("tRNS", {0})});
         return palette;
       }},
      {"a grey picture's palette, and a colour beyond its depth",
       [] {
         return with_chunks_before_pixels(written_png(12, 7, PNG_COLOR_TYPE_GRAY, 4, false),
                                          {chunk("PLTE", {1, 2, 3}), chunk("tRNS", {0, 99})});
       }},
  };
  for (const picture_case &c : cases) {
    SCOPED_TRACE(c.what);
    expect_read_as_the_add_on_reads(c.make());
  }
}

// Every colour type at every bit depth it may have, plain and interlaced: the transforms and
// the conversion are the add-on's own, for each.
TEST_F(DataFiles, EveryKindOfPNGLoadsAsTheAddOnReadsIt)
{
  const struct {
    int colour_type;
    std::initializer_list<int> depths;
  } kinds[] = {
      {PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}}, {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}}, {PNG_COLOR_TYPE_RGB, {8, 16}},
      {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},    {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}},
  };
  for (const auto &kind : kinds) {
    for (int depth : kind.depths) {
      for (bool interlaced : {false, true}) {
        SCOPED_TRACE("colour type " + std::to_string(kind.colour_type) + ", " + std::to_string(depth) + " bits" +
                     (interlaced ? ", interlaced" : ""));
        expect_read_as_the_add_on_reads(written_png(19, 11, kind.colour_type, depth, interlaced));
      }
    }
  }
}

struct size_case {
  std::uint32_t w, h;
  bool within;
};

// A file of nothing but a header: one within the bound goes on to be found cut short, one
// beyond it is refused for its size before anything of its pixels is made.
TEST_F(DataFiles, PicturesBeyondThePixelBoundAreRefusedFromTheirHeader)
{
  const size_case cases[] = {
      {750, 522, true},      {1500, 1044, true},    {749, 522, true},
      {750, 521, true},      {1501, 1044, true},    {1500, 1045, true},
      {300, 200, true},      {1, 1, true},          {750, 360, true},
      {1110, 262, true},     {2220, 524, true},     {1109, 262, true},
      {2048, 2048, true},    {16384, 256, true},    {256, 16384, true},
      {0, 0, false},         {0, 5, false},         {5, 0, false},
      {2049, 2048, false},   {2048, 2049, false},   {16385, 1, false},
      {1, 16385, false},     {27000, 27000, false}, {30000, 30000, false},
      {65536, 21846, false}, {1000000, 716, false}, {0xffffffffu, 0xffffffffu, false},
  };
  for (const size_case &c : cases) {
    std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
    SCOPED_TRACE(size);
    bytes b = png_header(c.w, c.h);
    EXPECT_EQ(nullptr, decode_picture(b.data(), b.size(), &refusal));
    if (c.within)
      EXPECT_TRUE(reason_has("a damaged PNG picture: it stops before its end chunk")) << refusal.why;
    else
      EXPECT_TRUE(reason_has((" of " + size + " pixels; it may have at most 4194304 pixels, 16384 on a side").c_str()))
          << refusal.why;
  }
  // A whole picture just beyond the bound, one row too many.
  bytes whole = plain_png(2048, 2049);
  EXPECT_EQ(nullptr, decode_picture(whole.data(), whole.size(), &refusal));
  EXPECT_TRUE(reason_has("a picture of 2048x2049 pixels; it may have at most 4194304 pixels")) << refusal.why;
}

TEST_F(DataFiles, FilesThatAreNoPNGAreRefusedAsSuch)
{
  struct spoil_case {
    const char *what;
    std::size_t at;
    unsigned char value;
  } cases[] = {
      {"another signature", 1, 'J'},
      {"a header of 14 bytes", 11, 14},
      {"another first chunk", 12, 'i'},
  };
  for (const spoil_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = png_header(750, 522);
    b[c.at] = c.value;
    EXPECT_EQ(nullptr, decode_picture(b.data(), b.size(), &refusal));
    EXPECT_STREQ("not a PNG picture", refusal.why);
  }
  bytes cut = png_header(750, 522);
  cut.resize(23);
  EXPECT_EQ(nullptr, decode_picture(cut.data(), cut.size(), &refusal));
  EXPECT_STREQ("not a PNG picture", refusal.why);
}

// libpng gives up on such a picture partway through its pixels, where the PNG add-on kept the
// bitmap it had made: the sanitizer's leak check, which the headless tests run under, sees one.
TEST_F(DataFiles, APictureDamagedInItsPixelsIsRefused)
{
  const bytes sheet = contents_of(asset(&art_sheet));
  const std::size_t pixels = 8 + 25 + 12;  // signature, header chunk, the start of the first pixel chunk
  // A side chunk is skipped unread, even one that declares 150 MB: the file ends within it.
  const unsigned char huge_text[] = {0x09, 0x09, 0x09, 0x38, 'z', 'T', 'X', 't', 'k', 0, 0};
  struct damage_case {
    const char *what;
    std::size_t cut_at;   // 0: whole
    std::size_t flip_at;  // 0: no byte flipped
    bool with_huge_text;
    const char *reason;
  } cases[] = {
      {"cut short in its pixels", sheet.size() * 3 / 5, 0, false, "it stops before its end chunk"},
      {"a chunk declaring 150 MB", 0, 0, true, "it stops before its end chunk"},
      {"cut before its end chunk", sheet.size() - 12, 0, false, "it stops before its end chunk"},
      {"a pixel byte changed", 0, pixels + 1000, false, "a damaged PNG picture: "},
      {"a pixel chunk's check sum changed", 0, sheet.size() - 12 - 1, false, "IDAT: CRC error"},
      {"the header's check sum changed", 0, 8 + 25 - 1, false, "IHDR: CRC error"},
      {"the end chunk's check sum changed", 0, sheet.size() - 1, false, "IEND: CRC error"},
      {"a pixel chunk's name spoilt", 0, 8 + 25 + 4, false, "invalid chunk type"},
  };
  for (const damage_case &c : cases) {
    SCOPED_TRACE(c.what);
    bytes b = sheet;
    if (c.cut_at)
      b.resize(c.cut_at);
    if (c.flip_at)
      b[c.flip_at] ^= 0x55;
    if (c.with_huge_text)
      b.insert(b.begin() + 33, std::begin(huge_text), std::end(huge_text));
    EXPECT_EQ(nullptr, decode_picture(b.data(), b.size(), &refusal));
    EXPECT_TRUE(reason_has(c.reason)) << refusal.why;
  }
  bytes no_palette = written_png(8, 8, PNG_COLOR_TYPE_PALETTE, 8, false);
  auto palette = no_palette.begin() + static_cast<long>(chunk_at(no_palette, "PLTE"));
  no_palette.erase(palette, palette + 12 + 3 * 256);
  EXPECT_EQ(nullptr, decode_picture(no_palette.data(), no_palette.size(), &refusal));
  EXPECT_TRUE(reason_has("Missing PLTE before IDAT")) << refusal.why;
  bytes unknown = with_chunks_before_pixels(written_png(8, 8, PNG_COLOR_TYPE_RGB, 8, false), {chunk("CRIT", {1})});
  EXPECT_EQ(nullptr, decode_picture(unknown.data(), unknown.size(), &refusal));
  EXPECT_TRUE(reason_has("a damaged PNG picture: CRIT: unhandled critical chunk")) << refusal.why;
}

// libpng prints its own warning about a damaged side chunk, unless told otherwise; the game
// says nothing about a picture it can use.
TEST_F(DataFiles, APNGLibraryWarningDoesNotReachStderr)
{
  bytes sheet = contents_of(asset(&art_sheet));
  const unsigned char bad_text[] = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 0, 0, 0, 0};
  sheet.insert(sheet.begin() + 33, std::begin(bad_text), std::end(bad_text));
  testing::internal::CaptureStderr();
  BITMAP *b = decode_picture(sheet.data(), sheet.size(), &refusal);
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_NE(b, nullptr) << refusal.why;
  BITMAP *stored = library_load_png(contents_of(asset(&art_sheet)));
  EXPECT_EQ("", picture_difference(b, stored));
  EXPECT_EQ("", said);
  destroy_bitmap(stored);
  destroy_bitmap(b);
}

// The game loads its art while other threads run (the X connection's, the sound's): what they
// write on stderr meanwhile must reach it, so the loading may not turn stderr away.
TEST_F(DataFiles, OtherThreadsLinesReachStderrWhileAPictureLoads)
{
  const bytes sheet = contents_of(asset(&art_sheet));
  testing::internal::CaptureStderr();
  std::atomic<bool> loading{true};
  std::atomic<int> written{0};
  std::thread writer([&] {
    while (loading) {
      if (write(2, "line\n", 5) == 5)
        written++;
      usleep(50);
    }
  });
  for (int i = 0; i < 20; i++) {
    BITMAP *b = decode_picture(sheet.data(), sheet.size(), &refusal);
    if (b)
      destroy_bitmap(b);
  }
  loading = false;
  writer.join();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_GT(written.load(), 0);
  EXPECT_EQ(static_cast<long>(written.load()), std::count(said.begin(), said.end(), '\n'))
      << "lines written on stderr were lost";
}

}  // namespace
