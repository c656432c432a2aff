// Zandrel Tessaly - GPL-3.0-or-later
#include "outside/lexical/hyphenation.h"

#include <hyphen.h>

#include <cstdlib>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/text.h"

namespace zt::lexical {
namespace {

// libhyphen works on words of bounded length; longer ones stay whole.
constexpr std::size_t kMaxWordBytes = 200;

}  // namespace

struct Hyphenator::Impl {
  HyphenDict* dict = nullptr;
  ~Impl() {
    if (dict) hnj_hyphen_free(dict);
  }

  void Split(const std::string& word, std::vector<std::string>& out) const {
    const std::string lower = zt::text::LCase(word);
    if (!dict || word.size() > kMaxWordBytes || lower.size() != word.size()) {
      out.push_back(word);
      return;
    }
    const int n = static_cast<int>(lower.size());
    std::vector<char> hyphens(lower.size() + 5, 0);
    std::vector<char> marked(lower.size() * 3 + 10, 0);
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    // All the places the patterns allow, even one letter from an edge.
    const int rc = hnj_hyphen_hyphenate3(dict, lower.c_str(), n, hyphens.data(), marked.data(),
                                         &rep, &pos, &cut, 1, 1, 1, 1);
    if (rep) {
      for (int i = 0; i < n; ++i) std::free(rep[i]);
      std::free(rep);
    }
    std::free(pos);
    std::free(cut);
    if (rc != 0) {
      out.push_back(word);
      return;
    }
    // Cut the word as written after every character the patterns mark odd
    // (with UTF-8 patterns the marks count characters, not bytes).
    const std::u32string chars = zt::text::Decode(word);
    std::u32string piece;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      piece.push_back(chars[i]);
      if (i < hyphens.size() && (hyphens[i] & 1) && i + 1 < chars.size()) {
        out.push_back(zt::text::Encode(piece));
        piece.clear();
      }
    }
    if (!piece.empty()) out.push_back(zt::text::Encode(piece));
  }
};

Hyphenator::Hyphenator() : d_(std::make_unique<Impl>()) {}
Hyphenator::~Hyphenator() = default;

std::string Hyphenator::DefaultPatternFile() { return "/usr/share/hyphen/hyph_en_US.dic"; }

bool Hyphenator::Open(const std::string& patternFile) {
  d_ = std::make_unique<Impl>();
  // The loader reads through stdio: refuse anything but a regular file.
  if (!zt::files::IsRegularFile(patternFile)) return false;
  d_->dict = hnj_hyphen_load(patternFile.c_str());
  return d_->dict != nullptr;
}

bool Hyphenator::IsOpen() const { return d_->dict != nullptr; }

std::vector<std::string> Hyphenator::Syllables(std::string_view text) const {
  std::vector<std::string> out;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) d_->Split(word, out);
      word.clear();
      out.emplace_back(" ");
    } else {
      word += c;
    }
  }
  if (!word.empty()) d_->Split(word, out);
  return out;
}

}  // namespace zt::lexical
