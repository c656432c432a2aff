// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/docstore/page.h"

#include <algorithm>

#include "outside/docstore/fileio.h"
#include "outside/docstore/pagemarkitem.h"
#include "outside/docstore/section.h"
#include "outside/docstore/storecore.h"
#include "outside/docstore/storeerrors.h"
#include "platform/core/errors.h"

namespace zt::docstore {

using detail::Loaded;
using detail::PageState;

namespace {

// Looks in the page's own slot before it asks for the document, so bytes already read or written
// stay available after the document is released. Only a stream still to be loaded raises
// kErrReleased.
detail::Blob Stream(const Page& page, int kind) {
  PageState& p = Loaded(page);
  if (p.streams[kind]) return p.streams[kind];
  auto doc = p.doc.lock();
  if (!doc) Raise(kErrReleased, "The page's document has been released.");
  return doc->LoadStream(p, kind);
}

// Every change of a stream ends here. bytes must not be null, since it is dereferenced at once;
// callers that take a pointer from outside check it first.
void SetStream(Page& page, int kind, detail::Blob bytes) {
  PageState& p = Loaded(page);
  const uint32_t bit = 1u << kind;
  // For sound and picture, empty bytes mean "none", so the presence bit is cleared. The other
  // kinds stay present when empty: a Write("") to an OCR stream still sets its bit.
  if (bytes->empty() && (kind == detail::kSound || kind == detail::kPicture)) {
    p.present &= ~bit;
  } else {
    p.present |= bit;
  }
  // The slot is filled even with empty bytes. The pointer is then non-null, so Stream returns the
  // new empty content instead of loading the old one from the document.
  p.streams[kind] = std::move(bytes);
  p.streamDirty |= bit;
  p.propsDirty = true;  // the row records which streams exist
  if (auto doc = p.doc.lock()) doc->HoldContent(p);
}

void SetStream(Page& page, int kind, std::string bytes) {
  SetStream(page, kind, std::make_shared<const zt::files::Bytes>(std::move(bytes)));
}

// Answers from the presence mask, so the stream's bytes need not be loaded just to learn whether
// they exist.
bool Has(const Page& page, int kind) { return (Loaded(page).present & (1u << kind)) != 0; }

bool Flag(const Page& page, uint32_t flag) { return (Loaded(page).flags & flag) != 0; }

void SetFlag(Page& page, uint32_t flag, bool on) {
  PageState& p = Loaded(page);
  const uint32_t next = on ? (p.flags | flag) : (p.flags & ~flag);
  // Setting a flag to the value it already has leaves the page unmarked: with flags 5, turning on
  // flag 4 gives 5 again and propsDirty is not touched.
  if (next != p.flags) {
    p.flags = next;
    p.propsDirty = true;
  }
}

// Checks the 8-byte header only: the byte-order mark, then 42 in that byte order. The size test
// comes first because it guards the indexing. The image directories are not looked at.
bool IsTiff(std::string_view b) {
  return b.size() >= 8 && ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
                           (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42));
}

// Makes one object per kind and hands out the same one afterwards. It uses State, not Loaded, as
// no content is needed yet. The stream holds the page weakly because the page's state owns the
// stream; a strong pointer would keep both alive for ever.
std::shared_ptr<PageStream> StreamObject(Page& page, int kind) {
  PageState& p = page.State();
  if (!p.streamObjects[kind]) p.streamObjects[kind] = std::make_shared<PageStream>(page.weak_from_this(), kind);
  return p.streamObjects[kind];
}

}  // namespace

std::string PageStream::Read() const {
  auto page = page_.lock();
  if (!page) Raise(kErrReleased, "The page of this stream has been released.");
  return std::string(Stream(*page, kind_)->View());
}

void PageStream::Write(std::string_view bytes) {
  auto page = page_.lock();
  if (!page) Raise(kErrReleased, "The page of this stream has been released.");
  SetStream(*page, kind_, std::string(bytes));
}

Page::Page(std::unique_ptr<detail::PageState> state) : state_(std::move(state)) {}
Page::~Page() = default;

// The position is searched for on each call, not stored, so moving pages needs no renumbering
// here. With pageIds 7, 3, 9 the page with id 9 is found at offset 2 and answers 3.
int32_t Page::PageNumber() const {
  auto section = state_->section.lock();
  if (!section) return 0;
  const auto& ids = section->State().pageIds;
  const auto it = std::find(ids.begin(), ids.end(), state_->id);
  return it == ids.end() ? 0 : static_cast<int32_t>(it - ids.begin()) + 1;
}

std::string Page::Name() const { return Loaded(*this).name; }
void Page::SetName(const std::string& name) {
  // Checked before anything is assigned, so a refused name leaves the page unchanged.
  detail::CheckName(name);
  PageState& p = Loaded(*this);
  p.name = name;
  p.propsDirty = true;
}
std::string Page::Tag() const { return Loaded(*this).tag; }
void Page::SetTag(const std::string& tag) {
  PageState& p = Loaded(*this);
  if (p.tag == tag) return;  // nothing for the next commit to write
  p.tag = tag;
  p.propsDirty = true;
}

int32_t Page::XCoordinate() const { return Loaded(*this).x; }
// Unlike SetTag, the setters of the saved view mark the page changed even when the value is the
// same.
void Page::SetXCoordinate(int32_t v) {
  Loaded(*this).x = v;
  state_->propsDirty = true;
}
int32_t Page::YCoordinate() const { return Loaded(*this).y; }
void Page::SetYCoordinate(int32_t v) {
  Loaded(*this).y = v;
  state_->propsDirty = true;
}
int16_t Page::Zoom() const { return Loaded(*this).zoom; }
void Page::SetZoom(int16_t v) {
  Loaded(*this).zoom = v;
  state_->propsDirty = true;
}

