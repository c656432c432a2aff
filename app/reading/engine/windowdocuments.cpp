// Zandrel Tessaly - GPL-3.0-or-later
#include "app/reading/engine/windowdocuments.h"

#include <exception>
#include <optional>
#include <string>

#include "app/docwindow/documentwindows.h"
#include "app/docwindow/docwindowports.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/core/lexicalmodule.h"
#include "app/core/usersettings.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/reading/text/boxtextlines.h"
#include "app/textedit/textcolours.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/text.h"
#include "platform/gdi/palette.h"

namespace Reading {
namespace {

// Turns the engine's calls, which name a document by its tag, into work on that document's window.
// Calls that need a window look it up afresh through Win or BoxOf; without one, queries answer
// with an empty or zero value and changes do nothing. Changes to text ranges run inside Writing,
// which lifts the box's write protection for just that step. On a page image the spoken word and
// the reading unit become marks in the document model, while selection, scrolling and view go
// through the page ports. SaveTextRange and RestoreTextRange work as a pair and share one string
// layout.
frmChildDoc* Win(app::Documents& docs, int16_t doc) {
  // Document tags are positive, so 0 or a negative tag gives null without asking for a window.
  return doc > 0 ? docwindow::Window(docs, doc) : nullptr;
}

// The reading highlight's layer drawn in a list kind; none for the others.
std::optional<app::ReadingLayer> LayerOfKind(int16_t kind) {
  // A kind that is neither layer gives no value. AddImageHighlight then passes the rectangle on to
  // the page ports, and RemoveImageAnnotations does nothing.
  switch (kind) {
    case static_cast<int16_t>(app::ReadingLayer::kSpokenWord): return app::ReadingLayer::kSpokenWord;
    case static_cast<int16_t>(app::ReadingLayer::kReadingUnit): return app::ReadingLayer::kReadingUnit;
    default: return std::nullopt;
  }
}

// The window's text box in use: the lower pane's in a split view, the
// edit box while the window edits its underlying text.
ATX45Lib::TextDocument* BoxOf(app::Documents& docs, int16_t doc) {
  frmChildDoc* w = Win(docs, doc);
  return w ? &w->Text().TextBox() : nullptr;
}

// A page is read as its picture's words, unless its footnote pane is open
// and has the keyboard: the student reads the note there.
bool ReadsPicture(frmChildDoc& w) {
  // Both pane conditions count: a footnote pane that is open but lacks the keyboard still leaves
  // the picture as the text being read.
  return w.IsDisplayingPicture() && !(w.Text().TextBox2Visible() && w.Text().TextBox2().IsWindowFocus());
}

// The box with its write protection lifted for one operation.
template <class F>
void Writing(ATX45Lib::TextDocument& box, F&& body) {
  int16_t saved = box.WriteProtect();
  box.SetWriteProtect(ATX45Lib::kProgramWrites);
  // The destructor puts the protection back, so it returns even when body throws or leaves early.
  // The saved value is the one found on entry, which need not have been a protected state.
  struct Restore {
    ATX45Lib::TextDocument& box;
    int16_t saved;
    ~Restore() { box.SetWriteProtect(saved); }
  } restore{box, saved};
  body();
}

// Start and length are clamped separately. A start of -3 with length 5 selects five characters
// from position 0, not the two that would remain of the range.
void SelectRange(ATX45Lib::TextDocument& box, int32_t start, int32_t length) {
  box.SetSelect(false);
  box.SetSelStart(std::max(start, 0));
  box.SetSelLength(std::max(length, 0));
}

}  // namespace

WindowDocuments::WindowDocuments(app::Documents& docs, WindowPagePorts& page,
                                 ReadingMagnifier* magnifier)
    : docs_(docs), page_(page), magnifier_(magnifier) {}

app::DocModel* WindowDocuments::Model(int16_t doc) { return doc > 0 ? docs_.Doc(doc) : nullptr; }

int16_t WindowDocuments::ActiveDocTag() { return docs_.ActiveDocTag(); }

bool WindowDocuments::IsDisplayingPicture(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w && ReadsPicture(*w);
}

bool WindowDocuments::InEditUnderlyingText(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  // Underlying-text editing belongs to one document at a time, so being active is not enough:
  // while document 3 is edited, the answer for document 2 is false.
  return w && w->Ports().Ocr().EditUnderlyingTextActive() &&
         w->Ports().Ocr().EditUnderlyingTextDocTag() == doc;
}

std::string WindowDocuments::EditUnderlyingSelectedWord(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w ? w->Ports().Ocr().EditOCRSelectedWord() : std::string();
}

std::string WindowDocuments::Caption(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w ? w->GetMyCaptionName() : std::string();
}

bool WindowDocuments::BrowserDoc(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w && w->BrowserDoc();
}

bool WindowDocuments::IsHelpFile(int16_t doc) {
  app::DocModel* m = Model(doc);
  return m && m->FormFileIsHelpFile;
}

bool WindowDocuments::IsDictionaryWindow(int16_t doc) {
  app::DocModel* m = Model(doc);
  return m && m->IsDictionaryWindow;
}

std::string WindowDocuments::SelectedWord(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  if (!w) return {};
  // In text, a bare caret gives an empty string; the fallback to the caret's word exists only for
  // the picture below.
  if (!ReadsPicture(*w)) {
    ATX45Lib::TextDocument& box = w->Text().Box(w->Text().BoxInUse());
    return box.SelLength() > 0 ? box.SelText() : std::string();
  }
  // A note being written ends first: its selected words become the page's.
  w->Notes().ForceCloseStickyOrTextNoteEdit();
  docwindow::WindowPageViewPorts& view = w->Ports().PageView();
  const int32_t first = view.SelectStartWord(doc);
  // Page words count from 1, so a smaller number means there is no word to start from.
  if (first < 1) return {};
  std::string words = view.WordText(doc, first);
  int32_t count = view.SelectLength(doc);
  // A caret on the first half of a word broken at a line end takes both.
  if (count < 1) count = LexicalModule::EndsWithHyphen(words) ? 2 : 1;
  // count includes the first word, which is already in words: with first 12 and count 3 the loop
  // adds words 13 and 14.
  for (int32_t n = first + 1; n < first + count; ++n) {
    const std::string word = view.WordText(doc, n);
    // The end of the text joined so far decides the seam. Without a hyphen a space goes between.
    // With one, LowerCaseBeforeHyphen tells whether it was only a line-end break: "exam-" and
    // "ple" become "example", while "X-" and "ray" keep the hyphen and become "X-ray".
    if (!LexicalModule::EndsWithHyphen(words)) {
      words += ' ';
    } else if (LexicalModule::LowerCaseBeforeHyphen(words)) {
      words = zt::text::Left(words, zt::text::Length(words) - 1);
    }
    words += word;
  }
  return words;
}

std::string WindowDocuments::TextBoxText(int16_t doc) {
  auto* box = BoxOf(docs_, doc);
  return box ? box->Text() : std::string();
}

int32_t WindowDocuments::TextSelStart(int16_t doc) {
  auto* box = BoxOf(docs_, doc);
  return box ? box->SelStart() : 0;
}

int32_t WindowDocuments::TextSelLength(int16_t doc) {
  auto* box = BoxOf(docs_, doc);
  return box ? box->SelLength() : 0;
}

void WindowDocuments::TextSelect(int16_t doc, int32_t start, int32_t length) {
  if (auto* box = BoxOf(docs_, doc)) Writing(*box, [&] { SelectRange(*box, start, length); });
}

// Selects the range to colour it and does not put the earlier selection back;
// SetTextColorKeepHighlights does.
void WindowDocuments::TextHighlight(int16_t doc, int32_t start, int32_t length, uint32_t rgb) {
  auto* box = BoxOf(docs_, doc);
  if (!box) return;
  Writing(*box, [&] {
    SelectRange(*box, start, length);
    // The setting chooses what carries the colour: any mode but 0 colours the background, 0
    // colours the letters themselves.
    if (app::Settings.TextHighlightMode != 0) {
      box->SetFontBackColor(static_cast<int32_t>(rgb));
    } else {
      box->SetFontColor(static_cast<int32_t>(rgb));
    }
    box->SetSelect(false);
  });
}

// A saved range carries the box's length and the range's own text ahead
// of its formatting ("length:bytes:text" then the formatting), so that the
// formatting only ever goes back over that same text.
std::string WindowDocuments::SaveTextRange(int16_t doc, int32_t start, int32_t length) {
  auto* box = BoxOf(docs_, doc);
  std::string saved;
  // Without a box the result is empty, which RestoreTextRange takes as nothing to restore.
  if (!box) return saved;
  Writing(*box, [&] {
    SelectRange(*box, start, length);
    const std::string text = box->SelText();
    int16_t type = box->SelFType();
    // The format type belongs to the box, so it is changed only for this read and then put back.
    // RestoreTextRange must write with the same number, or the formatting would go back as a
    // different type from the one it was read in.
    box->SetSelFType(191);
    const std::string format = box->SelFText();
    box->SetSelFType(type);
    box->SetSelect(false);
    // The byte count lets the text hold colons of its own: "10:30" saved from a box of length 500
    // gives "500:5:10:30" and then the formatting, and only the first two colons are separators.
    saved = std::to_string(box->TextLength()) + ':' + std::to_string(text.size()) + ':' + text + format;
  });
  return saved;
}

void WindowDocuments::RestoreTextRange(int16_t doc, int32_t start, int32_t length,
                                       const std::string& saved) {
  auto* box = BoxOf(docs_, doc);
  if (!box || saved.empty()) return;
  const std::size_t first = saved.find(':');
  // A missing first colon is passed on as npos, so the single test below covers both separators.
  const std::size_t second = first == std::string::npos ? first : saved.find(':', first + 1);
  if (second == std::string::npos) return;
  int32_t savedLength = 0;
  std::size_t textBytes = 0;
  // stol and stoul throw on a field that is empty, not a number or too large. Such a string is
  // dropped before the box is touched.
  try {
    savedLength = static_cast<int32_t>(std::stol(saved.substr(0, first)));
    textBytes = static_cast<std::size_t>(std::stoul(saved.substr(first + 1, second - first - 1)));
  } catch (const std::exception&) {
    return;
  }
  // What follows the second colon must hold at least the promised text. For "500:4:word" and its
  // formatting, 30 bytes in all, second is 5 and 24 bytes remain. The subtraction cannot wrap, as
  // second is an index inside the string.
  if (textBytes > saved.size() - second - 1) return;
  const std::string text = saved.substr(second + 1, textBytes);
  const std::string format = saved.substr(second + 1 + textBytes);
  // With no formatting behind the text there is nothing to put back.
  if (format.empty()) return;
  Writing(*box, [&] {
    // The student may have typed since the save: an edit after the range
    // leaves it where it was, one before it moves it by what the text grew
    // or shrank.  Where neither holds the range itself was edited, and its
    // text stays as the student left it.
    const int32_t moved = box->TextLength() - savedLength;
    // A range saved at 100 in a box of length 500 that now has 507 is looked for at 100 and then
    // at 107. With the length unchanged both places are the same, and the second pass finds
    // nothing new.
    for (const int32_t at : {start, start + moved}) {
      // A place before the start of the text is skipped, because SelectRange would clamp it to 0
      // and compare a different range. A start of 3 after a loss of ten characters gives -7.
      if (at < 0) continue;
      SelectRange(*box, at, length);
      if (box->SelText() != text) continue;
      int16_t type = box->SelFType();
      box->SetSelFType(191);
      // Written only after the selected text has matched, so the formatted copy covers the same
      // plain text. The break further down keeps it from being written at a second place.
      box->SetSelFText(format);
      box->SetSelFType(type);
      break;
    }
    box->SetSelect(false);
  });
}

void WindowDocuments::SetTextColorKeepHighlights(int16_t doc, int32_t start, int32_t length, uint32_t rgb) {
  auto* box = BoxOf(docs_, doc);
  if (!box) return;
  // Taken before the recolouring, which works through the same box, and set again at the end so
  // that the student's selection or caret is where it was.
  const int32_t selStart = box->SelStart(), selLength = box->SelLength();
  Writing(*box, [&] {
    TextBoxModule::SetTextColorKeepHighlights(*box, start, length, static_cast<int32_t>(rgb),
                                              [](int16_t number) { return zt::gdi::ColourOfNumber(number); });
    box->SetSelect(false);
    box->SetSelStart(selStart);
    box->SetSelLength(selLength);
  });
}

void WindowDocuments::HideCaretAt(int16_t doc, int32_t position) {
  frmChildDoc* w = Win(docs_, doc);
  if (!w) return;
  ATX45Lib::ATX45& box = w->Text().TextBox();
  Writing(box, [&] { SelectRange(box, position, 0); });
  // The caret is placed first and then made zero wide. The width is not put back here, so the
  // caret stays hidden until another call sets one.
  box.SetCaretWidth(0);
}

TextLines* WindowDocuments::LinesOf(int16_t doc) {
  auto* box = BoxOf(docs_, doc);
  // The finder object owns the current adapter, and each call replaces it, even a call for another
  // document or for a tag without a window. A pointer from an earlier call must not be kept.
  lines_ = box ? std::make_unique<BoxTextLines>(*box) : nullptr;
  return lines_.get();
}

int32_t WindowDocuments::TextScrollVert(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w ? w->Text().TextBox().ScrollVert() : 0;
}

void WindowDocuments::SetTextScrollVert(int16_t doc, int32_t value) {
  if (frmChildDoc* w = Win(docs_, doc)) w->Text().TextBox().SetScrollVert(value);
}

void WindowDocuments::ImageViewChangedNoNote(int16_t doc) {
  if (frmChildDoc* w = Win(docs_, doc)) page_.ImageViewChanged(*w);
}

void WindowDocuments::SetTextCaretWidth(int16_t doc) {
  if (frmChildDoc* w = Win(docs_, doc)) w->Text().SetTextCaretWidth();
}

void WindowDocuments::ForceCloseStickyOrTextNoteEdit(int16_t doc) {
  if (frmChildDoc* w = Win(docs_, doc)) w->Ports().Notes().ForceCloseStickyOrTextNoteEdit(doc);
}

int32_t WindowDocuments::TextAreaHeight(int16_t doc) {
  auto* box = BoxOf(docs_, doc);
  return box ? box->TextAreaHeight() : 0;
}

int32_t WindowDocuments::TextCaretTop(int16_t doc) {
  auto* box = BoxOf(docs_, doc);
  int32_t x = 0, y = 0;
  // The caret's paragraph and character are turned into coordinates; x is only needed to make the
  // call. Without a box y keeps its 0.
  if (box) box->CurToXY(box->CurPar(), box->CurChar(), x, y);
  return y;
}

bool WindowDocuments::LowerPaneActive(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w && w->Text().BoxInUse() == 2;
}

// The page view ports of the document's window; null without one.
docwindow::WindowPageViewPorts* WindowDocuments::PageView(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w ? &w->Ports().PageView() : nullptr;
}

void WindowDocuments::SetStatusText(const std::string& text) {
  // The text goes through the active document's window, so with no window active it is dropped.
  if (docwindow::WindowPageViewPorts* v = PageView(ActiveDocTag())) v->SetStatusText(text);
}

ReadingPage WindowDocuments::Page(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w ? page_.PageWords(*w) : ReadingPage{};
}

int32_t WindowDocuments::ImageSelStart(int16_t doc) {
  docwindow::WindowPageViewPorts* v = PageView(doc);
  // Never less than 1, so a missing window and a missing selection both read as word 1.
  // SelectedWord asks the page view directly because it has to tell these cases apart.
  return std::max(v ? v->SelectStartWord(doc) : 0, 1);
}

int32_t WindowDocuments::ImageSelLength(int16_t doc) {
  docwindow::WindowPageViewPorts* v = PageView(doc);
  return v ? v->SelectLength(doc) : 0;
}

void WindowDocuments::SetImageSelection(int16_t doc, int32_t start, int32_t length) {
  if (docwindow::WindowPageViewPorts* v = PageView(doc)) v->SetImageSelection(doc, start, length);
}

void WindowDocuments::StoreImageSelection(int16_t doc, int32_t start, int32_t length) {
  // The page view holds one selection, so storing it is the same call as setting it.
  if (docwindow::WindowPageViewPorts* v = PageView(doc)) v->SetImageSelection(doc, start, length);
}

void WindowDocuments::RemoveImageSelection(int16_t doc) {
  if (frmChildDoc* w = Win(docs_, doc)) w->Text().RemoveImageSelection();
}

void WindowDocuments::HighlightImageSelection(int16_t doc) {
  if (frmChildDoc* w = Win(docs_, doc)) w->Page().HighlightImageSelection(0);
}

// The spoken word and the unit are state of the document, which the page
// view draws; a selection is the page view's own and drawn at once.
void WindowDocuments::AddImageHighlight(int16_t doc, int32_t top, int32_t left, int32_t bottom,
                                        int32_t right, uint32_t rgb, int16_t kind) {
  if (const std::optional<app::ReadingLayer> layer = LayerOfKind(kind)) {
    // The parameters arrive as top, left, bottom, right, but the mark takes left, top, right,
    // bottom. All four are plain integers, so a mix-up would compile without complaint.
    if (app::DocModel* model = doc > 0 ? docs_.Doc(doc) : nullptr)
      model->AddReadingMark(*layer, {left, top, right, bottom, rgb});
    // A reading layer ends here even when no model was found; it must not reach the page ports as
    // a selection rectangle.
    return;
  }
  if (frmChildDoc* w = Win(docs_, doc)) page_.AddHighlight(*w, top, left, bottom, right, rgb, kind);
}

void WindowDocuments::RemoveImageAnnotations(int16_t doc, int16_t kind) {
  const std::optional<app::ReadingLayer> layer = LayerOfKind(kind);
  // The test groups as layer and a positive tag together, so layer is dereferenced only when it
  // holds a value. Other kinds leave the model's marks alone.
  if (app::DocModel* model = layer && doc > 0 ? docs_.Doc(doc) : nullptr) model->ClearReadingMarks(*layer);
}

ReadingDocuments::ImageView WindowDocuments::ImageViewOf(int16_t doc) {
  frmChildDoc* w = Win(docs_, doc);
  return w ? page_.ViewOf(*w) : ImageView{};
}

void WindowDocuments::ScrollImageToX(int16_t doc, int32_t x) {
  // The flag picks the axis: false scrolls across, true scrolls down.
  if (frmChildDoc* w = Win(docs_, doc)) page_.ScrollImage(*w, false, x);
}

void WindowDocuments::ScrollImageToY(int16_t doc, int32_t y) {
  if (frmChildDoc* w = Win(docs_, doc)) page_.ScrollImage(*w, true, y);
}

bool WindowDocuments::IsPageBased(int16_t doc) {
  app::DocModel* m = Model(doc);
  return m && m->FormFileIsZNDLFile;
}

int32_t WindowDocuments::CurrentPage(int16_t doc) {
  app::DocModel* m = Model(doc);
  // 0 stands for no page: no model, or a model without a current page.
  return m && m->CurrentPage() ? m->CurrentPage()->PageNumber() : 0;
}

int32_t WindowDocuments::PageCount(int16_t doc) {
  app::DocModel* m = Model(doc);
  // Counts the pages of the current section, and a document without a section or a page list has
  // 0.
  if (!m || !m->CurrentSection) return 0;
  auto pages = m->CurrentSection->Pages();
  return pages ? pages->Count() : 0;
}

void WindowDocuments::GoToPage(int16_t doc, int32_t page) {
  // Page turning goes by the tag itself; no window is looked up here.
  fileModule::GoToPage(docs_, doc, page);
}

}  // namespace Reading
