// Zandrel Tessaly - GPL-3.0-or-later
#include "app/voicenotes/soundmodule.h"

#include <algorithm>

#include "app/docwindow/data/annotationtables.h"
#include "app/documents/model/filemodule.h"
#include "app/documents/wordlayer/virlayer.h"
#include "controls/pageimage/annotationsite.h"
#include "outside/docstore/page.h"
#include "outside/docstore/section.h"
#include "outside/ocr/ocrpage.h"
#include "outside/richtext/textdocument.h"
#include "platform/audio/wavfile.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"

namespace SoundModule {
namespace {

// Keeps a document's voice notes in two places that only the id links: a stored page named after
// the id, which holds the sound, and a row in the shown page's table, which holds the word number,
// the id and a packed anchor corner. Storing and deleting sounds touches only the pages, while
// adding, freeing and finding rows touches only the table, so a caller has to do both sides. The
// section lookups write the section they find or make back through the reference in SoundSections.
// FindSoundSection should run on an opened document before the other lookups, which do not search
// for an existing section themselves. The anchor queries share one walk over the table's live
// rows.
std::string PageName(int32_t id) { return "Sound " + std::to_string(id); }

// The number a page name "Sound <n>" gives, or nothing.
std::optional<int32_t> IdOfName(const std::string& name) {
  // At least one character must follow the six of the prefix, so "Sound " alone gives nothing.
  if (name.size() <= 6 || name.compare(0, 6, "Sound ") != 0) return std::nullopt;
  int32_t v = 0;
  for (std::size_t i = 6; i < name.size(); ++i) {
    // The limit is tested before the multiplication: v is at most 100000000 here, so the next
    // value is at most 1000000009 and fits an int32_t.
    if (name[i] < '0' || name[i] > '9' || v > 100000000) return std::nullopt;
    v = v * 10 + (name[i] - '0');
  }
  return v;
}

std::shared_ptr<zt::docstore::Page> FindIn(zt::docstore::Section& sounds, int32_t id) {
  auto pages = sounds.Pages();
  const std::string name = PageName(id);
  // Pages are counted from 1. The whole name is compared, so id 1 does not match "Sound 12".
  for (int32_t i = 1; i <= pages->Count(); ++i)
    if (auto p = pages->Item(i); p && p->Name() == name) return p;
  return nullptr;
}

// A canonical 16-bit PCM file is stored as it is; anything else the
// decoder takes goes in converted.
bool IsCanonicalPcm16(const zt::audio::Pcm16& s, std::size_t fileSize) {
  // 44 bytes of header and two for each sample: 1000 samples make a file of exactly 2044 bytes.
  // With extra chunks or another sample width the size normally differs, and the file is
  // converted.
  return fileSize == 44 + s.samples.size() * 2;
}

}  // namespace

std::shared_ptr<zt::docstore::Page> GetSoundPage(SoundSections doc, int32_t id, bool create) {
  // Ids start at 1; a freed table row's -1 ends here and can neither find nor make a page.
  if (id <= 0) return nullptr;
  if (!doc.sounds) {
    // A lookup leaves the document as it is; only a store makes the section.
    if (!create || !doc.pages) return nullptr;
    // sounds is a reference, so although doc is passed by value the new section reaches the
    // caller's own pointer and the next call finds it there.
    doc.sounds = doc.pages->SubSections()->Add();
    doc.sounds->SetName(kSoundsSection);
  }
  if (auto page = FindIn(*doc.sounds, id)) return page;
  if (!create) return nullptr;
  auto page = doc.sounds->Pages()->Add();
  page->SetName(PageName(id));
  return page;
}

void FlushSound(SoundSections doc, int32_t id, const std::string& wavPath) {
  if (id <= 0) return;
  // The file is decoded before any page is looked up or made, so a file the decoder refuses leaves
  // the document unchanged.
  const zt::audio::Pcm16 sound = zt::audio::ReadWav(wavPath);
  int error = 0;
  const std::optional<std::string> bytes = zt::files::ReadFile(wavPath, &error, zt::audio::kMaxWavBytes);
  if (!bytes) throw zt::Error(zt::audio::kErrWavUnreadable, "The sound file cannot be read: " + zt::files::ErrorText(error));
  auto page = GetSoundPage(doc, id, true);
  if (!page) throw zt::Error(5, "The document cannot hold voice notes.");
  // Only a canonical file is copied straight from wavPath; the caller's file is not deleted here
  // in either case.
  if (IsCanonicalPcm16(sound, bytes->size())) {
    page->CopyWAVSoundToPage(wavPath, true);
    return;
  }
  // A name of the program's private temp folder, taken as it is made.
  const std::string converted = zt::temp::NewFile("ZND", ".wav", {}, 4);
  if (converted.empty())
    throw zt::Error(5, "The sound cannot be converted: no temporary file can be made.");
  if (!zt::audio::WriteWav(converted, sound, &error))
    throw zt::Error(5, "The sound cannot be converted: " + zt::files::ErrorText(error));
  // The temporary file is needed only for the copy and is removed whether the copy works or
  // throws; the error still goes on to the caller.
  try {
    page->CopyWAVSoundToPage(converted, true);
  } catch (...) {
    fileModule::SafeKill(converted);
    throw;
  }
  fileModule::SafeKill(converted);
}

void DeleteSoundPage(SoundSections doc, int32_t id) {
  if (!doc.sounds) return;
  // Removal goes by the page's present number, not by the id: once earlier notes are deleted,
  // "Sound 7" may well be page 3.
  if (auto page = FindIn(*doc.sounds, id)) doc.sounds->Pages()->Remove(page->PageNumber());
}

bool VoiceNoteIsEmpty(SoundSections doc, int32_t id) {
  // The first true is the value given for a failed lookup, so a note that cannot be looked up
  // counts as empty.
  return zt::GuardValue("SoundModule::VoiceNoteIsEmpty()", true, [&] {
    auto page = GetSoundPage(doc, id, false);
    return !page;
  });
}

std::string UnpackSound(SoundSections doc, int32_t id) {
  auto page = GetSoundPage(doc, id, false);
  return page ? page->UnpackWAVSoundFromPage() : std::string();
}

int32_t FindSoundSection(SoundSections doc) {
  // A section already known is kept and the search is skipped. If several sub-sections bear the
  // name, the last one is taken, as the loop does not stop at a match.
  if (!doc.sounds && doc.pages) {
    auto subs = doc.pages->SubSections();
    for (int32_t i = 1; i <= subs->Count(); ++i)
      if (auto s = subs->Item(i); s && s->Name() == kSoundsSection) doc.sounds = s;
  }
  return GetHighestSoundID(doc);
}

int32_t GetHighestSoundID(SoundSections doc) {
  if (!doc.sounds) return 0;
  auto pages = doc.sounds->Pages();
  // The count is the lower bound, so pages whose names give no number still raise the result.
  // Three pages named "Sound 2", "Sound 7" and "Extra" give 7, and the last one is reported.
  int32_t highest = pages->Count();
  for (int32_t i = 1; i <= pages->Count(); ++i) {
    if (std::optional<int32_t> n = IdOfName(pages->Item(i)->Name()))
      highest = std::max(highest, *n);
    else
      zt::Report(false, "GetHighestSoundID: page \"" + pages->Item(i)->Name() + "\"");
  }
  return highest;
}

int32_t AddSoundToTable(app::AnnotationTables& t, int32_t& highestId, int32_t wordNumber) {
  // The table is consulted as well as highestId because a note in it may have no stored page yet.
  // With highestId 4 and idents 2, -1 and 6, highestId becomes 6, and the new row 4 takes id 7.
  // Freed rows hold -1 and do not lower it.
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i) highestId = std::max(highestId, t.GetSoundIdent(i));
  const int32_t n = t.GetNumSounds() + 1;
  // Room for the row must exist before anything is written to it.
  if (t.GetUboundSounds() < n) t.RedimSounds(n);
  t.SetNumSounds(n);
  t.SetSoundPosition(n, wordNumber);
  t.SetSoundIdent(n, ++highestId);
  t.SetSoundTopLeft(n, 0);
  return n;
}

