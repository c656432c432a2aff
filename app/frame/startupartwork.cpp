// Zandrel Tessaly - GPL-3.0-or-later
#include "app/frame/startupartwork.h"

#include "platform/forms/containers.h"

namespace mainframe {

void PaintStartupArtwork(zt::forms::Canvas& canvas) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  // Colours are 0xBBGGRR.
  canvas.FillGradient(0, 0, w, h, 0xF2E6D2, 0xC98F4F);
  // The book in the band below the middle, which the windows' texts leave
  // free.
  const int bookW = w / 2;
  const int bookH = h / 7;
  const int bookX = (w - bookW) / 2;
  const int bookY = h * 16 / 25;
  canvas.FillRect(bookX - 4, bookY + bookH - 6, bookW + 8, 10, 0x3A2A1A);
  canvas.FillRect(bookX, bookY, bookW / 2 - 2, bookH, 0xF8F8FF);
  canvas.FillRect(bookX + bookW / 2 + 2, bookY, bookW / 2 - 2, bookH, 0xF8F8FF);
  for (int line = 1; line <= 4; ++line) {
    const int y = bookY + line * bookH / 5;
    canvas.DrawLine(bookX + 8, y, bookX + bookW / 2 - 10, y, 0xB0A090, 1);
    canvas.DrawLine(bookX + bookW / 2 + 10, y, bookX + bookW - 8, y, 0xB0A090, 1);
  }
  // Sound waves: widening arcs of dots above the spine.
  const int cx = w / 2;
  for (int ring = 1; ring <= 3; ++ring) {
    const int r = ring * bookH / 4;
    for (int step = -3; step <= 3; ++step) {
      const int x = cx + step * r / 4;
      const int y = bookY - r + (step * step) * r / 24;
      canvas.FillEllipse(x - 3, y - 3, 6, 6, 0x8A4A1E);
    }
  }
}

}  // namespace mainframe
