#include "webview/Module/CWebviewModule.h"

CWebviewModule::CWebviewModule() = default;

CWebviewModule::~CWebviewModule() { m_initialised = false; }

void CWebviewModule::initApp()
{
  if (m_initialised)
    return;
  if (CWebviewManager* manager = CWebviewManager::GetManager())
    manager->SetFactory(&m_factory);
  m_initialised = true;
  // Qt WebEngine starts with its first view; Qt 5 has no public call to start or stop it.
}

void CWebviewModule::uninitApp()
{
  if (!m_initialised)
    return;
  if (CWebviewManager* manager = CWebviewManager::GetManager())
    manager->SetFactory(nullptr);
  m_initialised = false;
}