int32_t ComputeSoundNotePosition(OCR::WordLayer& layer, int16_t doc, int32_t x, int32_t y,
                                 int32_t anchorDimension) {
  int32_t count = 0;
  zt::Guard("SoundModule::computeSoundNotePosition", [&] {
    OCR::WordLayerPorts& host = layer.Ports();
    const std::shared_ptr<zt::ocr::OcrPage> page = host.PoolPage(host.NumOcrPage(doc));
    y -= anchorDimension / 2;
    OCR::ClosestWord found = host.FindClosestOCRWord(doc, page, x, y);
    // The search by line is only the fallback for a point where the first search finds no word.
    if (!found.word) found = host.FindClosestOCRLineWord(doc, page, x, y);
    if (!found.word || !page) return;
    // The found word's place among the recognised words of the layer; a
    // word the searches found at or after the point is not the one before.
    const int32_t k = page->GetIndexOfWord(found.word);
    const VirLayerState& s = layer.VirLayer;
    // Words is used from index 1; both the stated number of words and the vector's real size bound
    // the walk.
    for (int32_t i = 1; i <= s.NumWords && i < static_cast<int32_t>(s.Words.size()); ++i) {
      const int32_t id = s.Words[static_cast<std::size_t>(i)].WordID;
      // Only entries with a positive WordID count as recognised words. With WordIDs 0, 5, 0, 6 and
      // k = 6 the count stops at 2, and found.before takes it down to 1.
      if (id > 0) ++count;
      if (id == k) break;
    }
    if (found.before && count > 0) --count;
  });
  return count;
}

