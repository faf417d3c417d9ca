#pragma once

#include <QApplication>

#include "services/cvystartupswitches.h"

class CVyMainWindowImpl;

// The program's Qt application object. It holds the start-up switches, parsed from the process
// arguments after Qt has taken its own options out.
class CVyApplication : public QApplication
{
  Q_OBJECT

public:
  CVyApplication(int& argc, char** argv);
  ~CVyApplication() override;

  const CVyStartupSwitches& GetStartupSwitches() const { return m_startupSwitches; }
  bool IsAutomation() const { return m_startupSwitches.IsAutomation(); }
  bool IsActiveX() const { return false; }

  // The main window while it exists, else null; the window clears it when it is destroyed.
  CVyMainWindowImpl* GetMainFrameImpl() const { return m_mainFrame; }
  void SetMainFrameImpl(CVyMainWindowImpl* mainFrame) { m_mainFrame = mainFrame; }

private:
  CVyStartupSwitches m_startupSwitches;
  CVyMainWindowImpl* m_mainFrame = nullptr;
};

// The one application object while it exists, else null.
CVyApplication* GetApp();
void SetApp(CVyApplication* application);
