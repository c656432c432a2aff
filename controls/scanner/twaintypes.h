// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_SCANNER_TWAINTYPES_H
#define CONTROLS_SCANNER_TWAINTYPES_H

// The vocabulary of the TWAIN session: the triplet constants with the
// values the TWAIN 1.9 standard gives them, the structures the session
// and a source manager exchange (packed to two bytes, as the standard
// lays them out), memory blocks that stand for the standard's global
// memory handles, and the two things a source manager needs from the
// session's thread: a window to post its messages and timers to, and the
// entry every triplet goes through.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace capturon::twain {

// Data groups, data argument types, messages.
inline constexpr uint32_t DG_CONTROL = 0x0001, DG_IMAGE = 0x0002;
inline constexpr uint16_t DAT_NULL = 0x0000, DAT_CAPABILITY = 0x0001, DAT_EVENT = 0x0002,
                          DAT_IDENTITY = 0x0003, DAT_PARENT = 0x0004, DAT_PENDINGXFERS = 0x0005,
                          DAT_SETUPMEMXFER = 0x0006, DAT_SETUPFILEXFER = 0x0007,
                          DAT_STATUS = 0x0008, DAT_USERINTERFACE = 0x0009,
                          DAT_XFERGROUP = 0x000a, DAT_IMAGEINFO = 0x0101,
                          DAT_IMAGELAYOUT = 0x0102, DAT_IMAGEMEMXFER = 0x0103,
                          DAT_IMAGENATIVEXFER = 0x0104, DAT_IMAGEFILEXFER = 0x0105;
inline constexpr uint16_t MSG_NULL = 0x0000, MSG_GET = 0x0001, MSG_GETCURRENT = 0x0002,
                          MSG_GETDEFAULT = 0x0003, MSG_GETFIRST = 0x0004, MSG_GETNEXT = 0x0005,
                          MSG_SET = 0x0006, MSG_RESET = 0x0007, MSG_QUERYSUPPORT = 0x0008,
                          MSG_XFERREADY = 0x0101, MSG_CLOSEDSREQ = 0x0102,
                          MSG_CLOSEDSOK = 0x0103, MSG_OPENDSM = 0x0301, MSG_CLOSEDSM = 0x0302,
                          MSG_OPENDS = 0x0401, MSG_CLOSEDS = 0x0402, MSG_USERSELECT = 0x0403,
                          MSG_DISABLEDS = 0x0501, MSG_ENABLEDS = 0x0502,
                          MSG_ENABLEDSUIONLY = 0x0503, MSG_PROCESSEVENT = 0x0601,
                          MSG_ENDXFER = 0x0701, MSG_STOPFEEDER = 0x0702;

// Return and condition codes.
inline constexpr uint16_t TWRC_SUCCESS = 0, TWRC_FAILURE = 1, TWRC_CHECKSTATUS = 2,
                          TWRC_CANCEL = 3, TWRC_DSEVENT = 4, TWRC_NOTDSEVENT = 5,
                          TWRC_XFERDONE = 6, TWRC_ENDOFLIST = 7;
inline constexpr uint16_t TWCC_SUCCESS = 0, TWCC_BUMMER = 1, TWCC_LOWMEMORY = 2, TWCC_NODS = 3,
                          TWCC_OPERATIONERROR = 5, TWCC_BADCAP = 6, TWCC_BADPROTOCOL = 9,
                          TWCC_BADVALUE = 10, TWCC_SEQERROR = 11, TWCC_BADDEST = 12,
                          TWCC_CAPUNSUPPORTED = 13, TWCC_CAPBADOPERATION = 14,
                          TWCC_PAPERJAM = 20;

// Containers and item types.
inline constexpr uint16_t TWON_ARRAY = 3, TWON_ENUMERATION = 4, TWON_ONEVALUE = 5,
                          TWON_RANGE = 6;
