// Zandrel Tessaly - GPL-3.0-or-later
// The libatspi module behind the accessibility bus: it links libatspi and
// nothing of the program's libraries, and hands over the calls in one
// table.
#include "outside/atspi/atspifunctions.h"

extern "C" __attribute__((visibility("default"))) const zt::atspi::AtspiFunctions* zt_atspi_functions() {
  static const zt::atspi::AtspiFunctions functions = {
      atspi_init,
      atspi_set_timeout,
      atspi_get_desktop,
      atspi_accessible_get_application,
      atspi_accessible_get_child_at_index,
      atspi_accessible_get_child_count,
      atspi_accessible_get_component_iface,
      atspi_accessible_get_name,
      atspi_accessible_get_process_id,
      atspi_accessible_get_role,
      atspi_accessible_get_state_set,
      atspi_accessible_get_text_iface,
      atspi_component_grab_focus,
      atspi_state_set_contains,
      atspi_event_listener_new,
      atspi_event_listener_register,
      atspi_event_listener_deregister,
      atspi_event_get_type,
      atspi_text_get_character_count,
      atspi_text_get_text,
      atspi_text_get_n_selections,
      atspi_text_get_selection,
      atspi_text_get_caret_offset,
      atspi_text_set_caret_offset,
      atspi_text_set_selection,
      atspi_text_add_selection,
      atspi_text_remove_selection,
      atspi_text_scroll_substring_to,
      g_object_ref,
      g_object_unref,
      g_boxed_free,
  };
  return &functions;
}
