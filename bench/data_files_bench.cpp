// Loading the data files the game's way (read whole, checked where a reader would trust the
// file, then decoded from memory: a picture by libpng with the PNG add-on's transforms, a
// font grid by the library's PCX reader and grabbing, a sample by its WAV reader) against the
// library's own loaders of the same files, each file alone and all of them together, side by
// side in one run; and refusing a hostile file. Headless, with the committed data files.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include <allegro.h>
#include <loadpng.h>

#include "desktop/data_files.h"
#include "shell/resources.h"
#include "support/headless.h"

static std::string asset(int file)
{
  return std::string(ASSETS_DIR) + "/" + DATA_FILES[file].name;
}

static void destroy_loaded(int file, void *loaded)
{
  switch (DATA_FILES[file].kind) {
  case PNG_PICTURE:
    destroy_bitmap(static_cast<BITMAP *>(loaded));
    break;
  case PCX_FONT:
    destroy_font(static_cast<FONT *>(loaded));
    break;
  case WAV_SAMPLE:
    destroy_sample(static_cast<SAMPLE *>(loaded));
    break;
  }
}

static void *load_the_game_way(int file)
{
  data_refusal refusal;
  switch (DATA_FILES[file].kind) {
  case PNG_PICTURE:
    return load_data_file(DATA_FILES[file].name, ASSETS_DIR, decode_picture, &refusal);
  case PCX_FONT:
    return load_data_file(DATA_FILES[file].name, ASSETS_DIR, decode_font, &refusal);
  case WAV_SAMPLE:
    break;
  }
  return load_data_file(DATA_FILES[file].name, ASSETS_DIR, decode_sample, &refusal);
}

static void *load_the_library_way(int file)
{
  switch (DATA_FILES[file].kind) {
  case PNG_PICTURE:
    _png_screen_gamma = 0.0;  // as the game reads its art
    return load_png(asset(file).c_str(), default_palette);
  case PCX_FONT:
    return load_font(asset(file).c_str(), default_palette, nullptr);
  case WAV_SAMPLE:
    break;
  }
  return load_sample(asset(file).c_str());
}

// A game loads its files once. Loading them over and over, as here, leaves the allocator to
// decide each time whether the heap's top, freed, has grown past its trim threshold (twice the
// largest block it last handed back to the system): a few KB more or less decide whether the next
// round faults all its pages in afresh. Both ways are measured with the allocator keeping its
// pages, so that the figures compare the loads and not where that threshold happens to fall.
static void keep_allocator_pages()
{
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

static void BM_load(benchmark::State &state, void *(*load)(int))
{
  start_headless_library();
  keep_allocator_pages();
  int file = static_cast<int>(state.range(0));
  state.SetLabel(DATA_FILES[file].name);
  for (auto _ : state) {
    void *loaded = load(file);
    if (!loaded) {
      state.SkipWithError("the file did not load");
      break;
    }
    destroy_loaded(file, loaded);
  }
}
BENCHMARK_CAPTURE(BM_load, game_way, load_the_game_way)
    ->DenseRange(0, DATA_FILE_COUNT - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_load, library_way, load_the_library_way)
    ->DenseRange(0, DATA_FILE_COUNT - 1)
    ->Unit(benchmark::kMicrosecond);

// The data files in the game's order, as a start-up loads them.
static void BM_load_all(benchmark::State &state, void *(*load)(int))
{
  start_headless_library();
  keep_allocator_pages();
  void *loaded[DATA_FILE_COUNT];
  for (auto _ : state) {
    for (int file = 0; file < DATA_FILE_COUNT; file++) {
      if (!(loaded[file] = load(file)))
        state.SkipWithError("a file did not load");
    }
    for (int file = 0; file < DATA_FILE_COUNT; file++) {
      if (loaded[file])
        destroy_loaded(file, loaded[file]);
    }
  }
}
BENCHMARK_CAPTURE(BM_load_all, game_way, load_the_game_way)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_load_all, library_way, load_the_library_way)->Unit(benchmark::kMicrosecond);

// A sheet that declares 27000 x 27000 pixels: refused from its header.
static void BM_refuse_huge_picture(benchmark::State &state)
{
  start_headless_library();
  std::vector<unsigned char> b = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                  0,    0x69, 0x78, 0,   0,    0x69, 0x78, 8,    2, 0, 0, 0,  0,   0,   0,   0};
  for (auto _ : state) {
    data_refusal refusal;
    BITMAP *loaded = decode_picture(b.data(), b.size(), &refusal);
    benchmark::DoNotOptimize(loaded);
    if (loaded)
      state.SkipWithError("the huge picture loaded");
  }
}
BENCHMARK(BM_refuse_huge_picture);
BENCHMARK_MAIN();
