// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/spoolerpaths.h"

#include "platform/core/roots.h"

namespace audiospooler {

std::string SpoolerFolder(const std::string& value) {
  std::string folder = value;
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  if (!IsMissingSetting(folder)) zt::roots::EnsureDir(folder);
  return folder;
}

bool IsMissingSetting(const std::string& value) { return value.size() <= 1; }

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
        word.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        word.push_back(c);
      }
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      inWord = true;
      if (c == '"')
        quoted = true;
      else
        word.push_back(c);
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  if (words.empty()) return std::nullopt;
  return words;
}

}  // namespace audiospooler
