// Zandrel Tessaly - GPL-3.0-or-later
#include "controls/onlinebooks/searchexpression.h"

#include <map>
#include <type_traits>
#include <vector>

#include "controls/onlinebooks/booksite.h"
#include "controls/onlinebooks/textutilities.h"
#include "controls/onlinebooks/virtualbooksite.h"

namespace bibliant {

// --- Nodes -------------------------------------------------------------------

class CSearchExpression::SearchOp {
 public:
  // Nodes are owned and deleted through unique_ptr<SearchOp>, so the destructor must be virtual
  // for derived members to be released.
  virtual ~SearchOp() = default;
  // A new list, or null for an operand (which yields no collection).
  virtual BookInfosPtr Evaluate(CBookSite& site) const = 0;
  // A node for which both this and IsLiteral() are false yields a collection; TreeBuilder uses the
  // pair to check operands before it builds a comparison.
  virtual bool IsField() const { return false; }
  virtual bool IsLiteral() const { return false; }
};

namespace {

using SearchOp = CSearchExpression::SearchOp;
using OpPtr = std::unique_ptr<SearchOp>;

// A leaf of the tree. The type T alone tells a field from a literal, so a third kind of argument
// needs a type other than uint32_t and std::string.
template <class T>
class SearchArgument : public SearchOp {
 public:
  explicit SearchArgument(T value) : value_(std::move(value)) {}
  BookInfosPtr Evaluate(CBookSite&) const override { return nullptr; }
  const T& Value() const { return value_; }
  bool IsField() const override { return std::is_same_v<T, uint32_t>; }
  bool IsLiteral() const override { return std::is_same_v<T, std::string>; }

 private:
  T value_;
};
using FieldArgument = SearchArgument<uint32_t>;
using TextArgument = SearchArgument<std::string>;

class SearchBinaryOp : public SearchOp {
 public:
  SearchBinaryOp(OpPtr left, OpPtr right) : left_(std::move(left)), right_(std::move(right)) {}

 protected:
  OpPtr left_;
  OpPtr right_;
};

// A missing collection (an operand used as a condition) counts as empty.
BookInfosPtr OrEmpty(BookInfosPtr p) { return p ? p : CBookInfos::Create(); }

// Evaluates left to right, handing the left result on as the catalogue of the right side. For a &
// b & c the tree is (a & b) & c, so c searches what a and b left over.
class AndSearchOp : public SearchBinaryOp {
 public:
  using SearchBinaryOp::SearchBinaryOp;
  BookInfosPtr Evaluate(CBookSite& site) const override {
    BookInfosPtr left = OrEmpty(left_->Evaluate(site));
    // With nothing on the left the right side is not evaluated, so an error its search would throw
    // does not appear either.
    if (left->Count() == 0) return left;
    // The right side runs only over what the left side found.
    auto narrowed = std::make_shared<CVirtualBookSite>(left->Items());
    return OrEmpty(right_->Evaluate(*narrowed));
  }
};

class OrSearchOp : public SearchBinaryOp {
 public:
  using SearchBinaryOp::SearchBinaryOp;
  // Both sides run against the same site, even when the left one finds nothing. The union is
  // collected in the left side's list, which is the one returned.
  BookInfosPtr Evaluate(CBookSite& site) const override {
    BookInfosPtr left = OrEmpty(left_->Evaluate(site));
    BookInfosPtr right = OrEmpty(right_->Evaluate(site));
    if (left->Count() == 0) return right;
    if (right->Count() == 0) return left;
    // The scan below moves one position forward through the left list and does not go back, so
    // both lists must be in the same order first. A result with one empty side has already been
    // returned unsorted.
    left->SortByAuthor();
    right->SortByAuthor();
    // Merge in author order.  Items that order alike are all compared, so
    // that several books with one author and title but different downloads
    // are neither lost nor doubled.
    const std::vector<BookInfoPtr> before = left->Items();
    // Comparisons run against the unchanged copy, so pos and j do not depend on what is appended
    // here. With A, C on the left and B, C on the right, B is added and the second C is dropped if
    // IsEqual holds.
    std::vector<BookInfoPtr> merged = before;
    std::size_t pos = 0;
    for (const BookInfoPtr& r : right->Items()) {
      while (pos < before.size() && before[pos]->IsLess(*r)) ++pos;
      bool duplicate = false;
      // Walks the group of left items that order the same as r. Leaving pos at the start of the
      // group lets the next right item with the same author and title be compared with the whole
      // group again.
      for (std::size_t j = pos; j < before.size() && !r->IsLess(*before[j]); ++j) {
        if (before[j]->IsEqual(*r)) {
          duplicate = true;
          break;
        }
      }
      if (!duplicate) merged.push_back(r);
    }
    right->Assign({});
    left->Assign(std::move(merged));
    return left;
  }
};

enum class Compare { kEQ, kGT, kGTE, kLT, kLTE, kContains };

// The left child must be a field and the right one a literal. TreeBuilder::Apply checks this and
// swaps the two where needed before it creates the node.
class ComparisonOp : public SearchBinaryOp {
 public:
  ComparisonOp(Compare kind, OpPtr field, OpPtr literal)
      : SearchBinaryOp(std::move(field), std::move(literal)), kind_(kind) {}
  BookInfosPtr Evaluate(CBookSite& site) const override {
    // The static casts check nothing at run time; they rest on the operand tests made in Apply.
    const int32_t field = static_cast<int32_t>(static_cast<const FieldArgument&>(*left_).Value());
    const std::string& text = static_cast<const TextArgument&>(*right_).Value();
    switch (kind_) {
      case Compare::kEQ: return site.FieldEquals(field, text);
      case Compare::kGT: return site.FieldGreater(field, text);
      case Compare::kGTE: return site.FieldGreaterOrEqual(field, text);
      case Compare::kLT: return site.FieldLess(field, text);
      case Compare::kLTE: return site.FieldLessOrEqual(field, text);
      case Compare::kContains: return site.FieldContains(field, text);
    }
    return CBookInfos::Create();
  }

