#include "documents/cvydocumentmanagerfactory.h"

#include "cvydocumentmanagerimpl.h"

CVyDocumentManager* VyCreateDocumentManager() { return new CVyDocumentManagerImpl(); }

void VyDestroyDocumentManager(CVyDocumentManager* manager)
{
  auto* impl = dynamic_cast<CVyDocumentManagerImpl*>(manager);
  if (!impl)
    return;
  impl->Destroy();
  delete impl;
}
