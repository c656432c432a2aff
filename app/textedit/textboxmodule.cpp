// Zandrel Tessaly - GPL-3.0-or-later
#include "app/textedit/textboxmodule.h"

#include <algorithm>
#include <cstdio>

#include "app/core/apppaths.h"
#include "app/core/errorlog.h"
#include "app/core/messagehook.h"
#include "app/textedit/textcolours.h"
#include "app/textedit/textwindow.h"
#include "app/textedit/wordconverter.h"
#include "controls/speech/insertmarksctrl.h"
#include "outside/richtext/atx45.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/tempnames.h"
#include "platform/core/text.h"

namespace TextBoxModule {
namespace {

using ATX45Lib::ATX45;
using ATX45Lib::TextDocument;

// Puts back what an operation changed on a box, also after an error.
class KeepBox {
 public:
  // Reads all it will put back before changing anything, then keeps the box open to program writes
  // for its own lifetime. The two flags choose whether selection and scroll position are put back;
  // protection and SelFType are in any case.
  explicit KeepBox(TextDocument& box, bool selection = true, bool scroll = true)
      : box_(box), protect_(box.WriteProtect()), selection_(selection), scroll_(scroll),
        start_(box.SelStart()), length_(box.SelLength()), scrollVert_(box.ScrollVert()),
        selFType_(box.SelFType()) {
    box_.SetWriteProtect(ATX45Lib::kProgramWrites);
  }
  // The scroll position comes after the selection, so that scrolling caused by the selection is
  // undone too. Protection comes last, so the steps before it still run as program writes.
  ~KeepBox() {
    if (selection_) {
      box_.SetSelect(false);
      box_.SetSelStart(start_);
      box_.SetSelLength(length_);
    }
    if (scroll_) box_.SetScrollVert(scrollVert_);
    box_.SetSelFType(selFType_);
    box_.SetWriteProtect(protect_);
  }
  // A copy would put the old state back a second time.
  KeepBox(const KeepBox&) = delete;
  KeepBox& operator=(const KeepBox&) = delete;

