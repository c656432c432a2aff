// Zandrel Tessaly - GPL-3.0-or-later
#ifndef APP_PREDICTION_LISTENGINE_H
#define APP_PREDICTION_LISTENGINE_H

// Word prediction's life-list engine as the vocabulary lists ask it: the
// engine that holds the lists, opened on demand, and the words typed
// before, forgotten.  WordPrediction implements it.  UI thread only.

namespace FORESELLibCtl {
class Predictor;
}

namespace WPModule {

class ListEngine {
 public:
  virtual ~ListEngine() = default;
  // The life list, which holds the vocabulary lists too.
  virtual FORESELLibCtl::Predictor& WordPredictor() = 0;
  // Opens the prediction database; loads the lists the first time.
  virtual void InitWordPrediction() = 0;
  // The next prediction starts afresh.
  virtual void WPClearWordContext() = 0;
};

}  // namespace WPModule

#endif  // APP_PREDICTION_LISTENGINE_H
