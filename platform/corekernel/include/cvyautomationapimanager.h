#pragma once

#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;

// The automation API of products that have one: loads its library and vets commands sent by
// automation clients. This product has none: GetVyAutomationApiManager() answers null until a
// module installs one.
class COREKERNEL_EXPORT CVyAutomationApiManager
{
public:
  virtual ~CVyAutomationApiManager();
  virtual bool Init() = 0;
  virtual void Uninit() = 0;
  virtual bool LoadLibrary(const CVyString& path) = 0;
  // Whether the command may run in the document.
  virtual bool Check(const CVyString& command, CVyDocument* document) = 0;
};

COREKERNEL_EXPORT void SetVyAutomationApiManager(CVyAutomationApiManager* manager);
COREKERNEL_EXPORT CVyAutomationApiManager* GetVyAutomationApiManager();
