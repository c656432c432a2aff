// Zandrel Tessaly - GPL-3.0-or-later
#ifndef OUTSIDE_ATSPI_ATSPIFUNCTIONS_H
#define OUTSIDE_ATSPI_ATSPIFUNCTIONS_H

// The libatspi and GObject calls the accessibility bus makes, as the
// libatspi module hands them over: libatspi and GObject live in that
// module, loaded when the bus is first opened, so the program starts
// without them (GLib and libdbus, which Qt loads anyway, are linked).
// Only this folder's .cpp files and the module include this (libatspi's
// types come with it).

#include <atspi/atspi.h>

namespace zt::atspi {

struct AtspiFunctions {
  decltype(&atspi_init) init;
  decltype(&atspi_set_timeout) setTimeout;
  decltype(&atspi_get_desktop) getDesktop;
  decltype(&atspi_accessible_get_application) accessibleGetApplication;
  decltype(&atspi_accessible_get_child_at_index) accessibleGetChildAtIndex;
  decltype(&atspi_accessible_get_child_count) accessibleGetChildCount;
  decltype(&atspi_accessible_get_component_iface) accessibleGetComponentIface;
  decltype(&atspi_accessible_get_name) accessibleGetName;
  decltype(&atspi_accessible_get_process_id) accessibleGetProcessId;
  decltype(&atspi_accessible_get_role) accessibleGetRole;
  decltype(&atspi_accessible_get_state_set) accessibleGetStateSet;
  decltype(&atspi_accessible_get_text_iface) accessibleGetTextIface;
  decltype(&atspi_component_grab_focus) componentGrabFocus;
  decltype(&atspi_state_set_contains) stateSetContains;
  decltype(&atspi_event_listener_new) eventListenerNew;
  decltype(&atspi_event_listener_register) eventListenerRegister;
  decltype(&atspi_event_listener_deregister) eventListenerDeregister;
  decltype(&atspi_event_get_type) eventGetType;
  decltype(&atspi_text_get_character_count) textGetCharacterCount;
  decltype(&atspi_text_get_text) textGetText;
  decltype(&atspi_text_get_n_selections) textGetNSelections;
  decltype(&atspi_text_get_selection) textGetSelection;
  decltype(&atspi_text_get_caret_offset) textGetCaretOffset;
  decltype(&atspi_text_set_caret_offset) textSetCaretOffset;
  decltype(&atspi_text_set_selection) textSetSelection;
  decltype(&atspi_text_add_selection) textAddSelection;
  decltype(&atspi_text_remove_selection) textRemoveSelection;
  decltype(&atspi_text_scroll_substring_to) textScrollSubstringTo;
  decltype(&g_object_ref) objectRef;
  decltype(&g_object_unref) objectUnref;
  decltype(&g_boxed_free) boxedFree;
};

// The module's one export, a C factory of the table above.
inline constexpr const char* kAtspiModule = "libzt_atspi_atspi.so";
inline constexpr const char* kAtspiFactory = "zt_atspi_functions";

}  // namespace zt::atspi

#endif  // OUTSIDE_ATSPI_ATSPIFUNCTIONS_H
