// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/conversion/transmutoctrl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "controls/common/utilities.h"
#include "controls/conversion/conversionstatus.h"
#include "controls/conversion/documentkind.h"
#include "controls/conversion/pagetiffappender.h"
#include "controls/conversion/textconverters.h"
#include "controls/conversion/virtualprinterreceiver.h"
#include "controls/conversion/virtualprintersystem.h"
#include "platform/core/atomicfile.h"
#include "platform/core/errors.h"
#include "platform/core/eventloop.h"
#include "platform/core/text.h"
#include "platform/forms/runtime.h"

namespace transmuto {
namespace {

// Converts documents between text formats, and turns printouts from a virtual printer into TIFF
// files. Text conversions first refuse unusable input, then try several roads in turn, with one
// function leading to the office suite that remembers its last failure and any cancellation. A
// TIFF conversion starts the receiver, sends the document to the print queue and pumps the event
// loop; receiver callbacks append pages, notify the sinks and record how the job ended. Both kinds
// share one Impl and its last error, and the public methods mostly wrap it in guards that name the
// procedure.
constexpr int kReceiverMutexWaitMs = 5000;
// A caller that gives no time of silence gets this one: no wait is endless.
constexpr int32_t kDefaultIdleTimeoutMs = 60000;
// How often window events run while a print is awaited in a windowed program.
constexpr int64_t kWindowEventsMs = 20;
// Used for both axes of every page, whatever its pixel format.
constexpr int kPageDpi = 300;

struct DispatchEntry {
  const char* name;
  int32_t id;
};
// The ids 1, 2, 10 and 11 must agree with the switch in GetProperty. No entry may use 0, which
// DispatchIdOfName returns for an unknown name.
constexpr DispatchEntry kDispatch[] = {
    {"RTFInputIdentifier", 1},      {"RTFOutputIdentifier", 2}, {"ConvertFile", 3},
    {"GetConversionFromID", 4},     {"TextInputFormats", 5},    {"TextOutputFormats", 6},
    {"ConvertFileToTIFF", 7},       {"CancelConversion", 8},    {"ConvertFileEx", 9},
    {"MSWordOutputIdentifier", 10}, {"MSWord2007OutputIdentifier", 11},
};

// An existing empty file gives "" with ok true; a file that cannot be opened gives "" with ok
// false.
std::string ReadWhole(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  *ok = static_cast<bool>(in) || in.eof();
  return bytes.str();
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
  return zt::files::ReplaceFile(path, bytes, nullptr, 0666) == zt::files::ReplaceResult::kOk;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// The pending error is set for the one Report call and cleared after it, so it does not linger for
// later code.
void ReportFailure(const char* procedure, const std::string& why) {
  zt::SetPendingError(zt::errnum::kPathFileAccess, why);
  zt::Report(false, procedure);
  zt::ClearPendingError();
}

}  // namespace

struct CTransmutoCtrl::Impl {
  // Passes the receiver's callbacks on to Impl. The callbacks that end a job also quit the loop,
  // which lets PumpUntilStopped look at the receiver again.
  class Receiver final : public VirtualPrinterReceiver {
   public:
    Receiver(CTransmutoCtrl::Impl& owner, zt::EventLoop* loop)
        : VirtualPrinterReceiver(loop), owner_(owner) {}
    // Stopped here and not left to the base class: once this destructor has finished, virtual
    // calls no longer reach the overrides below.
    ~Receiver() override { Stop(); }

   protected:
    void DocumentStarted() override { owner_.FireDocumentStarted(); }
    void PageReceived(const DibPage& page) override { owner_.WritePage(page); }
    void DocumentEnded(bool error) override {
      owner_.endedNormally = !error;
      owner_.aborted = error;
      // An abort without a text of its own keeps an earlier message, such as one from a page that
      // could not be written.
      if (error && !LastError().empty()) owner_.lastError = LastError();
      owner_.loop.Quit();
    }
    // Leaves endedNormally and aborted both false, which ConvertFileToTIFF reads as a timeout.
    void IdleTimeout() override {
      Stop();
      owner_.loop.Quit();
    }