void FreeSoundEntry(app::AnnotationTables& t, int32_t id) {
  if (const int32_t n = FindSoundIndex(t, id); n > 0) t.SetSoundIdent(n, -1);
}

int32_t FindSoundIndex(const app::AnnotationTables& t, int32_t id) {
  // Freed rows all hold -1, so without this test a search for -1 would answer the first freed row.
  if (id <= 0) return 0;
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i)
    if (t.GetSoundIdent(i) == id) return i;
  return 0;
}

bool SoundAtWord(const app::AnnotationTables& t, int32_t wordNumber) {
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i)
    if (t.GetSoundPosition(i) == wordNumber && t.GetSoundIdent(i) > 0) return true;
  return false;
}

bool PageHasSounds(const app::AnnotationTables& t) {
  // The number of rows is not enough: after every note has been freed the rows remain, each with
  // -1, and the answer must be false.
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i)
    if (t.GetSoundIdent(i) >= 0) return true;
  return false;
}

int32_t PackedCornerForPoint(int32_t x, int32_t y) {
  // The top goes in the high part and the left in the low 15 bits, so the left must stay below
  // 32768 to be unpacked unchanged. The point (100, 50) gives top 38 and left 92, packed as
  // 1245276. Negative results are cut to 0, as a negative part would spoil the other.
  return std::max(0, y - 12) * 32768 + std::max(0, x - 8);
}

int32_t PackedCornerForWord(int32_t wordLeft, int32_t wordTop, bool largeIcon) {
  // For a word at (100, 50) a large icon gives top 26 and left 84; a small one gives 38 and 92,
  // the same as PackedCornerForPoint.
  const int32_t up = largeIcon ? 24 : 12, leftBy = largeIcon ? 16 : 8;
  return std::max(0, wordTop - up) * 32768 + std::max(0, wordLeft - leftBy);
}

