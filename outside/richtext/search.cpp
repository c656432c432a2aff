// Zandrel Tessaly - GPL-3.0-or-later
// Searches of the library: runs of a hidden number, a phrase, link targets
// and anchor names, and the font table.
#include <QTextBlock>

#include <algorithm>
#include <set>

#include "outside/richtext/textdocument_p.h"
#include "platform/core/text.h"

namespace ATX45Lib {
namespace {

struct Run {
  int32_t start;
  int32_t end;
  uint32_t tag;
};

// The stretches of text that carry the same non-zero value of property,
// in order; a run never crosses a paragraph end.
std::vector<Run> Runs(const TextDocument::Impl& d, int property) {
  std::vector<Run> runs;
  for (QTextBlock b = d.doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const auto tag = static_cast<uint32_t>(f.charFormat().intProperty(property));
      if (tag == 0) continue;
      const int32_t start = d.ToCtl(f.position());
      const int32_t end = d.ToCtl(f.position() + f.length());
      if (!runs.empty() && runs.back().tag == tag && runs.back().end == start) {
        runs.back().end = end;
      } else {
        runs.push_back({start, end, tag});
      }
    }
  }
  return runs;
}

bool Matches(uint32_t runTag, int32_t tag) {
  return tag == 0 ? runTag != 0 : runTag == static_cast<uint32_t>(tag);
}

}  // namespace

int32_t TextDocument::FindHTag(int32_t tag, int32_t mode) {
  const std::vector<Run> runs = Runs(*d_, kPropHTag);
  const int32_t caret = d_->selStart;
  const Run* found = nullptr;
  if (mode == 0) {
    // The run at the caret; failing that, one of the same kind of anchor
    // there (the base of its tags), or the first in the text.
    for (const Run& r : runs)
      if (Matches(r.tag, tag) && r.start <= caret && caret <= r.end) found = found ? found : &r;
    if (!found && tag != 0) {
      for (const Run& r : runs) {
        if (r.start <= caret && caret <= r.end && r.tag >= static_cast<uint32_t>(tag) &&
            r.tag < static_cast<uint32_t>(tag) + 0x400) {
          found = &r;
          break;
        }
      }
    }
    if (!found) {
      for (const Run& r : runs)
        if (Matches(r.tag, tag)) {
          found = &r;
          break;
        }
    }
  } else {
    // The next run after the caret, or after the selection; the search
    // goes round to the start of the text.
    const int32_t from = d_->selLength > 0 ? caret + d_->selLength : caret;
    for (const Run& r : runs)
      if (Matches(r.tag, tag) && r.start >= from) {
        found = &r;
        break;
      }
    if (!found) {
      for (const Run& r : runs)
        if (Matches(r.tag, tag)) {
          found = &r;
          break;
        }
    }
  }
  if (!found) return 0;
  d_->SetSelection(found->start, found->end - found->start);
  return 1;
}

int32_t TextDocument::FindNTag(int32_t tag, int32_t mode) {
  (void)tag;  // every language run is searched
  const std::vector<Run> runs = Runs(*d_, kPropNTag);
  const int32_t caret = d_->selStart;
  if (mode == 0) {
    for (const Run& r : runs) {
      if (r.start <= caret && caret < r.end) {
        d_->SetSelection(r.start, r.end - r.start);
        return 0;
      }
    }
    return -1;
  }
  const int32_t from = caret + d_->selLength;
  for (const Run& r : runs) {
    if (r.start >= from) {
      d_->SetSelection(r.start, r.end - r.start);
      return 1;
    }
  }
  return 0;
}

int32_t TextDocument::FindPhrase(const std::string& phrase, bool forward, bool matchCase) const {
  if (phrase.empty()) return -1;
  std::u32string text = zt::text::Decode(Text());
  std::u32string find = zt::text::Decode(phrase);
  if (!matchCase) {
    // One character for one: positions stay those of the text.
    for (char32_t& c : text) c = zt::text::ToLower(c);
    for (char32_t& c : find) c = zt::text::ToLower(c);
  }
  const auto caret = static_cast<std::size_t>(d_->selStart);
  if (forward) {
    if (caret + 1 > text.size()) return -1;
    const std::size_t at = text.find(find, caret + 1);
    return at == std::u32string::npos ? -1 : static_cast<int32_t>(at);
  }
  if (caret == 0) return -1;
  const std::size_t at = text.rfind(find, caret - 1);
  return at == std::u32string::npos ? -1 : static_cast<int32_t>(at);
}

int32_t TextDocument::GetAnchorByHTag(int32_t number, std::string& text) const {
  std::vector<QString> names;
  std::set<QString> seen;
  for (QTextBlock b = d_->doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (number != 0 && f.intProperty(kPropHTag) == number && f.isAnchor() &&
          !f.anchorHref().isEmpty()) {
        text = f.anchorHref().toStdString();
        return 0;
      }
      for (const QString& n : f.anchorNames())
        if (seen.insert(n).second) names.push_back(n);
    }
  }
  if (number >= 1 && static_cast<std::size_t>(number) <= names.size()) {
    text = names[static_cast<std::size_t>(number - 1)].toStdString();
    return 0;
  }
  return 1;
}

namespace {

// The font table is taken once and kept while only its sizes change, so
// that writing an entry never renumbers the others.
void TakeFontTable(const TextDocument::Impl& d) {
  if (d.fontRevision == d.revision) return;
  d.fontEntries.clear();
  d.fontRuns.clear();
  const QFont base = d.doc.defaultFont();
  for (QTextBlock b = d.doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const zt::rtf::CharFormat c = ToRtf(frag.charFormat(), base);
      FontTableEntry e;
      e.name = c.font.empty() ? base.family().toStdString() : c.font;
      e.size = static_cast<int16_t>(c.halfPoints / 2);
      e.bold = c.bold;
      e.italic = c.italic;
      auto same = [&](const FontTableEntry& x) {
        return x.name == e.name && x.size == e.size && x.bold == e.bold && x.italic == e.italic;
      };
      auto found = std::find_if(d.fontEntries.begin(), d.fontEntries.end(), same);
      int32_t index = static_cast<int32_t>(found - d.fontEntries.begin());
      if (found == d.fontEntries.end()) d.fontEntries.push_back(e);
      d.fontRuns.push_back({frag.position(), frag.position() + frag.length(), index});
    }
  }
  d.fontRevision = d.revision;
}

}  // namespace

int32_t TextDocument::FontTableSize() const {
  TakeFontTable(*d_);
  return static_cast<int32_t>(d_->fontEntries.size());
}

bool TextDocument::FontTableGet(int32_t index, FontTableEntry& entry) const {
  TakeFontTable(*d_);
  if (index < 0 || static_cast<std::size_t>(index) >= d_->fontEntries.size()) return false;
  entry = d_->fontEntries[static_cast<std::size_t>(index)];
  return true;
}

bool TextDocument::FontTablePut(int32_t index, const FontTableEntry& entry) {
  TakeFontTable(*d_);
  if (index < 0 || static_cast<std::size_t>(index) >= d_->fontEntries.size() || entry.size <= 0)
    return false;
  ProgramChange change(*d_);
  QTextCursor c(&d_->doc);
  c.beginEditBlock();
  for (const auto& run : d_->fontRuns) {
    if (run.entry != index) continue;
    QTextCharFormat f;
    f.setFontPointSize(entry.size);
    d_->Cursor(run.from, run.to).mergeCharFormat(f);
  }
  c.endEditBlock();
  d_->fontEntries[static_cast<std::size_t>(index)].size = entry.size;
  d_->fontRevision = d_->revision;
  return true;
}

}  // namespace ATX45Lib
