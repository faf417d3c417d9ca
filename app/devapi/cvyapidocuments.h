#pragma once

#include <QString>

#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"

// The program's documents and file search as the API's calls reach them.

inline CVyDocumentManager* VyApiDocumentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

inline CVyDocument* VyApiActiveDocument()
{
  CVyDocumentManager* manager = VyApiDocumentManager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

// The file found by the program's search; empty when there is none.
inline QString VyApiFoundFile(const wchar_t* name)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || !name || !*name)
    return QString();
  return hub->FindFile(CVyString(name)).toQString();
}
