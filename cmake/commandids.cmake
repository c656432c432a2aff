# Writes the header of the typed command ids from the command catalogue:
#   cmake -DCATALOGUE=<catalogue.tsv> -DOUTPUT=<commandid.h> -P commandids.cmake
# Every tool id of the catalogue becomes an enumerator of app::CommandId, in
# the catalogue's order (a tool on several bars counts once), with its name
# beside it for the stored files that name it.  A submenu whose entries are
# its own id followed by 1, 2, 3... (the Window menu's windows, the thumbnail
# sizes) also becomes a table of those commands by position, for the code
# that names an entry by its number.  The header is rewritten only when it
# changes, so a catalogue edit that adds no id rebuilds nothing.

if(NOT CATALOGUE OR NOT OUTPUT)
  message(FATAL_ERROR "commandids.cmake needs CATALOGUE and OUTPUT")
endif()
file(READ "${CATALOGUE}" text)
# A record's id is its first field; "bar" starts a bar, "nobar" has no tab.
# (Each match starts after a line break: CMake's "^" also matches where the
# previous match ended.)
string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_]*\t" heads "\n${text}")
set(ids "")
foreach(head IN LISTS heads)
  string(STRIP "${head}" id)
  if(NOT id STREQUAL "bar")
    list(APPEND ids "${id}")
  endif()
endforeach()
list(REMOVE_DUPLICATES ids)
list(LENGTH ids count)
if(count EQUAL 0)
  message(FATAL_ERROR "${CATALOGUE}: no command ids")
endif()

set(enumerators "")
set(names "")
foreach(id IN LISTS ids)
  string(APPEND enumerators "  ${id},\n")
  string(APPEND names "    \"${id}\",\n")
endforeach()

# The numbered entries: id<n> for n = 1, 2, ... while the catalogue has it;
# a family has at least two.
set(families "")
foreach(id IN LISTS ids)
  set(members "")
  set(n 1)
  list(FIND ids "${id}${n}" at)
  while(NOT at EQUAL -1)
    string(APPEND members "    CommandId::${id}${n},\n")
    math(EXPR n "${n} + 1")
    list(FIND ids "${id}${n}" at)
  endwhile()
  math(EXPR size "${n} - 1")
  if(size GREATER 1)
    string(APPEND families
      "inline constexpr std::array<CommandId, ${size}> ${id} = {\n${members}};\n")
  endif()
endforeach()

file(WRITE "${OUTPUT}.new"
"// Generated at build time from the command catalogue; do not edit.
#ifndef APP_FRAMEFACE_COMMANDID_H
#define APP_FRAMEFACE_COMMANDID_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

// Every command of the catalogue, named as the catalogue names it.
enum class CommandId : uint16_t {
${enumerators}};

inline constexpr std::size_t kCommandCount = ${count};

// The catalogue's id of each command, in enumerator order.
inline constexpr std::array<std::string_view, kCommandCount> kCommandNames = {
${names}};

// The numbered entries of a submenu, by position: numbered::mnuWindow[0] is
// CommandId::mnuWindow1.
namespace numbered {
${families}}  // namespace numbered

}  // namespace app

#endif  // APP_FRAMEFACE_COMMANDID_H
")
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