   private:
    CTransmutoCtrl::Impl& owner_;
  };

  // A null loop means the UI loop. The receiver gets the address of loop, so loop must stay
  // declared before it.
  explicit Impl(zt::EventLoop* l) : loop(l ? *l : zt::EventLoop::Ui()), receiver(*this, &loop) {}

  // Not owned: a loop passed in must outlive the control.
  zt::EventLoop& loop;
  Receiver receiver;
  // Not owned: a sink must be unadvised before it is destroyed.
  std::vector<CTransmutoEvents*> sinks;
  // The collections handed to callers point at these vectors, so refilling one changes what an
  // earlier collection shows.
  std::vector<ConversionPtr> inputFormats, outputFormats;
  std::vector<std::string> wordExtensions;
  std::unique_ptr<VirtualPrinterSystem> printer;
  // The technical text for the log; reason holds the one for the user.
  std::string lastError;
  // Why the last text conversion failed, in words for the user.
  std::string reason;
  // The conversion to TIFF under way.
  bool converting = false;
  // Counts only pages that were written, and supplies the number announced to the sinks.
  int32_t pageCount = 0;
  // Set with aborted by DocumentEnded. Both false after the wait means that the job never ended by
  // itself: silence or a cancel.
  bool endedNormally = false;
  bool aborted = false;
  bool pageFailed = false;
  // Where the next page goes. It starts as the requested file and moves if a page had to be
  // written elsewhere.
  std::string outputPath;
  zt::shell::OfficeWait officeWait;
  // The suite runs once on a file in a conversion: what it failed on (the
  // file as it was then, the filter) is not handed to it again, not by the
  // conversion's next road nor by a second try of the same file unchanged.
  std::string failedKey, failedError, failedReason;
  bool cancelled = false;  // the user gave up on this conversion

  template <typename F>
  void Fire(const char* name, F&& call) {
    // A sink removed by another handler still gets the current event from this copy, so it must
    // stay alive until the round is over.
    const auto copy = sinks;  // a handler may unadvise
    for (CTransmutoEvents* sink : copy) zt::Guard(name, [&] { call(*sink); });
  }

  void FireDocumentStarted() {
    Fire("CTransmutoCtrl.VirtualPrinterDocumentStarted",
         [](CTransmutoEvents& s) { s.VirtualPrinterDocumentStarted(); });
  }

  void WritePage(const DibPage& page) {
    // In a DIB a positive height means that the last row comes first: rows holding 1, 2, 3 must
    // come out as 3, 2, 1.
    const bool bottomUp = page.header.height > 0;
    const auto rows = static_cast<uint16_t>(page.Rows());
    const auto width = static_cast<uint16_t>(page.header.width);
    AppendOutcome outcome;
    bool ok;
    if (page.header.bitCount == 8) {
      ok = AppendGreyPage(outputPath, width, rows, kPageDpi, kPageDpi, page.rows, 4, bottomUp,
                          &outcome);
    } else if (page.header.bitCount == 24) {
      ok = AppendColourPage(outputPath, width, rows, kPageDpi, kPageDpi, page.rows, 4, bottomUp,
                            &outcome);
    } else {
      // TIFF photometric 1 means that zero is black, 0 that zero is white. A first palette entry
      // with no blue is taken as black; a page without a palette counts as white at zero.
      const int photometric = !page.palette.empty() && page.palette[0].blue == 0 ? 1 : 0;
      ok = AppendBilevelPage(outputPath, width, rows, kPageDpi, kPageDpi, photometric, page.rows,
                             4, bottomUp, &outcome);
    }
    if (!ok) {
      // Not counted or announced: the file lacks it.  Later pages join the
      // page where it went, if it went anywhere.
      pageFailed = true;
      lastError = outcome.error;
      if (!outcome.writtenTo.empty()) {
        // The message names the other file, since the pages are then not where the caller asked
        // for them.
        lastError += "; the page went to " + outcome.writtenTo;
        outputPath = outcome.writtenTo;
      }
      ReportFailure("CTransmutoCtrl.PageReceived", lastError);
      return;
    }
    // Numbers have no gaps: if the second of three pages fails, the sinks hear 1 and 2.
    const int32_t number = ++pageCount;
    Fire("CTransmutoCtrl.VirtualPrinterPagePrinted",
         [number](CTransmutoEvents& s) { s.VirtualPrinterPagePrinted(number); });
  }

