#pragma once

#include "RxModule.h"

// The architecture SDK's module base as the program sees the property provider plug-in
// "Aecprops": a module that attaches and detaches the property providers of one family of
// architectural classes (1 AecBase, 2 AecArchBase, 4 AecStructureBase, 8 AecArchDACHBase).
// Stands here until the architecture SDK stand-in exists; it then moves there unchanged.
class AECModule : public OdRxModule
{
public:
  // Each does nothing when the family is registered already / is not registered.
  virtual void registerProperties(int family) = 0;
  virtual void unregisterProperties(int family) = 0;
};
