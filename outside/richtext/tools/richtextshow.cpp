// Zandrel Tessaly - GPL-3.0-or-later
// Shows an RTF file in the rich-text box on a form, for looking at the box
// as a user would:  zt_richtext_show file.rtf [text to type]
// The text to type is sent as key presses once the window shows.
#include <QTimer>

#include <cstdio>
#include <string>

#include "outside/richtext/atx45.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

int main(int argc, char** argv) {
  zt::forms::Runtime::Start(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s file.rtf [text to type]\n", argv[0]);
    return 2;
  }
  zt::forms::Form form("frmShow");
  form.SetCaption(argv[1]);
  form.Resize(9000, 6000);
  auto& box = form.Add<ATX45Lib::ATX45>("TextBox1");
  box.Move(0, 0, 9000, 6000);
  box.SetFileName(argv[1]);
  box.SetDataType(ATX45Lib::kDataRtf);
  box.SetFileLoad(1);
  if (box.FileLoad() != 0) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 1;
  }
  form.Show();
  box.SetFocus();
  const std::string typed = argc > 2 ? argv[2] : "";
  QTimer::singleShot(500, [&box, typed] {
    box.SetSelStart(box.TextLength());
    box.SendKey(13, 0);
    for (char c : typed) {
      if (c >= 'a' && c <= 'z') box.SendKey(c - 32, 0);
      else if (c >= 'A' && c <= 'Z') box.SendKey(c, 1);
      else if (c == ' ' || (c >= '0' && c <= '9')) box.SendKey(c, 0);
    }
  });
  return zt::forms::Runtime::Run();
}
