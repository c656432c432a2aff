// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_PAGEIMAGE_MASTERSLAVE_H
#define CONTROLS_PAGEIMAGE_MASTERSLAVE_H

// Several page image controls showing one page: the master holds it, its
// slaves mirror its picture and words and follow its highlight.  Every
// control has both parts.  Content reaches a slave through the master's
// data object, in clipboard-style formats announced by data-change
// notifications; state reaches it through direct calls.
//
// A slave holds its master weakly, and a master its slaves weakly: either
// may go first.  A master that goes first detaches its slaves, which keep
// what they show.  Everything runs on the controls' thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/pageimage/hresult.h"
#include "controls/pageimage/image/image.h"

namespace Docuvant {

enum class DataFormat {
  kText,           // plain text
  kBitmap,         // the page picture
  kRtfText,        // "RTF Text"
  kHtml,           // "HTML"
  kSpannedHtml,    // "Spanned HTML"
  kPrimarySource,  // "Primary Source": what slaves watch
  kParsedText,     // "Parsed Text"
  kOther,
};
// The registered name of a format ("" for plain text and bitmaps).
const char* DataFormatName(DataFormat format);

enum Tymed : int32_t { kTymedHGlobal = 1, kTymedGdi = 16 };

struct FormatEtc {
  DataFormat format = DataFormat::kText;
  int32_t tymed = kTymedHGlobal;
};

// What GetData answers: text bytes with their terminating zero, or the
// picture (an image of its own for the receiver).
struct StgMedium {
  int32_t tymed = 0;
  std::string bytes;
  ZNDImage::ImageRef bitmap;
};

inline constexpr int32_t kAdviseNoData = 1;
inline constexpr int32_t kAdvisePrimeFirst = 2;

class CMasterDataObject;

class IAdviseSink {
 public:
  virtual ~IAdviseSink() = default;
  virtual void OnDataChange(CMasterDataObject& source) = 0;
};

// What a slave is told.
class IDocumentSlave {
 public:
  virtual ~IDocumentSlave() = default;
  virtual void SetHighlightWord(int32_t word) = 0;
  virtual void SetCursorWord(int32_t word) = 0;
  virtual void SetColorSlot(int32_t slot, uint32_t colour) = 0;
  virtual void SetPosition(int32_t first, int32_t second, int32_t left, int32_t top,
                           int32_t right, int32_t bottom) = 0;
  virtual void SetCursorPhase(bool shown) = 0;
  // The master is going away.
  virtual void OnMasterGone() = 0;
};

// What the master reads of its control.
class IMasterContent {
 public:
  virtual ~IMasterContent() = default;
  virtual std::string MasterPlainText() = 0;
  virtual std::string MasterRtfText() = 0;
  virtual std::string MasterParsedText() = 0;
  // A copy of the page picture for a slave; null when there is none.
  virtual ZNDImage::CImage* MasterPictureCopy() = 0;
  virtual void MasterMoveCursor(int32_t word) = 0;
};

class CMasterDataObject {
 public:
  explicit CMasterDataObject(IMasterContent& content) : content_(content) {}
  HRESULT GetData(const FormatEtc& format, StgMedium* medium);
  // Registers the sink; with kAdvisePrimeFirst it hears a change at once.
  HRESULT DAdvise(const FormatEtc& format, int32_t flags, std::shared_ptr<IAdviseSink> sink,
                  uint32_t& connection);
  HRESULT DUnadvise(uint32_t connection);
  std::size_t AdviseCount() const;
  // Tells every advised sink, in advise order.
  void SendDataChange();

 private:
  IMasterContent& content_;
  struct Advise {
    uint32_t connection;
    std::weak_ptr<IAdviseSink> sink;
  };
  std::vector<Advise> advises_;
  uint32_t nextConnection_ = 1;
};

class CDocumentMaster {
 public:
  explicit CDocumentMaster(IMasterContent& content);
  ~CDocumentMaster();
  CDocumentMaster(const CDocumentMaster&) = delete;
  CDocumentMaster& operator=(const CDocumentMaster&) = delete;

  // Registers and brings the slave up to date: colour slots in ascending
  // order, the position, the cursor word, the highlighted word.
  void AddSlave(const std::shared_ptr<IDocumentSlave>& slave);
  void RemoveSlave(const IDocumentSlave* slave);
  std::size_t SlaveCount() const;
  CMasterDataObject& GetDataObject() { return data_; }
  void MoveCursor(int32_t word, int32_t& flag);
  HRESULT GetTextData(std::string& bytes);
  HRESULT GetRTFData(std::string& bytes);
  HRESULT GetParsedTextData(std::string& bytes);
  HRESULT GetBitmapData(ZNDImage::ImageRef& bitmap);
  HRESULT GetHTMLData(std::string& bytes);
  HRESULT GetSpannedHTMLData(std::string& bytes);

  // Pushes to the slaves (colour slots only when new or changed, the
  // highlight only when it changed, the cursor always).
  void SetColorSlot(int32_t slot, uint32_t colour);
  void SetCursorWord(int32_t word);
  void SetHighlightWord(int32_t word);
  void SetCursorPhase(bool shown);
  const std::map<int32_t, uint32_t>& ColorSlots() const { return slots_; }

 private:
  template <class F>
  void ForEachSlave(F&& f);

  IMasterContent& content_;
  CMasterDataObject data_;
  std::map<const IDocumentSlave*, std::weak_ptr<IDocumentSlave>> slaves_;
  std::map<int32_t, uint32_t> slots_;
  int32_t cursorWord_ = -1;
  int32_t highlightWord_ = -1;
};

}  // namespace Docuvant

#endif  // CONTROLS_PAGEIMAGE_MASTERSLAVE_H
