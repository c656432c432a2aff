// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/rtf/parser.h"

#include <algorithm>
#include <array>

#include "platform/rtf/tokenizer.h"

namespace zt::rtf {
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

// Binary search needs this order; a word put in the wrong place stops the build instead of being
// missed at run time.
static_assert(std::is_sorted(kDestinationWords.begin(), kDestinationWords.end()));

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

Parser::Parser() = default;
Parser::~Parser() = default;

bool Parser::IsDestinationWord(std::string_view name) {
  return std::binary_search(kDestinationWords.begin(), kDestinationWords.end(), name);
}

bool Parser::Open(std::string_view data) {
  // A second Open leaves the first tokenizer and its position untouched.
  if (tokenizer_) return false;
  tokenizer_ = std::make_unique<Tokenizer>(data);
  return true;
}

std::size_t Parser::Position() const { return tokenizer_ ? tokenizer_->Position() : 0; }

const std::string& Parser::EnclosingDestination() const {
  static const std::string kNone;
  // The list starts with one entry for the level outside all groups, so inside a single open group
  // this is that entry's destination.
  return groups_.size() >= 2 ? groups_[groups_.size() - 2].destination : kNone;
}

bool Parser::Parse(int64_t count) {
  if (!tokenizer_) return false;
  Token t;
  // The count is tested before a token is pulled, so none is taken and lost when it runs out. A
  // negative count is not lowered and so runs to the end.
  while (count != 0 && tokenizer_->Next(t)) {
    if (count > 0) --count;
    bool ok = true;
    switch (t.Type) {
      case TokenType::ControlWord:
        if (t.Text.empty() || IsAsciiLetter(t.Text[0])) {
          GroupState& g = groups_.back();
          // After "\*" the next word names the destination even when the table does not know it:
          // "{\*\foo" sets "foo".
          if (g.destinationPending || IsDestinationWord(t.Text)) {
            g.destination = t.Text;
            g.destinationPending = false;
            ok = OnDestinationChange(t.Text);
          }
          // The change of destination is announced first, then the word itself is dispatched. The
          // call stands before "&& ok" so that it is made even when the first handler failed.
          ok = DispatchControlWord(t.Text, t.HasParameter, t.Parameter) && ok;
        } else {
          // The star is remembered here and still handed on as a symbol below.
          if (t.Text == "*") groups_.back().destinationPending = true;
          // A backslash before a raw line end means the same as "\par".
          if (t.Text == "\r" || t.Text == "\n") {
            ok = DispatchControlWord("par", false, 0);
          } else {
            ok = DispatchControlSymbol(t.Text);
          }
        }
        break;
      case TokenType::Group:
        if (t.Text == "{") {
          // The copy lets an inner group inherit the destination, while a pending "\*" belongs to
          // the group it was written in and is cleared.
          groups_.push_back(groups_.back());
          groups_.back().destinationPending = false;
          ++depth_;
          ok = OnGroupStart();
        } else {
          --depth_;
          // The handler runs before the pop: Destination() still names the ending group, though
          // Depth() is already one lower.
          ok = OnGroupEnd();
          if (groups_.size() > 1) {
            const std::string popped = std::move(groups_.back().destination);
            groups_.pop_back();
            // In the font table, closing "{\f0 Arial;}" returns to the same destination and
            // reports nothing; closing the table itself reports "rtf".
            if (groups_.back().destination != popped) {
              ok = OnDestinationChange(groups_.back().destination) && ok;
            }
          }
          // A stray closing brace reaches OnGroupEnd too, and the bottom entry is kept, so
          // groups_.back() stays valid.
          if (depth_ < 0) return false;
        }
        break;
      case TokenType::Text: ok = OnText(t.Text); break;
      case TokenType::Binary: ok = OnBinary(t.Data); break;
      case TokenType::BadToken: ok = OnBadToken(); break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Parser::OnControlSymbol(std::string_view) { return true; }
bool Parser::OnControlWord(std::string_view, bool, int32_t) { return true; }
bool Parser::OnGroupStart() { return true; }
bool Parser::OnGroupEnd() { return true; }
bool Parser::OnDestinationChange(std::string_view) { return true; }
bool Parser::DispatchControlSymbol(std::string_view symbol) { return OnControlSymbol(symbol); }
bool Parser::DispatchControlWord(std::string_view name, bool hasParameter, int32_t parameter) {
  return OnControlWord(name, hasParameter, parameter);
}
bool Parser::OnText(std::string_view) { return true; }
bool Parser::OnBinary(std::string_view) { return true; }
bool Parser::OnBadToken() { return true; }

void Parser::SetTextCodePage(uint32_t page) {
  // Before Open there is no tokenizer, and the page is dropped rather than kept for later.
  if (tokenizer_) tokenizer_->SetTextCodePage(page);
}

}  // namespace zt::rtf
