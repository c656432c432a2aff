// Zandrel Tessaly - GPL-3.0-or-later
#ifndef CONTROLS_ONLINEBOOKS_SEARCHEXPRESSION_H
#define CONTROLS_ONLINEBOOKS_SEARCHEXPRESSION_H

// The search-expression language of the book lists: named fields compared
// with quoted texts, joined by & (and) and | (or), with parentheses.
//
//   title contains 'war' & author = "Wells, H. G."
//   type = 'patch' | date > '20030101'
//
// Fields: type, title, author, description, productname, patchversion,
// upgradableversions, date, language (any case).  Operators: =, <, >, <=,
// >= and the keyword contains (lower case only).  = and contains ignore
// case; the orderings compare bytes.  & and | have one priority and group
// from the left; comparisons bind tighter.  A literal is in single or
// double quotes; a backslash escapes a backslash or either quote.
//
// A parsed expression belongs to one thread.  Syntax errors and the
// errors of a site's own field search are thrown as SearchError with the
// control's error number.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "controls/onlinebooks/bookinfos.h"

namespace bibliant {

class CBookSite;

class SearchError : public std::exception {
 public:
  explicit SearchError(int32_t number) : number_(number) {}
  int32_t Number() const { return number_; }
  const char* what() const noexcept override { return "search expression error"; }

 private:
  int32_t number_;
};

class CSearchExpression {
 public:
  // Parses the 8-bit expression text; throws SearchError on a syntax error.
  explicit CSearchExpression(std::string_view text);
  virtual ~CSearchExpression();
  CSearchExpression(const CSearchExpression&) = delete;
  CSearchExpression& operator=(const CSearchExpression&) = delete;

  // The books of the site's catalogue (or of its own search) that satisfy
  // the expression; a new list.
  BookInfosPtr Evaluate(CBookSite& site) const;

  class SearchOp;

 private:
  std::unique_ptr<SearchOp> root_;
};

}  // namespace bibliant

#endif  // CONTROLS_ONLINEBOOKS_SEARCHEXPRESSION_H
