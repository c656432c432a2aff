// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/audiospooler/audiojob.h"

#include <charconv>  // from_chars: the header's numbers
#include <ctime>

#include "platform/core/text.h"

namespace audiospooler {
namespace {

// Job files and queue list lines are built and taken apart here. On the way out, text passes
// through PrepareJobText and FormatJobFile puts the header line in front; FormatJobFile does not
// prepare the text itself, so it must be given prepared text. On the way in, ParseJobFile decodes
// the bytes, reads the first line by its keys, then takes the added "<" off the text. The list
// helpers split on a bare "|" with no escape, so values go through FieldText before they are
// joined.
constexpr const char* kKeys[] = {"COMMAND", "MANUF", "PROD",  "MODE",
                                 "VOICE",   "LANG",  "SPEED", "QUAL"};
// Must match kKeys. ParseJobFile picks values by position (0 COMMAND, 5 LANG, 7 QUAL), so a change
// of order has to be made there and in FormatJobHeader too.
constexpr int kKeyCount = 8;

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the element starts at or after from, compared without regard to
// case (it is all ASCII, so the bytes of other characters never match).
std::size_t FindElement(std::string_view text, std::size_t from) {
  const std::size_t n = kJobElement.size();
  for (std::size_t i = from; i + n <= text.size(); ++i) {
    if (text[i] != '<') continue;
    std::size_t k = 1;
    while (k < n && AsciiLower(text[i + k]) == AsciiLower(kJobElement[k])) ++k;
    if (k == n) return i;
  }
  return std::string_view::npos;
}

std::string Pair(const char* key, std::string_view value) {
  std::string out = "\"";
  out += key;
  out += "\" = \"";
  out += value;
  out += '"';
  return out;
}

std::string KeyOpening(const char* key) { return std::string("\"") + key + "\" = \""; }

bool ReadNumber(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  // The whole value must be a number that fits: "170" passes, while "", "170 " and an overflowing
  // value fail.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The eight values of a header line, in key order.
bool ReadHeaderValues(std::string_view line, std::vector<std::string>& values, std::string* error) {
  if (line.substr(0, kJobElement.size()) != kJobElement || line.size() < 2 ||
      line.substr(line.size() - 2) != "\">") {
    return Fail(error, "The job file has no header.");
  }
  std::size_t pos = kJobElement.size();
  for (int i = 0; i < kKeyCount; ++i) {
    const std::string opening = KeyOpening(kKeys[i]);
    // pos stays within the line, as compare would throw past its end: it starts after the checked
    // element and later moves only over matched characters.
    if (line.compare(pos, opening.size(), opening) != 0) {
      return Fail(error, "The job file's header is damaged.");
    }
    const std::size_t start = pos + opening.size();
    std::size_t end;
    if (i + 1 < kKeyCount) {
      // The search takes in the closing quote, the blank and the next key, so a value such as A
      // "B" keeps its quotes.
      end = line.find("\" " + KeyOpening(kKeys[i + 1]), start);
      if (end == std::string_view::npos) return Fail(error, "The job file's header is damaged.");
      // Skips the closing quote and the blank, to stand on the next key's opening quote.
      pos = end + 2;
    } else {
      end = line.size() - 2;
      // A line ending in "QUAL" = "> has one quote serving as both opening and closing; end is
      // then one below start and the length would wrap.
      if (end < start) return Fail(error, "The job file's header is damaged.");
    }
    values.emplace_back(line.substr(start, end - start));
  }
  return true;
}

}  // namespace

std::string FormatJobHeader(const AudioJobHeader& h) {
  std::string line(kJobElement);
  line += Pair("COMMAND", "TEXT") + ' ';
  line += Pair("MANUF", h.manufacturer) + ' ';
  line += Pair("PROD", h.productName) + ' ';
  line += Pair("MODE", h.modeName) + ' ';
  line += Pair("VOICE", h.speakerName) + ' ';
  line += Pair("LANG", std::to_string(h.language)) + ' ';
  line += Pair("SPEED", std::to_string(h.speed)) + ' ';
  line += Pair("QUAL", std::to_string(h.quality)) + '>';
  return line;
}

void CheckForHeaderConflict(std::string& text) {
  std::size_t at = FindElement(text, 0);
  if (at == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t copied = 0;
  while (at != std::string::npos) {
    out.append(text, copied, at - copied);
    out.push_back('<');
    // The element itself is copied in the next round or by the last append, so "a<zmdTextBlock b"
    // becomes "a<<zmdTextBlock b".
    copied = at;
    at = FindElement(text, at + kJobElement.size());
  }
  out.append(text, copied, std::string::npos);
  text = std::move(out);
}

std::string PrepareJobText(std::string text) {
  CheckForHeaderConflict(text);
  return zt::text::ReplaceAll(text, "\xC2\xA0", " ");
}

std::string FormatJobFile(const AudioJobHeader& header, std::string_view preparedText) {
  std::string out = FormatJobHeader(header);
  out += kLineEnd;
  out += preparedText;
  out += kLineEnd;
  return out;
}

std::optional<AudioJob> ParseJobFile(std::string_view bytes, std::string* error) {
  // Owns the characters that all, line and text view, so it must outlive them.
  const std::string decoded = DecodeListText(bytes);
  const std::string_view all(decoded);
  std::size_t lineEnd = all.find('\n');
  std::string_view line = all.substr(0, lineEnd);
  // A header line ended by LF alone is accepted as well.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::vector<std::string> values;
  if (!ReadHeaderValues(line, values, error)) return std::nullopt;
  AudioJob job;
  job.header.manufacturer = values[1];
  job.header.productName = values[2];
  job.header.modeName = values[3];
  job.header.speakerName = values[4];
  if (values[0] != "TEXT") {
    Fail(error, "The job file asks for something other than text.");
    return std::nullopt;
  }
  if (!ReadNumber(values[5], job.header.language) || !ReadNumber(values[6], job.header.speed) ||
      !ReadNumber(values[7], job.header.quality) || job.header.speed <= 0 ||
      job.header.quality < 0 || job.header.quality > 2) {
    Fail(error, "The job file's language, speed or quality is not valid.");
    return std::nullopt;
  }
  std::string_view text =
      lineEnd == std::string_view::npos ? std::string_view() : all.substr(lineEnd + 1);
  // Only the one line end FormatJobFile added goes; line ends of the text's own stay.
  if (text.ends_with(kLineEnd)) text.remove_suffix(kLineEnd.size());
  // Each element in the text was given one "<" more: take it off again.
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = FindElement(text, 0); at != std::string_view::npos;
       at = FindElement(text, at + kJobElement.size())) {
    // at > copied also keeps at - 1 from wrapping when the text opens with the element. In
    // "a<<zmdTextBlock b" at is 2: "a" is copied and copying resumes at the second "<".
    if (at > copied && text[at - 1] == '<') {
      out.append(text.substr(copied, at - 1 - copied));
      copied = at;
    }
  }
  out.append(text.substr(copied));
  job.text = std::move(out);
  return job;
}

std::vector<std::string> LineFields(std::string_view line) { return zt::text::Split(line, "|"); }

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line.push_back('|');
    line += fields[i];
  }
  return line;
}

std::string FieldAt(const std::vector<std::string>& fields, std::size_t n) {
  return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

namespace {

std::string LocalTimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64] = {};
  std::strftime(buffer, sizeof buffer, format, &local);
  // The locale's date form is not known here, so it is cleaned like any other field.
  return FieldText(buffer);
}

}  // namespace

std::string DateField() { return LocalTimeText("%x"); }
std::string TimeField() { return LocalTimeText("%H:%M:%S"); }

std::string FieldText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '|' || c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // Without the cast, UTF-8 bytes above 127 would be negative where char is signed, and accented
    // names refused.
    if (c == '/' || c == '\\' || c == '|' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

std::string ParseFileName(std::string_view path) {
  // A path ending in a slash gives "", which IsPlainFileName refuses.
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string DecodeListText(std::string_view bytes) {
  // Decided for the whole input: a single invalid byte makes all of it Windows-1252.
  if (zt::text::IsValidUtf8(bytes)) return std::string(bytes);
  return zt::text::FromCp1252(bytes);
}

}  // namespace audiospooler
