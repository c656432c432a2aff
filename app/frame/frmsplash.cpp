// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/frmsplash.h"

#include "app/core/startup.h"
#include "app/frame/startupartwork.h"
#include "platform/core/errors.h"

using namespace zt::forms;

frmSplash::frmSplash()
    : Form("frmSplash"),
      Image1(Add<PictureBox>("Image1")),
      lblNowLoading(Add<Label>("lblNowLoading")),
      lblProductName(Add<Label>("lblProductName")),
      lblPleaseWait(Add<Label>("lblPleaseWait")),
      lblNotice1(Add<Label>("lblNotice1")),
      lblNotice2(Add<Label>("lblNotice2")),
      lblNotice3(Add<Label>("lblNotice3")) {
  SetBorderStyle(BorderStyle::FixedSingle);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetStartUpPosition(StartUpPosition::CenterScreen);
  Resize(5160, 5220);
  SetMousePointer(MousePointer::Hourglass);
  Image1.Move(0, 0, 5160, 5220);
  Image1.Paint = mainframe::PaintStartupArtwork;
  Image1.SetMousePointer(MousePointer::Hourglass);

  struct Row {
    Label& label;
    double points;
    int32_t top, height;
    const char* text;
  };
  const Row rows[] = {
      {lblNowLoading, 15.75, 360, 435, "Now Loading"},
      {lblProductName, 27.75, 900, 1455, "Zandrel\rTessaly"},
      {lblPleaseWait, 15.75, 2460, 435, "Please Wait..."},
      {lblNotice1, 9.75, 4260, 255, ""},
      {lblNotice2, 9.75, 4500, 255, "Free software: GNU GPL, version 3 or later."},
      {lblNotice3, 9.75, 4740, 255, "It comes with NO WARRANTY."},
  };
  for (const Row& row : rows) {
    row.label.SetFont({"Times New Roman", row.points});
    row.label.SetForeColor(kBlack);
    row.label.SetAlignment(Alignment::Center);
    row.label.Move(0, row.top, 5160, row.height);
    row.label.SetCaption(row.text);
    row.label.SetMousePointer(MousePointer::Hourglass);
  }
}

void frmSplash::OnLoad() {
  zt::Guard("frmSplash::Form_Load()", [this] {
    lblNotice1.SetCaption("Copyright " + app::CopyrightSign +
                          " 2026 The Zandrel Tessaly developers");
    Refresh();
  });
}
