// Zandrel Tessaly - GPL-3.0-or-later
#include "app/program/onlinewiring.h"

#include <string>

#include "app/core/application.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/docwindow/onlinereflinks.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frame/frameneighbours.h"
#include "app/frameface/frameface.h"
#include "app/frameface/messagebox.h"
#include "app/modes/statemodule.h"
#include "app/online/front/onlinebooks.h"
#include "app/online/front/reference.h"
#include "app/program/controlswiring.h"
#include "app/reading/engine/readingface.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/forms/mdiform.h"

namespace program {
namespace {

// The word at position p of text (characters), letters, digits and
// apostrophes counted.
std::string WordAt(const std::string& text, int32_t p) {
  const std::u32string chars = zt::text::Decode(text);
  auto inWord = [&](std::size_t i) {
    return i < chars.size() && (zt::text::IsLetter(chars[i]) || zt::text::IsDigit(chars[i]) || chars[i] == U'\'');
  };
  std::size_t start = static_cast<std::size_t>(std::max(0, p));
  if (!inWord(start) && start > 0 && inWord(start - 1)) --start;
  if (!inWord(start)) return {};
  std::size_t end = start;
  while (start > 0 && inWord(start - 1)) --start;
  while (inWord(end)) ++end;
  return zt::text::Encode(chars.substr(start, end - start));
}

}  // namespace

struct ProgramOnline::Impl final : mainframe::FrameOnline, Online::ReferenceDocuments {
  Impl(docwindow::DocumentWindows& w, app::FrameFace& f, ProgramControls& c, Reading::FrameReading& r)
      : windows(w),
        frame(f),
        controls(c),
        reading(r),
        books(Online::OnlineBooksPorts{[&c]() -> bibliant::CBibliantCtrl& { return c.Books(); }, &f,
                                       [&w](const std::string& path) { return w.OpenFile(path, ""); }, {}, {}}),
        reference([&c]() -> lexiqua::CLexiquaCtrl& { return c.Reference(); }, *this) {}

  // ---- the frame's commands ----
  void OnlineSearch() override { books.mnuOnlSearch_Click(); }
  void MagazineSearch() override { books.mnuOnlMagSearch_Click(); }
  void News() override { books.mnuOnlNews_Click(); }
  void Updates() override { books.mnuOnlUpdates_Click(); }
  void ReferenceLookup() override { reference.mnuLexiqua_Click(); }
  void ReferenceHistory() override { reference.mnuLexiquaHistory_Click(); }
  bool OfferDownloadedFiles() override { return books.OfferDownloadedFiles(); }
  bool IsFetching() override { return books.IsFetching(); }
  void CancelAllFetches() override { books.CancelAllFetches(); }

  // ---- the document windows, as the reference window uses them ----
  int16_t ActiveDocTag() override { return app::Docs().ActiveDocTag(); }
  bool IsOpen(int16_t doc) override { return docwindow::Window(doc) != nullptr; }
  int16_t NewTextDocument() override {
    app::Documents& docs = app::Docs();
    if (!windows.AllowAnotherDoc()) return 0;
    const int16_t tag = docs.GetNewDocumentIndex();
    try {
      app::DocModel& doc = *docs.Doc(tag);
      fileModule::StartTextDocument(doc);
      doc.FormFileIsZNDLFile = false;
      doc.currentFileFormat = 1;
      doc.SetCaption("Lexiqua");
      if (!fileModule::DisplayASCIIText({}, false, tag)) zt::Raise(zt::errnum::kInvalidCall, "no text");
      if (!docwindow::Window(tag)) zt::Raise(zt::errnum::kInvalidCall, "no window");
      docs.SetActiveDocTag(tag);
      windows.ShowDocumentWindow(tag);
      return tag;
    } catch (...) {
      zt::ReportCurrentException("NewTextFile");
      docs.Unload(tag);
      return 0;
    }
  }
  std::string SelectedWord(int16_t doc) override {
    frmChildDoc* w = docwindow::Window(doc);
    if (!w || w->IsDisplayingPicture()) return {};
    ATX45Lib::ATX45& box = w->TextBox();
    if (box.SelLength() > 0) return box.SelText();
    return WordAt(box.Text(), box.SelStart());
  }
  ATX45Lib::TextDocument* TextBox(int16_t doc) override {
    frmChildDoc* w = docwindow::Window(doc);
    return w ? &w->TextBox() : nullptr;
  }
  docwindow::OnlineRefLinks* Links(int16_t doc) override {
    frmChildDoc* w = docwindow::Window(doc);
    return w ? w->OnlineReference() : nullptr;
  }
  void MarkReferenceWindow(int16_t doc, const std::string& caption) override {
    if (app::DocModel* m = app::Docs().Doc(doc)) {
      m->IsDictionaryWindow = true;
      m->SetCaption(caption);
    }
  }
  void SetContainsComplexText(int16_t doc) override {
    if (app::DocModel* m = app::Docs().Doc(doc)) m->ContainsComplexText = true;
  }
  void Focus(int16_t doc) override { windows.FocusDocument(doc); }
  void SetStatusText(const std::string& text) override { frame.SetStatusText(text); }
  void SetHourglass(bool on) override {
    const auto pointer = on ? zt::forms::MousePointer::Hourglass : zt::forms::MousePointer::Default;
    if (app::MainFrameWindow) app::MainFrameWindow->SetMousePointer(pointer);
    app::Documents& docs = app::Docs();
    for (int16_t t = 1; t <= docs.UpperBound(); ++t)
      if (frmChildDoc* w = docwindow::Window(t)) w->SetMousePointer(pointer);
  }
  void ResetReadingString() override { reading.ResetReadingString(true); }

  docwindow::DocumentWindows& windows;
  app::FrameFace& frame;
  ProgramControls& controls;
  Reading::FrameReading& reading;
  Online::OnlineBooks books;
  Online::OnlineReference reference;
};

ProgramOnline::ProgramOnline(docwindow::DocumentWindows& windows, app::FrameFace& frame, ProgramControls& controls,
                             Reading::FrameReading& reading, docwindow::OnlineSeam* next)
    : d_(std::make_unique<Impl>(windows, frame, controls, reading)), next_(next ? next : &defaults_) {}

ProgramOnline::~ProgramOnline() = default;

mainframe::FrameOnline& ProgramOnline::Face() { return *d_; }
Online::OnlineBooks& ProgramOnline::Books() { return d_->books; }
Online::OnlineReference& ProgramOnline::Reference() { return d_->reference; }

int16_t ProgramOnline::OnlineRefArticleDocTag() { return d_->reference.LastRefDocTag(); }
void ProgramOnline::SetOnlineRefArticleDocTag(int16_t doc) { d_->reference.SetLastRefDocTag(doc); }
void ProgramOnline::LoadArticleLink(int16_t doc, int32_t siteNum, const std::string& link, const std::string& desc) {
  d_->reference.LoadArticleLink(doc, siteNum, link, desc);
}
int16_t ProgramOnline::PictureDictionaryDocTag() { return next_->PictureDictionaryDocTag(); }
void ProgramOnline::SetPictureDictionaryDocTag(int16_t doc) { next_->SetPictureDictionaryDocTag(doc); }
void ProgramOnline::MozSendData(int16_t socket, const std::string& command) { next_->MozSendData(socket, command); }
void ProgramOnline::CloseMozSocket(int16_t socket) { next_->CloseMozSocket(socket); }
void ProgramOnline::LogServerEvent(int32_t code, const std::string& text) { next_->LogServerEvent(code, text); }

}  // namespace program
