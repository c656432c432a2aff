// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_RICHTEXTPARSER_H
#define CONTROLS_PAGEIMAGE_RICHTEXTPARSER_H

// The RTF text layer parser: keeps only the document body, splits its text
// into words and separators, attaches the boxes of each word's "zndr"
// group, and reports paragraphs, table rows and cells to its segmenter.
// Made for one text layer and parsed once.
//
// A damaged layer keeps every word that could be read; Parse then gives
// false and Error() says what was wrong.

#include <string>
#include <string_view>
#include <vector>

#include "controls/pageimage/rtfparser.h"
#include "controls/pageimage/segmentedresults.h"

namespace Docuvant {

class CRichTextParser : public CRTFParser, public CSegmentedResults {
 public:
  CRichTextParser(int32_t firstWord = 1, int32_t firstSentence = 1,
                  int32_t firstParagraph = 1);
  ~CRichTextParser() override;

  // Parses the layer up to its first zero byte.  True when it was read
  // whole: balanced groups, no damaged control word.
  bool Parse(std::string_view rtf);
  const std::string& Error() const { return error_; }

 protected:
  const RtfControlWordMap* GetControlWordMap() const override;
  const RtfControlWordMap* GetBaseControlWordMap() const override;
  bool OnDestinationChange(std::string_view destination) override;
  bool OnText(std::string_view text) override;
  bool OnError() override;

 private:
  static const std::unordered_map<std::string_view, RtfHandler>* Table();
  static bool OnPar(CRTFParser& p, bool, int32_t);
  static bool OnSoftline(CRTFParser& p, bool, int32_t);
  static bool OnTab(CRTFParser& p, bool, int32_t);
  static bool OnOptionalHyphen(CRTFParser& p, bool, int32_t);
  static bool OnTrowd(CRTFParser& p, bool, int32_t);
  static bool OnRow(CRTFParser& p, bool, int32_t);
  static bool OnCell(CRTFParser& p, bool, int32_t);
  static bool OnBullet(CRTFParser& p, bool, int32_t);

  void CompleteWord();
  void Flush();
  bool InBody() const { return Destination() == "rtf"; }

  std::string word_;
  std::string separator_;
  std::vector<Rect> rects_;
  bool optionalHyphen_ = false;
  bool inRow_ = false;
  bool cellStarted_ = false;
  std::string error_;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_RICHTEXTPARSER_H
