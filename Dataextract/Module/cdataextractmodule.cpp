#include "Dataextract/Module/cdataextractmodule.h"

#include "EdCommandStack.h"

void CDataextractModule::initApp()
{
  if (OdEdCommandStackPtr stack = odedRegCmds())
    stack->addCommand(&m_extractData);
}

void CDataextractModule::uninitApp()
{
  if (OdEdCommandStackPtr stack = odedRegCmds())
    stack->removeCmd(&m_extractData);
}