inline constexpr uint16_t TWTY_INT8 = 0x0000, TWTY_INT16 = 0x0001, TWTY_INT32 = 0x0002,
                          TWTY_UINT8 = 0x0003, TWTY_UINT16 = 0x0004, TWTY_UINT32 = 0x0005,
                          TWTY_BOOL = 0x0006, TWTY_FIX32 = 0x0007, TWTY_FRAME = 0x0008,
                          TWTY_STR32 = 0x0009;

// Capabilities.
inline constexpr uint16_t CAP_XFERCOUNT = 0x0001, ICAP_COMPRESSION = 0x0100,
                          ICAP_PIXELTYPE = 0x0101, ICAP_UNITS = 0x0102, ICAP_XFERMECH = 0x0103,
                          CAP_AUTHOR = 0x1000, CAP_FEEDERENABLED = 0x1002,
                          CAP_FEEDERLOADED = 0x1003, CAP_SUPPORTEDCAPS = 0x1005,
                          CAP_INDICATORS = 0x100b, CAP_PAPERDETECTABLE = 0x100d,
                          CAP_DEVICEONLINE = 0x100f, CAP_AUTOSCAN = 0x1010, CAP_DUPLEX = 0x1012,
                          CAP_DUPLEXENABLED = 0x1013, ICAP_AUTOBRIGHT = 0x1100,
                          ICAP_BRIGHTNESS = 0x1101, ICAP_CONTRAST = 0x1103,
                          ICAP_PHYSICALWIDTH = 0x1111, ICAP_PHYSICALHEIGHT = 0x1112,
                          ICAP_XRESOLUTION = 0x1118, ICAP_YRESOLUTION = 0x1119,
                          ICAP_PIXELFLAVOR = 0x111f, ICAP_SUPPORTEDSIZES = 0x1122,
                          ICAP_THRESHOLD = 0x1123, ICAP_BITDEPTH = 0x112b,
                          ICAP_UNDEFINEDIMAGESIZE = 0x112d;

// Values of the capabilities the session sets.
inline constexpr uint16_t TWUN_INCHES = 0, TWUN_CENTIMETERS = 1, TWUN_PICAS = 2,
                          TWUN_POINTS = 3, TWUN_TWIPS = 4, TWUN_PIXELS = 5;
inline constexpr uint16_t TWSX_NATIVE = 0, TWSX_FILE = 1, TWSX_MEMORY = 2;
inline constexpr uint16_t TWPT_BW = 0, TWPT_GRAY = 1, TWPT_RGB = 2;
inline constexpr uint16_t TWPF_CHOCOLATE = 0, TWPF_VANILLA = 1;
inline constexpr uint16_t TWSS_NONE = 0, TWSS_A4LETTER = 1, TWSS_USLETTER = 3,
                          TWSS_USLEGAL = 4;
inline constexpr uint32_t TWMF_APPOWNS = 0x0001, TWMF_POINTER = 0x0008;
inline constexpr uint32_t TWON_DONTCARE32 = 0xffffffff;

// A global memory handle of the standard: a block that knows its size.
using TW_HANDLE = void*;
TW_HANDLE TwAlloc(std::size_t bytes);  // zero-filled; null when no memory
void TwFree(TW_HANDLE handle);
void* TwLock(TW_HANDLE handle);
std::size_t TwSize(TW_HANDLE handle);

