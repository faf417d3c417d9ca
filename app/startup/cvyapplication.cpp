#include "startup/cvyapplication.h"

#include "cvyappdatamanager.h"

namespace
{
CVyApplication* s_pApplication = nullptr;
// The support paths' progress reaches the application-data manager while the application runs.
CVyAppDataManagerProgress s_appDataProgress;
} // namespace

CVyApplication::CVyApplication(int& argc, char** argv)
  : QApplication(argc, argv), m_startupSwitches(argc, argv, QStringList())
{
  SetVyAppDataProgress(&s_appDataProgress);
}

CVyApplication::~CVyApplication()
{
  if (GetVyAppDataProgress() == &s_appDataProgress)
    SetVyAppDataProgress(nullptr);
  if (s_pApplication == this)
    s_pApplication = nullptr;
}

CVyApplication* GetApp() { return s_pApplication; }

void SetApp(CVyApplication* application) { s_pApplication = application; }
