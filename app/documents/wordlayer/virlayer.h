// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCUMENTS_WORDLAYER_VIRLAYER_H
#define APP_DOCUMENTS_WORDLAYER_VIRLAYER_H

// A virtual word layer: the table of words, in reading order, of one image
// page (the program's layer: of the page shown), through which reading,
// highlighting, selection and extraction walk.  It holds the recognised
// words of one OCR page with the words of the page's sticky, text and
// invisible notes spliced in (noteplacement.h), grouped into lines.
//
// Positions other subsystems keep are OCR word numbers (recognised words
// only); the layer's indexes count note words too.  The two convert
// through a prefix table rebuilt with the layer, so a conversion per
// spoken word costs no scan.
//
// The layer is valid from a build until something marks it stale (the
// page, its notes or its text change); it does not record which page it
// was built for.  Indexes are 1-based; an index inside the allocated
// table but past the count reads a left-over entry, one outside it raises
// std::out_of_range.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/wordlayer/wordlayerports.h"

namespace zt::ocr {
class OcrPage;
class Word;
}  // namespace zt::ocr

struct VirWord {
  // > 0: the OCR word number; < 0: minus the Ident of the note it belongs
  // to; 0: a slot an insertion has just opened.
  int32_t WordID = 0;
  std::string Text;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t LineIndex = 0;
};

struct VirLine {
  int32_t FirstWord = 0;
  int32_t NumWords = 0;
  int16_t Region = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct VirRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const VirRect&) const = default;
};

struct VirLayerState {
  std::vector<VirWord> Words;  // [0] unused; the last index is the bound
  std::vector<VirLine> Lines;
  int32_t NumWords = 0;
  int32_t NumLines = 0;
  bool Valid = false;
  std::shared_ptr<zt::ocr::OcrPage> OCRPage;
  int32_t FirstSecondaryNote = 0;
  // Note placement: the OCR word found for the previous note, and whether
  // the current note's text is blank.
  std::shared_ptr<zt::ocr::Word> PreviousNoteWord;
  bool NoteTextBlank = true;

  // The prefix table: OCR words among words 1..i, and the index of the
  // n-th OCR word.  Rebuilt when stale.
  bool PrefixStale = true;
  std::vector<int32_t> OcrWordsUpTo;
  std::vector<int32_t> IndexOfOcrWord;
};

namespace OCR {

using JoinCodes = std::vector<int16_t>;  // [0] unused; one per note

// A virtual word layer and the host it calls.  The program makes one for
// the page shown and hands it to whoever walks that page; extraction makes
// one of its own over each page it reads.
class WordLayer {
 public:
  explicit WordLayer(WordLayerPorts& host) : host_(host) {}
  WordLayer(const WordLayer&) = delete;
  WordLayer& operator=(const WordLayer&) = delete;

  WordLayerPorts& Ports() const { return host_; }
  VirLayerState VirLayer;

  void VirAllocate();
  void VirValidate(const std::shared_ptr<zt::ocr::OcrPage>& ocrPage, int16_t doc,
                   const std::shared_ptr<zt::docstore::Page>& page);
  void VirBuild(const std::shared_ptr<zt::ocr::OcrPage>& ocrPage, int16_t doc, bool useTemp,
                const std::shared_ptr<zt::docstore::Page>& page);
  void VirReset();
  // Marks the layer stale.
  void VirInvalidate();

  int32_t VirGetNumWords(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage);
  int32_t VirGetNumLines(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage);
  VirWord VirGetWordN(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage, int32_t n);
  int32_t VirGetWordID(int32_t n);
  VirLine VirGetLineN(int32_t n);
  VirRect VirGetLineNRect(int32_t n);
  int32_t VirGetLineNumberOfWord(const VirWord& word);
  VirRect VirGetLineRectOfWord(const VirWord& word);
  int16_t VirGetRegionNumberOfWord(const VirWord& word);
  int16_t VirGetWordContainerLeft(int16_t doc, const VirWord& word);
  int32_t VirGetFirstLineOfRegion(int16_t region);
  int32_t VirGetIndexOfWord(int16_t doc, const std::shared_ptr<zt::ocr::OcrPage>& ocrPage,
                            const std::shared_ptr<zt::ocr::Word>& word);

  int32_t VirIndexToWordNumber(int32_t n);
  int32_t WordNumberToVirIndex(int32_t n, int16_t doc);

  void VirSetWordNText(int16_t doc, int32_t n, const std::string& text);
  void VirEditWordNText(int16_t doc, int32_t n, const std::string& text);
  void MarkOCRPageModified(int16_t doc);

  // Opens a word slot after index a; used by note placement.
  void VirInsertWord(int32_t a, int16_t joinCode);
  // Starts a line at word a.
  void VirCreateLine(int32_t a, int16_t region);
  void VirRecomputeLineRects();

  // Note placement (noteplacement.h), run inside VirBuild.
  void VirComputeNotePositions(int16_t doc, JoinCodes& joinCodes,
                               const std::shared_ptr<zt::docstore::Page>& page);
  void VirSetNotePosition(int16_t doc, int32_t& i, JoinCodes& joinCodes);
  void VirMergeNotes(int16_t doc, JoinCodes& joinCodes);
  void VirMergeNotesTemp(int16_t doc, JoinCodes& joinCodes);
  void VirAddNote(int16_t doc, int32_t i, int32_t afterIndex, int16_t joinCode);
  void VirAddNoteTemp(int16_t doc, int32_t i, int32_t afterIndex, int16_t joinCode);
  int32_t VirGetFirstWordOfNote(int16_t doc, int16_t i, bool& atWord);
  int32_t VirGetFirstSecondaryNoteID();

  // The prefix table, for note placement: OCR words in the layer now, and
  // the index of the n-th OCR word (0 when there are fewer).
  int32_t OcrWordCount();
  int32_t IndexOfOcrWord(int32_t n);

 private:
  WordLayerPorts& host_;
};

// Table sizes when the main window loads.
inline constexpr int32_t kVirInitialWords = 512;
inline constexpr int32_t kVirInitialLines = 64;

// Halves a coordinate for the 150-dpi colour display, halves going to the
// even neighbour, as a 16-bit value.
int16_t HalveToEven(int32_t value);
int32_t RoundHalfEven(double value);

}  // namespace OCR

#endif  // APP_DOCUMENTS_WORDLAYER_VIRLAYER_H
