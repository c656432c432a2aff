// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/tests/lexicaltestdata.h"

#include <zlib.h>

#include <vector>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::lexical::testing {

// Supplies what the lexical tests run on: checks for the installed dictionaries, phonemes from a
// fixed table, and dictionary files built in memory. The two checks look for one index file each,
// and tests skip themselves on the answer. MakeDictzip gives the compressed text of a dictionary,
// and DictdNumber the numbers for the index that points into it.
bool HaveWordNet() { return zt::files::IsRegularFile("/usr/share/wordnet/index.noun"); }
bool HaveGcide() { return zt::files::IsRegularFile("/usr/share/dictd/gcide.index"); }

std::string TablePhonemes::SeparatedIpa(std::string_view text) {
  // Counted before the search, so words outside the table count too.
  ++calls;
  // As espeak-ng 1.51 (en-us) gives them.
  static const std::map<std::string, std::string> kIpa = {
      {"experiment", "ɛ_k_s_p_ˈɛ_ɹ_ɪ_m_ə_n_t"}, {"cat", "k_ˈæ_t"},
      {"about", "ɐ_b_ˈaʊ_t"},                   {"pony", "p_ˈoʊ_n_i"},
      {"ponies", "p_ˈoʊ_n_i_z"},                {"run", "ɹ_ˈʌ_n"},
      {"ran", "ɹ_ˈæ_n"},                        {"running", "ɹ_ˈʌ_n_ɪ_ŋ"},
      {"picture", "p_ˈɪ_k_tʃ_ɚ"},               {"button", "b_ˈʌ_ʔ_n̩"},
      {"fast food", "f_ˈæ_s_t f_ˈuː_d"},        {"computer", "k_ə_m_p_j_ˈuː_ɾ_ɚ"},
      {"dictionary", "d_ˈɪ_k_ʃ_ə_n_ˌɛ_ɹ_i"},     {"syllable", "s_ˈɪ_l_ə_b_əl"},
      {"banana", "b_ɐ_n_ˈæ_n_ə"},               {"hotel", "h_oʊ_t_ˈɛ_l"},
      {"elephant", "ˈɛ_l_ɪ_f_ə_n_t"},           {"cooperate", "k_oʊ_ˈɑː_p_ɚ_ɹ_ˌeɪ_t"},
      {"understand", "ˌʌ_n_d_ɚ_s_t_ˈæ_n_d"},    {"television", "t_ˈɛ_l_ᵻ_v_ˌɪ_ʒ_ə_n"},
  };
  auto it = kIpa.find(zt::text::LCase(text));
  return it == kIpa.end() ? std::string() : it->second;
}

std::string MakeDictzip(std::string_view data, uint32_t chunkLength) {
  std::vector<std::string> chunks;
  z_stream z{};
  // Negative window bits give raw deflate data, as the gzip header and trailer are written by hand
  // below.
  deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  // The second condition lets empty data through once, so that it still gets a closing block.
  // chunkLength must be above 0, or the loop would not advance, and at most 65535 to fit its
  // 16-bit field.
  for (std::size_t at = 0; at < data.size() || (at == 0 && data.empty()); at += chunkLength) {
    std::string_view piece = data.substr(at, chunkLength);
    const bool last = at + chunkLength >= data.size();
    std::vector<Bytef> out(deflateBound(&z, static_cast<uLong>(piece.size())) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(piece.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // A full flush ends the chunk on a byte boundary and drops the compressor's history, so each
    // chunk can be unpacked without those before it. Only the last chunk ends the stream.
    deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    chunks.emplace_back(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
    if (data.empty()) break;
  }
  deflateEnd(&z);
  auto le16 = [](std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  std::string extra = "RA";
  // Three 16-bit fields and one 16-bit size per chunk: six chunks give 6 + 2 * 6 = 18.
  le16(extra, static_cast<uint32_t>(6 + 2 * chunks.size()));
  le16(extra, 1);
  le16(extra, chunkLength);
  le16(extra, static_cast<uint32_t>(chunks.size()));
  for (const std::string& c : chunks) le16(extra, static_cast<uint32_t>(c.size()));
  // The flag byte 4 announces the extra field, which carries the chunk table.
  std::string file = "\x1f\x8b\x08\x04";
  file += std::string("\0\0\0\0\x02\x03", 6);
  le16(file, static_cast<uint32_t>(extra.size()));
  file += extra;
  for (const std::string& c : chunks) file += c;
  // The gzip trailer holds the checksum and length of the uncompressed data, low half first.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
  le16(file, crc & 0xFFFF);
  le16(file, (crc >> 16) & 0xFFFF);
  le16(file, data.size() & 0xFFFF);
  le16(file, (data.size() >> 16) & 0xFFFF);
  return file;
}

std::string DictdNumber(uint64_t value) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  do {
    // Remainders come lowest digit first, hence the insertion at the front. 64 gives "BA", and 0
    // still gives "A" because the loop runs once before its test.
    out.insert(out.begin(), kDigits[value % 64]);
    value /= 64;
  } while (value > 0);
  return out;
}

}  // namespace zt::lexical::testing
