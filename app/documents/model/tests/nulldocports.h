// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_MODEL_TESTS_NULLDOCPORTS_H
#define APP_DOCUMENTS_MODEL_TESTS_NULLDOCPORTS_H

// What the documents ask of a program that has none of the parts asked:
// nothing there, nothing done.  Without a recognition queue a page's
// colour file is deleted, as the ports promise.  A test's fake derives
// from it and answers what the test is about; one that answers for the
// formats or the conversion, made after the documents, hands itself on
// (HandOn).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/core/preffilemodule.h"
#include "app/documents/model/docmodel.h"
#include "app/documents/model/docwindows.h"
#include "app/documents/model/filemodule.h"
#include "app/frameface/messagebox.h"
#include "app/modes/documentmodes.h"
#include "app/modes/tests/nullmodes.h"
#include "app/textedit/textboxmodule.h"
#include "outside/richtext/textdocument.h"
#include "platform/core/text.h"

namespace doctest {

// A text window of docs saved as text, as the formats write it for a
// test's ports that stand in for them: its box in the target's kind
// (plain text for a .txt name, else rich text); any other window is not
// saved.
inline int16_t WriteTextWindowAs(app::Documents& docs, int16_t tag, const std::string& name) {
  app::DocModel* doc = docs.Doc(tag);
  if (!doc || !doc->IsDisplayingText()) return fileModule::kNotSaved;
  const std::string lower = zt::text::LCase(name);
  const bool plain = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".txt") == 0;
  return fileModule::TextBoxSaveFile(docs, tag, name,
                                     plain ? ATX45Lib::kDataPlain : ATX45Lib::kDataRtf)
             ? fileModule::kSaved
             : fileModule::kNotSaved;
}

class NullDocPorts : public app::DocAnswers,
                     public app::DocFormats,
                     public app::DocConversion,
                     public TextBoxModule::TextPages,
                     public app::DocRecognition,
                     public app::DocTwoPage,
                     public app::DocPageEditors,
                     public app::DocFrame,
                     public app::DocPageFit,
                     public app::DocumentModes,
                     public app::DocPageGuard {
 public:
  // Every neighbour of the documents is this one.
  operator app::DocNeighbours() { return WithHighlights(*this); }
  // Every neighbour but the student's highlights, which are given.
  app::DocNeighbours WithHighlights(app::DocPageGuard& highlights) {
    return {*this, dialogs, prefs, *this, *this, *this, *this, *this, *this, highlights};
  }
  // The formats and the conversion of docs are this one's.
  void HandOn(app::Documents& docs) {
    docs.later.formats = this;
    docs.later.conversion = this;
  }

  bool DocumentHas(int16_t, app::DocContent) override { return false; }
  std::optional<std::string> AskOpenPassword(int) override { return std::nullopt; }
  std::string FileDialog(int, const std::string&, int, const std::string&,
                         const std::string&) override {
    return {};
  }
  int16_t SaveAsTextFile(int16_t, const std::string&) override { return 2; }
  int16_t SaveCurrentPageAsPicture(int16_t, const std::string&) override { return 2; }
  bool OpenDaisyBook(int16_t, const std::string&, const std::string&) override { return false; }
  bool OpenURL(int16_t, const std::string&) override { return false; }
  void UpgradeColour(int16_t) override {}
  void FitOpenedPage(int16_t) override {}
  void UpdateThumbnail(int16_t) override {}
  app::ConvertedDocument ConvertToRtf(app::Documents&, const std::string&) override {
    return {{}, "There is no converter for the format of the file."};
  }
  bool ImageQueueBusy() override { return false; }
  bool IsDocInFileQueue(int16_t) override { return false; }
  bool QueueOpenedFile(int16_t, const std::string&, bool) override { return false; }
  QueuedPage AskQueuedPage(int16_t, int32_t) override { return QueuedPage::kNone; }
  bool BringInQueuedPages(int16_t, int32_t) override { return false; }
  bool ReadCurrentPage(int16_t, bool, const std::string& colourFile) override {
    fileModule::SafeKill(colourFile);
    return true;
  }
  bool ReadAddedPage(int16_t, const std::shared_ptr<zt::docstore::Page>&,
                     const std::string& colourFile) override {
    if (!colourFile.empty()) fileModule::SafeKill(colourFile);
    return false;
  }
  bool RefuseIfPageAnnotated(int16_t) override { return false; }
  bool EditorPageChanging(int16_t, int32_t) override { return true; }
  void EditorPageChanged(int16_t) override {}
  bool EditingUnderlyingText(int16_t) override { return false; }
  int32_t TextBoxPageCount(int32_t) override { return 1; }
  void TextBoxGoTopage(int32_t, int32_t) override {}
  void TextBoxSelect(int32_t, int32_t, int32_t) override {}
  void UpdateTextPageCount(int32_t) override {}
  void SetStateForDocument(int16_t, bool) override {}
  app::ModeProgramPorts& TheModeProgramPorts() override { return noWindows_; }
  void SetStatusText(const std::string&) override {}
  bool IsMouseHourglass() override { return false; }
  void ShowHourglass(bool) override {}
  void PaintStatusText() override {}
  app::DocTwoPage& TwoPage() override { return *this; }
  bool TwoPageMode() const override { return false; }
  void SetTwoPageSplitDone(bool) override {}
  void WarnScanLanguageMismatch() override {}
  void DoNextCommandLineOperation() override {}
  void RestoreIfMinimized() override {}
  std::string ReadSetting(const std::string&) override { return {}; }
  void WriteSetting(const std::string&, const std::string&) override {}

  // Standing alone: no voice, no magnifier, no frame.
  app::Dialogs dialogs;
  // The user's own files, no classroom server.
  PrefFileModule::PrefFiles prefs;

 private:
  // The locks apply; nothing on screen follows them.
  modes_test::NullModeProgramPorts noWindows_;
};

}  // namespace doctest

#endif  // APP_DOCUMENTS_MODEL_TESTS_NULLDOCPORTS_H
