// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/speech/rtfparser.h"

#include <algorithm>
#include <array>

#include "controls/speech/rtftokenizer.h"

namespace vocalon {
namespace {

// Sorted, for binary search; the lookup is exact and case-sensitive.
constexpr std::array<std::string_view, 74> kDestinationWords = {
    "aftncn",   "aftnsep",    "aftnsepc",  "annotation", "atnauthor", "atnicn",   "atnid",
    "atnref",   "atntime",    "atrfend",   "atrfstart",  "author",    "bkmkend",  "bkmkstart",
    "buptim",   "colortbl",   "comment",   "creatim",    "datafield", "do",       "doccomm",
    "dptxbxtext", "falt",     "field",     "file",       "filetbl",   "fldinst",  "fldrslt",
    "fontemb",  "fontfile",   "fonttbl",   "footer",     "footerf",   "footerl",  "footerr",
    "footnote", "ftncn",      "ftnsep",    "ftnsepc",    "header",    "headerf",  "headerl",
    "headerr",  "info",       "keycode",   "keywords",   "nextfile",  "objalias", "objclass",
    "objdata",  "object",     "objname",   "objsect",    "objtime",   "operator", "pict",
    "pn",       "pnseclvl",   "pntext",    "pntxta",     "pntxtb",    "printim",  "result",
    "revtbl",   "revtim",     "rtf",       "rxe",        "stylesheet", "subject", "tc",
    "template", "title",      "txe",       "xe",
};

// Binary search would silently miss words in an unsorted table; a word added out of place fails to
// compile instead.
static_assert(std::is_sorted(kDestinationWords.begin(), kDestinationWords.end()));

// Tells control words from control symbols in Parse, independent of the locale.
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Defined here, where the tokenizer's type is complete, as destroying it requires.
CRTFParser::CRTFParser() = default;
CRTFParser::~CRTFParser() = default;

bool CRTFParser::IsDestinationWord(std::string_view name) {
  return std::binary_search(kDestinationWords.begin(), kDestinationWords.end(), name);
}

// A parser takes one document; a second call returns false and keeps the first.
bool CRTFParser::Open(std::string_view data) {
  if (tokenizer_) return false;
  tokenizer_ = std::make_unique<CRTFTokenizer>(data);
  return true;
}

// Handles at most count tokens, or all that remain when count is negative. The state lives in
// members, so a later call goes on where this one stopped. True does not mean that every group was
// closed.
bool CRTFParser::Parse(int64_t count) {
  if (!tokenizer_) return false;
  RTFToken t;
  // The count is tested first, so no token is taken from the tokenizer and then lost.
  while (count != 0 && tokenizer_->Next(t)) {
    if (count > 0) --count;
    bool ok = true;
    switch (t.Type) {
      case RTFTokenType::ControlWord:
        if (t.Text.empty() || IsAsciiLetter(t.Text[0])) {
          RTFGroupState& g = groups_.back();
          // After "\*" the next word names a destination even when it is not in the table. The
          // change is reported before the word itself is dispatched.
          if (g.destinationPending || IsDestinationWord(t.Text)) {
            g.destination = t.Text;
            g.destinationPending = false;
            OnDestinationChange(t.Text);
          }
          ok = DispatchControlWord(t.Text, t.HasParameter, t.Parameter);
        } else {
          if (t.Text == "*") groups_.back().destinationPending = true;
          // A backslash before a line break means "\par" in RTF, so subclasses see it as that
          // word.
          if (t.Text == "\r" || t.Text == "\n") ok = DispatchControlWord("par", false, 0);
          else ok = DispatchControlSymbol(t.Text);
        }
        break;
      case RTFTokenType::Group:
        if (t.Text == "{") {
          // The new group starts with a copy of the outer state, so a font entry's group still has
          // the destination "fonttbl".
          groups_.push_back(groups_.back());
          ++depth_;
          ok = OnGroupStart();
        } else {
          // Lowered before the handler runs: subclasses compare Depth() with the depth they noted
          // inside the group.
          --depth_;
          ok = OnGroupEnd();
          // The bottom state is never popped, so groups_.back() stays valid even after a surplus
          // closing brace.
          if (groups_.size() > 1) {
            const std::string popped = std::move(groups_.back().destination);
            groups_.pop_back();
            // Closing a group that kept its parent's destination reports nothing.
            if (groups_.back().destination != popped) OnDestinationChange(groups_.back().destination);
          }
          // A closing brace without an opening one ends the parse, after OnGroupEnd has seen it.
          if (depth_ < 0) return false;
        }
        break;
      case RTFTokenType::Text: ok = OnText(t.Text); break;
      case RTFTokenType::Binary: ok = OnBinary(t.Data); break;
      case RTFTokenType::BadToken: ok = OnBadToken(); break;
    }
    if (!ok) return false;
  }
  return true;
}

// The defaults accept everything, so a subclass overrides just what it needs; returning false from
// a handler stops Parse.
bool CRTFParser::OnControlSymbol(std::string_view) { return true; }
bool CRTFParser::OnControlWord(std::string_view, bool, int32_t) { return true; }
bool CRTFParser::OnGroupStart() { return true; }
bool CRTFParser::OnGroupEnd() { return true; }
void CRTFParser::OnDestinationChange(std::string_view) {}
bool CRTFParser::DispatchControlSymbol(std::string_view symbol) { return OnControlSymbol(symbol); }
// A subclass can override this to pick out words by name and pass the rest on to here, as
// CInsertMarksRTFMassager does.
bool CRTFParser::DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter) {
  return OnControlWord(name, hasParameter, parameter);
}
bool CRTFParser::OnText(std::string_view) { return true; }
bool CRTFParser::OnBinary(std::string_view) { return true; }
// Bad tokens are skipped unless a subclass refuses them.
bool CRTFParser::OnBadToken() { return true; }

}  // namespace vocalon
