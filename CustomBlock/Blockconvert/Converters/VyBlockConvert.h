#pragma once

// Turns one dynamic block definition into a customizable block, in place or into a new block.
#include "DbObjectId.h"
#include "OdArray.h"
#include "cvystring.h"

class CVyCommandContext;

namespace VyCustBlockConverter
{
enum
{
  kConvertDone = 5100,
  kConvertFailed = -5001
};

// The drawing is the block's own. Each conversion runs in a transaction of its own: a failure, or
// an error raised inside, takes back everything it changed. The counts are given out only on
// success; rejected is added to.
__attribute__((visibility("default"))) int Convert(CVyCommandContext* context, const OdDbObjectId& blockId,
                                                   const CVyString& newName,
                                                   const OdArray<OdDbObjectId>* references, bool reset,
                                                   OdDbObjectId* convertedId, unsigned int* converted,
                                                   unsigned int* rejected);
} // namespace VyCustBlockConverter
