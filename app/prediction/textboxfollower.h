// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_TEXTBOXFOLLOWER_H
#define APP_PREDICTION_TEXTBOXFOLLOWER_H

// Word prediction in a rich-text box while the user types: the box's keys,
// characters and change notices go to the module's hooks while word
// prediction is on.  Attach chains to the handlers the box had, which run
// first (a key one of them drops never reaches prediction); a document
// window that routes its own events calls KeyDown, KeyPress and Changed
// instead.
//
//   TextBoxFollower follow(wp);
//   follow.Attach(form.Add<ATX45Lib::ATX45>("TextBox1"));

#include <cstdint>

#include "app/prediction/wpmodule.h"

namespace ATX45Lib {
class ATX45;
}

namespace WPModule {

class TextBoxFollower {
 public:
  explicit TextBoxFollower(WordPrediction& module) : module_(module) {}

  void Attach(ATX45Lib::ATX45& box);

  // A key a hook used is set to 0.
  void KeyDown(int& keyCode, int shift);
  void KeyPress(int& character);
  // A change notice of the box (5 caret, 19 text, 20 typed character).
  void Changed(int16_t code);

 private:
  WordPrediction& module_;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_TEXTBOXFOLLOWER_H
