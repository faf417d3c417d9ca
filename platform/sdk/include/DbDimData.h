#pragma once

#include "DbDimension.h"
#include "OdArray.h"

// A dimension that a grip shows while it hovers or drags: the dimension itself (outside any
// drawing), the entity it measures and how it is shown (the flag word's bits below).
class ODSDK_EXPORT OdDbDimData
{
public:
  enum Flags
  {
    kDimEditable = 0x1,
    kDimInvisible = 0x2,
    kDimFocal = 0x4,
    kDimHideIfValueIsZero = 0x8,
    kDimResultantLength = 0x20,
    kDimDeltaLength = 0x40,
    kDimResultantAngle = 0x80,
    kDimDeltaAngle = 0x100
  };

  OdDbDimData() = default;
  explicit OdDbDimData(OdDbDimension* dimension, unsigned bitFlags = 0) : m_dimension(dimension), m_flags(bitFlags) {}

  OdDbDimension* dimension() const { return m_dimension.get(); }
  void setDimension(OdDbDimension* dimension) { m_dimension = dimension; }
  const OdDbObjectId& ownerId() const { return m_owner; }
  void setOwnerId(const OdDbObjectId& id) { m_owner = id; }
  unsigned bitFlags() const { return m_flags; }
  void setBitFlags(unsigned flags) { m_flags = flags; }
  bool isInvisible() const { return (m_flags & kDimInvisible) != 0; }

private:
  OdDbDimensionPtr m_dimension;
  OdDbObjectId m_owner;
  unsigned m_flags = 0;
};
// The caller deletes the data it is given.
using OdDbDimDataPtrArray = OdArray<OdDbDimData*, OdMemoryAllocator<OdDbDimData*>>;
