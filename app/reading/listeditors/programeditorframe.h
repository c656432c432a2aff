// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_READING_LISTEDITORS_PROGRAMEDITORFRAME_H
#define APP_READING_LISTEDITORS_PROGRAMEDITORFRAME_H

// The list editors' frame in the program: a help topic by the help
// program, the system's beep.  UI thread only.

#include <string>

#include "app/reading/listeditors/listeditorports.h"

namespace listeditors {

class ProgramEditorFrame final : public EditorFrame {
 public:
  void ShowHelpTopic(const std::string& topic) override;
  void Beep() override;
};

}  // namespace listeditors

#endif  // APP_READING_LISTEDITORS_PROGRAMEDITORFRAME_H
