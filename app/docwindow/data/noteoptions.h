// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_DOCWINDOW_DATA_NOTEOPTIONS_H
#define APP_DOCWINDOW_DATA_NOTEOPTIONS_H

// The note options of a document (font, size, bold, italic, colours and
// reading order of its sticky and text notes), kept in the document tag
// under the keys of DocNoteOptions.  A document that carries no options
// takes the user's defaults (file version 7 or later) or the fixed
// defaults of older files.
//
// The tag has no escape of its own, so a value is written with ";", "="
// and "%" as %3B, %3D and %25 and read back through the same code; a value
// holding them can never split or forge an entry of the tag.

#include <cstdint>
#include <string>
#include <string_view>

namespace zt::docstore {
class Document;
}

namespace app {

// The keys, in the order they are read and written.
namespace DocNoteOptions {
inline constexpr std::string_view kStickyNoteFont = "StickyNoteFont";
inline constexpr std::string_view kStickyNoteFontSize = "StickyNoteFontSize";
inline constexpr std::string_view kStickyNoteFontBold = "StickyNoteFontBold";
inline constexpr std::string_view kStickyNoteFontItalic = "StickyNoteFontItalic";
inline constexpr std::string_view kStickyNoteForeColor = "StickyNoteForeColor";
inline constexpr std::string_view kStickyNoteBackColor = "StickyNoteBackColor";
inline constexpr std::string_view kStickyNoteReadingOrder = "StickyNoteReadingOrder";
inline constexpr std::string_view kTextNoteFont = "TextNoteFont";
inline constexpr std::string_view kTextNoteFontSize = "TextNoteFontSize";
inline constexpr std::string_view kTextNoteFontBold = "TextNoteFontBold";
inline constexpr std::string_view kTextNoteFontItalic = "TextNoteFontItalic";
inline constexpr std::string_view kTextNoteForeColor = "TextNoteForeColor";
inline constexpr std::string_view kTextNoteReadingOrder = "TextNoteReadingOrder";
}  // namespace DocNoteOptions

// One set of note options; the defaults are those of a document of file
// version below 7.
struct NoteOptionValues {
  std::string stickyFontName = "Arial";
  int16_t stickyFontSize = 12;
  bool stickyFontBold = true;
  bool stickyFontItalic = false;
  int16_t stickyForeColor = 0;   // ColorNumber, black
  int16_t stickyBackColor = 14;  // yellow
  std::string stickyReadingOrder = "After Secondary Text";
  std::string textFontName = "Arial";
  int16_t textFontSize = 12;
  bool textFontBold = true;
  bool textFontItalic = false;
  int16_t textForeColor = 9;  // blue
  std::string textReadingOrder = "In Place";
  bool operator==(const NoteOptionValues&) const = default;
};

// A tag value in its stored form and back.
std::string EncodeNoteOptionValue(std::string_view value);
std::string DecodeNoteOptionValue(std::string_view stored);

class DocumentNoteOptions {
 public:
  // What the options ask of their window.
  class Ports {
   public:
    virtual ~Ports() = default;
    // The document whose tag holds the options (null: none).
    virtual zt::docstore::Document* Document() = 0;
    // The user's default note options.
    virtual NoteOptionValues UserDefaults() = 0;
    virtual void MarkDirty() = 0;
    // After a reading order changed: page caches stale, annotations
    // redrawn.
    virtual void ReadingOrderChanged() = 0;
  };

  // ports outlives this object.
  explicit DocumentNoteOptions(Ports& ports) : ports_(ports) {}

  const NoteOptionValues& Values() const { return values_; }

  void LoadNoteOptionsFromCurrentFile();
  void LoadNoteOptionsFromGlobalValues();
  // All thirteen keys into the document tag.
  void SaveNoteOptionsToCurrentFile();

  // The change handlers: bFromDefaults True when the user's defaults
  // changed (a value the document carries wins), False from the
  // document's own properties (the key is written at once).
  void StickyFontChanged(const std::string& sNewValue, bool bFromDefaults);
  void StickyFontSizeChanged(int16_t nNewValue, bool bFromDefaults);
  void StickyFontBoldChanged(bool bNewValue, bool bFromDefaults);
  void StickyFontItalicChanged(bool bNewValue, bool bFromDefaults);
  void StickyForeColorChanged(int16_t nNewValue, bool bFromDefaults);
  void StickyBackColorChanged(int16_t nNewValue, bool bFromDefaults);
  void StickyReadingOrderChanged(const std::string& sNewValue, bool bFromDefaults);
  void TextFontChanged(const std::string& sNewValue, bool bFromDefaults);
  void TextFontSizeChanged(int16_t nNewValue, bool bFromDefaults);
  void TextFontBoldChanged(bool bNewValue, bool bFromDefaults);
  void TextFontItalicChanged(bool bNewValue, bool bFromDefaults);
  void TextForeColorChanged(int16_t nNewValue, bool bFromDefaults);
  void TextReadingOrderChanged(const std::string& sNewValue, bool bFromDefaults);

  const std::string& GetDocStickyAnnFontName() const { return values_.stickyFontName; }
  int16_t GetDocStickyAnnFontSize() const { return values_.stickyFontSize; }
  bool GetDocStickyAnnFontBold() const { return values_.stickyFontBold; }
  bool GetDocStickyAnnFontItalic() const { return values_.stickyFontItalic; }
  int16_t GetDocStickyAnnForeColor() const { return values_.stickyForeColor; }
  int16_t GetDocStickyAnnBackColor() const { return values_.stickyBackColor; }
  const std::string& GetDocStickyAnnReadingOrder() const { return values_.stickyReadingOrder; }
  const std::string& GetDocTextAnnFontName() const { return values_.textFontName; }
  int16_t GetDocTextAnnFontSize() const { return values_.textFontSize; }
  bool GetDocTextAnnFontBold() const { return values_.textFontBold; }
  bool GetDocTextAnnFontItalic() const { return values_.textFontItalic; }
  int16_t GetDocTextAnnForeColor() const { return values_.textForeColor; }
  const std::string& GetDocTextAnnReadingOrder() const { return values_.textReadingOrder; }

 private:
  template <typename T>
  void Changed(T NoteOptionValues::*field, const T& value, std::string_view key,
               bool bFromDefaults, bool readingOrder);
  Ports& ports_;
  NoteOptionValues values_;
};

}  // namespace app

#endif  // APP_DOCWINDOW_DATA_NOTEOPTIONS_H
