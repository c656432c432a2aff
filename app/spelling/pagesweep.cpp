// Zandrel Tessaly - GPL-3.0-or-later
// One page of a document checked into the spelling base of ranked
// spelling: the document check's scanner and rules, without stopping.
#include "app/spelling/spellcheck.h"

#include "app/core/language.h"
#include "app/core/lexicalmodule.h"
#include "outside/spelling/orthane.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Spelling {

// Checks one page word by word and enters each word that is not accepted in the given base, with
// its page, position and language. The page is brought up and its reading text made ready first,
// because the scan runs over that text. The dictionary follows the language of the text as it
// changes. Without an open dictionary or a current page, nothing is recorded.
void SpellCheck::AddOrthanePage(int16_t page, OrthaneLib::Orthane& base) {
  zt::Guard("AddOrthanePage", [&] {
    SpellCheckInit();
    if (openLanguage_ == 0) return;
    const int16_t doc = ports_.documents->ActiveDocTag();
    run_.document = doc;
    if (ports_.documents->CurrentPageNumber(doc) <= 0) return;
    if (ports_.documents->CurrentPageNumber(doc) != page && !ports_.documents->GoToPage(doc, page))
      zt::Raise(zt::errnum::kPathFileAccess, "Page " + std::to_string(page) + " could not be shown");
    if (!ports_.reading->ReadingTextValid(doc) || ports_.reading->ReadingText().empty()) {
      ports_.reading->ReadingSetup();
      ports_.reading->SetupReadingString(doc);
    }
    RefreshText();
    run_.imageWords =
        ports_.documents->IsDisplayingPicture(doc) && !ports_.documents->EditingUnderlyingText(doc);
    int32_t words = 0;
    int32_t position = NextWordPosition(0);
    while (position >= 0) {
      // Declared outside the try so the scan still moves on after an exception: with length 0 the
      // next search starts at position + 1.
      int32_t length = 0;
      try {
        const CutWord cut = WordAt(position);
        // Measured before trimming and joining, so it still fits the page text: a 5-character word
        // at 10 resumes the scan at 16.
        length = static_cast<int32_t>(cut.text.size());
        std::string word = zt::text::Encode(cut.text);
        if (run_.imageWords)
          word = LexicalModule::StripTrailingNonAlphanumerics(LexicalModule::StripLeadingNonAlphanumerics(word));
        const int32_t language = LanguageAt(position);
        if (!Language::SamePrimaryLanguage(language, openLanguage_)) SpellCheckInit(language);
        word = zt::text::Encode(JoinHyphenatedWord(zt::text::Decode(word)));
        ++words;
        if (!Accepted(word, cut.followedByFullStop, language, position, length))
          base.AddMisspellingLang(word, page, position, 1, language);
      } catch (...) {
        zt::ReportCurrentException("AddOrthanePage");
      }
      position = NextWordPosition(position + length + 1);
    }
    base.PageChecked(page, words);
  });
}

}  // namespace Spelling
