// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/printerbehavior.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/roots.h"
#include "platform/core/text.h"
#include "platform/gdi/printer.h"

namespace Docuvant {
namespace {

// Keeps per-printer settings in an INI file that is read again from disk on each lookup and
// rewritten whole on each change. Reading and writing share the same line splitter, section
// decoder and key comparison, so both find the same entries. One mutex covers each read and each
// read-change-write cycle within the process. The memory-rendering choice is built on top of
// these: it uses a stored value if there is one, and otherwise asks a supplied driver lookup and
// stores the answer.
constexpr uint64_t kMaxFileBytes = 4 << 20;
// Not recursive: ReadPrinterSetting and WritePrinterSetting lock it themselves, so neither may be
// called while it is held.
std::mutex gFileMutex;  // one change at a time in this process

// Keys match without regard to case, while section names are compared exactly. The casts are
// needed because tolower is undefined for negative char values.
bool SameKey(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Removing "\r" lets files with CR LF line ends parse like the others.
std::string Trim(std::string_view s) { return std::string(zt::text::TrimAny(s, " \t\r")); }

// A section header: "[" escaped name "]".  Nullopt for other lines.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return std::nullopt;
  std::string name;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    // A backslash counts as an escape only if another character follows it before the closing
    // bracket; otherwise it is kept as it stands. "[Tray\[2\]]" gives "Tray[2]".
    if (t[i] == '\\' && i + 2 < t.size()) {
      const char c = t[++i];
      name += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    } else {
      name += t[i];
    }
  }
  return name;
}

// A final line break adds no empty line: "a\nb\n" gives two lines, so repeated rewriting does not
// make the file grow. Blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string ReadWhole() {
  int error = 0;
  return zt::files::ReadFile(PrinterBehaviorPath(), &error, kMaxFileBytes).value_or("");
}

}  // namespace

// The inverse of the decoding in SectionOf; a character escaped here must be undone there, or the
// printer's section is no longer found.
std::string EscapeSectionName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    if (c == '\\' || c == ']' || c == '[') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

const std::string& PrinterBehaviorPath() {
  // A static local is initialised once, even when several threads come here together, so the
  // returned reference stays valid and unchanged.
  static const std::string path = [] {
    const std::string common = zt::roots::CommonDataDir();
    if (zt::roots::EnsureDir(common)) return common + "/PrinterBehavior.ini";
    return zt::roots::ProgramDir() + "/PrinterBehavior.ini";
  }();
  return path;
}

std::optional<std::string> ReadPrinterSetting(const std::string& printer, const std::string& key) {
  std::lock_guard lock(gFileMutex);
  bool inSection = false;
  for (const std::string& line : Lines(ReadWhole())) {
    if (auto section = SectionOf(line)) {
      // Set anew at each header, so if a printer has several sections all are searched and the
      // first matching key wins.
      inSection = *section == printer;
      continue;
    }
    if (!inSection) continue;
    // Only the first "=" separates, so a value may itself contain one.
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (SameKey(Trim(line.substr(0, eq)), key)) return Trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

int32_t ReadPrinterInt(const std::string& printer, const std::string& key, int32_t fallback) {
  const auto value = ReadPrinterSetting(printer, key);
  if (!value) return fallback;
  // The fallback is not used for a key that is present: "24 bit" gives 24, and an empty value
  // gives 0.
  return static_cast<int32_t>(std::strtol(value->c_str(), nullptr, 10));
}

// Replaces the entry where it stands, or else adds it to the printer's section, or else appends a
// new section. Key and value are written as given, so neither may hold a line break, nor the key
// an "=".
bool WritePrinterSetting(const std::string& printer, const std::string& key,
                         const std::string& value, std::string* error) {
  std::lock_guard lock(gFileMutex);
  std::vector<std::string> lines = Lines(ReadWhole());
  const std::string entry = key + "=" + value;
  bool inSection = false, done = false;
  std::size_t sectionEnd = std::string::npos;
  for (std::size_t i = 0; i < lines.size() && !done; ++i) {
    if (auto section = SectionOf(lines[i])) {
      // The next header ends the search, so only the printer's first section is changed; that is
      // also the one the reader looks in first.
      if (inSection) break;
      inSection = *section == printer;
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    const auto eq = lines[i].find('=');
    if (eq != std::string::npos && SameKey(Trim(lines[i].substr(0, eq)), key)) {
      lines[i] = entry;
      done = true;
    } else if (!Trim(lines[i]).empty()) {
      // Marks the place after the last line that is not blank. With "[A]", "UseMemDC=1", "",
      // "[B]", a new key for A goes in at index 2, ahead of the blank line that separates the
      // sections.
      sectionEnd = i + 1;
    }
  }
  if (!done) {
    if (sectionEnd != std::string::npos) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
    } else {
      lines.push_back("[" + EscapeSectionName(printer) + "]");
      lines.push_back(entry);
    }
  }
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  int err = 0;
  if (zt::files::ReplaceFile(PrinterBehaviorPath(), text, &err) != zt::files::ReplaceResult::kOk) {
    if (error) *error = "Cannot write " + PrinterBehaviorPath() + ": " + zt::files::ErrorText(err);
    return false;
  }
  return true;
}

// A stored value is reduced to 0 or 1. An empty driverOf counts as a printer that was not found;
// since nothing is stored then, the next call asks again.
int32_t UseMemDCFor(const std::string& printer, const DriverLookup& driverOf) {
  if (const auto value = ReadPrinterSetting(printer, "UseMemDC"))
    return std::strtol(value->c_str(), nullptr, 10) != 0 ? 1 : 0;
  const auto driver = driverOf ? driverOf(printer) : std::nullopt;
  if (!driver) return 1;
  const bool memory = zt::gdi::IsPostScriptDriver(*driver);
  // The result is ignored on purpose of the answer: if the write fails, the caller still gets the
  // value and it is worked out again next time.
  WritePrinterSetting(printer, "UseMemDC", memory ? "1" : "0");
  return memory ? 1 : 0;
}

DriverLookup SystemDriverLookup() {
  return [](const std::string& printer) -> std::optional<std::string> {
    if (auto info = zt::gdi::FindPrinter(printer)) return info->makeAndModel;
    return std::nullopt;
  };
}

}  // namespace Docuvant
