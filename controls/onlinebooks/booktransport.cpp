// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/booktransport.h"

#include <sstream>

#include "controls/onlinebooks/textutilities.h"
#include "platform/core/text.h"

namespace bibliant {

// Interprets the textual parts of a transfer: response headers, FTP directory listings and file
// name patterns. Header compares names in lower case and returns the first match, and
// ContentLength builds on it. ParseFtpListing splits each line into fields to recognise its form,
// then has AfterFields take the name from the line itself. Nothing here keeps state between calls.
std::optional<std::string> TransferResponse::Header(std::string_view name) const {
  const std::string lower = LowerAnsi(name);
  for (const auto& [key, value] : headers) {
    if (LowerAnsi(key) == lower) return value;
  }
  return std::nullopt;
}

uint64_t TransferResponse::ContentLength() const {
  const std::optional<std::string> v = Header("Content-Length");
  if (!v) return 0;
  const long long n = ParseDecimal(*v);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

namespace {

std::string TrimLineEnd(const std::string& s) { return std::string(zt::text::RTrimAny(s, "\r\n")); }

// The text after the first count blank-separated fields of the line.
std::string AfterFields(const std::string& line, int count) {
  std::size_t pos = 0;
  for (int i = 0; i < count; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return std::string();
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return std::string();
  }
  // Cutting the name from the line keeps the blanks inside it: "01-01-03 12:00PM 1234 my  book"
  // with count 3 gives "my  book".
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? std::string() : TrimLineEnd(line.substr(pos));
}

}  // namespace

std::vector<FtpEntry> ParseFtpListing(std::string_view text) {
  std::vector<FtpEntry> out;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    // Ten mode characters beginning with "-" mark a plain file, so directory lines ("d") and links
    // ("l") fail here. The size is the fifth field and the name follows the eighth.
    if (fields.size() >= 9 && fields[0].size() == 10 && fields[0][0] == '-') {
      const std::string name = AfterFields(line, 8);
      if (!name.empty()) out.push_back({name, static_cast<uint64_t>(ParseDecimal(fields[4]))});
    } else if (fields.size() >= 4 && fields[0].find('-') != std::string::npos && fields[2] != "<DIR>" &&
               !fields[2].empty() && fields[2][0] >= '0' && fields[2][0] <= '9') {
      const std::string name = AfterFields(line, 3);
      if (!name.empty()) out.push_back({name, static_cast<uint64_t>(ParseDecimal(fields[2]))});
    }
  }
  return out;
}

bool MatchesPattern(std::string_view name, std::string_view pattern, bool ignoreCase) {
  auto same = [ignoreCase](char a, char b) {
    return ignoreCase ? LowerAnsiChar(a) == LowerAnsiChar(b) : a == b;
  };
  // Iterative matching with one remembered star.
  std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes behind it. For
      // "aab" against "*ab", "b" fails at the second "a"; mark becomes 1, and "ab" then matches
      // from there.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Stars left over match an empty run; another leftover character would need a byte the name no
  // longer has.
  return p == pattern.size();
}

}  // namespace bibliant