 private:
  TextDocument& box_;
  int16_t protect_;
  bool selection_;
  bool scroll_;
  int32_t start_;
  int32_t length_;
  int32_t scrollVert_;
  int16_t selFType_;
};

// The hourglass for a long operation, unless an outer one shows it.
class BusyPointer {
 public:
  // own_ is settled before the pointer changes. A nested object finds the hourglass already there,
  // takes no ownership and leaves the restoring to the outer one.
  BusyPointer(TextWindows& windows, TextFrame& frame)
      : windows_(windows), own_(frame.MousePointer() != kPointerHourglass) {
    if (own_) windows_.SetMousePointer(kPointerHourglass);
  }
  ~BusyPointer() {
    if (own_) windows_.RestoreMousePointer();
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  TextWindows& windows_;
  bool own_;
};

bool EndsWithNoCase(const std::string& s, std::string_view suffix) {
  // The length is compared first, so a name shorter than the suffix is simply no match. The end
  // must fit exactly: "a.docx" does not end with ".doc".
  const std::size_t n = zt::text::Length(suffix);
  return zt::text::Length(s) >= n && zt::text::EqualsNoCase(zt::text::Right(s, n), suffix);
}

// A .docx file is a zip package that no reader takes RTF for; a .doc name
// holds the RTF itself, which word processors read under that name.
bool IsDocxName(const std::string& path) { return EndsWithNoCase(path, ".docx"); }

// A free temporary name: prefix, a unique part and the extension in the
// temp folder, taken by creating the file, so no one else can have it.
std::string UniqueTempName(const std::string& prefix, const std::string& extension) {
  // The dot is added here, so callers pass "rtf" without it. They treat an empty result as
  // failure.
  return zt::temp::NewFile(prefix, "." + extension, app::Paths.TempFolder);
}

// The pointer and protection steps go on whatever one of them meets: a
// window that cannot take a pointer keeps its own.  The failure is
// reported under the procedure's name, and the next step runs.
template <typename F>
void EachStep(std::string_view procName, F&& step) noexcept {
  zt::Guard(procName, std::forward<F>(step));
}

// An empty name means no temporary file was made. The result of remove is ignored, so a file
// already gone does no harm.
void SafeKill(const std::string& path) {
  if (!path.empty()) std::remove(path.c_str());
}

// Cuts the first "\margr0\margl0", without regard to case.
std::string WithoutMarginMarker(const std::string& rtf, bool& found) {
  constexpr std::string_view kMarker = "\\margr0\\margl0";
  // InStr counts from 1 and gives 0 for no match. In "\rtf1\margr0\margl0\par" it gives 6, so 5
  // characters come before the marker; cutting its 14 leaves "\rtf1\par".
  const std::size_t at = zt::text::InStr(rtf, kMarker, true);
  found = at != 0;
  if (!found) return rtf;
  // The marker is ASCII, so a character position before it is a byte
  // position once the text before it is ASCII too; count bytes to be sure.
  const std::string before = zt::text::Left(rtf, at - 1);
  return before + rtf.substr(before.size() + kMarker.size());
}

}  // namespace

TextWindows::TextWindows(TextDocuments& windows, TextFrame& frame, WordConverter toWord)
    : windows_(windows), frame_(frame), toWord_(std::move(toWord)) {}

// A tag of 0 or less stands for no document. The result can be null, so callers test it before
// use.
TextWindow* TextWindows::WindowOf(int32_t docTag) { return docTag > 0 ? windows_.TextWindowOf(docTag) : nullptr; }

// --- files ---------------------------------------------------------------------

void TextWindows::TextBoxOpenFile(int32_t docTag, const std::string& path, int16_t dataType) {
  zt::Guard("TextBoxOpenFile", [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return;
    windows_.SetCurrentDocTag(docTag);
    // An untitled window counts as rich text whatever the file is called; otherwise the extension
    // decides.
    const bool rich = EndsWithNoCase(path, ".rtf") || EndsWithNoCase(path, ".doc") ||
                      EndsWithNoCase(path, ".htm") || EndsWithNoCase(path, ".html") ||
                      EndsWithNoCase(path, ".docx") || w->IsUntitled();
    if (rich) w->SetIsRTFText();
    else w->SetIsASCIIText();
    ATX45& box = w->TextBox();
    // Cleared before the load, and again if it fails, so neither the old text nor a half-read one
    // stays on view.
    box.ClearAll();
    if (!TextBoxLoadFile(box, path, dataType)) {
      box.ClearAll();
      app::ShowCoreMessage("Error opening file!", app::kMbOk | app::kMbExclamation);
    } else if (box.LoadDamaged()) {
      // What was read is shown; saving it would lose the rest of the file.
      app::ShowCoreMessage("Part of this file is damaged and could not be read.", app::kMbOk | app::kMbExclamation);
    }
  });
}

bool TextBoxLoadFile(TextDocument& box, const std::string& path, int16_t dataType) {
  return zt::GuardValue("TextBoxLoadFile", false, [&] {
    // The box loads through its properties: name and data type first, then SetFileLoad(1) starts
    // the load and FileLoad() gives the outcome, 0 for success.
    box.SetFileName(path);
    box.SetDataType(dataType);
    box.SetFileLoad(1);
    if (box.FileLoad() == 0) return true;
    // Something that will not load as RTF is tried once more as plain text, so an ordinary text
    // file under an RTF name still opens. Other types get one attempt.
    if (dataType == ATX45Lib::kDataRtf) {
      box.SetDataType(ATX45Lib::kDataPlain);
      box.SetFileLoad(1);
      if (box.FileLoad() == 0) return true;
    }
    // An HTML file that cannot be read is a failure too, not an empty page.
    zt::SetPendingError(zt::errnum::kPathFileAccess, path + ": " + box.LoadProblem());
    LexicalModule::ErrorReporter(false, "TextBoxLoadFile not completed");
    // The error was set for the reporter alone; left pending, it could be taken for one from later
    // work.
    zt::ClearPendingError();
    return false;
  });
}

// The name can override the format: .htm and .html become HTML and .docx becomes Word, but
// kFormatPlain stays plain under any name. Plain text and HTML are written by the box directly.
// Word goes by way of a temporary RTF file, which is then converted to path.
bool SaveTextBoxToFile(TextDocument& box, const std::string& path, int16_t format, bool useWord,
                       const WordConverter& toWord) {
  // Declared outside the guarded block so that the file can be removed after an error too.
  std::string tempRtf;
  const bool ok = zt::GuardValue("SaveTextBoxToFile", false, [&] {
    KeepBox keep(box);
    box.SetSelect(false);
    box.SetSelStart(0);
    // The whole text is selected because SelFText below gives the RTF of the selection; KeepBox
    // puts the user's selection back.
    box.SetSelLength(box.TextLength());
    box.SetFileName(path);
    if (format != kFormatPlain && (EndsWithNoCase(path, ".htm") || EndsWithNoCase(path, ".html")))
      format = kFormatHtml;
    if (format == kFormatPlain || format == kFormatHtml) {
      box.SetDataType(format == kFormatPlain ? ATX45Lib::kDataPlain : ATX45Lib::kDataHtml);
      box.SetFileSave(1);
      return box.FileSave() == 0;
    }
    if (IsDocxName(path)) format = kFormatWord;
    box.SetDataType(ATX45Lib::kDataRtf);
    if (format == kFormatWord) {
      tempRtf = UniqueTempName("ZNDLTemp", "rtf");
      if (tempRtf.empty()) return false;
      // The RTF step writes to whatever name the box holds, so for Word that has to be the
      // temporary file. The real path is set again after the conversion.
      box.SetFileName(tempRtf);
    }
    box.SetSelFType(ATX45Lib::kSelRtf);
    bool marker = false;
    const std::string rtf = WithoutMarginMarker(box.SelFText(), marker);
    // Without a marker the box can write its own file. With one, the shortened string has to be
    // written here, since the box still holds the marker.
    if (!marker) {
      box.SetFileSave(1);
      if (box.FileSave() != 0) return false;
    } else if (zt::files::ReplaceFile(box.FileName(), rtf) != zt::files::ReplaceResult::kOk) {
      return false;
    }
    if (format != kFormatWord) return true;
    const int32_t flags = useWord ? 1 : 0;
    int32_t result = ConvertRtfToWord(toWord, tempRtf, path, flags);
    // A negative result is a failure, and the second attempt runs with the flag off.
    if (result < 0) result = ConvertRtfToWord(toWord, tempRtf, path, 0);
    box.SetFileName(path);
    return result >= 0;
  });
  // Reached after success, failure and error alike; the name is empty unless a Word save made a
  // file.
  SafeKill(tempRtf);
  return ok;
}

void TextWindows::TextBoxSaveFile(int32_t docTag, const std::string& path, int16_t format) {
  zt::Guard("TextBoxSaveFile", [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return;
    // Marked before the save, so the list counts as stale even when the save fails.
    if (zt::text::EqualsNoCase(path, app::Paths.SettingsFolder + "/CvtToTiff.dat"))
      windows_.MarkConversionListStale();
    if (!SaveTextBoxToFile(w->TextBox1(), path, format, windows_.UseWord(), toWord_))
      app::ShowCoreMessage("Error saving file!", app::kMbOk | app::kMbCritical);
  });
}

std::string TextWindows::SaveTextBoxToTempFile(int32_t docTag, int16_t format) {
  // An empty string means no window, no free name or a failed save. After success the file stays,
  // and removing it is up to the caller.
  return zt::GuardValue("SaveTextBoxToTempFile", std::string(), [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return std::string();
    const std::string path = UniqueTempName("ZNDtemp", "tmp");
    if (path.empty()) return std::string();
    if (SaveTextBoxToFile(w->TextBox1(), path, format, windows_.UseWord(), toWord_)) return path;
    // A failed save has no file to offer.
    SafeKill(path);
    return std::string();
  });
}

std::string TextWindows::GetTextBoxText(int32_t docTag) {
  TextWindow* w = WindowOf(docTag);
  if (!w) return {};
  windows_.SetCurrentDocTag(docTag);
  BusyPointer busy(*this, frame_);
  TextDocument& box = w->TextBox();
  std::u32string buffer;
  std::size_t filled = 0;  // characters of the buffer read so far
  try {
    const int32_t length = box.TextLength();
    // A text that fits in one slice is read in one go, without touching the selection.
    if (length <= kSliceLength) return box.Text();
    // The buffer counts characters and not UTF-8 bytes, because the box's positions do. Positions
    // can then be used as indexes, and the text is encoded once at the end.
    buffer.assign(static_cast<std::size_t>(length), U' ');
    // TextBoxSelect moves the selection for each slice. This object lives inside the try block, so
    // the selection is back before an error is handled.
    KeepBox keep(box);
    // Each slice starts where the one before ended; one that would end
    // between CR and LF takes the LF too, and the slices after it move on
    // by one, so no character is read twice or left out.
    int32_t shift = 0;
    for (int32_t i = 0; i <= length / kSliceLength; ++i) {
      const int32_t from = i * kSliceLength + shift;
      // When the length is an exact multiple of the slice length, the last round starts at the
      // very end and has nothing to read.
      if (from >= length) break;
      TextBoxSelect(docTag, from, kSliceLength);
      std::u32string slice = zt::text::Decode(box.SelText());
      // With slices of 100, a CR at 99 has its LF at 100. The slice grows to 101 characters, shift
      // becomes 1, and the next slice starts at 101.
      if (!slice.empty() && slice.back() == U'\r') {
        slice.push_back(U'\n');
        ++shift;
      }
      // Copies no more than the buffer has room for: with 250 characters and a slice of 100 from
      // 200, only 50. The inner min keeps the unsigned subtraction from wrapping below zero.
      const std::size_t count =
          std::min(slice.size(), buffer.size() - std::min(buffer.size(), static_cast<std::size_t>(from)));
      std::copy_n(slice.begin(), count, buffer.begin() + from);
      // Moved on only after the copy, so after an error it marks the end of what was really read.
      filled = static_cast<std::size_t>(from) + count;
    }
  } catch (...) {
    // What was read so far, and no blanks for what was not.
    zt::CaptureCurrentException();
    zt::Report(false, "GetTextBoxText");
    zt::ClearPendingError();
    buffer.resize(filled);
  }
  // The East Asian code-page step is the identity on Unicode text.
  return zt::text::Encode(buffer);
}

// --- selection, caret, pages ---------------------------------------------------

namespace {
// Counts the bytes other than blanks and tabs. Respacing may change only those two, so the count
// serves to show whether text was lost.
std::size_t NonBlanks(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\t'; }));
}
}  // namespace

// Hands the box's formatted text and selection to a CInsertMarksCtrl, puts the respaced text back
// into the box and selects the range the control reports. The result is kept only if its count of
// non-blank bytes is unchanged.
void ChangeWordSpacing(TextDocument& box, bool widen) {
  const int16_t protect = box.WriteProtect();
  zt::Guard("TextBoxModule::ChangeWordSpacing", [&] {
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    vocalon::CInsertMarksCtrl marks;
    marks.SetSelStart(box.SelStart());
    // The control takes an end position and the box a length, hence the sum here and the
    // subtraction when the selection goes back.
    marks.SetSelEnd(box.SelStart() + box.SelLength());
    const std::string before = box.FText();
    // Taken before the rewrite: "one two" counts 6, and so does "one  two", while a rewrite that
    // stopped after "one" would count 3.
    const std::size_t words = NonBlanks(box.Text());
    marks.SetText(before);
    const std::string after = widen ? marks.InsertSpaces() : marks.RemoveSpaces();
    box.SetFText(after);
    box.SetTextFormatted(true);
    // The rewrite stops early on a token it cannot read; the text it gave
    // back would lose the rest, so the box keeps its own.
    if (NonBlanks(box.Text()) != words) {
      // The old text goes back in before the throw, because the error skips the rest of the block.
      box.SetFText(before);
      throw zt::Error(5, "The word spacing could not be changed in this text.");
    }
    box.SetSelect(false);
    box.SetSelStart(marks.SelStart());
    box.SetSelLength(marks.SelEnd() - marks.SelStart());
  });
  // A guard of its own, so the protection comes back even when the work above failed.
  zt::Guard("TextBoxModule::ChangeWordSpacing", [&] { box.SetWriteProtect(protect); });
}

void TextBoxSelectTextBox(TextDocument& box, int32_t start, int32_t length) {
  const int16_t protect = box.WriteProtect();
  zt::Guard("TextBoxSelectTextBox", [&] {
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
  });
  // Each step has its own guard: if the start cannot be set, the length and the old protection
  // still are. A negative start becomes 0.
  zt::Guard("TextBoxSelectTextBox", [&] { box.SetSelStart(std::max(0, start)); });
  zt::Guard("TextBoxSelectTextBox", [&] { box.SetSelLength(std::min(length, box.TextLength())); });
  zt::Guard("TextBoxSelectTextBox", [&] { box.SetWriteProtect(protect); });
}

// Leaves the new selection in place; a caller that must give the old one back holds a KeepBox
// around the call, as GetTextBoxText and TextBoxPageCount do.
void TextWindows::TextBoxSelect(int32_t docTag, int32_t start, int32_t length) {
  if (docTag <= 0) return;
  zt::Guard("TextBoxSelect", [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return;
    TextDocument& box = w->TextBox();
    // Under a KeepBox this is already kProgramWrites, so the restore below returns to that and not
    // to the user's setting.
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    box.SetSelStart(std::max(0, start));
    box.SetSelLength(std::min(length, box.TextLength()));
    box.SetWriteProtect(protect);
  });
}

int32_t LineHeightFallback(int32_t fontSize) {
  // A mixed size counts as 16 points, 27 * 16 = 432; 12 points give 324.
  return fontSize == ATX45Lib::kMixed ? 432 : 27 * fontSize;
}

// Finds the corners by placing the caret: first at the end of the range for right and bottom, then
// at its start for left and top. The window's offsets are added to each corner and the scroll
// position is taken off last. The range is left selected.
void TextWindows::TextBoxSelectGetRect(int32_t docTag, int32_t start, int32_t length, int32_t& left,
                          int32_t& top, int32_t& right, int32_t& bottom) {
  // Set first, so a missing window gives an empty rectangle and not leftover values.
  left = top = right = bottom = 0;
  if (docTag <= 0) return;
  zt::Guard("TextBoxSelectGetRect", [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return;
    TextDocument& box = w->TextBox();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    box.SetSelect(false);
    start = std::max(0, start);
    length = std::min(length, box.TextLength());

    int32_t x0 = std::abs(w->Left()) + frame_.MainLeft() + w->LeftMargin();
    int32_t y0 = frame_.MainTop() + frame_.ToolbarAreaHeight() + w->TextBoxTop();
    if (w->RulerVisible()) y0 += w->RulerHeight();
    // Only a window in its normal state adds its own top, caption and border.
    if (!w->IsMinimized() && !w->IsMaximized()) {
      y0 += w->Top() + frame_.CaptionAndFrameHeight();
      x0 += frame_.BorderAndFrameWidth();
    }

    box.SetSelStart(start + length);
    int32_t x = 0;
    int32_t y = 0;
    box.CurToXY(box.CurPar(), box.CurChar(), x, y);
    right = x + x0;
    bottom = y + y0;
    int32_t line = box.LineNumber();
    // LineTopHeight is given a line within the paragraph, while LineNumber counts through the
    // text. The line of the paragraph's first character is therefore taken off: 14 less 12 gives
    // 2. The first paragraph needs no such step.
    if (line != 0 && box.CurPar() != 0) {
      const int32_t remembered = line;
      box.SetCurChar(0);
      line = remembered - box.LineNumber();
      // Measuring moved the caret to the start of the paragraph, so it goes back to the end of the
      // range.
      box.SetSelStart(start + length);
    }
    int32_t lineTop = 0;
    int32_t height = 0;
    box.LineTopHeight(box.CurPar(), line, lineTop, height);
    // Two negative values mean the box had no measure for the line, so the height is estimated
    // from the font size.
    if (lineTop < 0 && height < 0) height = LineHeightFallback(box.FontSize());
    bottom += height;

    box.SetSelStart(start);
    box.CurToXY(box.CurPar(), box.CurChar(), x, y);
    left = x + x0;
    top = y + y0;
    box.SetSelLength(length);
    box.SetWriteProtect(protect);

    // Up to here the corners are places in the whole text; taking off the scroll position turns
    // them into places in the visible part.
    left -= box.ScrollHorz();
    right -= box.ScrollHorz();
    top -= box.ScrollVert();
    bottom -= box.ScrollVert();
  });
}

void TextWindows::HideCaretAt(int32_t position) {
  zt::Guard("HideCaretAt", [&] {
    const int32_t doc = windows_.ActiveDocTag();
    TextWindow* w = WindowOf(doc);
    if (!w) return;
    TextBoxSelect(doc, position, 0);
    // A caret of width 0 cannot be seen. The width stays 0 after this call.
    w->TextBox().SetCaretWidth(0);
  });
}

namespace {

// A failing step is reported and the next runs.
void ProtectBoxes(TextWindow* w, int16_t value) {
  // The window may be null, as WindowOf gives null for an unknown document; then nothing happens.
  if (w) EachStep("TextBoxModule::ProtectBoxes", [&] { w->SetWriteProtect(value); });
}

}  // namespace

void TextWindows::LockTextBoxes(int32_t docTag) { ProtectBoxes(WindowOf(docTag), ATX45Lib::kReadOnly); }
// Sets the boxes editable outright; a protection they had before LockTextBoxes is not remembered.
void TextWindows::UnlockTextBoxes(int32_t docTag) { ProtectBoxes(WindowOf(docTag), ATX45Lib::kEditable); }

int32_t TextWindows::GetLineNumberAtPos(int32_t position) {
  return zt::GuardValue("GetLineNumberAtPos", 0, [&] {
    TextWindow* w = WindowOf(windows_.ActiveDocTag());
    if (!w) return 0;
    TextDocument& box = w->TextBox();
    KeepBox keep(box, true, false);  // the scroll position is not put back
    box.SetSelect(false);
    box.SetSelStart(position);
    // The line number is read before KeepBox is destroyed and moves the caret back.
    return box.LineNumber();
  });
}

int32_t TextWindows::TextBoxPageCount(int32_t docTag) {
  // No window, an error and a count below 1 all give 1, so callers always have at least one page
  // to show.
  return zt::GuardValue("TextBoxPageCount", 1, [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return 1;
    windows_.SetCurrentDocTag(docTag);
    TextDocument& box = w->TextBox();
    int32_t count = 0;
    {
      KeepBox keep(box);
      TextBoxSelect(docTag, box.TextLength(), 0);
      // With the caret at the end of the text, the page it is on is the last one. PageNumber
      // counts from 0, hence the 1.
      count = box.PageNumber() + 1;
    }
    return count > 0 ? count : 1;
  });
}

void TextWindows::UpdateTextPageCount(int32_t docTag) {
  zt::Guard("UpdateTextPageCount", [&] {
    TextWindow* w = WindowOf(docTag);
    if (!w) return;
    // A long text still being laid out is counted when its layout is done
    // (the window asks again then): counting now would lay it all out in
    // this pass.
    if (!w->TextBox().LaidOut()) return;
    w->SetTextPages(TextBoxPageCount(docTag));
    frame_.SetLastPageCaption(std::to_string(w->TextPages() + w->PageOffset()));
    frame_.SetTBPageNumber(w->TextBox().PageNumber() + 1, w->PageOffset());
    // The box moves its caret for a page turn without a caret notice, so
    // the status line is told here with the page boxes.
    frame_.ShowPageStatus(w->TextBox().PageNumber() + 1, w->TextPages(), w->PageOffset());
  });
}

void TextWindows::TextBoxGoTopage(int32_t docTag, int32_t page) {
  TextWindow* w = WindowOf(docTag);
  if (!w) return;
  BusyPointer busy(*this, frame_);
  zt::Guard("TextBoxGoTopage", [&] {
    const int32_t count = TextBoxPageCount(docTag);
    TextDocument& box = w->TextBox();
    const int16_t protect = box.WriteProtect();
    box.SetWriteProtect(ATX45Lib::kProgramWrites);
    // Read before the caret moves, because it decides whether to walk forward or back.
    const int32_t current = box.PageNumber();
    box.SetSelect(false);
    // Callers count pages from 1 and the box from 0.
    int32_t target = page - 1;
    if (target == count - 1) box.SetCurPar(box.NumParagraphs());
    if (target == 0) {
      box.SetCurPar(0);
    } else if (target > current) {
      target = std::min(target, count - 1);
      // Walks one paragraph at a time until the caret's page is reached. The second test stops at
      // the last paragraph, so the loop ends even if no paragraph starts that far on.
      while (box.PageNumber() < target && box.CurPar() < box.NumParagraphs() - 1)
        box.SetCurPar(box.CurPar() + 1);
    } else {
      while (box.CurPar() > 0 && box.PageNumber() >= target) box.SetCurPar(box.CurPar() - 1);
      // The loop above goes one paragraph too far, onto the page before. If page 1 begins with
      // paragraph 4, it stops at 3 and this step returns to 4.
      box.SetCurPar(box.CurPar() + 1);
    }
    box.SetCurChar(0);
    box.SetWriteProtect(protect);
  });
}

void TextWindows::TextBoxResize() {
  if (windows_.ActiveDocTag() <= 0) return;
  for (int32_t tag : windows_.OpenDocTags()) {
    // Guarded window by window, so one that fails does not keep the others from being sized.
    zt::Guard("TextBoxResize", [&] {
      TextWindow* w = windows_.TextWindowOf(tag);
      if (w && !w->IsMinimized() && w->TextBox1().Visible()) w->SizeDocControls();
    });
  }
}

// --- the mouse pointer ---------------------------------------------------------

void TextWindows::SetMousePointer(int16_t pointer) {
  // Stays false if the pointer cannot be read, and the new pointer is then set all the same.
  bool hourglass = false;
  EachStep("TextBoxModule::SetMousePointer", [&] { hourglass = frame_.MousePointer() == kPointerHourglass; });
  if (hourglass) return;  // a busy pointer stays until it is restored
  EachStep("TextBoxModule::SetMousePointer", [&] { frame_.SetMousePointer(pointer); });
  for (int32_t tag : windows_.OpenDocTags()) {
    TextWindow* w = windows_.TextWindowOf(tag);
    if (!w) continue;
    EachStep("TextBoxModule::SetMousePointer", [&] { w->SetPointerOnAll(pointer); });
    // The custom pointer has to be set on the text area of each box as well, each in its own step
    // so that one failure does not skip the other.
    if (pointer == kPointerCustom) {
      for (ATX45* box : {&w->TextBox1(), &w->TextBox2()})
        EachStep("TextBoxModule::SetMousePointer", [&] { box->SetTextAreaPointer(10); });
    }
    EachStep("TextBoxModule::SetMousePointer", [&] { w->ResetCloseImage(); });
  }
}

// Calls are not counted: a single call with false ends the hourglass, however many calls turned it
// on.
void TextWindows::ShowHourglass(bool on) {
  if (on) {
    SetMousePointer(kPointerHourglass);
  } else {
    RestoreMousePointer();
  }
}

bool TextWindows::IsMouseHourglass() { return frame_.MousePointer() == kPointerHourglass; }

bool TextWindows::ValidTextColorNumber(int16_t number) {
  return TextBoxModule::ValidTextColorNumber(number);
}

void TextWindows::RestoreMousePointer() {
  // Does not look for an hourglass first, as SetMousePointer does, so this is the way a busy
  // pointer ends.
  EachStep("TextBoxModule::RestoreMousePointer", [&] { frame_.SetMousePointer(kPointerDefault); });
  for (int32_t tag : windows_.OpenDocTags()) {
    TextWindow* w = windows_.TextWindowOf(tag);
    if (!w) continue;
    EachStep("TextBoxModule::RestoreMousePointer", [&] { w->SetPointerOnAll(kPointerDefault); });
    for (ATX45* box : w->MadeTextBoxes()) {
      // Both pointers are set in one step, so if the first fails the second is skipped for that
      // box only.
      EachStep("TextBoxModule::RestoreMousePointer", [&] {
        box->SetTextAreaPointer(3);
        box->SetSecondPointer(13);
      });
    }
    EachStep("TextBoxModule::RestoreMousePointer", [&] { w->ResetCloseImage(); });
  }
}

}  // namespace TextBoxModule
