#pragma once

#include "DbLayoutManager.h"
#include "corekernel_export.h"

// A layout reactor of the application. The database extension tells only reactors of this class
// that a layout is about to become, or stop being, the current one.
class COREKERNEL_EXPORT CVyLayoutManagerReactor : public OdDbLayoutManagerReactor
{
public:
  ~CVyLayoutManagerReactor() override;
};
