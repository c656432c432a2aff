// Zandrel Tessaly - GPL-3.0-or-later
#include "router/routercommand.h"

#include <sys/stat.h>

#include "platform/core/text.h"
#include "platform/shell/launch.h"

namespace router {

// Splits on spaces and tabs outside quotes. Adjoining quoted and plain pieces join into one word,
// so a"b c"d gives the single word ab cd.
std::vector<std::string> SplitCommandLine(const std::string& line, bool* ok) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Tested before the backslash, which is therefore an ordinary character inside single quotes.
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word.push_back(c);
      continue;
    }
    // Applies both outside quotes and inside double quotes. A backslash that ends the line has
    // nothing to escape and is kept as itself.
    if (c == '\\' && i + 1 < line.size()) {
      word.push_back(line[++i]);
      inWord = true;
      continue;
    }
    if (quote == '"') {
      if (c == '"') quote = 0;
      else word.push_back(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      // Set by the quote itself, so that "" yields an empty word instead of none.
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  // An unclosed quote is reported only here; the words are returned all the same.
  if (ok) *ok = quote == 0;
  return words;
}

// The reverse of SplitCommandLine: a"b becomes "a\"b", which splits back into the same word, and
// an empty word becomes "".
std::string QuoteWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"'\\") == std::string::npos) return word;
  std::string out = "\"";
  for (char c : word) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

std::vector<std::string> CommandForFile(const std::string& line, const std::string& path) {
  std::vector<std::string> words = SplitCommandLine(line);
  // Replacing after the split keeps a path with spaces in one word: /bin/x %s -d with /tmp/a b.tif
  // gives three words, not four.
  for (std::string& w : words) w = zt::text::ReplaceAll(w, "%s", path);
  return words;
}

bool IsUsableCommand(const std::string& line) {
  bool ok = false;
  const std::vector<std::string> words = SplitCommandLine(line, &ok);
  // The program must be an absolute path, so PATH plays no part in finding it.
  if (!ok || words.empty() || words[0].empty() || words[0][0] != '/') return false;
  for (const std::string& w : words)
    if (w.find("%s") != std::string::npos) return true;
  return false;
}

// Drops folders and arguments and lowers the case: /opt/App/Viewer -d %s gives viewer.
std::string ProgramFileOf(const std::string& line) {
  const std::vector<std::string> words = SplitCommandLine(line);
  if (words.empty()) return std::string();
  const std::size_t slash = words[0].rfind('/');
  return zt::text::LCase(slash == std::string::npos ? words[0] : words[0].substr(slash + 1));
}

bool ProgramExists(const std::string& line) {
  const std::vector<std::string> words = SplitCommandLine(line);
  if (words.empty()) return false;
  struct stat st {};
  // Follows symbolic links and asks only for a regular file; permission to execute it is not
  // tested.
  return ::stat(words[0].c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool LaunchWords(const std::vector<std::string>& words, std::string* error, pid_t* pid) {
  if (words.empty() || words[0].empty()) {
    if (error) *error = "no program to start";
    return false;
  }
  // A session of its own: the program outlives the backend or router that
  // started it, and CUPS ending the backend's group does not end it.
  const zt::shell::StartResult r = zt::shell::StartProgram(words, {.newSession = true});
  if (!r.Started() && error) *error = r.error;
  // Written even when the start failed, but left untouched when there was no program word.
  if (pid) *pid = r.pid;
  return r.Started();
}

bool LaunchCommand(const std::string& line, const std::string& path, std::string* error,
                   pid_t* pid) {
  return LaunchWords(CommandForFile(line, path), error, pid);
}

}  // namespace router
