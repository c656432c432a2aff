// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_LAYERNOTES_H
#define APP_NOTES_LAYERNOTES_H

// A document window's notes as the virtual word layer reads them: the
// shown page's note records with their annotations on the page image,
// the Temp records another page's stored marks were read into, and the
// document's reading orders of sticky and text notes.  The word layer
// places each note's words in the page's reading order from these, so
// reading aloud, word selection and extraction meet them.  The window
// owns one for as long as it holds its data core.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/documents/wordlayer/wordlayerports.h"

namespace app {
class ChildDocData;
}

namespace Notes {

class LayerNotes final : public OCR::NoteTable {
 public:
  explicit LayerNotes(app::ChildDocData& data) : data_(data) {}

  int32_t Count() override;
  int32_t Position(int32_t i) override;
  void SetPosition(int32_t i, int32_t position) override;
  int32_t Ident(int32_t i) override;
  int16_t Type(int32_t i) override;
  std::string Text(int32_t i) override;
  int32_t Top(int32_t i) override;
  int32_t Left(int32_t i) override;
  int32_t Height(int32_t i) override;
  int32_t Width(int32_t i) override;
  std::shared_ptr<OCR::NoteAnnotation> Annotation(int32_t i) override;
  void SetAnnotationText(int32_t i, const std::string& text) override;
  int32_t IndexFromIdent(int32_t ident) override;
  void Sort() override;

  int32_t TempCount() override;
  int32_t TempPosition(int32_t i) override;
  int32_t TempIdent(int32_t i) override;
  int16_t TempType(int32_t i) override;
  std::string TempText(int32_t i) override;
  void SortTemp() override;

  std::string StickyReadingOrder() override;
  std::string TextReadingOrder() override;

 private:
  app::ChildDocData& data_;
};

}  // namespace Notes

#endif  // APP_NOTES_LAYERNOTES_H