void AnchorPointInside(int32_t packed, int32_t width, int32_t height, int32_t& left, int32_t& top) {
  // The lower limit is applied last, so a picture less than 24 high or 16 wide gives 0 and not a
  // negative place. The packed corner (92, 38) in a picture 95 wide and 50 high is drawn at (79,
  // 26).
  top = std::max(0, std::min(packed / 32768, height - 24));
  left = std::max(0, std::min(packed % 32768, width - 16));
}

namespace {

// Calls f with the box of each drawn anchor until it answers true; answers
// that anchor's id, -1 when none did.
template <typename F>
int32_t FirstAnchor(const app::AnnotationTables& t, F f) {
  for (int32_t i = 1; i <= t.GetNumSounds(); ++i) {
    const int32_t id = t.GetSoundIdent(i);
    // Freed rows, and notes whose anchor is not drawn at present, have no box and are passed over.
    const auto a = id > 0 ? t.GetSoundObject(id) : nullptr;
    if (!a) continue;
    int32_t l = 0, tp = 0, r = 0, b = 0;
    a->GetImagePosition(l, tp, r, b);
    if (f(id, l, tp, r, b)) return id;
  }
  return -1;
}

}  // namespace

std::vector<int32_t> SoundsInBox(const app::AnnotationTables& t, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom) {
  std::vector<int32_t> ids;
  FirstAnchor(t, [&](int32_t id, int32_t l, int32_t tp, int32_t r, int32_t b) {
    if (l >= left && r <= right && tp >= top && b <= bottom) ids.push_back(id);
    // Answering false every time keeps the walk going over all the anchors; its own result is not
    // used.
    return false;
  });
  return ids;
}

int32_t SoundAtPoint(const app::AnnotationTables& t, int32_t x, int32_t y) {
  return FirstAnchor(t, [&](int32_t, int32_t l, int32_t tp, int32_t r, int32_t b) {
    // The edges count as inside. Where anchors overlap, the one in the earlier table row is
    // answered.
    return l <= x && x <= r && tp <= y && y <= b;
  });
}

bool SoundAnchorNear(const app::AnnotationTables& t, int32_t x, int32_t y) {
  return FirstAnchor(t, [&](int32_t, int32_t l, int32_t, int32_t, int32_t b) {
           // The limits are strict: with the corner at (100, 200), x = 124 is near and x = 125 is
           // not. The id found is above 0 and a miss is -1, so the comparison turns it into yes or
           // no.
           return b - 25 < y && y < b + 25 && l - 25 < x && x < l + 25;
         }) > 0;
}

int16_t SoundAnchorColor(int32_t textColorNumber) { return textColorNumber == 12 ? 9 : 12; }

void ResetSoundTagsInRange(ATX45Lib::TextDocument& box, int32_t start, int32_t length, int32_t rgb) {
  const int32_t end = start + length;
  // The searches below move the box's own selection, so it is saved here together with the write
  // protection, which is changed for the recolouring.
  const int32_t selStart = box.SelStart(), selLength = box.SelLength();
  const int16_t protect = box.WriteProtect();
  box.SetWriteProtect(2);
  box.SetSelect(false);
  box.SetSelStart(start);
  for (int32_t tries = 0; tries < 4001; ++tries) {
    const int32_t before = box.SelStart();
    if (box.FindHTag(0, 1) < 1) break;
    // A hit beyond the range ends the work, and so does one that has not moved the selection
    // forward; otherwise the same tag could be met until the tries run out.
    if (box.SelStart() >= end || box.SelStart() <= before) break;
    const int32_t tag = box.HTag();
    // Other kinds of tag are stepped over. A voice note's tag lies from 0 to 0x3FE above
    // kSoundTag.
    if (tag >= kSoundTag && tag < kSoundTag + 0x3FF) {
      box.FindHTag(kSoundTag, 0);
      box.SetFontColor(rgb);
    }
  }
  box.SetSelect(false);
  // The start is set before the length, and the protection goes back last, once the box needs no
  // more changes.
  box.SetSelStart(selStart);
  box.SetSelLength(selLength);
  box.SetWriteProtect(protect);
}

}  // namespace SoundModule
