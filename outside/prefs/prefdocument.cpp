// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/prefs/prefdocument.h"

#include "platform/core/charclass.h"
#include "platform/core/text.h"

namespace zt::prefs {
namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const std::size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  return text::IsValidUtf8(s.substr(i, len)) ? len : 0;
}

void AppendHex(std::string& out, unsigned char b) {
  static const char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out.push_back(kDigits[b >> 4]);
  out.push_back(kDigits[b & 15]);
}

std::string Escape(std::string_view s, bool isKey, bool isSection) {
  std::string out;
  out.reserve(s.size() + 4);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      // A name that begins with a byte-order mark keeps it: at the start
      // of a file the reader would take it for the file's own.
      if (i == 0 && (isKey || isSection) && s.substr(0, 3) == "\xEF\xBB\xBF") out.push_back('\\');
      // A byte that is no part of a UTF-8 character is written as its
      // number, so the line stays text and the value reads back as given.
      if (const std::size_t len = Utf8SequenceAt(s, i)) {
        out.append(s.substr(i, len));
        i += len - 1;
      } else {
        AppendHex(out, b);
      }
      continue;
    }
    if (c == '\0') {
      AppendHex(out, 0);
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '=':
        if (isKey) out += "\\=";
        else out.push_back(c);
        break;
      case ']':
        if (isSection) out += "\\]";
        else out.push_back(c);
        break;
      case '[': case ';': case '#':
        if (i == 0 && (isKey || isSection)) out.push_back('\\');
        out.push_back(c);
        break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Unescapes s up to the first unescaped stop character (or the end);
// *stopAt receives its index.
std::string Unescape(std::string_view s, char stop, std::size_t* stopAt) {
  std::string out;
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
        zt::chars::HexValue(static_cast<unsigned char>(s[i + 2])) >= 0 &&
        zt::chars::HexValue(static_cast<unsigned char>(s[i + 3])) >= 0) {
      out.push_back(static_cast<char>(zt::chars::HexValue(static_cast<unsigned char>(s[i + 2])) * 16 +
                                      zt::chars::HexValue(static_cast<unsigned char>(s[i + 3]))));
      i += 3;
    } else if (c == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out.push_back(n == 'n' ? '\n' : n == 'r' ? '\r' : n);
    } else if (stop && c == stop) {
      break;
    } else {
      out.push_back(c);
    }
  }
  if (stopAt) *stopAt = i;
  return out;
}

}  // namespace

PrefDocument PrefDocument::Parse(std::string_view bytes) {
  PrefDocument doc;
  std::size_t pos = 0;
  // The byte-order marks some editors put first (one or, after a second
  // editor, two) belong to no line.
  while (bytes.substr(pos, 3) == "\xEF\xBB\xBF") pos += 3;
  while (pos < bytes.size()) {
    // A line ends at "\n", "\r\n" or a lone "\r" (an old Mac editor's);
    // the values' own line breaks are escaped, so none is lost.
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view raw = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;

    Line line;
    const bool binary = raw.find('\0') != std::string_view::npos;
    if (binary || !text::IsValidUtf8(raw)) {
      ++doc.damaged_;
      line.raw = std::string(raw);
      doc.lines_.push_back(std::move(line));
      continue;
    }
    if (!raw.empty() && raw[0] == '[') {
      std::size_t stop = 0;
      std::string name = Unescape(raw.substr(1), ']', &stop);
      if (stop + 2 == raw.size()) {
        line.kind = Line::kSection;
        line.name = std::move(name);
        doc.lines_.push_back(std::move(line));
        continue;
      }
    } else if (!raw.empty() && raw[0] != ';' && raw[0] != '#') {
      std::size_t stop = 0;
      std::string key = Unescape(raw, '=', &stop);
      if (stop < raw.size()) {
        line.kind = Line::kEntry;
        line.name = std::move(key);
        line.value = Unescape(raw.substr(stop + 1), 0, nullptr);
        doc.lines_.push_back(std::move(line));
        continue;
      }
    }
    line.raw = std::string(raw);
    doc.lines_.push_back(std::move(line));
  }
  doc.Reindex();
  return doc;
}

void PrefDocument::Reindex() {
  sections_.clear();
  Section* current = nullptr;
  bool firstBlock = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& l = lines_[i];
    if (l.kind == Line::kSection) {
      auto [it, inserted] = sections_.try_emplace(text::Fold(l.name), Section{i, {}, i});
      current = &it->second;
      firstBlock = inserted;
    } else if (l.kind == Line::kEntry && current) {
      // The first of duplicate keys wins, as it does for reading.
      current->keys.try_emplace(text::Fold(l.name), i);
      if (firstBlock) current->lastLine = i;
    }
  }
}

std::string PrefDocument::Serialize() const {
  std::string out;
  for (const Line& l : lines_) {
    switch (l.kind) {
      case Line::kOther: out += l.raw; break;
      case Line::kSection: out += "[" + Escape(l.name, false, true) + "]"; break;
      case Line::kEntry:
        out += Escape(l.name, true, false) + "=" + Escape(l.value, false, false);
        break;
    }
    out.push_back('\n');
  }
  return out;
}

std::optional<std::string> PrefDocument::Get(std::string_view section,
                                             std::string_view key) const {
  auto s = sections_.find(text::Fold(section));
  if (s == sections_.end()) return std::nullopt;
  auto k = s->second.keys.find(text::Fold(key));
  if (k == s->second.keys.end()) return std::nullopt;
  return lines_[k->second].value;
}

void PrefDocument::Set(std::string_view section, std::string_view key,
                       std::string_view value) {
  auto s = sections_.find(text::Fold(section));
  if (s != sections_.end()) {
    auto k = s->second.keys.find(text::Fold(key));
    if (k != s->second.keys.end()) {
      lines_[k->second].value = std::string(value);
      return;
    }
    Line entry;
    entry.kind = Line::kEntry;
    entry.name = std::string(key);
    entry.value = std::string(value);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(s->second.lastLine + 1),
                  std::move(entry));
    Reindex();
    return;
  }
  // A new section goes at the end, after a blank line.
  if (!lines_.empty() && !(lines_.back().kind == Line::kOther && lines_.back().raw.empty())) {
    lines_.push_back(Line{});
  }
  Line header;
  header.kind = Line::kSection;
  header.name = std::string(section);
  lines_.push_back(std::move(header));
  Line entry;
  entry.kind = Line::kEntry;
  entry.name = std::string(key);
  entry.value = std::string(value);
  lines_.push_back(std::move(entry));
  Reindex();
}

bool PrefDocument::Delete(std::string_view section, std::string_view key) {
  auto s = sections_.find(text::Fold(section));
  if (s == sections_.end()) return false;
  const std::string fk = text::Fold(key);
  bool any = false;
  // Remove every duplicate too, so the key is really gone.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    const Line& l = lines_[i];
    if (l.kind == Line::kEntry && text::Fold(l.name) == fk) {
      // Find the section this entry belongs to.
      std::size_t h = i;
      while (h > 0 && lines_[h].kind != Line::kSection) --h;
      if (lines_[h].kind == Line::kSection && text::Fold(lines_[h].name) == s->first) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        any = true;
      }
    }
  }
  if (any) Reindex();
  return any;
}

}  // namespace zt::prefs
