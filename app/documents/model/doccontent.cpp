// Zandrel Tessaly - GPL-3.0-or-later
// What a document holds that some formats cannot keep, read from the
// document itself: the stored marks of its pages, its bookmarks, and the
// background colours of a text document's text.

#include <string>

#include "app/common/tagproplist.h"
#include "app/documents/model/docwindows.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/section.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/errors.h"
#include "platform/rtf/richtextreader.h"

namespace app {

namespace {

// The stored marks as the page mark cache writes them: a language tag
// (type 2); a highlight (any other with a length); a voice-note anchor
// (type 1); a note (type 0), whose HeightWidth gives its kind: 0 a
// footnote, -1 a text or (tagged "Invis") invisible note, else sticky.
constexpr int16_t kNoteMark = 0;
constexpr int16_t kVoiceMark = 1;
constexpr int16_t kLanguageMark = 2;

bool Holds(const zt::docstore::PageMarkItem& m, DocContent what) {
  if (m.TagType() == kLanguageMark) return false;
  if (m.Length() > 0) return what == DocContent::kHighlights;
  if (m.TagType() == kVoiceMark) return what == DocContent::kVoiceNotes;
  if (m.TagType() != kNoteMark) return false;
  const bool invisible =
      m.HeightWidth() == -1 && !fileModule::GetPropValueFromTag(m.Tag(), "Invis").empty();
  switch (what) {
    case DocContent::kFootnotes: return m.HeightWidth() == 0;
    case DocContent::kTextOrStickyNotes: return m.HeightWidth() != 0 && !invisible;
    case DocContent::kVisibleNotes: return !invisible;
    default: return false;
  }
}

// Text on a background of its own is highlighted: plain text keeps none.
class BackgroundFinder : public zt::rtf::ContentSink {
 public:
  bool found = false;
  void Text(std::string_view, const zt::rtf::CharFormat& f) override {
    found = found || (f.background != zt::rtf::kNoColour && f.background != 0xFFFFFF);
  }
  void ParagraphEnd(const zt::rtf::ParaFormat&, bool) override {}
  void Image(const zt::rtf::Picture&, const zt::rtf::CharFormat&) override {}
  void HiddenGroup(std::string_view) override {}
  void End(const zt::rtf::ParaFormat&, bool) override {}
};

bool TextIsHighlighted(DocModel& doc) {
  BackgroundFinder finder;
  zt::rtf::RichTextReader reader(finder);
  reader.Read(doc.View().TextBox().FText());
  return finder.found;
}

}  // namespace

bool StoredDocumentHas(Documents& docs, int16_t tag, DocContent what) {
  DocModel* doc = docs.Doc(tag);
  if (!doc) return false;
  return zt::GuardValue("StoredDocumentHas", false, [&] {
    if (what == DocContent::kBookmarks)
      return doc->ZNDLFile() && doc->ZNDLFile()->Bookmarks()->Count() > 0;
    if (what == DocContent::kHighlights && doc->IsDisplayingText() && TextIsHighlighted(*doc))
      return true;
    if (!doc->CurrentSection) return false;
    // The shown page's marks go into the page first, as a save does.
    doc->StoreMarks();
    const auto pages = doc->CurrentSection->Pages();
    for (int32_t p = 1; p <= pages->Count(); ++p) {
      const auto marks = pages->Item(p)->Highlights();
      for (int32_t m = 1; m <= marks->Count(); ++m)
        if (Holds(*marks->Item(m), what)) return true;
    }
    return false;
  });
}

}  // namespace app
