// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/urls.h"

#include <vector>

#include "controls/onlinebooks/textutilities.h"

namespace bibliant {
namespace {

// Takes absolute addresses apart and resolves links against a base address. SplitUrl decides what
// counts as absolute, and CombineUrl leans on it three times: for the reference, for the base and
// for the result of a network-path reference. DefaultPort fills in a port that is not written and
// lets Origin leave it out again; 0 stands for a scheme it does not know. Failure shows as an
// empty optional or an empty string.
int DefaultPort(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  if (scheme == "ftp") return 21;
  return 0;
}

// RFC 3986 5.2.4.
std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string> out;
  std::size_t i = 0;
  const bool absolute = !path.empty() && path[0] == '/';
  if (absolute) i = 1;
  bool trailing = false;
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    const std::string_view seg = path.substr(i, j - i);
    trailing = false;
    if (seg == "..") {
      // With nothing left to drop, a .. is ignored, so the path cannot climb above its start.
      if (!out.empty()) out.pop_back();
      trailing = true;
    } else if (seg == ".") {
      trailing = true;
    } else if (j < path.size() || !seg.empty()) {
      // An empty segment between slashes is kept: /a//b stays as it is.
      out.emplace_back(seg);
    }
    if (j == path.size()) break;
    i = j + 1;
    if (i == path.size()) {
      trailing = true;
      break;
    }
  }
  std::string result = absolute ? "/" : "";
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (k) result += '/';
    result += out[k];
  }
  // A path ending in a dot segment or a slash names a folder: /a/b/.. becomes /a/. With no
  // segments left, an absolute path already has its slash.
  if (trailing && !out.empty()) result += '/';
  return result;
}

}  // namespace

std::string UrlParts::Origin() const {
  std::string o = scheme + "://" + host;
  if (port != DefaultPort(scheme)) o += ":" + std::to_string(port);
  return o;
}

std::optional<UrlParts> SplitUrl(std::string_view url) {
  const std::size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  UrlParts p;
  p.scheme = LowerAnsi(url.substr(0, colon));
  // This also keeps a relative link that carries a whole address in its query from passing as
  // absolute: the ? before :// is not allowed in a scheme.
  for (char c : p.scheme) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) {
      return std::nullopt;
    }
  }
  std::string_view rest = url.substr(colon + 3);
  const std::size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  p.object = end == std::string_view::npos ? "/" : std::string(rest.substr(end));
  // host?q=1 has no path, and its object becomes /?q=1.
  if (!p.object.empty() && p.object[0] != '/') p.object.insert(0, "/");
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  p.port = DefaultPort(p.scheme);
  const std::size_t portColon = authority.rfind(':');
  // The colons inside a bracketed IPv6 host such as [::1] are not the port's; only one after the
  // bracket is.
  const std::size_t bracket = authority.rfind(']');
  if (portColon != std::string_view::npos && (bracket == std::string_view::npos || portColon > bracket)) {
    host = authority.substr(0, portColon);
    // An empty port is the scheme's default (RFC 3986 3.2.3).
    const std::string_view digits = authority.substr(portColon + 1);
    if (digits.size() > 5) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
    }
    if (!digits.empty()) {
      p.port = static_cast<int>(ParseDecimal(digits));
      if (p.port <= 0 || p.port > 65535) return std::nullopt;
    }
  }
  if (host.empty()) return std::nullopt;
  p.host = std::string(host);
  return p;
}

std::string CombineUrl(std::string_view base, std::string_view reference) {
  if (SplitUrl(reference)) return std::string(reference);
  const std::optional<UrlParts> b = SplitUrl(base);
  if (!b) return std::string();
  const std::string_view afterScheme = base.substr(base.find("://") + 3);
  // Cut from base itself and not from Origin, so a user name and a written port stay.
  const std::string origin =
      b->scheme + "://" + std::string(afterScheme.substr(0, afterScheme.find_first_of("/?#")));
  if (reference.substr(0, 2) == "//") {
    // A network-path reference names its own host; without one there is
    // no address to go to.  An empty port is left out.
    std::string_view rest = reference.substr(2);
    const std::size_t end = rest.find_first_of("/?#");
    std::string authority(rest.substr(0, end));
    if (!authority.empty() && authority.back() == ':') authority.pop_back();
    const std::string combined =
        b->scheme + "://" + authority +
        std::string(end == std::string_view::npos ? std::string_view() : rest.substr(end));
    return SplitUrl(combined) ? combined : std::string();
  }
  std::string basePath = b->object;
  // The fragment goes first, because a ? behind # belongs to it and starts no query.
  const std::size_t frag = basePath.find('#');
  if (frag != std::string::npos) basePath.erase(frag);
  std::string baseQuery;
  const std::size_t q = basePath.find('?');
  if (q != std::string::npos) {
    baseQuery = basePath.substr(q);
    basePath.erase(q);
  }
  if (reference.empty()) return origin + basePath + baseQuery;
  if (reference[0] == '#') return origin + basePath + baseQuery + std::string(reference);
  if (reference[0] == '?') return origin + basePath + std::string(reference);
  std::string refPath(reference);
  std::string refTail;
  // Set aside so that slashes and dots in the query are not taken for path segments.
  const std::size_t cut = refPath.find_first_of("?#");
  if (cut != std::string::npos) {
    refTail = refPath.substr(cut);
    refPath.erase(cut);
  }
  std::string merged;
  if (!refPath.empty() && refPath[0] == '/') {
    merged = refPath;
  } else {
    const std::size_t slash = basePath.rfind('/');
    // With base path /x/y.html, the reference ../z?p=1 merges to /x/../z and ends as /z?p=1.
    merged = (slash == std::string::npos ? std::string("/") : basePath.substr(0, slash + 1)) + refPath;
  }
  return origin + RemoveDotSegments(merged) + refTail;
}

// Takes off every slash at the end, not just one; a text of slashes alone becomes empty.
std::string TrimTrailingSlash(std::string_view url) {
  while (!url.empty() && url.back() == '/') url.remove_suffix(1);
  return std::string(url);
}

}  // namespace bibliant
