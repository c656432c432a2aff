// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_VOICENOTES_SOUNDMODULE_H
#define APP_VOICENOTES_SOUNDMODULE_H

// Voice notes: their sounds, one page "Sound <id>" each in the "Sounds"
// sub-section of the document's page section, and their rows in the shown
// page's sound table (word position, id, packed anchor corner).  A voice
// note without a page is empty.  Sounds are checked before they are
// stored: a file that is not a usable WAV is refused with a message and
// nothing is stored; other WAV encodings are stored as 16-bit PCM.  Ids
// are never reused while the window lives: a new one is above every id of
// a stored page and of the shown page's table.  UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt::docstore {
class Page;
class Section;
}
namespace app {
class AnnotationTables;
}

namespace ATX45Lib {
class TextDocument;
}
namespace OCR {
class WordLayer;
}

namespace SoundModule {

// Where a document keeps its voice notes: its page section, and the
// "Sounds" sub-section under it (found or made here).
struct SoundSections {
  std::shared_ptr<zt::docstore::Section> pages;
  std::shared_ptr<zt::docstore::Section>& sounds;
};

inline constexpr int32_t kSoundTag = 0x30000000;
inline constexpr const char* kSoundsSection = "Sounds";
inline constexpr const char* kAttachedVoiceNote = " (attached voice note) ";

// The page of the voice note; with create, made (and the "Sounds"
// sub-section with it) when missing.  Null when there is none or the
// document has no page section.
std::shared_ptr<zt::docstore::Page> GetSoundPage(SoundSections doc, int32_t id, bool create);
// Stores the WAV file as voice note id's sound.  Throws zt::Error with a
// message for the user when the file is refused; the note keeps what it
// had then.
void FlushSound(SoundSections doc, int32_t id, const std::string& wavPath);
void DeleteSoundPage(SoundSections doc, int32_t id);
bool VoiceNoteIsEmpty(SoundSections doc, int32_t id);
// The voice note's sound in a new temporary WAV file (the caller deletes
// it); "" when it is empty.
std::string UnpackSound(SoundSections doc, int32_t id);
// Finds the "Sounds" sub-section of an opened document; answers the
// highest id its pages name ("Sound 12" gives 12; at least their count).
int32_t FindSoundSection(SoundSections doc);
int32_t GetHighestSoundID(SoundSections doc);

// --- the shown page's sound table -------------------------------------------
// A new row at an OCR word number (0: placed at a point) with the next id;
// highestId is raised to the table's idents first and then taken.
// Answers the row (1-based).
int32_t AddSoundToTable(app::AnnotationTables& t, int32_t& highestId, int32_t wordNumber);
// The row keeps its place with Ident -1 (the table is not compacted).
void FreeSoundEntry(app::AnnotationTables& t, int32_t id);
// The row of the id; 0 when none.
int32_t FindSoundIndex(const app::AnnotationTables& t, int32_t id);
// The number of the recognised word before a page point (0: none before
// it), by the closest-word searches of the layer's recognised page, the
// point taken half an anchor higher: a voice note placed at the point is
// read after that word.
int32_t ComputeSoundNotePosition(OCR::WordLayer& layer, int16_t doc, int32_t x, int32_t y,
                                 int32_t anchorDimension);
// A live voice note at the OCR word number.
bool SoundAtWord(const app::AnnotationTables& t, int32_t wordNumber);
bool PageHasSounds(const app::AnnotationTables& t);
// The packed corner of an anchor placed at a page point: 12 pixels above
// and 8 to the left of it.
int32_t PackedCornerForPoint(int32_t x, int32_t y);

// The packed reference point of an anchor at its word's top-left corner:
// up and to the left of it by the icon's size.
int32_t PackedCornerForWord(int32_t wordLeft, int32_t wordTop, bool largeIcon);
// Where a packed reference point is drawn (a large icon's centre, a small
// one's corner), kept inside a picture of that size.
void AnchorPointInside(int32_t packed, int32_t width, int32_t height, int32_t& left, int32_t& top);

// --- the drawn anchors of the shown page's voice notes (page pixels) ---------
// The ids of the anchors that lie wholly in the box, in table order.
std::vector<int32_t> SoundsInBox(const app::AnnotationTables& t, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom);
// The id of the anchor under the point; -1 when none.
int32_t SoundAtPoint(const app::AnnotationTables& t, int32_t x, int32_t y);
// An anchor whose bottom-left corner is less than 25 pixels either way
// from the point.
bool SoundAnchorNear(const app::AnnotationTables& t, int32_t x, int32_t y);

// 9 when the text colour is 12, else 12.
int16_t SoundAnchorColor(int32_t textColorNumber);

// The voice-note anchors of a range of a text box take the colour rgb
// (colour number 9), so they stay seen in text of their own colour; the
// selection and the write protection are put back.
void ResetSoundTagsInRange(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb);

}  // namespace SoundModule

#endif  // APP_VOICENOTES_SOUNDMODULE_H
