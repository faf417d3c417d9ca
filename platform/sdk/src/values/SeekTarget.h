#pragma once

#include "OdError.h"
#include "OdStreamBuf.h"

// The absolute position a seek asks for; positions before the start or past the end are refused.
inline OdUInt64 odSeekTarget(OdUInt64 pos, OdUInt64 length, OdInt64 offset, OdDb::FilerSeekType type)
{
  OdInt64 base = 0;
  if (type == OdDb::kSeekFromCurrent)
    base = static_cast<OdInt64>(pos);
  else if (type == OdDb::kSeekFromEnd)
    base = static_cast<OdInt64>(length);
  const OdInt64 target = base + offset;
  if (target < 0 || static_cast<OdUInt64>(target) > length)
    throw OdError(eEndOfFile);
  return static_cast<OdUInt64>(target);
}
