// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_URLS_H
#define CONTROLS_ONLINEBOOKS_URLS_H

// Addresses of the services: cracking into parts, and resolving a link
// against the page it was found on.

#include <optional>
#include <string>
#include <string_view>

namespace bibliant {

struct UrlParts {
  std::string scheme;  // lower case: "http", "https", "ftp"
  std::string host;
  int port = 0;        // the scheme's default when the address names none
  std::string object;  // path and query, "/" at least
  bool IsHttp() const { return scheme == "http" || scheme == "https"; }
  bool IsSecure() const { return scheme == "https"; }
  // scheme://host, with the port when it is not the default.
  std::string Origin() const;
};

// Nothing when the text is not an absolute address with a host.
std::optional<UrlParts> SplitUrl(std::string_view url);

// The reference resolved against base (RFC 3986); an absolute reference
// stays as it is.  Empty when base cannot be split, or when a
// network-path reference ("//host/x") names no host.
std::string CombineUrl(std::string_view base, std::string_view reference);

// The address without a trailing slash.
std::string TrimTrailingSlash(std::string_view url);

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_URLS_H
