// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_CONVERSION_TRANSMUTOCTRL_H
#define CONTROLS_CONVERSION_TRANSMUTOCTRL_H

// The conversion control: turns any printable document into a multi-page
// TIFF file by printing it to the virtual printer and receiving the pages,
// and converts text documents between formats.  It is invisible and works
// on its caller's (the user interface) thread.
//
// ConvertFileToTIFF runs the caller's event loop itself until the print
// ends, so the host's handlers of the two events, and a CancelConversion
// from one of them, run inside that call.  Every failure is a status code
// (conversionstatus.h), never an exception.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/conversion/conversion.h"
#include "controls/conversion/textconversion.h"
#include "platform/shell/office.h"

namespace zt {
class EventLoop;
}

namespace transmuto {

class VirtualPrinterSystem;

// The control's event interface.
class CTransmutoEvents {
 public:
  virtual ~CTransmutoEvents() = default;
  virtual void VirtualPrinterDocumentStarted() {}
  // After each page has been written to the file; the first page is 1.
  virtual void VirtualPrinterPagePrinted(int32_t pageNum) { (void)pageNum; }
};

class CTransmutoCtrl final : public TextConversion {
 public:
  // loop: the caller's loop (null: the program's UI loop); officeWait: how
  // a conversion through the office suite is waited for once it takes a
  // moment (the program's window with Cancel); none: the caller waits.
  explicit CTransmutoCtrl(zt::EventLoop* loop = nullptr, zt::shell::OfficeWait officeWait = {});
  ~CTransmutoCtrl() override;
  CTransmutoCtrl(const CTransmutoCtrl&) = delete;
  CTransmutoCtrl& operator=(const CTransmutoCtrl&) = delete;

  // Connection point.
  void Advise(CTransmutoEvents* sink);
  void Unadvise(CTransmutoEvents* sink);

  // Read-only properties; Set* refuses with kReadOnlyProperty.
  int32_t RTFInputIdentifier() const override { return kRtfInputIdentifier; }
  int32_t RTFOutputIdentifier() const override { return kRtfOutputIdentifier; }
  int32_t MSWordOutputIdentifier() const { return kMsWordOutputIdentifier; }
  int32_t MSWord2007OutputIdentifier() const { return kMsWord2007OutputIdentifier; }
  int32_t SetReadOnlyProperty(int32_t dispId, int32_t value);

  // Late binding: the dispatch id of a member's name (any letter case), 0
  // when unknown, and the value of a read-only identifier property by id.
  static int32_t DispatchIdOfName(const std::string& name);
  bool GetProperty(int32_t dispId, int32_t* value) const;

  // Text formats.
  CFormatCollection TextInputFormats(bool ForceInit) override;
  CFormatCollection TextOutputFormats(bool ForceInit) override;
  ConversionPtr GetConversionFromID(int32_t Identifier);
  int32_t ConvertFile(const std::string& FromFileName, const std::string& ToFileName,
                      int32_t FromConvertID, int32_t ToConvertID);
  int32_t ConvertFileEx(const std::string& FromFileName, const std::string& ToFileName,
                        int32_t FromConvertID, int32_t ToConvertID, int32_t flags) override;

  // Printing to the virtual printer; timeout is the time of silence from
  // the printer, in ms, after which the job counts as lost.
  int32_t ConvertFileToTIFF(const std::string& FromFileName, const std::string& ToFileName,
                            int32_t timeout);
  void CancelConversion();

  // The printing system (CUPS unless replaced, as tests do).
  void SetPrinterSystem(std::unique_ptr<VirtualPrinterSystem> system);
  // Why the last conversion failed, for the log ("" after a success).
  const std::string& LastError() const;
  // Why the last text conversion failed, in words for the user: the file
  // is empty, damaged, no document of its kind, or the converter could not
  // read it ("" after a success).
  const std::string& FailureReason() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace transmuto

#endif  // CONTROLS_CONVERSION_TRANSMUTOCTRL_H