bool Page::ContainsTextPicture() const { return Has(*this, detail::kPicture); }
bool Page::ContainsRTFText() const { return Has(*this, detail::kRtf); }
// Tells of the plain-text stream alone; text stored with SetASCIIText does not count.
bool Page::ContainsASCIIText() const { return Has(*this, detail::kAscii); }

bool Page::SystemIsUsingCPC() const {
  auto doc = state_->doc.lock();
  return doc && doc->systemIsUsingCpc;
}

// These flags are independent of the streams: writing OCRStream does not set this one, so the
// caller does both.
bool Page::ContainsOCRInfo() const { return Flag(*this, detail::kFlagOcr); }
void Page::SetContainsOCRInfo(bool v) { SetFlag(*this, detail::kFlagOcr, v); }
bool Page::ContainsOCRInfo2() const { return Flag(*this, detail::kFlagOcr2); }
void Page::SetContainsOCRInfo2(bool v) { SetFlag(*this, detail::kFlagOcr2, v); }
bool Page::ContainsModifiedOCRInfo() const { return Flag(*this, detail::kFlagModifiedOcr); }
void Page::SetContainsModifiedOCRInfo(bool v) { SetFlag(*this, detail::kFlagModifiedOcr, v); }
bool Page::ContainsThumbnail() const { return Flag(*this, detail::kFlagThumbnail); }
void Page::SetContainsThumbnail(bool v) { SetFlag(*this, detail::kFlagThumbnail, v); }
bool Page::ContainsColorInfo() const { return Flag(*this, detail::kFlagColorInfo); }
void Page::SetContainsColorInfo(bool v) { SetFlag(*this, detail::kFlagColorInfo, v); }
bool Page::ContainsColorJPEG() const { return Flag(*this, detail::kFlagColorJpeg); }
void Page::SetContainsColorJPEG(bool v) { SetFlag(*this, detail::kFlagColorJpeg, v); }

std::string Page::ASCIIText() const { return Loaded(*this).ascii; }
void Page::SetASCIIText(const std::string& text) {
  PageState& p = Loaded(*this);
  p.ascii = text;
  p.propsDirty = true;
}

std::string Page::CopyTextPictureFromPage() {
  if (!ContainsTextPicture()) Raise(errnum::kInvalidCall, "The page holds no text picture.");
  return detail::WriteTempFile("tif", Stream(*this, detail::kPicture)->View());
}
std::string Page::CopyRTFTextFromPage() {
  return detail::WriteTempFile("tmp", Stream(*this, detail::kRtf)->View());
}
std::string Page::CopyASCIITextFromPage() {
  return detail::WriteTempFile("tmp", Stream(*this, detail::kAscii)->View());
}
std::string Page::UnpackWAVSoundFromPage() {
  // Tested first so that a page without sound creates no temporary file.
  if (!Has(*this, detail::kSound)) return {};
  return detail::WriteTempFile("tmp", Stream(*this, detail::kSound)->View());
}

void Page::CopyTextPictureToPage(const std::string& path, bool) {
  std::string bytes = detail::ReadWholeFile(path);
  // The check comes before SetStream, so a file that is refused leaves the page's previous picture
  // in place.
  if (!IsTiff(bytes)) Raise(kErrTiffUnreadable, "\"" + path + "\" is not a TIFF file.");
  SetStream(*this, detail::kPicture, std::move(bytes));
}
void Page::SetTextPicture(std::string tiffBytes) {
  if (!IsTiff(tiffBytes)) Raise(kErrTiffUnreadable, "The picture is not a TIFF file.");
  SetStream(*this, detail::kPicture, std::move(tiffBytes));
}
void Page::SetTextPicture(std::shared_ptr<const zt::files::Bytes> tiffBytes) {
  if (!tiffBytes || !IsTiff(tiffBytes->View())) Raise(kErrTiffUnreadable, "The picture is not a TIFF file.");
  // Passes on the pointer itself, so the picture is not copied.
  SetStream(*this, detail::kPicture, std::move(tiffBytes));
}
// The content is not checked. An empty file still counts as rich text, and ContainsRTFText then
// answers true.
void Page::CopyRTFTextToPage(const std::string& path, bool) {
  SetStream(*this, detail::kRtf, detail::ReadWholeFile(path));
}
void Page::CopyASCIITextToPage(const std::string& path, bool) {
  SetStream(*this, detail::kAscii, detail::ReadWholeFile(path));
}
void Page::CopyWAVSoundToPage(const std::string& path, bool) {
  // An empty path becomes empty bytes, which SetStream takes as "no sound". A file of zero length
  // has the same effect.
  SetStream(*this, detail::kSound, path.empty() ? std::string() : detail::ReadWholeFile(path));
}

std::string Page::DecompressCPCTextBitmapToPicture() {
  if (!ContainsTextPicture()) Raise(errnum::kInvalidCall, "The page holds no text picture.");
  return std::string(Stream(*this, detail::kPicture)->View());
}

std::shared_ptr<PageStream> Page::OCRStream() { return StreamObject(*this, detail::kOcr); }
std::shared_ptr<PageStream> Page::OCRStream2() { return StreamObject(*this, detail::kOcr2); }
std::shared_ptr<PageStream> Page::ColorInfoStream() { return StreamObject(*this, detail::kColor); }
std::shared_ptr<PageStream> Page::ThumbnailStream() {
  return StreamObject(*this, detail::kThumbnail);
}

// Hands out the page's own collection, so marks added or edited through it change this page
// directly, whereas PageStream::Read returns a copy.
std::shared_ptr<PageMarkCollection> Page::Highlights() { return Loaded(*this).marks; }

}  // namespace zt::docstore
