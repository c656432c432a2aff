// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SPEECH_SPEECHTAGS_H
#define CONTROLS_SPEECH_SPEECHTAGS_H

// EmbeddedCommandText: the speech tag language every text for a voice is
// written in.  A tag is "\word=value\"; "\\" is one literal backslash; tag
// words match without regard to case.  The writers put " \mrk=N\ " between
// words; the engines turn the tags into their own commands.
//
// ParseEmbeddedCommandText cuts such a text into a sequence of plain text
// and tags, so that each engine renders the tags without scanning the text
// again.  Offsets count characters (code points) of the tagged text.
//
// Example: "Hi \Mrk=3\ you\\me" gives
//   Text "Hi " | Bookmark 3 | Text " you\me"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vocalon {

enum class TagKind {
  Text,      // plain text, "\\" already made one backslash
  Bookmark,  // \mrk=N\   value N (0 is no bookmark)
  Pause,     // \Pau=N\   value N milliseconds
  Phonemes,  // \Pho="..."\  text = the phoneme string without the quotes
  Emphasis,  // \Emp=1\ or \Emp=0\  value 1 or 0
  Speed,     // "\spd=N\"
  Volume,    // "\vol=N\"
  Pitch,     // "\pit=N\"
  Voice,     // \Vce=Speaker="name"\  text = what follows "Vce="
  Other,     // any other tag (also \Emp= with a value other than 0 or 1)
};

struct TagItem {
  TagKind kind = TagKind::Text;
  // Text: the characters; Phonemes and Voice: the value; Other: the tag
  // word and value between the backslashes.
  std::string text;
  int64_t value = 0;
  // The tag as it stood, backslashes included (empty for Text).
  std::string raw;
  // False when the text ended before the tag's closing backslash.
  bool closed = true;
  std::size_t offset = 0;  // first character in the tagged text
  std::size_t length = 0;  // characters of the tagged text it took
};

std::vector<TagItem> ParseEmbeddedCommandText(std::string_view text);

// The plain text of a tagged text: every tag removed, "\\" made one
// backslash.
std::string StripTags(std::string_view text);

// Writes a bookmark tag as the writers do: " \mrk=N\ ".
std::string BookmarkTag(int64_t number);

}  // namespace vocalon

#endif  // CONTROLS_SPEECH_SPEECHTAGS_H