  // Runs the caller's loop (and the window system's, in a windowed program)
  // until the receiver stops; the loop sleeps while nothing happens.
  void PumpUntilStopped() {
    // Any Quit on this loop ends Run, so the receiver's state and not the return from Run decides
    // when the wait is over.
    while (receiver.IsRunning()) {
      if (zt::forms::Runtime::Started()) {
        zt::forms::Runtime::DoEvents();
        // A window event may have cancelled the conversion; without this check the loop would run
        // for one more slice.
        if (!receiver.IsRunning()) break;
        // Ends Run after 20 ms at the latest, so that window events get their next turn.
        const zt::TimerId slice = loop.StartTimer(kWindowEventsMs, false, [this] { loop.Quit(); });
        loop.Run();
        // Run may have ended early through another Quit; a timer left behind would later quit a
        // loop that it has nothing to do with.
        loop.StopTimer(slice);
      } else {
        loop.Run();
      }
    }
  }

  // --- text formats -------------------------------------------------------

  // What identifies one office run: the file as it is now, and the filter.
  static std::string OfficeKey(const std::string& from, const std::string& filter) {
    struct stat st {};
    // An empty key says that the file cannot be identified; Office never matches it against a
    // remembered failure.
    if (::stat(from.c_str(), &st) != 0) return {};
    // For example "/a/x.doc\n8:42:1000:17.5\nrtf:Rich Text Format". Saving the file again changes
    // its time or size, so the suite gets another try.
    return from + '\n' + std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
           std::to_string(st.st_size) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
           std::to_string(st.st_mtim.tv_nsec) + '\n' + filter;
  }

  // The one road to the office suite.
  bool Office(const std::string& from, const std::string& to, const std::string& filter) {
    // After the user gives up, the remaining roads of the same conversion must not start the suite
    // again.
    if (cancelled) return false;
    const std::string key = OfficeKey(from, filter);
    if (!key.empty() && key == failedKey) {
      // Gives back both texts of the first failure, since Convert has cleared them in the
      // meantime.
      lastError = failedError;
      reason = failedReason;
      return false;
    }
    bool gaveUp = false;
    const bool ok = TextConverters::ConvertWithOffice(from, to, filter, &lastError, &reason,
                                                      officeWait, &gaveUp);
    if (gaveUp) {
      // Not stored as a failure, so the same unchanged file can be converted again later.
      cancelled = true;
      return false;
    }
    if (!ok) {
      failedKey = key;
      failedError = lastError;
      failedReason = reason;
    }
    return ok && Exists(to);
  }

  // These are extra output entries beside the numbered converters: number 0x3FFF with index 0
  // gives the identifier 0x3FFF0000.
  void AddWordEntries(std::vector<ConversionPtr>& list) {
    if (!TextConverters::OfficeAvailable()) return;
    InsertSorted(list, std::make_shared<CConversion>("MS Word for Windows", "doc", 0, 0x3FFF, false, false));
    InsertSorted(list, std::make_shared<CConversion>("MS Word 2007", "docx", 0, 0x3FFE, false, false));
  }

  // Only adds to the list; a caller that wants it afresh clears it first.
  void Fill(std::vector<ConversionPtr>& list, bool input) {
    for (const TextConverterFormat& f : TextConverters::List(input)) {
      InsertSorted(list, std::make_shared<CConversion>(f.description, f.extension, f.index,
                                                       f.number, input, f.direction == 'B'));
    }
    if (!input) AddWordEntries(list);
  }

