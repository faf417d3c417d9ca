#pragma once

#include "OdExport.h"

// Value kinds of DXF group codes and of the resbuf type codes 5000..5027.
class ODSDK_EXPORT OdDxfCode
{
public:
  enum Type
  {
    Unknown = 0,
    Name = 1,
    String = 2,
    Bool = 3,
    Integer8 = 4,
    Integer16 = 5,
    Integer32 = 6,
    Double = 7,
    Angle = 8,
    Point = 9,
    BinaryChunk = 10,
    LayerName = 11,
    Handle = 12,
    ObjectId = 13,
    SoftPointerId = 14,
    HardPointerId = 15,
    SoftOwnershipId = 16,
    HardOwnershipId = 17,
    Integer64 = 18
  };

  // The value kind of a code, from the standard DXF group-code ranges.
  static Type _getType(int code);
};
