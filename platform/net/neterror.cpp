// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/net/neterror.h"

namespace zt::net {
namespace {

// Turns a NetError code into the sentence shown for it, by walking a constant table that pairs
// each code with its text. The texts are string literals, so the views handed out stay valid for
// the whole run and nobody frees them.
struct Entry {
  NetError code;
  std::string_view text;
};

// The kFailed row must stay at index 16, equal to its enum value, because the fallback of
// NetErrorText indexes the table by that number.
constexpr Entry kTexts[] = {
    {NetError::kOk, ""},
    {NetError::kBadUrl, "The address is not a valid web address."},
    {NetError::kSchemeRefused, "The address uses a kind of connection that is not allowed here."},
    {NetError::kRedirectRefused, "The server sent the request on to an address that is not allowed."},
    {NetError::kTooManyRedirects, "The server sent the request on too many times."},
    {NetError::kResolve, "The server's name could not be found."},
    {NetError::kConnect, "No connection could be made to the server."},
    {NetError::kTls, "The secure connection to the server failed or its certificate is not trusted."},
    {NetError::kTimeout, "The server took too long to answer."},
    {NetError::kSend, "The request could not be sent to the server."},
    {NetError::kReceive, "The connection ended before the whole reply arrived."},
    {NetError::kTooLarge, "The reply is larger than allowed."},
    {NetError::kCancelled, "The transfer was cancelled."},
    {NetError::kHttpStatus, "The server answered with an error."},
    {NetError::kFile, "The downloaded data could not be written to the file."},
    {NetError::kFileExists, "A file of that name is already there."},
    {NetError::kFailed, "The transfer failed."},
};

}  // namespace

std::string_view NetErrorText(NetError error) {
  for (const Entry& e : kTexts) {
    if (e.code == error) return e.text;
  }
  // A value without a row, say 99 cast to NetError, gets the kFailed text instead of an empty one.
  return kTexts[static_cast<int>(NetError::kFailed)].text;
}

}  // namespace zt::net
