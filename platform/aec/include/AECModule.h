#pragma once

#include "RxModule.h"
#include "aec_export.h"

// The architecture SDK's module base as the program sees the property provider plug-in
// "Aecprops": a module that attaches and detaches the property providers of one family of
// architectural classes (1 AecBase, 2 AecArchBase, 4 AecStructureBase, 8 AecArchDACHBase).
class AEC_EXPORT AECModule : public OdRxModule
{
public:
  // Out of line, so that the class's type information lives in this library once and the program
  // and every module that derives from it meet the same AECModule.
  ~AECModule() override;

  // Each does nothing when the family is registered already / is not registered.
  virtual void registerProperties(int family) = 0;
  virtual void unregisterProperties(int family) = 0;
};
