// Zandrel Tessaly - GPL-3.0-or-later
// Pages of the page-file library: writing the changed parts of the page
// (text layer, images, one stream per annotation), on the caller's thread
// or a worker, and loading a page back.
//
// The stream of one annotation: its kind name as an archive string, the
// 32-bit length n of its record, then the n bytes the annotation's Save
// wrote.
#include <optional>

#include "controls/pageimage/docuvantctrl_p.h"
#include "controls/pageimage/pagefile/memorystream.h"
#include "controls/pageimage/pagefile/vistrelpage.h"
#include "platform/core/packagedcall.h"
#include "platform/core/workerthread.h"

namespace Docuvant {
namespace {

// What a write stores, taken on the control's thread: each part only when
// its flag was set.
struct PageWrite {
  bool text = false, images = false, annotations = false;
  std::string rtf;
  ZNDImage::ImageRef image;
  bool twoColour = false;
  Vistrel::StreamList streams;
};

Vistrel::StreamList AnnotationStreams(const std::vector<AnnotationInfo>& annotations) {
  Vistrel::StreamList list;
  for (const auto& info : annotations) {
    auto stream = std::make_shared<Vistrel::CMemoryStream>();
    stream->WriteArchiveString(info.annotation->GetTypeName());
    Vistrel::CMemoryStream record;
    const HRESULT hr = info.annotation->Save(record, true);
    if (hr < 0)
      zt::Raise(zt::errnum::kInternalError,
                "The " + info.annotation->GetTypeName() + " annotation could not be saved.");
    stream->WriteU32(static_cast<uint32_t>(record.Size()));
    stream->Write(record.Bytes().data(), record.Size());
    list.push_back(std::move(stream));
  }
  return list;
}

// The parts to the page, in their order: text layer, images, annotations.
void StoreParts(const PageWrite& w, Vistrel::CVistrelPage& page, ChangeFlags& flags) {
  if (w.text) {
    page.SetRTF(w.rtf);
    flags.text = false;
  }
  if (w.images) {
    if (w.image && w.twoColour) {
      ZNDImage::ImageRef bw(w.image->ConvertToBW(true));
      page.SetImages(bw.get(), true, bw.get(), true);
    } else {
      page.SetImages(w.image.get(), true, nullptr, false);
    }
    flags.image = false;
  }
  if (w.annotations) {
    page.SetAnnotationStreams(w.streams);
    flags.annotations = false;
  }
}

PageWrite TakeWrite(const CDocuvantCtrl::Impl& c) {
  PageWrite w;
  w.text = c.changes->text;
  w.images = c.changes->image;
  w.annotations = c.changes->annotations;
  if (w.text) w.rtf = c.textLayer;
  if (w.images && c.image) {
    c.image->AddRef();
    w.image.reset(c.image.get());
    w.twoColour = c.twoColour;
  }
  if (w.annotations) w.streams = AnnotationStreams(c.annotations);
  return w;
}

std::optional<AnnotationKind> KindOfName(const std::string& name, AnnotationCreateArgs& args) {
  args = {};
  if (name == "Edit") return AnnotationKind::Edit;
  if (name == "Highlight") return AnnotationKind::Highlight;
  if (name == "Rectangle") return AnnotationKind::Rectangle;
  if (name == "Stamp") return AnnotationKind::Stamp;
  if (name == "Text") return AnnotationKind::Text;
  if (name == "Label") return AnnotationKind::Label;
  // Written like the others, so read back like them.
  if (name == "Fill") return AnnotationKind::Fill;
  if (name == "Squiggle") return AnnotationKind::Squiggle;
  return std::nullopt;
}

void ReportDamage(const std::string& text) {
  zt::SetPendingError(zt::errnum::kInvalidCall, text);
  zt::Report(false, "CDocuvantCtrl::LoadFromVistrelPage");
  zt::ClearPendingError();
}

}  // namespace

void CDocuvantCtrl::Impl::WriteParts(Vistrel::CVistrelPage& page) {
  StoreParts(TakeWrite(*this), page, *changes);
}

HRESULT CDocuvantCtrl::WriteToVistrelPage(Vistrel::CVistrelPage* page) {
  if (page == nullptr) return E_POINTER;
  return Invoke("CDocuvantCtrl::WriteToVistrelPage", [&] {
    d_->WaitForGuard();  // never beside a write or render still running
    d_->WriteParts(*page);
  });
}

HRESULT CDocuvantCtrl::WriteToVistrelPageAsync(Vistrel::CVistrelPage* page) {
  if (page == nullptr) return E_POINTER;
  return Invoke("CDocuvantCtrl::WriteToVistrelPageAsync", [&] {
    d_->WaitForGuard();
    d_->FinishJob();
    // The annotations make their records here, on the control's thread.
    auto write = std::make_shared<PageWrite>(TakeWrite(*d_));
    // Taken parts count as written from here; a change made meanwhile marks
    // its part again, and a write that fails gives the parts back.
    if (write->text) d_->changes->text = false;
    if (write->images) d_->changes->image = false;
    if (write->annotations) d_->changes->annotations = false;
    d_->guard->Reset();
    d_->worker = std::make_unique<zt::WorkerThread>(d_->loop);
    if (!d_->worker->Start()) {
      d_->guard->Set();
      d_->worker.reset();
      zt::Raise(zt::errnum::kInternalError, "The page could not be written.");
    }
    std::weak_ptr<Impl> weak = d_;
    d_->worker->PostToThread(zt::MakeFuncCall(
        [write, page, weak, loop = d_->loop, guard = d_->guard, flags = d_->changes] {
          try {
            ChangeFlags written;
            StoreParts(*write, *page, written);
          } catch (...) {
            // Nothing reaches the caller; the parts stay to be written.
            zt::ReportCurrentException("CDocuvantCtrl::WriteToVistrelPageAsync");
            if (write->text) flags->text = true;
            if (write->images) flags->image = true;
            if (write->annotations) flags->annotations = true;
          }
          write->image.reset();
          // The end is posted before the guard opens, so whoever waited on the
          // guard finds the end already queued on the loop.
          loop->Post(
              [weak] {
                if (auto c = weak.lock()) {
                  c->FinishJob();
                  c->Fire([](DocuvantEvents& e) { e.WriteToVistrelPageAsyncDone(); });
                }
              },
              "CDocuvantCtrl::OnWriteDone");
          guard->Set();
        }));
  });
}

HRESULT CDocuvantCtrl::LoadFromVistrelPage(Vistrel::CVistrelPage* page) {
  return Invoke("CDocuvantCtrl::LoadFromVistrelPage", [&] {
    if (d_->isSlave) Fail(CtlError::kSlaveRefusesStream);
    if (page == nullptr) zt::Raise(zt::errnum::kInvalidCall, "No page was given.");
    d_->WaitForGuard();
    d_->isMaster = true;
    d_->DropCache();
    d_->image.reset();
    d_->DeleteAllAnnotations();
    if (d_->cursorPos != -1) d_->InvalidateCursorArea();
    d_->highlighted = -1;
    d_->cursorPos = -1;
    d_->ApplyTextLayer(page->GetRTF());
    d_->changes->text = false;
    ZNDImage::CImage* got = nullptr;
    page->GetImages(&got, nullptr);
    ZNDImage::ImageRef image(got);
    d_->SetPageImage(image.get());
    if (image) d_->textDpi = page->GetOCRDPI();
    d_->changes->image = false;

    const Vistrel::StreamList streams = page->GetAnnotationStreams();
    const std::shared_ptr<IAnnotationFactory>& factory = d_->kinds;
    if (!streams.empty() && !factory) {
      ReportDamage("The page's annotations cannot be shown: annotations are not available.");
    }
    for (std::size_t i = 0; factory && i < streams.size(); ++i) {
      Vistrel::CMemoryStream& s = *streams[i];
      std::string name;
      uint32_t n = 0;
      if (!s.ReadArchiveString(name) || !s.ReadU32(n) || n > s.Remaining()) {
        ReportDamage("Annotation " + std::to_string(i + 1) + " of the page is damaged; the " +
                     std::to_string(streams.size() - i) + " from it on are left out.");
        break;
      }
      AnnotationCreateArgs args;
      const auto kind = KindOfName(name, args);
      if (!kind) continue;  // a kind this control does not know
      Vistrel::CMemoryStream record(s.Bytes().substr(s.Position(), n));
      AnnotationPtr a = d_->CreateAnnotation(*kind, args);
      if (a->Load(record) < 0) {
        d_->DeleteAnnotationAt(d_->FindAnnotation(a.get()));
        ReportDamage("Annotation " + std::to_string(i + 1) + " of the page is damaged; the " +
                     std::to_string(streams.size() - i) + " from it on are left out.");
        break;
      }
      a->Show(1);
    }
    d_->changes->annotations = false;
    if (d_->HasWords()) d_->SetCursor(d_->words->GetFirstWord());
    d_->SetScrollPosition(zt::forms::ScrollBarKind::Horizontal, 0);
    d_->SetScrollPosition(zt::forms::ScrollBarKind::Vertical, 0);
    d_->RecomputeScrollBars();
    d_->Invalidate();
  });
}

}  // namespace Docuvant
