// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_TEXT_PHRASES_H
#define APP_READING_TEXT_PHRASES_H

// Phrase rules: a sentence is cut at punctuation, before an opening
// bracket, a conjunction or a preposition (English words whatever the
// reading language), never after one bare word.

#include <cstdint>
#include <string_view>

#include "app/reading/text/readingtext.h"

namespace Reading {

// The full tables are constant; kept for the start-up call.
void InitPhraseWordLists();

int32_t FindEndOfPhrase(ReadingText& rt, int32_t offset);
int32_t FindBeginOfPhrase(ReadingText& rt, int32_t offset);

// Fills the working tables with the entries that occur in the sentence
// (case-sensitive).
void RuleOutMatches(ReadingText& rt, std::u32string_view sentence);
bool IsSingleWordPhrase(ReadingText& rt, int32_t begin, int32_t end, int32_t sentenceEnd);
bool IsStandAloneWord(const ReadingText& rt, int32_t start, int32_t length);
bool PreviousWordIsConjunction(const ReadingText& rt, int32_t offset);
bool PreviousWordIsPreposition(const ReadingText& rt, int32_t offset);
bool PrepositionExceptionCase2(const ReadingText& rt, int32_t offset);
bool ContainsWhiteSpace(std::u32string_view text);
bool IsPhrasePunctuationCode(int code);

}  // namespace Reading

#endif  // APP_READING_TEXT_PHRASES_H
