// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_ENGINE_SOURCETEXT_H
#define APP_READING_ENGINE_SOURCETEXT_H

// The UTF-8 text a text document's reading string was decoded from, with
// where its characters stand every few kilobytes.  A changed text is
// decoded again only from its first to its last changed byte; the
// characters before stay and those after are moved, not decoded, so a
// Read after an edit costs what the edit changed, not the document.
//
// A decode from any byte that is not a continuation byte (10xxxxxx) gives
// from there the characters a decode from the start gives: no sequence
// spans such a byte and a malformed byte decodes alone.  The text is cut
// only at such bytes.
//
//   SourceText source;
//   source.Assign(text, chars);                 // chars: Decode(text)
//   auto change = source.Replace(edited, chars);  // chars: Decode(edited)

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Reading {

class SourceText {
 public:
  // What changed in the characters: `removed` of them from 0-based `at`
  // gave way to `inserted` new ones.
  struct Change {
    std::size_t at = 0, removed = 0, inserted = 0;
  };

  const std::string& Text() const { return text_; }
  // Takes the text; chars becomes its decode.
  void Assign(std::string text, std::u32string& chars);
  // Takes the edited text; chars, the decode of the text held so far,
  // becomes the edited text's decode.  None when the text is the same.
  std::optional<Change> Replace(std::string text, std::u32string& chars);

 private:
  struct Mark {
    std::size_t byte = 0, chr = 0;
  };
  // Decodes text_[from, to) onto out; its first character is character
  // `first` of the text.  Marks where each few kilobytes begin.
  void DecodeSpan(std::size_t from, std::size_t to, std::size_t first, std::u32string& out);
  // The characters before a byte where the text may be cut.
  std::size_t CharsBefore(std::size_t byte) const;

  std::string text_;
  std::vector<Mark> marks_{Mark{}};  // rising; the first at byte 0
};

}  // namespace Reading

#endif  // APP_READING_ENGINE_SOURCETEXT_H