  // The office suite in the place of the word processor's own automation.
  bool WordConvert(const std::string& from, const std::string& to, int32_t toId) {
    if (!TextConverters::OfficeAvailable()) return false;
    if (wordExtensions.empty())
      wordExtensions = {"rtf", "txt", "docx", "doc", "dot", "odt", "wpd", "htm", "html"};
    // This road goes by the file's extension, whereas ViewerConvert goes by its content.
    const std::string ext = ExtensionOf(from);
    if (std::find(wordExtensions.begin(), wordExtensions.end(), ext) == wordExtensions.end())
      return false;
    const char* filter = toId == kRtfOutputIdentifier      ? kOfficeRtfFilter
                         : toId == kMsWordOutputIdentifier ? "doc:MS Word 97"
                                                           : "docx:MS Word 2007 XML";
    return Office(from, to, filter);
  }

  // A document's text read back as RTF.
  bool ViewerConvert(const std::string& from, const std::string& to) {
    const DocumentKind kind = RecogniseDocument(from);
    if (kind == DocumentKind::kPdf) {
      std::string text;
      // A PDF without any text counts as a failure here, so no empty RTF is written for it.
      return TextConverters::PdfText(from, &text, &lastError, &reason) && !text.empty() &&
             WriteWhole(to, TextConverters::RtfOfText(text));
    }
    if (!IsOfficeKind(kind) && kind != DocumentKind::kText) return false;
    return Office(from, to, kOfficeRtfFilter);
  }

  // A PDF's text straight into the target: text for a text target, RTF for
  // an RTF target, else RTF converted on to the target's format.
  bool PdfIntoTarget(const std::string& from, const std::string& to, int32_t toId) {
    std::string text;
    if (!TextConverters::PdfText(from, &text, &lastError, &reason)) return false;
    const uint16_t target = ConverterNumber(toId);
    // Number 52 is plain text, which takes the extracted text as it is.
    if (target == 52) return WriteWhole(to, text);
    const std::string rtf = TextConverters::RtfOfText(text);
    const TextConverterFormat* out = TextConverters::Find(target, FormatIndex(toId), 'T');
    // RTF is also written when the target's format has no available converter, or when the
    // target's name ends in rtf.
    if (target == 19 || !out || ExtensionOf(to) == "rtf") return WriteWhole(to, rtf);
    const std::string temp = ctlcommon::MakeUniqueTempFileName(std::string(), "rtf");
    if (temp.empty() || !WriteWhole(temp, rtf)) return false;
    // The result is kept so that the temporary file is removed after a failure too.
    const bool ok = Office(temp, to, out->filter);
    ::unlink(temp.c_str());
    return ok;
  }

