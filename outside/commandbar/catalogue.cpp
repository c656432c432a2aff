// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/commandbar/catalogue.h"

#include <cstring>
#include <optional>
#include <unordered_map>

#include "outside/commandbar/commandbarerrors.h"
#include "outside/commandbar/shortcutkeys.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::commandbar {
namespace {

// The catalogue is a few tens of kilobytes; anything far larger is not one.
constexpr uint64_t kMaxCatalogueBytes = 4 * 1024 * 1024;
// In order: id, caption, kind, shortcut, states, bar opened, icon, tool tip.
constexpr std::size_t kEntryFields = 8;

// Reads the text in one pass, line by line, and checks references between records at the end. It
// keeps only a view of the text, which must outlive it, and Run hands the result away, so a parser
// serves one run.
class Parser {
 public:
  Parser(std::string_view text, const std::string& fileName) : text_(text) {
    result_.file = fileName;
  }

  Catalogue Run() {
    // A UTF-8 byte order mark would otherwise become part of the first field and hide a leading
    // "bar" or "#".
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
    std::size_t pos = 0;
    while (pos <= text_.size()) {
      // Without a further newline the line runs to the end of the text, so a last line needs no
      // line end. An empty text gives one empty line and then fails in Finish for want of a bar.
      const std::size_t end = std::min(text_.find('\n', pos), text_.size());
      std::string_view line = text_.substr(pos, end - pos);
      ++line_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(line);
      if (end == text_.size()) break;
      pos = end + 1;
    }
    Finish();
    return std::move(result_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what, int line = 0) const {
    Raise(kErrCatalogue,
          result_.file + ", line " + std::to_string(line ? line : line_) + ": " + what);
  }

  void Line(std::string_view line) {
    if (line.empty() || line[0] == '#') return;
    if (!zt::text::IsValidUtf8(line)) Fail("the line is not UTF-8 text");
    for (char c : line) {
      // The cast matters: where char is signed, the bytes of non-ASCII letters are negative and
      // would pass for control characters.
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t') Fail("a control character");
    }
    const std::vector<std::string> fields = zt::text::Split(line, "\t");
    if (fields[0] == "bar") return BarRecord(fields);
    if (fields[0] == "nobar") {
      if (fields.size() != 1) Fail("\"nobar\" takes no fields");
      // No current bar together with placed_ set is the state after "nobar"; BarRecord knows it by
      // this and refuses further bars.
      bar_.reset();
      placed_ = true;
      return;
    }
    Entry(fields);
  }

  void BarRecord(const std::vector<std::string>& fields) {
    if (fields.size() != 2 || fields[1].empty()) Fail("a bar record is \"bar\", a tab and the name");
    if (placed_ && !bar_) Fail("bars come before the entries on no bar");
    for (const CatalogueBar& b : result_.bars) {
      if (b.name == fields[1]) Fail("the bar \"" + fields[1] + "\" is given twice");
    }
    result_.bars.push_back(CatalogueBar{fields[1], {}});
    // An index and not a pointer, because adding a bar may move the others in memory.
    bar_ = result_.bars.size() - 1;
    placed_ = true;
  }

  // Zero is a valid kind, so an unknown word needs the empty optional. Entry and Finish test for
  // 7, the submenu, by number.
  static std::optional<int16_t> Kind(const std::string& kind) {
    if (kind == "command") return int16_t{0};
    if (kind == "check") return int16_t{1};
    if (kind == "submenu") return int16_t{7};
    if (kind == "separator") return int16_t{8};
    return std::nullopt;
  }

  void Entry(std::vector<std::string> fields) {
    if (!placed_) Fail("an entry before the first bar record");
    // Must come before the resize, which would silently drop extra fields. Missing ones become
    // empty, but an empty kind is refused, so every line of a tool has to repeat its kind.
    if (fields.size() > kEntryFields) Fail("more than eight fields");
    fields.resize(kEntryFields);
    CatalogueTool t;
    t.id = fields[0];
    t.caption = fields[1];
    t.line = line_;
    if (t.id.empty()) Fail("an entry without an id");
    if (t.id.find(' ') != std::string::npos) Fail("an id holds a blank");
    const std::optional<int16_t> type = Kind(fields[2]);
    if (!type) Fail("unknown kind \"" + fields[2] + "\"");
    t.type = *type;
    t.shortcut = ShortcutFromText(fields[3]);
    if (t.shortcut < 0) Fail("unknown shortcut \"" + fields[3] + "\"");
    // Empty words are skipped, so an empty field or a doubled blank is no error.
    for (const std::string& word : zt::text::Split(fields[4], " ")) {
      if (word == "hidden") t.visible = false;
      else if (word == "disabled") t.enabled = false;
      else if (!word.empty()) Fail("unknown state \"" + word + "\"");
    }
    t.opens = fields[5];
    t.icon = fields[6];
    t.toolTip = fields[7];
    // True when exactly one side holds: a submenu without a bar to open, or a command that names
    // one.
    if ((t.type == 7) != !t.opens.empty()) {
      Fail(t.type == 7 ? "a submenu names no bar it opens" : "only a submenu opens a bar");
    }

    // Ids are looked up without regard to case, so "mnuFile" and "MNUFILE" meet here and Repeat
    // can refuse the second spelling.
    const std::string key = zt::text::Fold(t.id);
    std::size_t index;
    if (auto it = byId_.find(key); it != byId_.end()) {
      index = it->second;
      Repeat(result_.tools[index], fields);
    } else {
      index = result_.tools.size();
      byId_.emplace(key, index);
      // The tool and its raw fields go in together, because Repeat uses one index for both lists.
      result_.tools.push_back(std::move(t));
      firstFields_.push_back(std::move(fields));
    }
    // The index is added even if the bar already has it, so a tool may stand twice on one bar.
    // After "nobar" the tool is only in the tool list.
    if (bar_) result_.bars[*bar_].entries.push_back(index);
  }

  // A later line of a tool already described: the same id and kind, and
  // every other field empty or as first given.
  void Repeat(const CatalogueTool& first, const std::vector<std::string>& fields) const {
    // The position is worked out from the address, so first must be an element of result_.tools
    // and not a copy.
    const std::vector<std::string>& was = firstFields_[&first - result_.tools.data()];
    const std::string where = " (described at line " + std::to_string(first.line) + ")";
    if (fields[0] != was[0]) Fail("\"" + fields[0] + "\" differs in case from \"" + was[0] + "\"" + where);
    if (fields[2] != was[2]) Fail("\"" + fields[0] + "\" changes its kind" + where);
    for (std::size_t i = 1; i < kEntryFields; ++i) {
      // Fields are compared as written: "hidden disabled" repeated as "disabled hidden" counts as
      // a difference.
      if (!fields[i].empty() && fields[i] != was[i]) {
        Fail("\"" + fields[0] + "\" differs from its first description" + where);
      }
    }
  }

  // Waits for the end of the text because a submenu may open a bar that is only described further
  // down. Bar names must match exactly, case included.
  void Finish() {
    if (result_.bars.empty()) Fail("the file holds no bar", line_);
    for (const CatalogueTool& t : result_.tools) {
      if (t.type != 7) continue;
      bool found = false;
      for (const CatalogueBar& b : result_.bars) found = found || b.name == t.opens;
      if (!found) Fail("\"" + t.id + "\" opens the unknown bar \"" + t.opens + "\"", t.line);
    }
  }

  std::string_view text_;
  Catalogue result_;
  std::optional<std::size_t> bar_;  // the bar being filled; none: on no bar
  bool placed_ = false;             // a bar or nobar record has been read
  int line_ = 0;
  std::unordered_map<std::string, std::size_t> byId_;
  std::vector<std::vector<std::string>> firstFields_;  // as each tool was first given
};

}  // namespace

Catalogue ParseCatalogue(std::string_view text, const std::string& fileName) {
  return Parser(text, fileName).Run();
}

Catalogue ReadCatalogue(const std::string& path) {
  int error = 0;
  const std::optional<std::string> text = zt::files::ReadFile(path, &error, kMaxCatalogueBytes);
  if (!text) {
    Raise(zt::errnum::kFileNotFound,
          path + ": the file cannot be read (" + std::strerror(error) + ")");
  }
  // The parser only views the text, which lives here until the call is done; the path serves as
  // the name in its messages.
  return ParseCatalogue(*text, path);
}

}  // namespace zt::commandbar
