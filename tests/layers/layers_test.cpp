// The rules a newcomer relies on when reading the game, checked on the source tree itself:
// the modules include each other one way, from the desktop plumbing up to the main loop;
// only the input module reads the library's live mouse and keys; only presentation draws on
// the window; declarations live in headers; and no source file grows past what fits in a
// reader's head.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path SOURCE_ROOT = SOURCE_DIR;

// The layers from the bottom: a module may include modules of its own layer or a lower one.
// Within a layer, the one-way rule below still holds.
struct layer {
  const char *prefix;  // a folder of src/ ("desktop/") or one module ("shell/clock")
  int rank;
};
const layer LAYERS[] = {
    {"desktop/", 0},        {"shell/colour", 1},       {"shell/clock", 1},
    {"shell/resources", 1}, {"shell/presentation", 2}, {"shell/holds", 3},
    {"shell/input", 3},     {"shell/startup", 4},      {"puzzle/", 5},
    {"screens/", 6},        {"shell/main_loop", 7},    {"shell/main", 8},
};

// A module is a header and its source: "shell/clock" for src/shell/clock.h and .cpp.
std::string module_of(const fs::path &file)
{
  fs::path relative = fs::relative(file, SOURCE_ROOT / "src");
  return (relative.parent_path() / relative.stem()).generic_string();
}

int rank_of(const std::string &module)
{
  int best = -1;
  std::size_t longest = 0;
  for (const layer &l : LAYERS) {
    std::string p = l.prefix;
    if (module.compare(0, p.size(), p) == 0 && p.size() >= longest) {
      best = l.rank;
      longest = p.size();
    }
  }
  return best;
}

std::vector<fs::path> files_under(const fs::path &dir, const std::set<std::string> &extensions)
{
  std::vector<fs::path> files;
  for (const auto &entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file() && extensions.count(entry.path().extension().string()))
      files.push_back(entry.path());
  }
  return files;
}

std::string contents(const fs::path &file)
{
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every module's includes of other modules of the game.
std::map<std::string, std::set<std::string>> include_graph()
{
  std::map<std::string, std::set<std::string>> graph;
  const std::regex include_line(R"(^\s*#\s*include\s*"([a-z_]+/[a-z_]+)\.h")");
  for (const fs::path &file : files_under(SOURCE_ROOT / "src", {".h", ".cpp"})) {
    std::string module = module_of(file);
    graph[module];
    std::istringstream lines(contents(file));
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, include_line) && m[1] != module)
        graph[module].insert(m[1]);
    }
  }
  return graph;
}

// A path that leads from the module back to itself, or nothing.
bool find_cycle(const std::map<std::string, std::set<std::string>> &graph, const std::string &module,
                std::vector<std::string> &path, std::set<std::string> &done)
{
  for (std::size_t i = 0; i < path.size(); i++) {
    if (path[i] == module) {
      path.erase(path.begin(), path.begin() + static_cast<long>(i));
      path.push_back(module);
      return true;
    }
  }
  if (done.count(module))
    return false;
  path.push_back(module);
  auto it = graph.find(module);
  if (it != graph.end()) {
    for (const std::string &next : it->second) {
      if (find_cycle(graph, next, path, done))
        return true;
    }
  }
  path.pop_back();
  done.insert(module);
  return false;
}

TEST(Layers, EveryModuleHasALayer)
{
  for (const auto &[module, includes] : include_graph())
    EXPECT_GE(rank_of(module), 0) << module << " belongs to no layer: give it one in LAYERS";
}

TEST(Layers, ModulesIncludeOnlyTheirOwnLayerOrLowerOnes)
{
  for (const auto &[module, includes] : include_graph()) {
    for (const std::string &included : includes)
      EXPECT_LE(rank_of(included), rank_of(module)) << module << " includes " << included << ", a layer above it";
  }
}

TEST(Layers, NoModuleIncludesAModuleThatIncludesIt)
{
  auto graph = include_graph();
  std::set<std::string> done;
  for (const auto &[module, includes] : graph) {
    std::vector<std::string> path;
    if (find_cycle(graph, module, path, done)) {
      std::string round;
      for (const std::string &m : path)
        round += (round.empty() ? "" : " -> ") + m;
      ADD_FAILURE() << "modules include each other round: " << round;
      return;
    }
  }
}

// Every line of code (a // comment left out) of the game's sources outside module `home` that
// matches `what`, once `allowed` is taken out of it, fails with `complaint`.
void expect_only_in(const std::string &home, const std::regex &what, const char *complaint,
                    const std::regex &allowed = std::regex("$^"))
{
  for (const fs::path &file : files_under(SOURCE_ROOT / "src", {".h", ".cpp"})) {
    if (module_of(file) == home)
      continue;
    std::istringstream lines(contents(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      number++;
      std::string code = std::regex_replace(line.substr(0, line.find("//")), allowed, "");
      EXPECT_FALSE(std::regex_search(code, what))
          << fs::relative(file, SOURCE_ROOT).string() << ":" << number << " " << complaint << ": " << line;
    }
  }
}

// The library keeps the mouse and the keyboard in globals that anything could read; the game
// reads them in one place, so that a new command or shortcut has one obvious home.
TEST(Input, OnlyTheInputModuleReadsTheLibrarysLiveMouseAndKeys)
{
  expect_only_in("shell/input",
                 std::regex(R"(\b(mouse_[xybz]|mouse_callback|key\s*\[|keyboard_\w*callback|)"
                            R"(poll_mouse|keypressed|readkey)\b)"),
                 "reads the live input");
}

// The frame loop presents a frame when the buffer differs from what it last presented, so it
// must know whenever something else showed the window: everything reaches the window through
// presentation. The library's pointer is the one exception, drawn by the library itself.
TEST(Presentation, OnlyPresentationDrawsOnTheWindow)
{
  expect_only_in("shell/presentation", std::regex(R"(\bscreen\b)"), "draws on the window",
                 std::regex(R"(\bshow_mouse\s*\(\s*screen\s*\))"));
}

// A variable or routine of another module is declared in that module's header, where the
// compiler checks it against the definition; a copy of the declaration in a source file is
// never checked.
TEST(SourceFiles, NoSourceFileOfTheGameDeclaresAnExtern)
{
  const std::regex extern_line(R"(^\s*extern\b)");
  for (const fs::path &file : files_under(SOURCE_ROOT / "src", {".cpp"})) {
    std::istringstream lines(contents(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      number++;
      EXPECT_FALSE(std::regex_search(line, extern_line))
          << fs::relative(file, SOURCE_ROOT).string() << ":" << number << " declares what a header should: " << line;
    }
  }
}

constexpr int MOST_LINES = 300;

TEST(SourceFiles, NoneIsLongerThanThreeHundredLines)
{
  for (const char *folder : {"src", "tests", "tools", "bench", "fuzz"}) {
    for (const fs::path &file : files_under(SOURCE_ROOT / folder, {".h", ".cpp", ".sh", ".py"})) {
      std::istringstream lines(contents(file));
      int count = 0;
      for (std::string line; std::getline(lines, line);)
        count++;
      EXPECT_LE(count, MOST_LINES) << fs::relative(file, SOURCE_ROOT).string() << " has " << count << " lines";
    }
  }
}

}  // namespace
