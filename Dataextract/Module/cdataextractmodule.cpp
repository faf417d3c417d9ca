/*
 * Connects the module's member commands and reactor to the application on load and disconnects
 * them on unload. The command stack and the document manager are each skipped when not available,
 * while the hold on the entity properties is taken and released in any case.
 */
#include "Dataextract/Module/cdataextractmodule.h"

#include "EdCommandStack.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyproperties.h"
#include "cvysystemservices.h"

namespace
{
CVyDocumentManager* documents()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}
} // namespace

void CDataextractModule::initApp()
{
  // Every entity's general properties (layer, colour ...) become columns of an extraction.
  vyEntityPropertiesHold();
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    stack->addCommand(&m_extractData);
    stack->addCommand(&m_extractDataCommandLine);
    stack->addCommand(&m_updateDataLink);
  }
  if (CVyDocumentManager* manager = documents()) {
    manager->AddReactor(&m_reactor);
    // Drawings already open get the database reactor too.
    m_reactor.attachAll(manager);
  }
}

// The property hold, taken first on load, is released last, after the commands and the reactor
// that work with extractions are gone.
void CDataextractModule::uninitApp()
{
  if (OdEdCommandStackPtr stack = odedRegCmds()) {
    stack->removeCmd(&m_extractData);
    stack->removeCmd(&m_extractDataCommandLine);
    stack->removeCmd(&m_updateDataLink);
  }
  if (CVyDocumentManager* manager = documents()) {
    manager->RemoveReactor(&m_reactor);
    m_reactor.detachAll(manager);
  }
  vyEntityPropertiesRelease();
}