  // Results below zero are failures to ConvertFileEx; 0 or a positive identifier means the target
  // was written. The roads run from the most specific to the general, and a failed one falls
  // through to the next.
  int32_t Convert(const std::string& from, const std::string& to, int32_t fromId, int32_t toId,
                  int32_t flags) {
    lastError.clear();
    reason.clear();
    cancelled = false;
    // What cannot be a document is refused before any converter (the
    // office suite takes its time over random bytes).
    switch (const DocumentKind kind = RecogniseDocument(from)) {
      case DocumentKind::kMissing:
        reason = "The file cannot be read.";
        break;
      case DocumentKind::kEmpty:
        reason = "The file is empty.";
        break;
      case DocumentKind::kDamaged: {
        const std::string ext = ExtensionOf(from);
        reason = "This ." + ext + " file is damaged, or it is not really a ." + ext + " document.";
        break;
      }
      default:
        // A package that would unpack to far more than any document: the
        // office suite would take it in whole.
        if (IsPackageKind(kind)) {
          // The problem text completes the sentence begun here; an empty one means the package is
          // accepted.
          const std::string problem = PackageProblem(from);
          if (!problem.empty()) reason = "This ." + ExtensionOf(from) + " file " + problem;
        }
        break;
    }
    // The reason was cleared above, so any text in it now comes from the checks in the switch.
    if (!reason.empty()) {
      lastError = from + ": " + reason;
      return kFormatNotRecognised;
    }
    // Only flags 1 asks for this road. If it fails with the RTF filter, ViewerConvert may ask for
    // the same run, which the remembered failure then answers.
    if (flags == 1 && (toId == kRtfOutputIdentifier || toId == kMsWordOutputIdentifier ||
                       toId == kMsWord2007OutputIdentifier)) {
      if (WordConvert(from, to, toId)) return 0;
    }
    // 0x31 is 49, so from here on the Word identifier is the ordinary "MS Word 97-2003" output,
    // index 0.
    if (toId == kMsWordOutputIdentifier) toId = 0x00310000;
    if (toId == kRtfOutputIdentifier && ViewerConvert(from, to)) return 0;
    // Covers a cancel in either road above, before another converter is looked up.
    if (cancelled) return kConversionCancelled;

    uint16_t number = 0, index = 0;
    bool bothWays = false;
    // An identifier of 0 asks for the format to be found from the file itself.
    const bool recognised = fromId == 0;
    if (recognised) {
      if (!TextConverters::Recognise(from, &number, &index)) return kFormatNotRecognised;
    } else {
      number = ConverterNumber(fromId);
      index = FormatIndex(fromId);
      bothWays = (static_cast<uint32_t>(fromId) & kBothWaysBit) != 0;
    }
    // The same format on both sides needs no converter, only a copy of the bytes. If reading or
    // writing fails, the converters below still get their chance.
    if (number == ConverterNumber(toId)) {
      bool ok = false;
      const std::string bytes = ReadWhole(from, &ok);
      // With the same path for both nothing is written. The top bit is cleared to keep the result
      // from being negative.
      if (ok && (from == to || WriteWhole(to, bytes))) return toId & 0x7FFFFFFF;
    }
    const TextConverterFormat* in = TextConverters::Find(number, index, bothWays ? 'B' : 'F');
    // Recognise tells no direction. A PDF is found as 53, has no 'F' row and is found here as 'B',
    // which sends it to PdfIntoTarget.
    if (!in && recognised) {
      in = TextConverters::Find(number, index, 'B');
      bothWays = in != nullptr;
    }
    if (!in) {
      if (!TextConverters::OfficeAvailable())
        reason = "LibreOffice, which converts this kind of file, is not installed.";
      return kInputConverterMissing;
    }
    // Rebuilt because it is the return value after a success: a recognised docx, number 50,
    // returns 0x00320000.
    if (recognised) fromId = static_cast<int32_t>(uint32_t{number} << 16);
    if (bothWays) {
      if (PdfIntoTarget(from, to, toId) && Exists(to)) return 0;
      // PdfText leaves its own message when it fails; this one serves the cases that left none.
      if (lastError.empty()) lastError = from + ": no text could be read";
      return kConversionFailed;
    }
    const TextConverterFormat* out =
        TextConverters::Find(ConverterNumber(toId), FormatIndex(toId), 'T');
    if (!out) return kOutputConverterMissing;
    // 0x80130000, the RTF input identifier, would be negative and read as a failure; without its
    // top bit it returns as 0x00130000.
    if (Office(from, to, out->filter)) return fromId & 0x7FFFFFFF;
    return cancelled ? kConversionCancelled : kConversionFailed;
  }
};

CTransmutoCtrl::CTransmutoCtrl(zt::EventLoop* loop, zt::shell::OfficeWait officeWait)
    : d_(std::make_unique<Impl>(loop)) {
  // The default, which SetPrinterSystem can replace before a conversion.
  d_->printer = MakeCupsPrinterSystem();
  d_->officeWait = std::move(officeWait);
}

// Stops callbacks while Impl is still whole. Its members go in reverse order, so the sinks and
// paths would be gone before the receiver's own destructor stopped it.
CTransmutoCtrl::~CTransmutoCtrl() { d_->receiver.Stop(); }

void CTransmutoCtrl::Advise(CTransmutoEvents* sink) {
  // Null and repeated sinks are ignored, so each sink hears an event once and one Unadvise is
  // enough.
  if (sink && std::find(d_->sinks.begin(), d_->sinks.end(), sink) == d_->sinks.end())
    d_->sinks.push_back(sink);
}

void CTransmutoCtrl::Unadvise(CTransmutoEvents* sink) {
  d_->sinks.erase(std::remove(d_->sinks.begin(), d_->sinks.end(), sink), d_->sinks.end());
}

// Refuses every id and value alike and changes nothing.
int32_t CTransmutoCtrl::SetReadOnlyProperty(int32_t, int32_t) { return kReadOnlyProperty; }

int32_t CTransmutoCtrl::DispatchIdOfName(const std::string& name) {
  for (const DispatchEntry& e : kDispatch)
    if (zt::text::EqualsNoCase(name, e.name)) return e.id;
  return 0;
}

bool CTransmutoCtrl::GetProperty(int32_t dispId, int32_t* value) const {
  switch (dispId) {
    case 1: *value = RTFInputIdentifier(); return true;
    case 2: *value = RTFOutputIdentifier(); return true;
    case 10: *value = MSWordOutputIdentifier(); return true;
    case 11: *value = MSWord2007OutputIdentifier(); return true;
    // Methods have dispatch ids too, such as 7 for ConvertFileToTIFF, but no value to read; value
    // is then left untouched.
    default: return false;
  }
}

CFormatCollection CTransmutoCtrl::TextInputFormats(bool ForceInit) {
  zt::Guard("CTransmutoCtrl.TextInputFormats", [&] {
    if (ForceInit) d_->inputFormats.clear();
    // The list is kept between calls; one that came out empty is filled anew at the next call.
    if (d_->inputFormats.empty()) d_->Fill(d_->inputFormats, true);
  });
  return CFormatCollection(&d_->inputFormats);
}

CFormatCollection CTransmutoCtrl::TextOutputFormats(bool ForceInit) {
  zt::Guard("CTransmutoCtrl.TextOutputFormats", [&] {
    if (ForceInit) d_->outputFormats.clear();
    if (d_->outputFormats.empty()) d_->Fill(d_->outputFormats, false);
  });
  return CFormatCollection(&d_->outputFormats);
}

ConversionPtr CTransmutoCtrl::GetConversionFromID(int32_t Identifier) {
  return zt::GuardValue<ConversionPtr>("CTransmutoCtrl.GetConversionFromID", nullptr, [&] {
    // Handled apart because the two Word entries are not in the converter table and Find would not
    // know them.
    if (Identifier == kMsWordOutputIdentifier || Identifier == kMsWord2007OutputIdentifier) {
      std::vector<ConversionPtr> word;
      d_->AddWordEntries(word);
      for (const ConversionPtr& c : word)
        if (c->Identifier() == Identifier) return c;
      return ConversionPtr();
    }
    const auto bits = static_cast<uint32_t>(Identifier);
    // The both-ways bit counts only together with the input bit: 0x00130000 gives 'T' and
    // 0x80130000 gives 'F'.
    const char direction = !(bits & kInputBit) ? 'T' : (bits & kBothWaysBit) ? 'B' : 'F';
    const TextConverterFormat* f =
        TextConverters::Find(ConverterNumber(Identifier), FormatIndex(Identifier), direction);
    if (!f) return ConversionPtr();
    return std::make_shared<CConversion>(f->description, f->extension, f->index, f->number,
                                         direction != 'T', direction == 'B');
  });
}

int32_t CTransmutoCtrl::ConvertFile(const std::string& FromFileName, const std::string& ToFileName,
                                    int32_t FromConvertID, int32_t ToConvertID) {
  return ConvertFileEx(FromFileName, ToFileName, FromConvertID, ToConvertID, 0);
}

int32_t CTransmutoCtrl::ConvertFileEx(const std::string& FromFileName,
                                      const std::string& ToFileName, int32_t FromConvertID,
                                      int32_t ToConvertID, int32_t flags) {
  // The fallback value makes a conversion cut short by an error look like any other failed one to
  // the code below.
  const int32_t status = zt::GuardValue<int32_t>("CTransmutoCtrl.ConvertFileEx", kConversionFailed, [&] {
    return d_->Convert(FromFileName, ToFileName, FromConvertID, ToConvertID, flags);
  });
  if (status < 0) {
    // Some roads return a status without a text; the caller still finds one in LastError and
    // FailureReason.
    if (d_->lastError.empty()) d_->lastError = StatusText(status);
    if (d_->reason.empty()) d_->reason = StatusText(status);
    ReportFailure("CTransmutoCtrl.ConvertFileEx", d_->lastError);
  } else {
    // A road that failed before another succeeded may have left its reason here.
    d_->reason.clear();
  }
  return status;
}

int32_t CTransmutoCtrl::ConvertFileToTIFF(const std::string& FromFileName,
                                          const std::string& ToFileName, int32_t timeout) {
  Impl& d = *d_;
  if (d.converting) return kReceiverBusy;  // one conversion at a time, also from a handler
  return zt::GuardValue<int32_t>("CTransmutoCtrl.ConvertFileToTIFF", kPrintFailed, [&] {
    d.lastError.clear();
    const std::string queue = d.printer ? d.printer->FindQueue() : std::string();
    // Checked before anything is touched, so an existing output file survives when there is no
    // printer.
    if (queue.empty()) return static_cast<int32_t>(kNoVirtualPrinter);
    // The receiver must be running before the job starts, as the driver connects to it.
    if (!d.receiver.Start(kReceiverMutexWaitMs)) {
      d.lastError = d.receiver.LastError();
      return static_cast<int32_t>(kReceiverBusy);
    }
    d.converting = true;
    // Clears the flag on every way out, including an exception; otherwise each later conversion
    // would be refused as busy.
    struct Done {
      Impl& d;
      ~Done() { d.converting = false; }
    } done{d};
    d.pageCount = 0;
    d.endedNormally = d.aborted = d.pageFailed = false;
    ::unlink(ToFileName.c_str());
    // The old file was removed first because pages are appended to whatever is at this path.
    d.outputPath = ToFileName;
    const int route = d.printer->StartPrint(FromFileName, queue);
    if (route != kRouteStarted) {
      // Without this the receiver would go on occupying the virtual printer after the failed
      // start.
      d.receiver.Stop();
      d.lastError = FromFileName + ": printing could not start (" + std::to_string(route) + ")";
      return static_cast<int32_t>(kPrintFailed);
    }
    // Armed only now, so the time StartPrint takes is not counted as silence. Zero or a negative
    // timeout gives 60000 ms.
    d.receiver.ArmIdleTimer(timeout > 0 ? timeout : kDefaultIdleTimeoutMs);
    d.PumpUntilStopped();
    // "Report.PDF" gives ".pdf"; a name shorter than four characters is taken whole, as substr
    // would otherwise start out of range.
    const std::string tail = zt::text::LCase(
        FromFileName.size() >= 4 ? FromFileName.substr(FromFileName.size() - 4) : FromFileName);
    d.printer->FinishPrint(tail == ".pdf");
    // A job that ended well is still no success if a page is missing from the file.
    if (d.endedNormally) return static_cast<int32_t>(d.pageFailed ? kPagesNotWritten : kTiffOk);
    // A cancel sets neither flag, so it is reported as a timeout as well.
    return static_cast<int32_t>(d.aborted ? kPrintAborted : kPrintTimedOut);
  });
}

void CTransmutoCtrl::CancelConversion() {
  zt::Guard("CTransmutoCtrl.CancelConversion", [&] {
    // Outside a conversion there is no wait to end, and a Quit would hit a loop that is running
    // for something else.
    if (!d_->converting) return;
    // Stopped before the Quit, so the pump finds the receiver no longer running when Run returns.
    d_->receiver.Stop();
    d_->loop.Quit();
  });
}

void CTransmutoCtrl::SetPrinterSystem(std::unique_ptr<VirtualPrinterSystem> system) {
  // Destroys the previous system, so it must not be called during a conversion, which still needs
  // it for FinishPrint.
  d_->printer = std::move(system);
}

const std::string& CTransmutoCtrl::LastError() const { return d_->lastError; }
const std::string& CTransmutoCtrl::FailureReason() const { return d_->reason; }

}  // namespace transmuto
