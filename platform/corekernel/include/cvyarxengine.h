#pragma once

#include "corekernel_export.h"

class OdDbObject;

// The engine that runs add-in applications of the developer interface. The program installs it
// once it has one; until then GetVyARXEngine answers null and such add-ins do not run.
class COREKERNEL_EXPORT CVyARXEngine
{
public:
  virtual ~CVyARXEngine();

  // A drawing object is about to be destroyed: add-ins holding it let go (nothing by default).
  virtual void OnObjectDestroyed(const OdDbObject* object);
};

// The installed engine; null while none is installed.
COREKERNEL_EXPORT CVyARXEngine* GetVyARXEngine();
// Not owned; null removes it.
COREKERNEL_EXPORT void SetVyARXEngine(CVyARXEngine* engine);