 private:
  Compare kind_;
};

// Keys must be lower case, because Take() lowers a word before looking it up. The table is built
// on the first call and shared afterwards.
const std::map<std::string, uint32_t>& PseudoVariableTable() {
  static const std::map<std::string, uint32_t> table = {
      {"type", FIELD_TYPE},
      {"title", FIELD_TITLE},
      {"author", FIELD_AUTHOR},
      {"description", FIELD_DESCRIPTION},
      {"productname", FIELD_PRODUCTNAME},
      {"patchversion", FIELD_PATCHVERSION},
      {"upgradableversions", FIELD_UPGRADABLEVERSIONS},
      {"date", FIELD_DATE},
      {"language", FIELD_LANGUAGE},
  };
  return table;
}

// Comparison signs and quotes do not end a word, so title='x' is read as one token, while title =
// 'x' gives three.
bool EndsWord(char c) {
  return c == ' ' || c == '(' || c == ')' || c == '&' || c == '|' || c == '\t' || c == '\r' || c == '\n';
}

// Splits the text into non-empty tokens, which Take() and Priority() need since they read the
// first character unchecked. Literals keep their quotes so that Take() can recognise them.
std::vector<std::string> Tokenize(std::string_view s) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      ++i;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      std::size_t backslashes = 0;
      for (; j < s.size(); ++j) {
        // A quote closes the literal after an even run of backslashes, including none. After one
        // backslash it is content; after two, the pair is an escaped backslash and the quote
        // closes.
        if (s[j] == c && backslashes % 2 == 0) break;
        backslashes = s[j] == '\\' ? backslashes + 1 : 0;
      }
      if (j >= s.size()) throw SearchError(kUnmatchedQuote);
      tokens.emplace_back(s.substr(i, j + 1 - i));
      i = j + 1;
    } else if (c == '(' || c == ')' || c == '&' || c == '|') {
      tokens.emplace_back(1, c);
      ++i;
    } else if (c == '<' || c == '>') {
      const bool withEquals = i + 1 < s.size() && s[i + 1] == '=';
      tokens.emplace_back(s.substr(i, withEquals ? 2 : 1));
      i += withEquals ? 2 : 1;
    } else {
      const std::size_t start = i;
      while (i < s.size() && !EndsWord(s[i])) ++i;
      tokens.emplace_back(s.substr(start, i - start));
    }
  }
  return tokens;
}

