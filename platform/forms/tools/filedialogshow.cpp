// Zandrel Tessaly - GPL-3.0-or-later
// Shows the open dialog with a filter list, for looking at it as a user
// would: filedialogshow [folder] [large].
#include <cstdio>
#include <string>

#include "platform/forms/filedialogs.h"
#include "platform/forms/runtime.h"

int main(int argc, char** argv) {
  zt::forms::Runtime::Start(argc, argv);
  zt::forms::FileDialogRequest r;
  r.filter =
      "Supported Files|*.znd;*.tif;*.bmp;*.jpg;*.txt;*.rtf;*.doc;*.docx;*.pdf;*.htm;*.html;*.xml;"
      "*.opf|ZNDL File (*.ZND)|*.znd|Rich Text Format (*.RTF)|*.rtf|Text File (*.TXT)|*.txt|"
      "MS Word Files (*.DOC)|*.doc|MS Word 2007 Files (*.DOCX)|*.docx|"
      "Image Files (*.TIF; *.BMP; *.JPG)|*.tif;*.bmp;*.jpg|Adobe Acrobat Files (*.PDF)|*.pdf|"
      "Daisy (*.OPF)|*.opf|HTML (*.HTM; *.HTML)|*.htm;*.html|All Files (*.*)|*.*|";
  r.flags = zt::forms::fileflags::kLongNames | zt::forms::fileflags::kFileMustExist |
            zt::forms::fileflags::kHideReadOnly;
  if (argc > 1) r.initialFolder = argv[1];
  r.large = argc > 2 && std::string(argv[2]) == "large";
  r.title = "Open";
  const auto chosen = zt::forms::ShowFileDialog(r);
  std::printf("%s\n", chosen ? chosen->c_str() : "(cancelled)");
  return 0;
}
