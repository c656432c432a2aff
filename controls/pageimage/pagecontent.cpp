// Zandrel Tessaly - GPL-3.0-or-later
// What goes into the control and comes out of it besides page files: the
// OCR page, the text layer, the page image from files and image objects,
// rotation, TIFF, pictures of rectangles, pixels, sizes and change state.
#include <algorithm>
#include <limits>
#include <optional>

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/pageimage/image/bilevelgray.h"
#include "controls/pageimage/image/decodeahead.h"
#include "controls/pageimage/image/imagecreate.h"
#include "controls/pageimage/image/imagefile.h"
#include "controls/pageimage/image/tiffio.h"
#include "controls/pageimage/ocrpage.h"
#include "controls/pageimage/richtextparser.h"
#include "controls/pageimage/wordcollection.h"
#include "platform/core/files.h"
#include "platform/gdi/clipboard.h"

namespace Docuvant {
namespace {

// Brings text and pictures into the page control and hands them out again. ApplyTextLayer keeps
// the RTF, parses it into the words and the reading text, and tells the slaves. Most image setters
// end in SetPageImage or SetShownBilevel, which swap the image, drop the cache and set the
// resolution and the twoColour mark. A 1-bit page is held as a grey picture, and ImageForExport
// turns it back into bits for rotating, saving and get_Picture. Members that replace the content
// call WaitForGuard first, and the flags in `changes` add up to get_IsModified.
int16_t ToShort(int32_t v) {
  return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// The picture of an image rectangle, 1:1; none for an empty rectangle or
// without an image.  Pixels outside the image stay white.
std::optional<zt::gdi::Bitmap> RectangleBitmap(ZNDImage::CImage* image, int32_t left,
                                               int32_t top, int32_t right, int32_t bottom) {
  // Widened to 64 bits because the difference of two int32 edges may not fit 32.
  const int64_t w = static_cast<int64_t>(right) - left, h = static_cast<int64_t>(bottom) - top;
  if (image == nullptr || w <= 0 || h <= 0) return std::nullopt;
  // No larger than the image itself: the rest would be white anyway.
  const int bw = static_cast<int>(std::min<int64_t>(w, image->GetWidth()));
  const int bh = static_cast<int>(std::min<int64_t>(h, image->GetHeight()));
  zt::gdi::Bitmap bitmap(std::max(bw, 1), std::max(bh, 1));
  ZNDImage::DrawTarget target{bitmap.Pixels(), bitmap.Stride(), bitmap.Width(), bitmap.Height(), 0};
  // Drawing starts at the rectangle's corner within the image. For an image 100 wide and a
  // rectangle from 90 to 200, w is 110 and the bitmap 100 wide: 10 columns of picture, then 90
  // beyond the image.
  image->Draw(target, {0, 0, bitmap.Width(), bitmap.Height()}, {left, top}, ZNDImage::kSrcCopy);
  return bitmap;
}

}  // namespace

// Gives `words` a layer without words instead of null, because WordLayer, get_Words and the
// master's text getters dereference it without a test.
void CDocuvantCtrl::Impl::NewEmptyWordLayer() {
  auto parser = std::make_unique<CRichTextParser>(1, 1, 1);
  parser->Parse("");
  words = std::move(parser);
}

// Leaves `words` null, so the caller must install a new layer before anything reads it, as
// ApplyTextLayer and Clear do. It also marks the text as changed; a caller that does not want that
// resets the flag afterwards.
void CDocuvantCtrl::Impl::DiscardWordLayer() {
  words.reset();
  if (cursorPos != -1) InvalidateCursorArea();
  highlighted = -1;
  cursorPos = -1;
  changes->text = true;
}

void CDocuvantCtrl::Impl::ApplyTextLayer(const std::string& rtf) {
  DiscardWordLayer();
  // The RTF is kept as given, even when parsing stops early, and this is what MasterRtfText hands
  // out.
  textLayer = rtf;
  auto parser = std::make_unique<CRichTextParser>(1, 1, 1);
  if (!parser->Parse(textLayer)) {
    // The words before the damage stay; the damage is reported.
    zt::SetPendingError(zt::errnum::kInvalidCall, "The text layer is damaged: " + parser->Error());
    zt::Report(false, "CDocuvantCtrl::SetOCRRTF");
    zt::ClearPendingError();
  }
  readingText = parser->GetReadingText();
  words = std::move(parser);
  changes->text = true;
  // Comes last because a slave may fetch the data while it is being told, and that reads `words`,
  // which is null until the new parser is in place.
  TellSlaves();
}

void CDocuvantCtrl::Impl::TellSlaves() { master->GetDataObject().SendDataChange(); }

// Takes a reference of its own, so the caller keeps and releases its own one. Null removes the
// image and leaves the resolution and twoColour as they were. Callers that have just made the
// image themselves pass true for soleHolder.
void CDocuvantCtrl::Impl::SetPageImage(ZNDImage::CImage* given, bool soleHolder) {
  image.reset();
  DropCache();
  if (given != nullptr) {
    given->AddRef();
    ZNDImage::ImageRef held(given);
    const int resolution = given->GetResolution();
    // A resolution of 0 means the image states none: an earlier pictureDpi of 200 stays 200, and
    // one still at 0 becomes 300. ToShort clamps a large value, so 40000 is kept as 32767.
    if (resolution != 0) {
      pictureDpi = ToShort(resolution);
    } else if (pictureDpi == 0) {
      pictureDpi = 300;
    }
    if (given->GetBitsPerPixel() == 1) {
      // Records that the page was 1-bit, since `held` is about to become a grey picture.
      // GetImageBitsPerPixel and ImageForExport go by this mark, not by the image's own depth.
      twoColour = true;
      // Shown as its grey picture, kept as its bits.
      held.reset(ZNDImage::MakeBilevelGray(given, true, soleHolder));  // set bits white
    } else {
      twoColour = false;
    }
    image = std::move(held);
  }
  changes->image = true;
  if (window) {
    RecomputeScrollBars();
    Invalidate();
  }
}

// Takes a grey picture that is already made, so the conversion in SetPageImage is skipped. It must
// come from a two-colour page: twoColour is set without a test, and ImageForExport would then
// reduce any other picture to black and white.
void CDocuvantCtrl::Impl::SetShownBilevel(ZNDImage::CImage* gray) {
  image.reset();
  DropCache();
  gray->AddRef();
  image = ZNDImage::ImageRef(gray);
  const int resolution = gray->GetResolution();
  if (resolution != 0) {
    pictureDpi = ToShort(resolution);
  } else if (pictureDpi == 0) {
    pictureDpi = 300;
  }
  twoColour = true;
  changes->image = true;
  if (window) {
    RecomputeScrollBars();
    Invalidate();
  }
}

// Callers put the result into an ImageRef that releases it, which is why the colour branch adds a
// reference before handing out the held image itself. Null means there is no image.
ZNDImage::CImage* CDocuvantCtrl::Impl::ImageForExport() const {
  if (!image) return nullptr;
  if (twoColour) return image->ConvertToBW(true);
  image->AddRef();
  return image.get();
}

// ---- members

HRESULT CDocuvantCtrl::LoadOCRPage(const IOcrPage* page, bool useOCRImage) {
  return Invoke("CDocuvantCtrl::LoadOCRPage", [&] {
    if (d_->isSlave) Fail(CtlError::kSlaveRefusesOcrPage);
    d_->WaitForGuard();
    d_->isMaster = true;
    d_->DropCache();
    if (page == nullptr) Fail(CtlError::kNotAnOcrPage);
    // The old cursor area is invalidated while the old words still exist. DiscardWordLayer, called
    // by ApplyTextLayer below, then finds cursorPos at -1 and does not repeat it.
    if (d_->cursorPos != -1) d_->InvalidateCursorArea();
    d_->highlighted = -1;
    d_->cursorPos = -1;
    d_->textDpi = page->TextResolution();
    d_->ApplyTextLayer(page->RtfText());
    if (d_->HasWords()) d_->SetCursor(d_->words->GetFirstWord());
    // With useOCRImage false, the picture already shown stays under the new words. With it true, a
    // page that has no image takes the shown picture away.
    if (useOCRImage) {
      const auto source = page->Image();
      if (!source) d_->image.reset();
      if (source) {
        const int32_t w = source->Width(), h = source->Height();
        const int bpp = source->BitsPerPixel();
        void* pixels = nullptr;
        ZNDImage::ImageRef made(ZNDImage::CreateImage(bpp, w, h, &pixels));
        auto* ipl = static_cast<ZNDImage::CIplImage*>(made.get());
        // Passes on the row step of the buffer just made, because CopyPixels refuses a layout
        // other than its own. Its rows are padded to 4 bytes: at 24 bits and width 5, 15 bytes
        // become 16.
        const OcrPixelLayout layout{w, h, bpp, ipl->Kit().widthStep};
        if (!source->CopyPixels(static_cast<uint8_t*>(pixels), ipl->Kit().imageSize, layout))
          Fail(CtlError::kImageCopyRefused);
        d_->pictureDpi = ToShort(source->Resolution());
        if (bpp == 1) {
          d_->twoColour = true;
          // An OCR page's set bits are black, the reverse of what SetPageImage assumes, so this
          // path converts for itself; going through SetPageImage would show the page inverted.
          made.reset(ZNDImage::MakeBilevelGray(made.get(), false, true));  // set bits black
        } else {
          d_->twoColour = false;
        }
        // The shown image is replaced only now, after a complete copy. A refused copy leaves the
        // old image in place, though the words are the new ones by then.
        d_->image = std::move(made);
      }
    }
    d_->changes->image = true;
    d_->DeleteAllAnnotations();
    // Reset after the deletion, so that clearing out the old page's annotations does not count as
    // a change to the new page. The image and text flags stay set.
    d_->changes->annotations = false;
    d_->SetScrollPosition(zt::forms::ScrollBarKind::Horizontal, 0);
    d_->SetScrollPosition(zt::forms::ScrollBarKind::Vertical, 0);
    d_->RecomputeScrollBars();
    d_->Invalidate();
  });
}

HRESULT CDocuvantCtrl::SetOCRRTF(const std::string& rtf) {
  return Invoke("CDocuvantCtrl::SetOCRRTF", [&] {
    d_->WaitForGuard();
    d_->ApplyTextLayer(rtf);
  });
}

HRESULT CDocuvantCtrl::Clear() {
  return Invoke("CDocuvantCtrl::Clear", [&] {
    if (d_->isSlave) Fail(CtlError::kSlaveRefusesClear);
    d_->WaitForGuard();
    d_->DropCache();
    if (d_->cursorPos != -1) d_->InvalidateCursorArea();
    d_->highlighted = -1;
    d_->cursorPos = -1;
    d_->DeleteAllAnnotations();
    d_->changes->annotations = false;
    d_->RecomputeScrollBars();
    d_->DiscardWordLayer();
    d_->readingText.clear();
    d_->textLayer.clear();
    // Has to follow DiscardWordLayer, which has just set this flag.
    d_->changes->text = false;
    // `words` has been null since DiscardWordLayer and needs a layer again before TellSlaves,
    // whose listeners may read it.
    d_->NewEmptyWordLayer();
    d_->SetPageImage(nullptr);
    d_->Invalidate(nullptr, true);
    d_->TellSlaves();
  });
}

HRESULT CDocuvantCtrl::SetPictureFromZNDImage(ZNDImage::CImage* image) {
  return Invoke("CDocuvantCtrl::SetPictureFromZNDImage", [&] {
    d_->WaitForGuard();
    d_->SetPageImage(image);
  });
}

HRESULT CDocuvantCtrl::SetPictureFromFile(const std::string& fileName) {
  return SetPictureFromFilePage(fileName, 0);
}

// Pages count from 0. Three sources are tried in turn: a kept copy, a page decoded ahead, then the
// file itself. The first two give ready grey pictures for SetShownBilevel, while the file's page
// goes through SetPageImage. The failures raised here come before the shown image is touched.
HRESULT CDocuvantCtrl::SetPictureFromFilePage(const std::string& fileName, int32_t page) {
  if (page < 0) return E_INVALIDARG;
  return Invoke("CDocuvantCtrl::SetPictureFromFilePage", [&] {
    d_->WaitForGuard();
    // The kept copy is looked up by file alone, without a page number, so it can stand only for
    // page 0.
    if (page == 0) {
      // A page kept decoded for this turn, found by the file's bytes.
      ZNDImage::ImageRef kept(ZNDImage::TakeKeptCopyOfFile(fileName));
      if (kept) {
        d_->SetShownBilevel(kept.get());
        return;
      }
    }
    // The page decoded ahead while its window was made, as it is shown.
    ZNDImage::ImageRef ahead(ZNDImage::TakeShownAhead(fileName, static_cast<uint32_t>(page)));
    if (ahead) {
      d_->SetShownBilevel(ahead.get());
      return;
    }
    ZNDImage::ImageRef loaded;
    std::string why;
    try {
      loaded.reset(ZNDImage::CreateImageFromFileName(fileName.c_str(), 0,
                                                     static_cast<uint32_t>(page), &why));
    } catch (const ZNDImage::CFileException& e) {
      // Not opened: the page image stays as it was.
      Fail(CtlError::kCannotOpenFile, e.what());
    }
    // Opened but not read (a damaged page): the page image stays too, and
    // the caller learns why, rather than being shown an empty page.
    if (!loaded) Fail(CtlError::kPageUnreadable, why.empty() ? "The page cannot be read." : why);
    d_->SetPageImage(loaded.get(), true);
  });
}

HRESULT CDocuvantCtrl::NumPagesInTIFFFile(const std::string& fileName, int32_t& pages) {
  return Invoke("CDocuvantCtrl::NumPagesInTIFFFile",
                [&] { pages = ZNDImage::CountTIFFPages(fileName.c_str()); });
}

HRESULT CDocuvantCtrl::Rotate(int32_t angle) {
  return Invoke("CDocuvantCtrl::Rotate", [&] {
    if (!d_->image) return;
    d_->WaitForGuard();
    // A two-colour page is rotated as bits, not as its grey picture; SetPageImage then makes the
    // grey picture anew.
    ZNDImage::ImageRef source(d_->ImageForExport());
    ZNDImage::ImageRef rotated(source->Rotate(angle));
    // Let go first, so the unrotated export is not kept in memory while SetPageImage builds the
    // new picture.
    source.reset();
    d_->SetPageImage(rotated.get(), true);
  });
}

HRESULT CDocuvantCtrl::SaveToTIFF(const std::string& fileName) {
  return Invoke("CDocuvantCtrl::SaveToTIFF", [&] {
    ZNDImage::ImageRef source(d_->ImageForExport());
    if (!source) Fail(CtlError::kCannotWriteFile, "There is no page image.");
    // The TIFF is built whole in memory and the file is replaced only afterwards, so an error
    // while encoding leaves an existing file as it was.
    ZNDImage::CMemFile bytes;
    source->SaveAsTIFF(bytes);
    int error = 0;
    if (zt::files::ReplaceFile(fileName, bytes.Bytes(), &error) != zt::files::ReplaceResult::kOk)
      Fail(CtlError::kCannotWriteFile, fileName + ": " + zt::files::ErrorText(error));
  });
}

HRESULT CDocuvantCtrl::GetImageRectangle(int32_t left, int32_t top, int32_t right,
                                         int32_t bottom, PicturePtr& picture) {
  return Invoke("CDocuvantCtrl::GetImageRectangle", [&] {
    picture.reset();
    // An empty rectangle or a missing image gives no bitmap: the picture stays null and the call
    // still succeeds.
    auto bitmap = RectangleBitmap(d_->image.get(), left, top, right, bottom);
    if (bitmap) picture = CPicture::FromBitmap(std::move(*bitmap));
  });
}

HRESULT CDocuvantCtrl::CopyRectangleToClipboard(int32_t left, int32_t top, int32_t right,
                                                int32_t bottom, int32_t& result) {
  // The return value is S_OK even on failure, so callers must look at `result`, which becomes 1
  // only when SetClipboardBitmap reports success.
  result = 0;
  try {
    auto bitmap = RectangleBitmap(d_->image.get(), left, top, right, bottom);
    if (zt::gdi::SetClipboardBitmap(bitmap ? &*bitmap : nullptr)) result = 1;
  } catch (const std::exception&) {
    // The answer says it: result 0, as for a busy clipboard.
    zt::ReportCurrentException("CDocuvantCtrl::CopyRectangleToClipboard");
    result = 0;
  }
  return S_OK;
}

HRESULT CDocuvantCtrl::GetImageBitsPerPixel(int32_t& bitsPerPixel) const {
  bitsPerPixel = !d_->image ? 0 : d_->twoColour ? 1 : d_->image->GetBitsPerPixel();
  return S_OK;
}

HRESULT CDocuvantCtrl::SetBitmapRectangle(int32_t left, int32_t top, int32_t right,
                                          int32_t bottom, uint32_t rgbColour) {
  if (!d_->image || right - left <= 0 || bottom - top <= 0) return S_OK;
  return Invoke("CDocuvantCtrl::SetBitmapRectangle", [&] {
    // The pixels change in place: never under a write or render reading them.
    d_->WaitForGuard();
    // Both edges included; the image keeps it to its own pixels.
    d_->image->FillRect(left, top, right, bottom, rgbColour);
    d_->changes->image = true;
    // The image object stays the same here, so the cache has to be dropped by hand, as the setters
    // do on a swap.
    d_->DropCache();
  });
}

HRESULT CDocuvantCtrl::GetPixelColor(int32_t x, int32_t y, int32_t& colour) const {
  colour = 0;
  if (!d_->image) return S_OK;
  const uint32_t v = d_->image->GetPixel(x, y);  // 0xRRGGBB
  // Swaps red and blue to give 0xBBGGRR: 0x112233 becomes 0x330000 | 0x2200 | 0x11 = 0x332211.
  colour = static_cast<int32_t>(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
  return S_OK;
}

HRESULT CDocuvantCtrl::get_width(int32_t& width) const {
  width = d_->image ? d_->image->GetWidth() : 0;
  return S_OK;
}

HRESULT CDocuvantCtrl::get_height(int32_t& height) const {
  height = d_->image ? d_->image->GetHeight() : 0;
  return S_OK;
}

HRESULT CDocuvantCtrl::get_HasImage(int32_t& has) const {
  has = d_->image ? 1 : 0;
  return S_OK;
}

HRESULT CDocuvantCtrl::get_IsModified(int32_t& modified) const {
  return Invoke("CDocuvantCtrl::get_IsModified", [&] {
    d_->RequireUserMode();
    // Loading counts as a change too, since SetPageImage and ApplyTextLayer set their flags.
    modified = (d_->changes->image || d_->changes->text || d_->changes->annotations) ? 1 : 0;
  });
}

HRESULT CDocuvantCtrl::get_OCRDPI(int16_t& dpi) const {
  return Invoke("CDocuvantCtrl::get_OCRDPI", [&] {
    d_->RequireUserMode();
    dpi = static_cast<int16_t>(d_->textDpi);
  });
}

HRESULT CDocuvantCtrl::put_OCRDPI(int16_t dpi) {
  return Invoke("CDocuvantCtrl::put_OCRDPI", [&] {
    d_->RequireUserMode();
    d_->textDpi = dpi;
  });
}

HRESULT CDocuvantCtrl::get_BorderStyle(int32_t& style) const {
  style = d_->borderStyle;
  return S_OK;
}

HRESULT CDocuvantCtrl::put_BorderStyle(int32_t style) {
  // A style other than 0 or 1 is ignored and still answered with S_OK.
  if ((style != 0 && style != 1) || style == d_->borderStyle) return S_OK;
  d_->borderStyle = style;
  if (d_->window) d_->window->SetClientEdge(style == 1);
  return S_OK;
}

HRESULT CDocuvantCtrl::get_Words(std::shared_ptr<CWordCollection>& collection) const {
  return Invoke("CDocuvantCtrl::get_Words", [&] {
    d_->RequireUserMode();
    collection = std::make_shared<CWordCollection>(*d_->words);
  });
}

HRESULT CDocuvantCtrl::get_Picture(PicturePtr& picture) const {
  return Invoke("CDocuvantCtrl::get_Picture", [&] {
    picture.reset();
    ZNDImage::ImageRef source(d_->ImageForExport());
    if (source) picture = CPicture::FromImage(*source);
  });
}

HRESULT CDocuvantCtrl::GetScaledPicture(int32_t longestSide, PicturePtr& picture) const {
  return Invoke("CDocuvantCtrl::GetScaledPicture", [&] {
    picture.reset();
    if (!d_->image) return;
    // A two-colour page whose grey picture still holds its bits is scaled
    // from them: they are the ones get_Picture gives (set bits white).
    auto* bits = dynamic_cast<ZNDImage::CBilevelGrayImage*>(d_->image.get());
    if (d_->twoColour && bits != nullptr && bits->HoldsBits()) {
      picture = CPicture::FromImage(*bits, longestSide);
      return;
    }
    // Otherwise the source is the black-and-white conversion of a two-colour page, or the held
    // image itself.
    ZNDImage::ImageRef source(d_->ImageForExport());
    if (source) picture = CPicture::FromImage(*source, longestSide);
  });
}

HRESULT CDocuvantCtrl::put_Picture(const PicturePtr& picture) {
  return Invoke("CDocuvantCtrl::put_Picture", [&] {
    d_->WaitForGuard();
    // A null picture becomes a null image, with which SetPageImage removes the page image.
    ZNDImage::ImageRef converted(picture ? picture->ToImage() : nullptr);
    d_->SetPageImage(converted.get(), true);
  });
}

const CParsedTextResults& CDocuvantCtrl::WordLayer() const { return *d_->words; }
// Adds no reference, unlike ImageForExport, so a caller that keeps the pointer past the next image
// change needs its own. For a two-colour page this is the grey picture.
ZNDImage::CImage* CDocuvantCtrl::PageImage() const { return d_->image.get(); }

// ---- what the master hands its slaves

std::string CDocuvantCtrl::Impl::MasterPlainText() { return words->GetPlainText(); }
std::string CDocuvantCtrl::Impl::MasterRtfText() { return textLayer; }
std::string CDocuvantCtrl::Impl::MasterParsedText() { return words->GetParsedText(); }
// Cloned because SetBitmapRectangle changes pixels in place, which would otherwise show in a
// slave's picture. The clone is of the held image, so a two-colour page goes out as its grey
// picture.
ZNDImage::CImage* CDocuvantCtrl::Impl::MasterPictureCopy() {
  return image ? image->Clone() : nullptr;
}
void CDocuvantCtrl::Impl::MasterMoveCursor(int32_t word) { SetCursor(word); }

}  // namespace Docuvant
