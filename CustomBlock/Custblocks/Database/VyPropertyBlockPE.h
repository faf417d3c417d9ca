#pragma once

#include "RxObject.h"
#include "custblocks_export.h"

#include "VyPropertyBlockEditorEntityPE.h"

// The property palette's extension for block references of customizable blocks; the block
// service sorts a mixed selection's classes by it and by the editor entities' one.
class CUSTBLOCKS_EXPORT CVyPropertyBlockInstancePE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyBlockInstancePE);
};
