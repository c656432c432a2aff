// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinereference/pagetext.h"

#include <iconv.h>

#include <cctype>
#include <cerrno>

#include "platform/core/text.h"

namespace lexiqua {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// The charset a page declares near its start (meta charset, the
// http-equiv form, or the XML declaration's encoding), or "".
std::string DeclaredCharset(std::string_view bytes) {
  const std::string head = Lower(bytes.substr(0, 4096));
  for (const char* key : {"charset=", "encoding="}) {
    std::size_t at = head.find(key);
    while (at != std::string::npos) {
      std::size_t i = at + std::char_traits<char>::length(key);
      while (i < head.size() && (head[i] == '"' || head[i] == '\'' || head[i] == ' ')) ++i;
      std::size_t j = i;
      while (j < head.size() && (std::isalnum(static_cast<unsigned char>(head[j])) || head[j] == '-' ||
                                 head[j] == '_' || head[j] == ':' || head[j] == '.')) {
        ++j;
      }
      if (j > i) return head.substr(i, j - i);
      at = head.find(key, at + 1);
    }
  }
  return {};
}

bool IsWestern(const std::string& cs) {
  return cs == "iso-8859-1" || cs == "latin1" || cs == "windows-1252" || cs == "cp1252" ||
         cs == "us-ascii" || cs == "ascii" || cs == "iso8859-1" || cs == "l1";
}

// Through iconv for the other character sets; false when iconv does not
// know the set or the bytes do not fit it.
bool ConvertWithIconv(std::string_view bytes, const std::string& charset, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in(bytes);
  out.assign(in.size() * 4 + 16, '\0');
  char* src = in.data();
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1)) return false;
  out.resize(out.size() - dstLeft);
  return true;
}

}  // namespace

std::string LenientUtf8(std::string_view bytes) {
  if (zt::text::IsValidUtf8(bytes)) return std::string(bytes);
  return zt::text::FromCp1252(bytes);
}

std::string PageToUtf8(std::string_view raw, std::string_view headerCharset) {
  std::string bytes;
  bytes.reserve(raw.size());
  for (const char c : raw) {
    if (c != '\0') bytes += c;
  }
  std::string charset = Lower(headerCharset);
  if (charset.empty()) charset = DeclaredCharset(bytes);
  if (charset.empty()) return LenientUtf8(bytes);
  if (charset == "utf-8" || charset == "utf8") {
    // A declared UTF-8 page keeps its text; a damaged byte becomes U+FFFD.
    if (zt::text::IsValidUtf8(bytes)) return bytes;
    return zt::text::Encode(zt::text::Decode(bytes));
  }
  if (IsWestern(charset)) return zt::text::FromCp1252(bytes);
  std::string out;
  if (ConvertWithIconv(bytes, charset, out)) return out;
  return LenientUtf8(bytes);
}

}  // namespace lexiqua
