// Zandrel Tessaly - GPL-3.0-or-later
#include "app/scanocr/pagewarnings.h"

#include <vector>

#include "app/common/tagproplist.h"
#include "outside/docstore/document.h"
#include "outside/docstore/page.h"
#include "outside/docstore/pagemarkitem.h"

namespace OCR {
namespace {

// The notes question names what is there: both kinds, or one.
const char* NotesText(const PageMarks& m) {
  // The pair is tested first, or a page with both kinds would be asked about one only. Null means
  // neither, and callers then leave the question out. Hidden notes play no part here.
  if (m.notes && m.voiceNotes) return "your notes and voice notes";
  if (m.voiceNotes) return "your voice notes";
  if (m.notes) return "your notes";
  return nullptr;
}

// Returns true to stop the operation, at the first answer that is not Yes; the remaining questions
// are not shown. An empty list returns false without asking anything.
bool AskAll(const std::vector<std::string>& texts, const std::string& hint, const AskYesNo& ask) {
  for (const std::string& t : texts) {
    if (!ask(t, hint)) return true;
  }
  return false;
}

}  // namespace

// Sorts each stored mark into one flag by the first test it meets, so the order of the tests
// matters. zoneEdited is not worked out here and stays false.
PageMarks StoredPageMarks(zt::docstore::Page& page, zt::docstore::Document* document) {
  PageMarks m;
  m.modifiedOCR = page.ContainsModifiedOCRInfo();
  const auto marks = page.Highlights();
  // The store's collections are counted from 1, so the last item is Count() itself.
  for (int32_t i = 1; i <= marks->Count(); ++i) {
    const auto item = marks->Item(i);
    // Tested before the length, so that a language run covering text is not taken for
    // highlighting.
    if (item->TagType() == 2) {
      m.languageMarks = true;
    } else if (item->Length() > 0) {
      m.highlights = true;
    } else if (item->TagType() == 1) {
      m.voiceNotes = true;
    } else if (item->TagType() == 0) {
      // Both signs are needed: a note with HeightWidth -1 but no "Invis" property is still an
      // ordinary note.
      const bool invisible =
          item->HeightWidth() == -1 && !fileModule::GetPropValueFromTag(item->Tag(), "Invis").empty();
      (invisible ? m.hiddenNotes : m.notes) = true;
    }
  }
  if (document) {
    const auto bookmarks = document->Bookmarks();
    for (int32_t i = 1; i <= bookmarks->Count(); ++i) {
      const auto b = bookmarks->Item(i);
      // A bookmark may have no page, so that is checked before its number is compared.
      if (b->GetPage() && b->GetPage()->PageNumber() == page.PageNumber()) m.bookmarks = true;
    }
  }
  return m;
}

// Asks in a fixed order: edited text, zone edits, then the rest through AskAll. True means do not
// rotate; a page without marks returns false with no question.
bool PreserveInfoRotate(const PageMarks& m, const AskYesNo& ask, bool* zoneEditsDropped) {
  const std::string hint = "Press Enter to rotate the page";
  auto say = [](const std::string& what) {
    return "Rotating will discard " + what + " on this page.  Continue?";
  };
  if (m.modifiedOCR &&
      !ask("Rotating will discard your changes to the OCR information for this page.  Continue?",
           hint))
    return true;
  // One question covers both flags, so the user is not asked twice about zones.
  if (m.zoneEdited || m.hiddenNotes) {
    if (!ask("Rotating will discard your changes made in the Zone Editor for this page.  Continue?",
             hint))
      return true;
    // Set at once, before the remaining questions, and not cleared here. A later No returns true
    // with the flag already set, so callers should start it at false and look at the return value
    // as well.
    if (zoneEditsDropped) *zoneEditsDropped = true;
  }
  std::vector<std::string> rest;
  if (const char* notes = NotesText(m)) rest.push_back(say(notes));
  if (m.highlights) rest.push_back(say("your highlighting"));
  if (m.languageMarks) rest.push_back(say("your language changes"));
  if (m.bookmarks) rest.push_back(say("your bookmarks"));
  return AskAll(rest, hint, ask);
}

// Works like the rotation's last group of questions, with the same order and the same meaning of
// true. It does not look at modifiedOCR, zoneEdited or hiddenNotes.
bool PreserveInfoRescan(const PageMarks& m, const AskYesNo& ask) {
  auto say = [](const std::string& what) {
    return "Rescanning will discard " + what + " on this page.  Continue?";
  };
  std::vector<std::string> texts;
  if (const char* notes = NotesText(m)) texts.push_back(say(notes));
  if (m.highlights) texts.push_back(say("your highlighting"));
  if (m.languageMarks) texts.push_back(say("your language changes"));
  if (m.bookmarks) texts.push_back(say("your bookmarks"));
  return AskAll(texts, "Press Enter to rescan the page", ask);
}

}  // namespace OCR
