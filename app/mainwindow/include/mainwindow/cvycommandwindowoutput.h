#pragma once

#include <QPointer>

#include "services/cvycommandwindowsink.h"

class CVyCommandWindow;

// Installs a docked command window as the one the hub's writes reach, for its own life: the
// hub's exact writes become AddPrompt calls on the window, and the hub writes to the window's
// current document when no document is named. A window that is gone takes nothing.
class CVyCommandWindowOutput : public CVyCommandWindowSink
{
public:
  explicit CVyCommandWindowOutput(CVyCommandWindow* window);
  ~CVyCommandWindowOutput() override;

  CVyDocument* GetDocument() override;
  void AddPrompt(const CVyString& text, CVyDocument* document) override;
  bool ShowsPrompts() const override;

private:
  QPointer<CVyCommandWindow> m_window;
  CVyCommandWindowSinkScope m_scope;
};
