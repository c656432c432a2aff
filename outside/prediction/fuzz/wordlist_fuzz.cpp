// Zandrel Tessaly - GPL-3.0-or-later
// Fuzz entry for the prediction engine's word lists, which a student may be
// handed from anywhere: the input's lines, in a checked file of the kind
// (its count and CRC fitted, so the lines themselves are read), or, when
// its first byte is odd, the bytes as the file; a file loads or is
// refused with a reason, and a list loaded
// saves and loads again to the same words.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "outside/prediction/foresel.h"
#include "outside/prediction/foresel_p.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"

namespace {

#define Check(cond) \
  ((cond) ? void(0) : (std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__), std::abort()))

using FORESELLibCtl::Predictor;

// The file the input becomes, in a private folder of this run.
std::string FileOf(const uint8_t* data, size_t size, std::string_view kind) {
  static const zt::temp::ScopedFolder folder("fuzz-");
  const std::string path = folder.Path() + "/input";
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string file;
  if (data[0] & 1) {
    file = std::string(bytes);
  } else {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= bytes.size();) {
      std::size_t end = bytes.find('\n', at);
      if (end == std::string_view::npos) end = bytes.size();
      lines.emplace_back(bytes.substr(at, end - at));
      at = end + 1;
    }
    file = FORESELLibCtl::WrapChecked(kind, lines);
  }
  zt::files::ReplaceFile(path, file);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string path = FileOf(data, size, "Zandrel Tessaly word list");
  Predictor p;
  if (p.LoadList("fuzz", path, FORESELLibCtl::kListPredicts) == 0) {
    Check(!p.LastProblem().empty());
    return 0;
  }
  std::vector<std::string> words;
  for (std::string w = p.FirstListWord("fuzz"); !w.empty(); w = p.NextListWord()) {
    words.push_back(w);
    std::string help;
    Check(p.IsInList("fuzz", w) != 0);
    Check(p.ListHelpText("fuzz", w, help) != 0);
    for (std::string r = p.FirstRelatedWord("fuzz", w); !r.empty(); r = p.NextRelatedWord()) {
    }
  }
  p.FirstCompletion(words.empty() ? "a" : words.front().substr(0, 1));
  Check(p.SaveList("fuzz", path + ".saved") != 0);
  Predictor again;
  Check(again.LoadList("fuzz", path + ".saved", 0) != 0);
  std::vector<std::string> back;
  for (std::string w = again.FirstListWord("fuzz"); !w.empty(); w = again.NextListWord())
    back.push_back(w);
  Check(back == words);
  return 0;
}