// Expects a token with its opening and closing quote, as Tokenize() delivers it; a shorter string
// would make the length wrap around.
std::string Unescape(std::string_view quoted) {
  const std::string_view inner = quoted.substr(1, quoted.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (std::size_t i = 0; i < inner.size(); ++i) {
    // A backslash before another character is kept, so 'a\b' stays as typed. The increment skips
    // the escaped character, so the second backslash of a pair does not start a new escape.
    if (inner[i] == '\\' && i + 1 < inner.size() &&
        (inner[i + 1] == '\\' || inner[i + 1] == '"' || inner[i + 1] == '\'')) {
      out += inner[++i];
    } else {
      out += inner[i];
    }
  }
  return out;
}

bool IsContains(std::string_view token) { return LowerAnsi(token) == "contains"; }

// An opening parenthesis on the stack ranks 0, so operators inside it cannot pull out anything
// before it. An incoming closing one also ranks 0 and therefore pops everything down to and
// including it.
int Priority(const std::string& token, bool incoming) {
  if (IsContains(token)) return 2;
  switch (token[0]) {
    case '(': return incoming ? 3 : 0;
    case ')': return 0;
    case '&':
    case '|': return 1;
    default: return 2;  // < > <= >= = contains
  }
}

// Operator-precedence parser with two stacks. For (title contains 'war' & author = 'x'), the &
// first turns the contains into a node, and the closing parenthesis then builds the = node, the &
// node and drops the parenthesis. Build() moves the tree out, so a builder serves one expression.
class TreeBuilder {
 public:
  OpPtr Build(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens) Take(t);
    // A parenthesis left open stays on the operator stack, and empty text leaves no operand; both
    // end here.
    if (!operators_.empty() || operands_.size() != 1) throw SearchError(kNotOneValue);
    if (operands_.back()->IsField() || operands_.back()->IsLiteral()) throw SearchError(kNotBoolean);
    return std::move(operands_.back());
  }

 private:
  void Take(const std::string& t) {
    const char c = t[0];
    if (c == '"' || c == '\'') {
      operands_.push_back(std::make_unique<TextArgument>(Unescape(t)));
    } else if (c == '(') {
      operators_.push_back(t);
    } else if (c == ')') {
      ProcessHigherPriorityOperators(t);
    } else if (c == '&' || c == '|' || c == '<' || c == '>' || c == '=' || t == "contains") {
      // Operators of equal or higher priority are built before the new one is pushed, which makes
      // a & b | c come out as (a & b) | c.
      ProcessHigherPriorityOperators(t);
      operators_.push_back(t);
    } else {
      const auto& table = PseudoVariableTable();
      const auto it = table.find(LowerAnsi(t));
      if (it == table.end()) throw SearchError(kUnrecognizedToken);
      operands_.push_back(std::make_unique<FieldArgument>(it->second));
    }
  }

  // Apply() receives the priority by reference and raises it to 3 when a closing parenthesis has
  // met its partner. No stacked operator reaches 3, so the loop stops and outer parentheses wait
  // for their own partner.
  void ProcessHigherPriorityOperators(const std::string& incoming) {
    int incomingPriority = Priority(incoming, true);
    while (!operators_.empty() && Priority(operators_.back(), false) >= incomingPriority) {
      // Copied because pop_back() destroys the string that Apply() still needs.
      const std::string top = operators_.back();
      operators_.pop_back();
      Apply(top, incoming, incomingPriority);
    }
  }

  void Apply(const std::string& op, const std::string& incoming, int& incomingPriority) {
    if (op[0] == '(') {
      // One closing parenthesis removes exactly one opening one.
      if (incoming[0] == ')') incomingPriority = 3;
      return;
    }
    if (operands_.size() < 2) throw SearchError(kMissingOperand);
    // The operand pushed last is the right one, so it comes off first.
    OpPtr right = std::move(operands_.back());
    operands_.pop_back();
    OpPtr left = std::move(operands_.back());
    operands_.pop_back();
    if (op[0] == '&') {
      operands_.push_back(std::make_unique<AndSearchOp>(std::move(left), std::move(right)));
    } else if (op[0] == '|') {
      operands_.push_back(std::make_unique<OrSearchOp>(std::move(left), std::move(right)));
    } else if (op[0] == '=') {
      if (!right->IsLiteral() || !left->IsField()) throw SearchError(kEqualsNeedsOperands);
      operands_.push_back(std::make_unique<ComparisonOp>(Compare::kEQ, std::move(left), std::move(right)));
    } else if (IsContains(op)) {
      if (!right->IsLiteral() || !left->IsField()) throw SearchError(kContainsNeedsOperands);
      operands_.push_back(
          std::make_unique<ComparisonOp>(Compare::kContains, std::move(left), std::move(right)));
    } else {
      Compare kind;
      const bool withEquals = op.size() > 1;
      if (left->IsField() && right->IsLiteral()) {
        kind = op[0] == '<' ? (withEquals ? Compare::kLTE : Compare::kLT)
                            : (withEquals ? Compare::kGTE : Compare::kGT);
        operands_.push_back(std::make_unique<ComparisonOp>(kind, std::move(left), std::move(right)));
      } else if (left->IsLiteral() && right->IsField()) {
        // 'x' > title is title < 'x'.
        kind = op[0] == '>' ? (withEquals ? Compare::kLTE : Compare::kLT)
                            : (withEquals ? Compare::kGTE : Compare::kGT);
        // The operands are swapped along with the direction, because ComparisonOp expects the
        // field on the left: '5' >= date becomes date <= '5'.
        operands_.push_back(std::make_unique<ComparisonOp>(kind, std::move(right), std::move(left)));
      } else {
        throw SearchError(kComparisonNeedsOperands);
      }
    }
  }

  // Holds operators still waiting for their right operand, and open parentheses; operands_ holds
  // fields, literals and finished subtrees.
  std::vector<std::string> operators_;
  std::vector<OpPtr> operands_;
};

}  // namespace

// The added parentheses make the final one flush the operators still stacked, so the builder needs
// no separate step at the end of input.
CSearchExpression::CSearchExpression(std::string_view text) {
  std::string wrapped;
  wrapped.reserve(text.size() + 2);
  wrapped += '(';
  wrapped += text;
  wrapped += ')';
  TreeBuilder builder;
  root_ = builder.Build(Tokenize(wrapped));
}

// Defined here because the header only declares SearchOp, and unique_ptr needs the complete type
// to delete the root.
CSearchExpression::~CSearchExpression() = default;

BookInfosPtr CSearchExpression::Evaluate(CBookSite& site) const {
  return OrEmpty(root_->Evaluate(site));
}

}  // namespace bibliant
