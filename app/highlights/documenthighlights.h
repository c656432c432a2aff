// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_HIGHLIGHTS_DOCUMENTHIGHLIGHTS_H
#define APP_HIGHLIGHTS_DOCUMENTHIGHLIGHTS_H

// The highlights over the open document windows: the one highlighter and
// its pointers, the page's highlights drawn from its table (and listed for
// printing), the stale highlights of a page read again, the anchor and
// page guards, the language of a selection, Find Object over the active
// document, and the positions reading aloud and the spelling check ask
// for (bookmarks, empty notes, voice notes, highlights, language tags).
// Each window is reached through the windows by tag
// (HighlightedWindows), and the page view, recognition and notes through
// the windows' neighbours.  UI thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/settingsowners.h"
#include "app/documents/model/docpageguard.h"
#include "app/docwindow/data/annotationtables.h"
#include "app/highlights/findobject.h"
#include "app/highlights/highlightedwindow.h"
#include "app/highlights/highlighter.h"
#include "app/highlights/highlightsface.h"
#include "app/highlights/shapes.h"
#include "app/highlights/voicenotemarks.h"
#include "app/highlights/windowhighlights.h"
#include "app/reading/text/readingmarks.h"
#include "app/reading/text/readingtext.h"
#include "app/spelling/spellingports.h"
#include "app/textedit/searchface.h"

namespace app {
class ActiveDocument;
class ChildDocData;
class DialogMagnifier;
class DocModel;
class MessageBoxes;
}  // namespace app
namespace OCR {
class WordLayer;
}
namespace zt::docstore {
class Page;
}
namespace zt::forms {
class Form;
}

namespace Highlight {

class FindObjectPorts;
class frmFindObject;

// What the highlights ask besides the windows' neighbours: the windows by
// tag, the program's message box and the frame.  All outlive the
// highlights.
struct DocumentHighlightsPorts {
  HighlightedWindows& windows;
  app::MessageBoxes& boxes;
  HighlightsFrame& frame;
};

// One highlight's box as printed, in pixels of the page's 300-dpi picture.
struct PrintedBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  uint32_t rgb = 0;
  bool circle = false;
};

