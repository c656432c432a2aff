// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/selectionformatting.h"

#include "app/textedit/textformat.h"
#include "outside/richtext/textdocument.h"

namespace TextBoxModule {
namespace {

// Writes and reads the format of the selection in a text window's box. Each Apply method hands
// Change a lambda; Change finds the box, runs the lambda inside one edit block under write access
// and marks the document dirty. Alignment and spacing also mark the text as complex, but only when
// Change reports that there was a box. Read goes the other way and leaves the box as it is.
int32_t BoxFlag(bool on) { return on ? ATX45Lib::kTrue : ATX45Lib::kFalse; }

}  // namespace

// One change of the selection's format: the program's write access for
// it, one step of undo, the protection put back.  False without a box.
template <typename F>
bool SelectionFormatting::Change(int16_t doc, F&& change) {
  ATX45Lib::TextDocument* box = windows_.TextBox(doc);
  if (!box) return false;
  // Taken before write access is granted, so the box returns to the level it had, whatever that
  // was.
  const int16_t kept = box->WriteProtect();
  box->SetWriteProtect(ATX45Lib::kProgramWrites);
  box->BeginEditBlock();
  change(*box);
  box->EndEditBlock();
  box->SetWriteProtect(kept);
  windows_.MarkDirty(doc);
  return true;
}

void SelectionFormatting::ApplyFontName(int16_t doc, const std::string& name) {
  Change(doc, [&](ATX45Lib::TextDocument& box) { box.SetFontName(name); });
}

void SelectionFormatting::ApplyFontSize(int16_t doc, int32_t points) {
  Change(doc, [&](ATX45Lib::TextDocument& box) { box.SetFontSize(points); });
}

void SelectionFormatting::ApplyFontStyle(int16_t doc, bool bold, bool italic, bool underline) {
  Change(doc, [&](ATX45Lib::TextDocument& box) {
    box.SetFontBold(BoxFlag(bold));
    box.SetFontItalic(BoxFlag(italic));
    box.SetFontUnder(BoxFlag(underline));
  });
}

void SelectionFormatting::ApplyAlignment(int16_t doc, int32_t alignment) {
  if (alignment < 0 || alignment > 2) return;
  if (Change(doc, [&](ATX45Lib::TextDocument& box) { box.SetAlignment(alignment); }))
    windows_.MarkComplexText(doc);
}

void SelectionFormatting::ApplyLineSpacing(int16_t doc, int mode) {
  if (mode < 1 || mode > 3) return;
  if (Change(doc, [&](ATX45Lib::TextDocument& box) {
        // The box takes spacing in twips, worked out from the font size at this moment; Read needs
        // the size again to turn twips back into a mode.
        box.SetLineSpacing(LineSpacingTwips(mode, box.FontSize(), twipsPerPixelY_()));
      }))
    windows_.MarkComplexText(doc);
}

bool SelectionFormatting::Read(int16_t doc, SelectionFormat& f) {
  const ATX45Lib::TextDocument* box = windows_.TextBox(doc);
  if (!box) return false;
  f.fontName = box->FontName();
  const int32_t size = box->FontSize();
  // Mixed sizes become 0 for the caller, while LineSpacingMode below still gets the raw size.
  f.fontSize = size == ATX45Lib::kMixed ? 0 : size;
  f.bold = box->FontBold() == ATX45Lib::kTrue;
  f.italic = box->FontItalic() == ATX45Lib::kTrue;
  // Any nonzero value but mixed counts as underlined, whereas bold and italic have to equal kTrue.
  f.underline = box->FontUnder() != 0 && box->FontUnder() != ATX45Lib::kMixed;
  f.alignment = AlignmentCode(box->Alignment());
  f.lineSpacing = LineSpacingMode(box->LineSpacing(), size, twipsPerPixelY_());
  return true;
}

}  // namespace TextBoxModule
