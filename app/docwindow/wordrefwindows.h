// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_WORDREFWINDOWS_H
#define APP_DOCWINDOW_WORDREFWINDOWS_H

// The document windows as the word reference sees them: what each shows,
// its text and selection, and the dictionary windows among them, made
// read-only with a definition page of their own.  A tag with no window
// gives the empty answer and is left alone.  UI thread only.

#include <cstdint>
#include <string>

#include "app/wordref/dictionarypagereading.h"
#include "app/wordref/windowtext.h"
#include "app/wordref/wordrefports.h"

namespace docwindow {

class DocumentWindows;
class DocWindowPorts;

class WordRefWindows final : public LexicalModule::LookupWindows,
                             public LexicalModule::WindowTextPorts,
                             public LexicalModule::PageReadingPorts {
 public:
  using DocTag = LexicalModule::DocTag;

  // All outlive this object; neighbours: the windows' neighbours (the
  // page view places a result window); store: the colours of a
  // dictionary page.
  WordRefWindows(DocumentWindows& documents, const DocWindowPorts& neighbours,
                 LexicalModule::LookupStore& store)
      : documents_(documents), neighbours_(neighbours), store_(store) {}
  WordRefWindows(const WordRefWindows&) = delete;
  WordRefWindows& operator=(const WordRefWindows&) = delete;

  // ---- LexicalModule::LookupWindows
  DocTag ActiveDocTag() override;
  DocTag CurrentDocTag() override;
  bool IsDisplayingText(DocTag d) override;
  bool IsDisplayingPicture(DocTag d) override;
  std::string ReadingText(DocTag d) override;
  int32_t SelStart(DocTag d) override;
  int32_t SelLength(DocTag d) override;
  void Select(DocTag d, int32_t start, int32_t length) override;
  std::string SelText(DocTag d) override;
  std::string SelectedWord(DocTag d, bool selectionRequired) override;
  int32_t BrowserSocket(DocTag d) override;
  int32_t LanguageAtCaret(DocTag d, int32_t readingLanguage) override;
  void SavePosition(DocTag d) override;
  void EndNoteEditing(DocTag d) override;
  void RemoveTemporaryMarks(DocTag d) override;
  void Refresh(DocTag d) override;
  void Focus(DocTag d) override;
  bool AllowAnotherDoc() override;
  DocTag NewDictionaryWindow(const std::string& caption) override;
  bool ShowDictionaryPage(DocTag d, const LexicalModule::DictionaryPage& page) override;
  void CloseWindow(DocTag d) override;
  DocTag OpenReadOnlyDocument(const std::string& path, const std::string& title) override;
  void TileDocs(DocTag master, DocTag sub) override;
  void OpenInBrowserAddOn(int32_t socket, const std::string& path) override;
  // The main window's pointer is the hourglass.
  bool IsHourglass() override;
  void SetHourglass(bool on) override;

  // ---- LexicalModule::WindowTextPorts
  LexicalModule::DictionaryPageView* Page(DocTag d) override;
  ATX45Lib::TextDocument* TextBox(DocTag d) override;
  int32_t SelectStartWord(DocTag d) override;
  int32_t SelectLength(DocTag d) override;
  std::string WordText(DocTag d, int32_t word) override;
  // The look-up's own selection of the word at the caret, over these
  // windows.
  void SelectWordAtCaret(DocTag d) override;

  // ---- LexicalModule::PageReadingPorts
  LexicalModule::DictionaryPageView* ActivePage() override { return Page(ActiveDocTag()); }

 private:
  DocumentWindows& documents_;
  const DocWindowPorts& neighbours_;
  LexicalModule::LookupStore& store_;
  LexicalModule::WindowText text_{*this};
};

}  // namespace docwindow

#endif  // APP_DOCWINDOW_WORDREFWINDOWS_H
