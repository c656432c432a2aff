// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_LEXICAL_DEFINITIONVIEW_H
#define OUTSIDE_LEXICAL_DEFINITIONVIEW_H

// The view of a dictionary page: shows the program's own simple HTML
// (entry, thesaurus and picture pages; a plain text is shown as it
// stands) read-only, and marks one range of its text while the page is
// read aloud.  The page never navigates: links are not followed and
// nothing is fetched from the network; pictures load from files only.
//
// Positions count the characters of Text(): paragraphs end in "\n", a
// picture is one character (U+FFFC).
//
//   auto& view = form.Add<DefinitionView>("Definition");
//   view.SetPage(html, folderOfItsPictures);
//   view.MarkRange(start, length, wordColour, true);   // the spoken word
//   view.ClearMark();
//
// A language run of a page is written
// <a href="lang:12" style="text-decoration:none">...</a> (the primary
// language id; such a link looks like the text and leads nowhere); Runs()
// gives the text cut into such runs, so that reading aloud can switch
// voices.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/widgetcontrol.h"

namespace zt::lexical {

struct LanguageRun {
  int32_t start = 0;
  int32_t length = 0;
  int32_t language = 0;  // primary language id; 0: the page's own
};

class DefinitionView : public zt::forms::WidgetControl {
 public:
  DefinitionView(zt::forms::Form& form, std::string name, zt::forms::Control* container = nullptr);
  ~DefinitionView() override;

  void SetPage(const std::string& html, const std::string& pictureFolder = {});
  void SetPlainText(const std::string& text);
  void Clear();

  std::string Text() const;
  int32_t TextLength() const;
  std::vector<LanguageRun> Runs() const;

  // The user's selection (a caret when the length is 0): a word of a page
  // can be looked up in its turn.
  int32_t SelStart() const;
  int32_t SelLength() const;
  void Select(int32_t start, int32_t length);
  std::string SelText() const;

  // Marks the range by its background (background true) or its letters in
  // colour (0x00BBGGRR) and scrolls it into view; the page is not changed.
  void MarkRange(int32_t start, int32_t length, uint32_t colour, bool background);
  void ClearMark();
  // The range marked now; length 0 when none.
  int32_t MarkStart() const;
  int32_t MarkLength() const;

  void SetPageColours(uint32_t background, uint32_t text);

 private:
  struct View;
  std::unique_ptr<View> v_;
};

}  // namespace zt::lexical

#endif  // OUTSIDE_LEXICAL_DEFINITIONVIEW_H
