// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_BUBBLENOTES_TEACHERNOTETEXT_H
#define APP_BUBBLENOTES_TEACHERNOTETEXT_H

// A bubble note is a footnote whose text is a teacher's note: a header of
// decimal numbers up to the first ";" and the strings after it, each cut
// by the length the header gives (in UTF-16 code units, so notes written
// elsewhere read alike).  The header is
//   29830,1,shape,size,open,read,question,count[,option lengths][,match
//   lengths],keyword length,help length,answer length;
// followed by the keyword, the help text, the options, the match column
// and the answer.  The codec keeps the option captions of the note it
// decoded last in one table that the editor, the pop-up and extraction
// share.  UI thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace TeacherNotes {

enum QuestionType : int16_t { kNoQuestion = 0, kSingleChoice, kCheckBoxes, kOneLine, kMultiLine, kMatch };
enum OpenFlags : int16_t { kOpenBeforeUnit = 1, kOpenAtWord = 2, kOpenAfterUnit = 4 };
enum ReadFlags : int16_t { kReadOnOpen = 1, kSpellKeyword = 2 };
inline constexpr int kMaxOptions = 8;
inline constexpr int16_t kBalloon = 1, kCloud = 2, kLarge = 14, kSmall = 10;

struct TeacherNote {
  int16_t appearanceFlag = kBalloon;
  int16_t bubbleFontSize = kSmall;
  int16_t openFlag = kOpenAfterUnit;
  int16_t readFlag = kReadOnOpen;
  int16_t questFlag = kNoQuestion;
  int16_t numOpts = 0;
  std::string keyword, helpText, answerStr;
};

// Lengths of the format: UTF-16 code units of UTF-8 text.
int32_t Utf16Length(std::string_view utf8);
// The first `units` UTF-16 code units of text (never half a character),
// and what follows them.
std::string_view Utf16Left(std::string_view utf8, int32_t units, std::string_view* rest = nullptr);

bool noteIsTeacherNote(std::string_view text);
// A caption without its accelerator marks ("&&" keeps one "&");
// ampPosition: the 1-based position in the result of the character after
// the last accelerator, 0 without one.
std::string removeAmpersands(std::string_view input, int32_t& ampPosition);

class TeacherNoteText {
 public:
  // encodeNote is the one writer of the format; the options (and, for a
  // match, the right-hand captions) come from the table.
  std::string encodeNote(const TeacherNote& note) const;
  // False for a text that is not a bubble note: the fields then hold the
  // defaults with the text after the first ";" (or all of it) as help
  // text.  Fills the table.
  bool decodeNote(std::string_view text, TeacherNote& note);

  // "" (or -1) for an index outside 0..7.
  std::string getOptionCaption(int index) const;
  std::string getMatchRHSCaption(int index) const;
  int16_t getMultiChoiceAnswer(int index) const;
  void setOptionCaption(int index, const std::string& text);
  void setMatchRHSCaption(int index, const std::string& text);
  void setMultiChoiceAnswer(int index, int16_t mark);

  // The open flags of a note text, -1 when it does not decode (the decode
  // replaces the table).
  int16_t openFlags(std::string_view text);
  // The search filter: 0 or less takes every bubble note, else a note
  // whose flags share a bit; on a match the filter becomes the flags.
  static bool OpenFilterMatches(int16_t flags, int16_t& openOption);

 private:
  std::array<std::string, 9> options_, rhs_;
  std::array<int16_t, 9> answers_{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The notes of a document window, as the searches for bubble notes read
// them; note indexes count from 1.
class NoteAnchors {
 public:
  virtual ~NoteAnchors() = default;
  virtual int32_t NumNotes() = 0;
  virtual bool IsFootnote(int32_t index) = 0;
  // The note's anchor as a virtual word of the page (image documents).
  virtual int32_t AnchorWord(int32_t index) = 0;
  virtual std::string NoteText(int32_t index) = 0;
  virtual int32_t IndexFromId(int32_t id) = 0;  // -1: none
  // Text documents: the next footnote anchor at or after a position, with
  // its tag and length; -1 when there is none.
  virtual int32_t NextFootnoteAnchor(int32_t position, int32_t& tag, int32_t& length) = 0;
};

inline constexpr int32_t kFootnoteAnchorTag = 0x20000000;

// The next bubble note from startPos to endPos (0: to the end) whose open
// flags pass the filter (which then holds them): a text position, or a
// virtual word; -1 when none.  The decodes replace the codec's table.
int32_t nextTeacherNoteInText(TeacherNoteText& codec, NoteAnchors& notes, int32_t startPos, int32_t endPos,
                              int16_t& openOption, int16_t& noteNum, int32_t& tagLen);
int32_t nextTeacherNoteInImage(TeacherNoteText& codec, NoteAnchors& notes, int32_t startPos, int32_t endPos,
                               int16_t& openOption, int16_t& noteNum);

}  // namespace TeacherNotes

#endif  // APP_BUBBLENOTES_TEACHERNOTETEXT_H
