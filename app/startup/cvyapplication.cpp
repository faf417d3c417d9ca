#include "startup/cvyapplication.h"

namespace
{
CVyApplication* s_pApplication = nullptr;
}

CVyApplication::CVyApplication(int& argc, char** argv)
  : QApplication(argc, argv), m_startupSwitches(argc, argv, QStringList())
{}

CVyApplication::~CVyApplication()
{
  if (s_pApplication == this)
    s_pApplication = nullptr;
}

CVyApplication* GetApp() { return s_pApplication; }

void SetApp(CVyApplication* application) { s_pApplication = application; }