#pragma pack(push, 2)
struct TW_FIX32 {
  int16_t Whole;
  uint16_t Frac;
};
struct TW_VERSION {
  uint16_t MajorNum, MinorNum, Language, Country;
  char Info[34];
};
struct TW_IDENTITY {
  uint32_t Id;
  TW_VERSION Version;
  uint16_t ProtocolMajor, ProtocolMinor;
  uint32_t SupportedGroups;
  char Manufacturer[34], ProductFamily[34], ProductName[34];
};
struct TW_CAPABILITY {
  uint16_t Cap;
  uint16_t ConType;
  TW_HANDLE hContainer;
};
struct TW_ONEVALUE {
  uint16_t ItemType;
  uint32_t Item;
};
struct TW_ARRAY {
  uint16_t ItemType;
  uint32_t NumItems;
  uint8_t ItemList[1];
};
struct TW_ENUMERATION {
  uint16_t ItemType;
  uint32_t NumItems, CurrentIndex, DefaultIndex;
  uint8_t ItemList[1];
};
struct TW_RANGE {
  uint16_t ItemType;
  uint32_t MinValue, MaxValue, StepSize, DefaultValue, CurrentValue;
};
struct TW_USERINTERFACE {
  uint16_t ShowUI, ModalUI;
  TW_HANDLE hParent;  // the session's window (CTwainWindow*)
};
struct TW_PENDINGXFERS {
  uint16_t Count;  // 0xFFFF: more, how many not known
  uint32_t Reserved;
};
struct TW_SETUPMEMXFER {
  uint32_t MinBufSize, MaxBufSize, Preferred;
};
struct TW_IMAGEINFO {
  TW_FIX32 XResolution, YResolution;
  int32_t ImageWidth, ImageLength;  // ImageLength -1: not known yet
  int16_t SamplesPerPixel;
  int16_t BitsPerSample[8];
  int16_t BitsPerPixel;
  uint16_t Planar;
  int16_t PixelType;
  uint16_t Compression;
};
struct TW_FRAME {
  TW_FIX32 Left, Top, Right, Bottom;
};
struct TW_IMAGELAYOUT {
  TW_FRAME Frame;
  uint32_t DocumentNumber, PageNumber, FrameNumber;
};
struct TW_MEMORY {
  uint32_t Flags, Length;
  void* TheMem;
};
struct TW_IMAGEMEMXFER {
  uint16_t Compression;
  uint32_t BytesPerRow, Columns, Rows, XOffset, YOffset, BytesWritten;
  TW_MEMORY Memory;
};
struct TW_EVENT {
  void* pEvent;  // the TwMessage offered to the source
  uint16_t TWMessage;
};
struct TW_STATUS {
  uint16_t ConditionCode, Reserved;
};
#pragma pack(pop)
static_assert(sizeof(TW_IDENTITY) == 156);
static_assert(sizeof(TW_ONEVALUE) == 6);

// A message of the session thread's queue.  Sources post their own to the
// parent window and have the session hand them back through
// DAT_EVENT/MSG_PROCESSEVENT.
struct TwMessage {
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
};
inline constexpr uint32_t kWmTimer = 0x0113;
inline constexpr uint32_t kWmSourceEvent = 0x8001;  // a source's own message

// The session's parent window: what the source manager and the sources
// get as their parent.  Posting works from any thread; timers, captions
// and deferred calls belong to the session's thread.
class CTwainWindow {
 public:
  virtual ~CTwainWindow() = default;
  virtual void PostMessage(const TwMessage& message) = 0;
  // One timer per id, firing kWmTimer messages every ms until killed.
  virtual void SetTimer(uint32_t id, int64_t ms) = 0;
  virtual void KillTimer(uint32_t id) = 0;
  virtual std::string Caption() const = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // Runs call once, ms later, on the session's thread.
  virtual void DoLater(int64_t ms, std::function<void()> call) = 0;
  // Runs call on the thread of the program's windows (a source's own
  // dialog) and waits until it ran; false when it could not run there.
  virtual bool RunOnUserThread(const std::function<void()>& call) = 0;
};

// The source manager: every triplet goes through Entry, the standard's
// DSM_Entry.  dest is null for triplets to the manager itself.
class TwainSourceManager {
 public:
  virtual ~TwainSourceManager() = default;
  virtual uint16_t Entry(TW_IDENTITY* origin, TW_IDENTITY* dest, uint32_t dg, uint16_t dat,
                         uint16_t msg, void* data) = 0;
  // Any thread: stops a transfer that is blocked in the driver.
  virtual void CancelAsync() {}
};

// How a session gets its source manager ("loading the library"): null
// when none can be had.  The program's is the one over SANE.
using SourceManagerFactory = std::function<std::unique_ptr<TwainSourceManager>()>;

// Copies text into a fixed 34-byte string field, always ending it.
void CopyStr32(char (&field)[34], const std::string& text);

}  // namespace capturon::twain

#endif  // CONTROLS_SCANNER_TWAINTYPES_H
