// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_NETWORK_NETWORKMESSAGE_H
#define APP_NETWORK_NETWORKMESSAGE_H

// The classroom server's wire format: short text messages over one TCP
// connection, one byte per character in Windows-1252, structured by four
// characters of that code page's upper half:
//
//   "§" separates the fields of a message, "»" ends a message,
//   "°" separates list items inside a field, "¦" separates name lists and
//   the parts of the log-on descriptor.
//
// There is no escaping, so a field that holds a separator, or a character
// the code page lacks, cannot travel: a Request refuses it (its Ok is
// false) rather than send a message the server would cut differently.
// A request the client sends, as the pending-request table keeps it and as
// it goes out:
//
//   3§03-05-2026§09:07:02§206§HOST§§UserLogon§        (slot 3, request 206)
//   bytes: the same in Windows-1252, then "»" and a line feed
//
// A server message is its code, its fields each after a "§", and "»"; a
// line feed may follow.  MessageReader cuts the arrivals into messages,
// whichever way the stream split or joined them.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NetworkConstants {

// Requests of the client.
inline constexpr int kAnswerKeepAlive = 1;
inline constexpr int kKeepAlive = 2;
inline constexpr int kUsageEvent = 3;
inline constexpr int kUserList = 100;
inline constexpr int kLogOn = 101;
inline constexpr int kCreateAccount = 102;
inline constexpr int kLogOff = 103;
inline constexpr int kChangeUser = 104;
inline constexpr int kReadPref = 201;
inline constexpr int kWritePref = 203;
inline constexpr int kToolbarSetNames = 204;
inline constexpr int kToolbarSetExists = 205;
inline constexpr int kServerOption = 206;
inline constexpr int kServerVersion = 207;
inline constexpr int kTextMessages = 208;
inline constexpr int kToolbarSetRequests = 210;
inline constexpr int kLogOnDetail = 220;
inline constexpr int kFeatureLocks = 221;

// Messages of the server.
inline constexpr int kMsgReply = 1;
inline constexpr int kMsgKeepAlive = 2;
inline constexpr int kMsgLogOff = 103;
inline constexpr int kMsgText = 200;
inline constexpr int kMsgPrefData = 202;
inline constexpr int kMsgLoadToolbarSet = 209;

// Log-on results (answers to 101 and 104); any other means accepted.
inline constexpr int kLogonNoAccount = 1;
inline constexpr int kLogonAlreadyOn = 2;
inline constexpr int kLogonLocked = 5;
inline constexpr int kLogonWrongVersion = 6;

}  // namespace NetworkConstants

namespace NetworkModule {

inline constexpr std::string_view kFieldSeparator = "\u00A7";
inline constexpr std::string_view kEndMark = "\u00BB";
inline constexpr std::string_view kListSeparator = "\u00B0";
inline constexpr std::string_view kNameSeparator = "\u00A6";
// A preference the server does not keep.
inline constexpr std::string_view kNoValue = "~";
inline constexpr std::string_view kClientVersion = "10.0";

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime ToLocalTime(std::time_t t);

// "MM-DD-YYYY" and "HH:MM:SS" (24-hour clock).
std::string WireDate(const LocalTime& t);
std::string WireTime(const LocalTime& t);
// "¦<reserved>¦10.0¦<local IP>" (the reserved part is empty).
std::string LogonDescriptor(std::string_view localIp);
// The log-on descriptor with the date and time in front: month, day,
// year, hour, minute, second joined by "°", without leading zeros.
std::string DateTimeDescriptor(const LocalTime& t, std::string_view localIp);

// Whether text travels as it stands: every character in Windows-1252 and
// neither "§" nor "»" in it.
bool CanTravel(std::string_view text);

// Numbers are decimal with an optional "-"; blanks around are allowed.
std::optional<int64_t> ReadNumber(std::string_view text);
// "True"/"False" in any case, or a number (0 false).
std::optional<bool> ReadBoolean(std::string_view text);

// The text of one request: its code, then each field after a "§".
class Request {
 public:
  explicit Request(int code);
  // A field that must arrive exactly as given.
  Request& Field(std::string_view text);
  // Items joined by separator into one field; no item may hold it.
  Request& List(std::initializer_list<std::string_view> items, std::string_view separator);
  // Free text for the server's records: what cannot travel becomes "?".
  Request& FreeText(std::string_view text);

  int Code() const { return code_; }
  // False when a field could not travel; the request must not be sent.
  bool Ok() const { return ok_; }
  const std::string& Text() const { return text_; }

 private:
  int code_;
  bool ok_ = true;
  std::string text_;
};

// The pending-request entry: slot, date, time and request text.
std::string FrameRequest(int slot, const LocalTime& t, std::string_view requestText);
// What goes on the wire for an entry: Windows-1252, the end mark, a line feed.
std::string WireBytes(std::string_view entry);

// Field n (from 1) of a server message's text, cut at "§".
std::string MessageField(std::string_view message, int n);

// The receive buffer: bytes in as they arrive, whole messages out (text
// in UTF-8, without the end mark and the line feeds around it).  A
// message that grows past kMaxMessageBytes without an end mark is
// dropped up to its end mark, so the buffer never grows without bound;
// its first bytes are kept, which name its code and a reply's slot.
class MessageReader {
 public:
  static constexpr std::size_t kMaxMessageBytes = 1u << 20;
  static constexpr std::size_t kDroppedHeadBytes = 64;

  struct Dropped {
    std::string head;        // its first kDroppedHeadBytes, UTF-8
    std::size_t bytes = 0;   // what had come when it was dropped
  };

  void Add(std::string_view bytes);
  std::optional<std::string> Next();
  void Clear();
  // Messages dropped for their length since the last call, in order.
  std::vector<Dropped> TakeDropped();
  std::size_t Buffered() const { return buffer_.size(); }

 private:
  void Drop(std::size_t start, std::size_t length);

  std::string buffer_;  // bytes after the last end mark
  std::deque<std::string> ready_;
  bool discarding_ = false;  // a dropped message's rest is still arriving
  std::vector<Dropped> dropped_;
};

}  // namespace NetworkModule

#endif  // APP_NETWORK_NETWORKMESSAGE_H
