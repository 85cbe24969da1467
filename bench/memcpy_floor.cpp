// The floor under every presentation: a plain memcpy of as many bytes as the back buffer holds.
// No copy of the buffer to any screen can be faster than this.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

constexpr int BUFFER_BYTES = 480 * 360 * 3;

static void BM_memcpy_floor(benchmark::State &state)
{
  std::vector<unsigned char> from(BUFFER_BYTES, 7);
  std::vector<unsigned char> to(BUFFER_BYTES, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), BUFFER_BYTES);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(BUFFER_BYTES));
}
BENCHMARK(BM_memcpy_floor);
