// Zandrel Tessaly - GPL-3.0-or-later
#ifndef PLATFORM_NET_NETERROR_H
#define PLATFORM_NET_NETERROR_H

// The one vocabulary of transfer failures.  Every request of the HTTP
// layer ends with one of these codes; the texts are the table in
// neterror.cpp, and the controls map them onto their own result codes.

#include <cstdint>
#include <string_view>

namespace zt::net {

enum class NetError : int32_t {
  kOk = 0,
  kBadUrl = 1,             // the address could not be read
  kSchemeRefused = 2,      // a scheme other than the request may use
  kRedirectRefused = 3,    // a redirection to a scheme or address the request may not use
  kTooManyRedirects = 4,
  kResolve = 5,            // the server's name is unknown
  kConnect = 6,            // no connection could be made
  kTls = 7,                // the secure connection failed or the certificate is not trusted
  kTimeout = 8,
  kSend = 9,
  kReceive = 10,           // the reply broke off or could not be read
  kTooLarge = 11,          // the reply is larger than the request allows
  kCancelled = 12,
  kHttpStatus = 13,        // a status of 300 or more where a body was needed
  kFile = 14,              // the local file could not be written
  kFileExists = 15,        // the target file is there and may not be replaced
  kFailed = 16,            // anything else
};

// The text of a code; never empty except for kOk.
std::string_view NetErrorText(NetError error);

}  // namespace zt::net

#endif  // PLATFORM_NET_NETERROR_H
