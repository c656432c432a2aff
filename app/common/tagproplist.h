// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_COMMON_TAGPROPLIST_H
#define APP_COMMON_TAGPROPLIST_H

// The tag text of documents, pages and stored marks: entries "name=value"
// joined by ";".  A name matches without regard to case, only at the start
// of the text or after a ";"; a value runs to the next ";" (there is no
// escape); the first of repeated names counts.  Every writer of tags goes
// through these functions.

#include <string>
#include <string_view>

namespace fileModule {

// The value of name in tag, or "" when it is absent, empty, or name is "".
std::string GetPropValueFromTag(std::string_view tag, std::string_view name);
// tag with name set to value: the first entry of that name is replaced in
// place (spelled as given), else the entry is appended.  An empty name
// leaves tag as it is.
std::string SetPropValueInTag(std::string_view tag, std::string_view name,
                              std::string_view value);

// The object forms, for anything with Tag() and SetTag() (documents,
// pages, stored marks).
template <typename T>
std::string GetPropValueFromObjTag(const T& object, std::string_view name) {
  return GetPropValueFromTag(object.Tag(), name);
}
template <typename T>
void SetPropValueInObjTag(T& object, std::string_view name, std::string_view value) {
  object.SetTag(SetPropValueInTag(object.Tag(), name, value));
}

}  // namespace fileModule

#endif  // APP_COMMON_TAGPROPLIST_H
