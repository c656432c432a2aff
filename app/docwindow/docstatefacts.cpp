// Zandrel Tessaly - GPL-3.0-or-later
#include "app/docwindow/docstatefacts.h"

#include "app/core/programstate.h"
#include "app/docwindow/documentwindows.h"
#include "app/docwindow/frmchilddoc.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/modes/statefacts.h"
#include "outside/docstore/section.h"
#include "outside/richtext/atx45.h"
#include "platform/shell/process.h"

namespace docwindow {
namespace {

app::DocModel* ModelOf(int16_t tag) {
  frmChildDoc* w = Window(tag);
  return w ? w->Model() : nullptr;
}

class DocumentStateFacts : public app::StateFacts {
 public:
  int16_t CurrentDocTag() override { return app::Docs().ActiveDocTag(); }
  bool ThumbView(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->bThumbView;
  }
  bool HasCurrentPage(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->CurrentPage() != nullptr;
  }
  bool IsEditable(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->IsEditable();
  }
  bool CopyProtected(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->CopyProtected;
  }
  bool NoPrinting(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->NoPrinting;
  }
  int32_t TextSelLength(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->IsDisplayingText() ? w->TextBox().SelLength() : 0;
  }
  bool IsDisplayingText(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->IsDisplayingText();
  }
  bool IsDisplayingPicture(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->IsDisplayingPicture();
  }
  bool DisplayingColor(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->bDisplayingColor;
  }
  bool ImageControlVisible(int16_t tag) override { return IsDisplayingPicture(tag); }
  bool MainTextBoxVisible(int16_t tag) override { return IsDisplayingText(tag); }
  bool IsOwnFormat(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->FormFileIsZNDLFile;
  }
  bool IsHelpFile(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->FormFileIsHelpFile;
  }
  bool IsDictionaryWindow(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->IsDictionaryWindow;
  }
  bool IsPlainTextFile(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->FormFileIsASCIIText();
  }
  bool FileReadOnly(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->FileReadOnly();
  }
  bool DocEditingEnabled(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return !m || m->DocEditingEnabled;
  }
  bool SectionHasManyPages(int16_t tag) override {
    app::DocModel* m = ModelOf(tag);
    return m && m->CurrentSection && m->CurrentSection->Pages()->Count() > 1;
  }
  bool HasRubberBand(int16_t tag) override {
    frmChildDoc* w = Window(tag);
    return w && w->HasRubberBand();
  }
  // The main dictionary gives the syllables; the encyclopedia's page opens
  // in the desktop's browser.
  bool SyllablesAvailable() override { return app::State.DefaultDictionaryAvailable; }
  bool EncartaInstalled() override { return !zt::shell::FindProgram("xdg-open").empty(); }
};

}  // namespace

void InstallDocumentStateFacts() {
  static DocumentStateFacts facts;
  app::SetStateFacts(&facts);
}

}  // namespace docwindow
