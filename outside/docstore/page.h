// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_DOCSTORE_PAGE_H
#define OUTSIDE_DOCSTORE_PAGE_H

// A page of a document: its text picture (TIFF), rich and plain text, WAV
// sound, named byte streams (OCR page, zone-edited OCR page, colour layer,
// thumbnail), flags, saved view, tag and stored marks.
//
// A page object is the same object wherever it is obtained and keeps its
// identity through moves.  Its content is read from the document file on
// first use, so a large document opens as fast as a small one; a page of a
// released document can still show what was read, and raises kErrReleased
// for the rest.  Temporary files this page writes are named "ZND*" in the
// program's temp folder and belong to the caller.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace zt::files {
class Bytes;
}

namespace zt::docstore {

class Page;
class PageMarkCollection;
namespace detail {
struct PageState;
}

// A byte stream of a page.  A write replaces the whole content; what was
// last written survives saving, copying and reopening the document.
class PageStream {
 public:
  PageStream(std::weak_ptr<Page> page, int kind) : page_(std::move(page)), kind_(kind) {}
  std::string Read() const;
  void Write(std::string_view bytes);

 private:
  std::weak_ptr<Page> page_;
  int kind_;
};

class Page : public std::enable_shared_from_this<Page> {
 public:
  explicit Page(std::unique_ptr<detail::PageState> state);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // 1-based position in its section; 0 once removed.
  int32_t PageNumber() const;
  std::string Name() const;
  // Names must not hold ";", which separates full names.
  void SetName(const std::string& name);
  std::string Tag() const;
  void SetTag(const std::string& tag);

  // The saved view; 0 when never written.
  int32_t XCoordinate() const;
  void SetXCoordinate(int32_t v);
  int32_t YCoordinate() const;
  void SetYCoordinate(int32_t v);
  int16_t Zoom() const;
  void SetZoom(int16_t v);

  bool ContainsTextPicture() const;
  bool ContainsRTFText() const;
  bool ContainsASCIIText() const;
  // Pictures are always stored as given, never compressed.
  bool TextPictureIsCPC() const { return false; }
  // The document's value, for callers that ask the page.
  bool SystemIsUsingCPC() const;

  // Flags the program sets itself.
  bool ContainsOCRInfo() const;
  void SetContainsOCRInfo(bool v);
  bool ContainsOCRInfo2() const;
  void SetContainsOCRInfo2(bool v);
  bool ContainsModifiedOCRInfo() const;
  void SetContainsModifiedOCRInfo(bool v);
  bool ContainsThumbnail() const;
  void SetContainsThumbnail(bool v);
  bool ContainsColorInfo() const;
  void SetContainsColorInfo(bool v);
  bool ContainsColorJPEG() const;
  void SetContainsColorJPEG(bool v);

  // Plain text held by the page itself (not the plain-text stream).
  std::string ASCIIText() const;
  void SetASCIIText(const std::string& text);

  // Write the content to a new temporary file and answer its path.  A page
  // without a picture raises an error; one without rich or plain text
  // gives an empty file.
  std::string CopyTextPictureFromPage();
  std::string CopyRTFTextFromPage();
  std::string CopyASCIITextFromPage();
  // The page's sound in a temporary WAV file, or "" when it has none.
  std::string UnpackWAVSoundFromPage();

  // Replace the content by the file's.  The file is read at once and left
  // as it is whatever the flag says, so it is never needed afterwards.  A
  // picture must be a TIFF file.  An empty path removes the sound.
  void CopyTextPictureToPage(const std::string& path, bool temporaryFile);
  void CopyRTFTextToPage(const std::string& path, bool temporaryFile);
  void CopyASCIITextToPage(const std::string& path, bool temporaryFile);
  void CopyWAVSoundToPage(const std::string& path, bool temporaryFile);

  // The text picture as it is stored (TIFF bytes), for any page that holds
  // one.
  std::string DecompressCPCTextBitmapToPicture();
  // Replaces the text picture by these TIFF bytes, as CopyTextPictureToPage
  // does by a file's.
  void SetTextPicture(std::string tiffBytes);
  // The same, the bytes shared with whoever else reads them (they never
  // change).
  void SetTextPicture(std::shared_ptr<const zt::files::Bytes> tiffBytes);

  std::shared_ptr<PageStream> OCRStream();
  std::shared_ptr<PageStream> OCRStream2();
  std::shared_ptr<PageStream> ColorInfoStream();
  // Where the thumbnail control keeps the page's thumbnail.
  std::shared_ptr<PageStream> ThumbnailStream();

  // The stored marks ("Highlights").
  std::shared_ptr<PageMarkCollection> Highlights();

  // Internal to the store.
  detail::PageState& State() const { return *state_; }

 private:
  std::unique_ptr<detail::PageState> state_;
};

}  // namespace zt::docstore

#endif  // OUTSIDE_DOCSTORE_PAGE_H
