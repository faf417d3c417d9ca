#pragma once

#include <functional>

#include "sharedui/cvyuiobject.h"
#include "sharedui/cvyuisignal.h"

namespace VyUIKit
{
// A repeating timer whose handle is an owned QTimer. isActive() answers the QTimer's own state,
// so it stays true while timeouts keep coming, until stop().
class SHAREDUI_EXPORT CVyUITimer : public CVyUIObject
{
public:
  CVyUITimer();
  ~CVyUITimer() override;
  void start(int interval);
  void stop();
  bool isActive() const;
  CVyUISignal<void()>& timeout();

  // Calls the function once after the delay, unless the context object died first. The context
  // may be any QObject (a frontend, a dialog); null makes the call uncancellable.
  static void singleShot(int delay, QObject* context, std::function<void()> function);
};
} // namespace VyUIKit