// The highlights answer the frame's, the document windows', reading
// aloud's, the spelling check's and the search's questions themselves.
class DocumentHighlights : public FrameHighlights,
                           public WindowHighlights,
                           public Reading::ReadingAnnotations,
                           public Reading::HighlighterRuns,
                           public Reading::LanguageTags,
                           public Spelling::SpellingLanguageTags,
                           public TextBoxModule::FindObjectCloser,
                           public app::HighlighterSettings,
                           public app::DocPageGuard {
 public:
  // active: the open-documents table's active document; windows: the
  // neighbours the document windows share, asked once a window is open;
  // voice: null when there are none.  The highlighter's bar takes the
  // pen's button and command checks; replace: the find and replace
  // window, which shares its search, and magnifier: the spoken-word
  // magnifier, both gone as the Find Object window opens.
  DocumentHighlights(const DocumentHighlightsPorts& neighbours, const app::ActiveDocument& active,
                     const HighlightNeighbours& windows, HighlighterBar& bar,
                     TextBoxModule::ReplaceDialogCloser& replace, app::DialogMagnifier& magnifier,
                     VoiceNoteMarks* voice);
  ~DocumentHighlights() override;
  DocumentHighlights(const DocumentHighlights&) = delete;
  DocumentHighlights& operator=(const DocumentHighlights&) = delete;

  // The highlighter.
  bool HighlighterActive() override;
  int32_t CurrentHighlighterColor() override;
  bool HighlighterCircle() override;
  bool PenChosen(int32_t colour, bool circle) override;
  void SelectHighlighter(int16_t doc, int32_t colour, bool circle) override;
  // The highlighter put down: the pointers and buttons back.
  void CancelHighlighter(int16_t doc) override { SelectHighlighter(doc, colour::kLeave, false); }
  void DoHighlight(int16_t doc, int32_t colour, bool circle) override;
  void HighlightPointers(int16_t doc) override;
  void NormalPointers(int16_t doc) override;

  // Draws the page's highlight table again (its shapes replace those
  // drawn before).
  void RefreshImageHighlights(int16_t doc) override;
  // The boxes of a page's highlights as printed: the shown page's table,
  // or another page's stored marks with that page's recognition loaded
  // into the window meanwhile (the printing restores the shown page's).
  std::vector<PrintedBox> PrintedHighlightBoxes(int16_t doc, const std::shared_ptr<zt::docstore::Page>& page);
  // The shown page's marks drawn again, dropping highlights on words the
  // page no longer has.
  void RestoreImageHSNB(int16_t doc) override;

  // The guards: true (after the message) when an annotation sits at the
  // position or the page may not lose its marks; false when the user
  // keeps the page's marks from a turn.
  bool AnnotationAtPosition(int32_t position, int16_t doc) override;
  bool FootnoteAnchorAtPosition(int32_t position, int16_t doc) override;
  bool ConfirmRotateLoss(int16_t doc) override;
  bool RefuseIfPageAnnotated(int16_t doc) override;
  bool RefuseIfPageMarked(int16_t doc) override;
  bool ConfirmLoseLangTags(int16_t doc) override;
  bool IsFootnoteWindow(int16_t doc) override;

  bool SetSelectionLanguage(int16_t doc, int32_t language) override;
  // The Find Object window, modeless over the program: shown (brought to
  // the front when it is open), and closed (with the find and replace
  // window's opening, and a document window's closing).
  void ShowFindObject() override;
  void CloseFindObject() override;
  bool FindObjectOpen() const override;
  // It has the keyboard: its keys are its own.
  bool FindObjectActive() const override;

  // What reading aloud and the spelling check ask of the window doc;
  // kNotFoundPosition (or the fallback) when there is none.
  int32_t NextBookmarkPosInImage(int16_t doc, int32_t word) override;
  int32_t NextBookmarkPosInText(int16_t doc, int32_t position) override;
  int32_t NextEmptyNoteOrSoundPosInImage(int16_t doc, int32_t word) override;
  int32_t NextEmptyFootnoteOrSoundPosInText(int16_t doc, int32_t position) override;
  int32_t NextSoundPosInImage(int16_t doc, int32_t word, int16_t& soundIndex) override;
  // The keyboard's steps between anchors: the next (back: previous) note
  // or voice-note anchor of the page from a word, -1 when none.
  int32_t NoteAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& noteIndex) override;
  int32_t SoundAnchorFrom(int16_t doc, int32_t word, bool back, int16_t& soundIndex) override;
  int32_t NextSoundPosInText(int16_t doc, int32_t position, int32_t& tag) override;
  int16_t GetSoundIdent(int16_t doc, int16_t index) override;
  int32_t NextPageWithHighlights(int16_t doc, int32_t firstPage) override;
  int32_t ForeignLangAtImagePos(int16_t doc, int32_t word, int32_t fallback) override;
  int32_t ForeignLangAtTextPos(int16_t doc, int32_t position, int32_t fallback) override;
  int32_t ForeignLangAtCaret(int16_t doc, int32_t fallback) override;
  bool HasLanguageChanges(int16_t doc) override;
  // The same of the active window.
  int32_t NextHighlightPosInText(int32_t position, int32_t& length, bool includeCurrent) override;
  int32_t PrevHighlightPosInText(int32_t position, int32_t& length) override;
  int32_t NextHighlightPosInImage(int32_t word, int32_t& count, bool includeCurrent) override;
  int32_t PrevHighlightPosInImage(int32_t word, int32_t& count) override;
  int32_t NextLangChangePosInText(int32_t position) override;
  int32_t NextLangChangePosInImage(int32_t word) override;

 private:
  class ActiveTarget;
  Highlighter& H();
  template <class R, class F>
  R OnImage(int16_t doc, R none, F&& f);
  template <class R, class F>
  R OnText(int16_t doc, R none, F&& f);
  // The page's highlight shapes as boxes: fn(shape, box) for each.
  template <class F>
  void EachShapeBox(HighlightedWindow& w, int16_t doc, const app::AnnotationTables& t, F&& fn);

  DocumentHighlightsPorts n_;
  const app::ActiveDocument& activeDoc_;
  const HighlightNeighbours& windows_;
  HighlighterBar& bar_;
  TextBoxModule::ReplaceDialogCloser& replace_;
  app::DialogMagnifier& magnifier_;
  VoiceNoteMarks* voice_;
  Highlighter highlighter_;
  bool settingsRead_ = false;
  // What the find window says and the help it opens, the ports'.
  std::unique_ptr<FindObjectPorts> findObjectMessages_;
  std::unique_ptr<frmFindObject> findObject_;
  // The kind the find window offers when it opens: the one chosen last.
  int16_t findObjectKind_ = 0;
  std::unique_ptr<ActiveTarget> active_;
};

}  // namespace Highlight

#endif  // APP_HIGHLIGHTS_DOCUMENTHIGHLIGHTS_H
