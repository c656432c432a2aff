// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/pageimage/masterslave.h"

#include "controls/pageimage/controlerrors.h"

namespace Docuvant {

// Links a control that holds a page with the controls that mirror it. Content is pulled:
// SendDataChange tells the advised sinks of a change, and they can then call GetData, which reads
// the format asked for from the IMasterContent at that moment. State is pushed: the master keeps
// the colour slots, cursor word and highlighted word, passes changes on to its slaves and replays
// the stored values to one that joins later. Sinks and slaves are weak pointers, so a walk locks
// each one first and skips those already gone.
const char* DataFormatName(DataFormat format) {
  switch (format) {
    case DataFormat::kRtfText: return "RTF Text";
    case DataFormat::kHtml: return "HTML";
    case DataFormat::kSpannedHtml: return "Spanned HTML";
    case DataFormat::kPrimarySource: return "Primary Source";
    case DataFormat::kParsedText: return "Parsed Text";
    default: return "";
  }
}

// ---- the data object

HRESULT CMasterDataObject::GetData(const FormatEtc& format, StgMedium* medium) {
  if (medium == nullptr) return E_POINTER;
  *medium = StgMedium{};
  const bool gdi = format.format == DataFormat::kBitmap;
  if (format.format == DataFormat::kOther) return DV_E_FORMATETC;
  // A bitmap needs the kTymedGdi bit, the others kTymedHGlobal: a bitmap asked for with tymed 1
  // gives 1 & 16 = 0 and is refused.
  if ((format.tymed & (gdi ? kTymedGdi : kTymedHGlobal)) == 0) return DV_E_TYMED;
  HRESULT hr = S_OK;
  auto withZero = [](std::string s) {
    s.push_back('\0');
    return s;
  };
  switch (format.format) {
    case DataFormat::kText: medium->bytes = withZero(content_.MasterPlainText()); break;
    case DataFormat::kRtfText: medium->bytes = withZero(content_.MasterRtfText()); break;
    case DataFormat::kPrimarySource:
    case DataFormat::kParsedText: medium->bytes = withZero(content_.MasterParsedText()); break;
    // Without a page image the copy is null and the answer is still S_OK, so a receiver has to
    // test the bitmap itself.
    case DataFormat::kBitmap: medium->bitmap.reset(content_.MasterPictureCopy()); break;
    default: hr = DV_E_FORMATETC; break;  // HTML and spanned HTML
  }
  if (hr == S_OK) medium->tymed = gdi ? kTymedGdi : kTymedHGlobal;
  return hr;
}

HRESULT CMasterDataObject::DAdvise(const FormatEtc& format, int32_t flags,
                                   std::shared_ptr<IAdviseSink> sink, uint32_t& connection) {
  (void)format;
  if (!sink) return E_POINTER;
  connection = nextConnection_++;
  advises_.push_back({connection, sink});
  // The entry and its connection number are in place by now, so the sink may already unadvise
  // during this first call.
  if (flags & kAdvisePrimeFirst) sink->OnDataChange(*this);
  return S_OK;
}

HRESULT CMasterDataObject::DUnadvise(uint32_t connection) {
  for (auto it = advises_.begin(); it != advises_.end(); ++it) {
    if (it->connection == connection) {
      advises_.erase(it);
      return S_OK;
    }
  }
  return OLE_E_NOCONNECTION;
}

// Counts entries whose sink has died as well, since an entry stays until DUnadvise; SlaveCount
// skips the dead.
std::size_t CMasterDataObject::AdviseCount() const { return advises_.size(); }

void CMasterDataObject::SendDataChange() {
  // A sink may unadvise (or advise) while it hears the change.
  const std::vector<Advise> now = advises_;
  for (const Advise& a : now)
    if (auto sink = a.sink.lock()) sink->OnDataChange(*this);
}

// ---- the master

CDocumentMaster::CDocumentMaster(IMasterContent& content) : content_(content), data_(content) {}

// The map is moved out first, so a RemoveSlave call made from OnMasterGone does not erase from the
// map being walked.
CDocumentMaster::~CDocumentMaster() {
  // Slaves still registered are let go (they keep what they show).
  auto slaves = std::move(slaves_);
  for (auto& [key, weak] : slaves)
    if (auto s = weak.lock()) s->OnMasterGone();
}

// Locks the live slaves into a list before calling them, so a callback may add, remove or release
// slaves without upsetting the walk. The map is keyed by address, so the order is not that of
// registration.
template <class F>
void CDocumentMaster::ForEachSlave(F&& f) {
  std::vector<std::shared_ptr<IDocumentSlave>> live;
  for (auto& [key, weak] : slaves_)
    if (auto s = weak.lock()) live.push_back(std::move(s));
  for (auto& s : live) f(*s);
}

void CDocumentMaster::AddSlave(const std::shared_ptr<IDocumentSlave>& slave) {
  if (!slave) return;
  slaves_[slave.get()] = slave;
  for (const auto& [slot, colour] : slots_) slave->SetColorSlot(slot, colour);
  slave->SetPosition(-1, -1, 0, 0, 0, 0);
  slave->SetCursorWord(cursorWord_);
  slave->SetHighlightWord(highlightWord_);
}

// The pointer serves as a key and is not dereferenced, so a slave may pass itself even while it is
// being destroyed.
void CDocumentMaster::RemoveSlave(const IDocumentSlave* slave) { slaves_.erase(slave); }

std::size_t CDocumentMaster::SlaveCount() const {
  std::size_t n = 0;
  for (const auto& [key, weak] : slaves_) n += !weak.expired();
  return n;
}

void CDocumentMaster::MoveCursor(int32_t word, int32_t& flag) {
  content_.MasterMoveCursor(word);
  flag = 1;
}

HRESULT CDocumentMaster::GetTextData(std::string& bytes) {
  bytes = content_.MasterPlainText() + '\0';
  return S_OK;
}
HRESULT CDocumentMaster::GetRTFData(std::string& bytes) {
  bytes = content_.MasterRtfText() + '\0';
  return S_OK;
}
HRESULT CDocumentMaster::GetParsedTextData(std::string& bytes) {
  bytes = content_.MasterParsedText() + '\0';
  return S_OK;
}
HRESULT CDocumentMaster::GetBitmapData(ZNDImage::ImageRef& bitmap) {
  bitmap.reset(content_.MasterPictureCopy());
  return S_OK;
}
HRESULT CDocumentMaster::GetHTMLData(std::string& bytes) {
  bytes.clear();
  return DV_E_FORMATETC;
}
HRESULT CDocumentMaster::GetSpannedHTMLData(std::string& bytes) {
  bytes.clear();
  return DV_E_FORMATETC;
}

void CDocumentMaster::SetColorSlot(int32_t slot, uint32_t colour) {
  auto it = slots_.find(slot);
  // Looked up with find, so that a new slot of colour 0 is still stored and sent.
  if (it != slots_.end() && it->second == colour) return;
  slots_[slot] = colour;
  ForEachSlave([&](IDocumentSlave& s) { s.SetColorSlot(slot, colour); });
}

void CDocumentMaster::SetCursorWord(int32_t word) {
  cursorWord_ = word;
  ForEachSlave([&](IDocumentSlave& s) { s.SetCursorWord(word); });
}

void CDocumentMaster::SetHighlightWord(int32_t word) {
  if (word == highlightWord_) return;
  highlightWord_ = word;
  ForEachSlave([&](IDocumentSlave& s) { s.SetHighlightWord(word); });
}

// The phase is not stored, so a slave added later first hears it at the next call.
void CDocumentMaster::SetCursorPhase(bool shown) {
  ForEachSlave([&](IDocumentSlave& s) { s.SetCursorPhase(shown); });
}

}  // namespace Docuvant
