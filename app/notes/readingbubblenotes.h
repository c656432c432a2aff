// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NOTES_READINGBUBBLENOTES_H
#define APP_NOTES_READINGBUBBLENOTES_H

// What reading asks of the teacher's bubble notes it meets, declared
// with the notes so that the windows' notes answer it themselves.  UI
// thread only.

#include <cstdint>

namespace Notes {

// The teacher's bubble notes met while reading.  Open options: 1 before
// the unit, 2 in place, 4 after the unit; an option of 0 or less takes any
// note, and a match returns the note's own flags in it.  The finders give
// -1 when there is none; a popped-up bubble is modal.
class ReadingBubbleNotes {
 public:
  virtual ~ReadingBubbleNotes() = default;
  // Virtual words fromWord..toWord (toWord 0: to the end).
  virtual int32_t NextTeacherNoteInImage(int16_t doc, int32_t fromWord, int32_t toWord, int16_t& option,
                                         int16_t& noteIndex) = 0;
  // Text-box positions from..to (to 0: to the end); markLength: the
  // anchor's length.
  virtual int32_t NextTeacherNoteInText(int16_t doc, int32_t from, int32_t to, int16_t& option,
                                        int16_t& noteIndex, int32_t& markLength) = 0;
  // An image page passes position and length 0; text its anchor's.
  virtual bool PopupBubbleHelp(int16_t doc, int16_t noteIndex, int32_t position, int32_t length) = 0;
};

}  // namespace Notes

#endif  // APP_NOTES_READINGBUBBLENOTES_H
