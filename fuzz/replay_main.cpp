// A plain entry for the fuzz targets: runs each file given (or each file in each folder given)
// through the target once, so that valgrind can watch the library's own code, which the
// sanitizers of the fuzzing build do not see into.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

static void run_file(const std::filesystem::path &path)
{
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

int main(int argc, char **argv)
{
  long files = 0;
  for (int i = 1; i < argc; i++) {
    std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto &entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file())
          run_file(entry.path()), files++;
      }
    } else {
      run_file(arg), files++;
    }
  }
  std::printf("replayed %ld files\n", files);
  return 0;
}
