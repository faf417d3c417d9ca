#pragma once

#include "RxObject.h"
#include "custblocks_export.h"

// The property palette's extensions for the block editor's authoring entities and for block
// references of customizable blocks; the block service sorts a mixed selection's classes by them.
class CUSTBLOCKS_EXPORT CVyPropertyBlockEditorEntityPE : public OdRxObject
{
public:
  ODRX_DECLARE_MEMBERS(CVyPropertyBlockEditorEntityPE);
  // The class that stands for all authoring entities of a mixed selection.
  static OdRxClass* GetBasePEClass() { return desc(); }
};

// The block references' extension (Properties/VyBlockInstancePE.h).
#include "VyBlockInstancePE.h"
