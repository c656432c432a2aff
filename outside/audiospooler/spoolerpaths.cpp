// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/spoolerpaths.h"

#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "platform/registry/registry.h"

namespace audiospooler {

// Finds the spooler's settings and puts them into usable form. SpoolerSetting prefers a stored
// value and falls back on this function, which answers an unknown name with an empty string.
// SpoolerFolder then makes a value into a folder path, and SplitCommandLine takes apart a command
// quoted as it is here.
std::string DefaultSetting(std::string_view name) {
  if (zt::text::EqualsNoCase(name, kPendingFolderValue))
    return zt::roots::DataDir() + "/AudioSpooler/Pending";
  if (zt::text::EqualsNoCase(name, kCompletedFolderValue))
    return zt::roots::DocumentsDir() + "/Zandrel Tessaly/Audio Files";
  if (zt::text::EqualsNoCase(name, kSpoolerCommandValue)) {
    // One word, quoted: the program folder may hold blanks.
    std::string path = zt::roots::ProgramDir() + "/" + kSpoolerProgramName;
    std::string quoted = "\"";
    for (const char c : path) {
      if (c == '"') quoted += '\\';
      quoted += c;
    }
    return quoted + '"';
  }
  return {};
}

std::string SpoolerSetting(std::string_view name) {
  std::optional<std::string> stored;
  try {
    auto& reg = zt::registry::RegistryControl::Instance();
    stored = reg.ReadValue(reg.MachineRoot(), kSpoolerSettingsKey, name);
  } catch (...) {
    // Settings that cannot be read give the defaults, as missing ones do.
  }
  // A stored empty value still counts as stored and hides the default.
  return stored ? *stored : DefaultSetting(name);
}

std::string SpoolerFolder(const std::string& value) {
  std::string folder = value;
  // An empty value becomes "/", which IsMissingSetting takes as missing, so no folder is made for
  // it.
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
      // Undoes the quoting in DefaultSetting; before any other character a backslash is kept.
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
      // Kept apart from the word's text so that "" gives an empty word.
      inWord = true;
      if (c == '"')
        quoted = true;
      else
        word.push_back(c);
    }
  }
  // An open quote refuses the whole line.
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  if (words.empty()) return std::nullopt;
  return words;
}

}  // namespace audiospooler
