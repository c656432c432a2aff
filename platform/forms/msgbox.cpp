// Zandrel Tessaly - GPL-3.0-or-later
#include "platform/forms/msgbox.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/forms/dialogscript.h"
#include "platform/forms/dialogscript_p.h"
#include "platform/forms/form.h"
#include "platform/forms/form_p.h"
#include "platform/forms/runtime.h"

namespace zt::forms {
namespace {

// Shows message and input boxes and hands back a numeric answer or the typed text. Both entry
// points first ask for a running dialog script, which answers in place of the screen, so the Qt
// application is started only when none runs. For a message box, one table of button and answer
// pairs, picked by the low three bits of the style, builds the buttons, names the default and Esc
// buttons and turns the clicked button back into its number.
struct ButtonChoice {
  QMessageBox::StandardButton button;
  int answer;
};

// The list is never empty, and its order matters: the first entry is the default button and the
// answer offered to a dialog script. A value without a case, such as 2, gives OK alone;
// EscapeAnswer switches on the same bits and must stay in step.
std::vector<ButtonChoice> ButtonsOf(int style) {
  switch (style & 7) {
    case 1: return {{QMessageBox::Ok, kAnswerOk}, {QMessageBox::Cancel, kAnswerCancel}};
    case 3:
      return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo},
              {QMessageBox::Cancel, kAnswerCancel}};
    case 4: return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}};
    default: return {{QMessageBox::Ok, kAnswerOk}};
  }
}

// The masked bits are one value, not separate flags: style 52 gives 52 & 0x70 = 48, a warning,
// while 52 & 7 = 4 picks Yes/No.
QMessageBox::Icon IconOf(int style) {
  switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int EscapeAnswer(int style) {
  switch (style & 7) {
    case 1: case 3: return kAnswerCancel;
    // 0 equals no answer in the table, so MsgBox sets no escape button for Yes/No.
    case 4: return 0;
    default: return kAnswerOk;
  }
}

int MsgBox(const MessageBoxRequest& request) {
  if (RunningDialogScript()) {
    return ScriptMessageAnswer(request, ButtonsOf(request.style).front().answer);
  }
  Runtime::Start();
  QWidget* owner = request.owner ? request.owner->Internals().TopWidget() : nullptr;
  // The program breaks lines with a carriage return, alone or before a
  // line feed.
  QString text = QString::fromStdString(request.text);
  // Pairs go first: replacing lone returns first would turn each pair into two line breaks.
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  QMessageBox box(IconOf(request.style), QString::fromStdString(request.caption), text,
                  QMessageBox::NoButton, owner);
  // Qt would otherwise guess the format and could render text that looks like HTML as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  const auto choices = ButtonsOf(request.style);
  for (const ButtonChoice& choice : choices) box.addButton(choice.button);
  box.setDefaultButton(choices.front().button);
  const int escape = EscapeAnswer(request.style);
  for (const ButtonChoice& choice : choices) {
    if (choice.answer == escape) box.setEscapeButton(box.button(choice.button));
  }
  if (request.large) {
    // The accessible form: text and buttons half as big again.
    QFont font = box.font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    box.setFont(font);
    for (QAbstractButton* b : box.buttons()) {
      b->setFont(font);
      b->setMinimumSize(140, 48);
    }
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const ButtonChoice& choice : choices) {
    if (clicked && clicked == box.button(choice.button)) return choice.answer;
  }
  // Reached when no button of the table was clicked. For Yes/No the escape answer is 0, so the
  // last entry, No (7), is returned.
  return escape != 0 ? escape : choices.back().answer;
}

std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  if (RunningDialogScript())
    return ScriptInputAnswer({"input", title, "", defaultText});
  Runtime::Start();
  bool ok = false;
  const QString text =
      QInputDialog::getText(nullptr, QString::fromStdString(title), QString::fromStdString(prompt),
                            QLineEdit::Normal, QString::fromStdString(defaultText), &ok);
  // Tells a cancelled box from an empty text that was accepted.
  if (!ok) return std::nullopt;
  return text.toStdString();
}

}  // namespace zt::forms
