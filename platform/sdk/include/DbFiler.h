#pragma once

#include "DbEnums.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "OdStreamBuf.h"
#include "OdString.h"
#include "RxObject.h"

class OdDbDatabase;
class OdGePoint2d;
class OdGePoint3d;
class OdGeVector2d;
class OdGeVector3d;
class OdGeScale3d;

// Base of the filers through which drawing objects file their fields.
class ODSDK_EXPORT OdDbFiler : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdDbFiler);

public:
  enum FilerType
  {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9
  };

  virtual FilerType filerType() const = 0;
  virtual OdDbDatabase* database() const = 0;
  virtual OdDb::DwgVersion dwgVersion() const;
  // The first error met while filing (eOk when none); reading on after an error is the caller's choice.
  virtual OdResult filerStatus() const;
  virtual void setFilerStatus(OdResult status);
  virtual void resetFilerStatus();

private:
  OdResult m_status = eOk;
};

// The binary filer interface (undo, clone, copy). Readers raise OdError(eEndOfFile) when the data
// ends before the value.
class ODSDK_EXPORT OdDbDwgFiler : public OdDbFiler
{
  ODRX_DECLARE_MEMBERS(OdDbDwgFiler);

public:
  // Position in bytes, and a move there from the start.
  virtual OdUInt64 tell() const = 0;
  virtual void seek(OdInt64 offset, OdDb::FilerSeekType seekType = OdDb::kSeekFromStart) = 0;

  virtual bool rdBool() = 0;
  virtual OdInt8 rdInt8() = 0;
  virtual OdUInt8 rdUInt8() = 0;
  virtual OdInt16 rdInt16() = 0;
  virtual OdUInt16 rdUInt16() = 0;
  virtual OdInt32 rdInt32() = 0;
  virtual OdUInt32 rdUInt32() = 0;
  virtual OdInt64 rdInt64() = 0;
  virtual OdUInt64 rdUInt64() = 0;
  virtual double rdDouble() = 0;
  virtual OdString rdString() = 0;
  virtual void rdBytes(void* buffer, OdUInt32 numBytes) = 0;
  // Bytes with their count.
  virtual void rdBinaryChunk(OdBinaryData& data) = 0;
  virtual OdGePoint2d rdPoint2d() = 0;
  virtual OdGePoint3d rdPoint3d() = 0;
  virtual OdGeVector2d rdVector2d() = 0;
  virtual OdGeVector3d rdVector3d() = 0;
  virtual OdGeScale3d rdScale3d() = 0;
  // An address of this process (in-memory filing only).
  virtual void* rdAddress() = 0;
  virtual OdDbHandle rdDbHandle() = 0;
  virtual OdDbObjectId rdSoftOwnershipId() = 0;
  virtual OdDbObjectId rdHardOwnershipId() = 0;
  virtual OdDbObjectId rdSoftPointerId() = 0;
  virtual OdDbObjectId rdHardPointerId() = 0;
  // A class written by wrClassTag: its name, and the registered class of that name (null when
  // none is registered: the reader can still skip what follows).
  virtual OdString rdClassName() = 0;
  OdRxClass* rdClassTag();

  virtual void wrBool(bool value) = 0;
  virtual void wrInt8(OdInt8 value) = 0;
  virtual void wrUInt8(OdUInt8 value) = 0;
  virtual void wrInt16(OdInt16 value) = 0;
  virtual void wrUInt16(OdUInt16 value) = 0;
  virtual void wrInt32(OdInt32 value) = 0;
  virtual void wrUInt32(OdUInt32 value) = 0;
  virtual void wrInt64(OdInt64 value) = 0;
  virtual void wrUInt64(OdUInt64 value) = 0;
  virtual void wrDouble(double value) = 0;
  virtual void wrString(const OdString& value) = 0;
  virtual void wrBytes(const void* buffer, OdUInt32 numBytes) = 0;
  virtual void wrBinaryChunk(const OdBinaryData& data) = 0;
  virtual void wrPoint2d(const OdGePoint2d& value) = 0;
  virtual void wrPoint3d(const OdGePoint3d& value) = 0;
  virtual void wrVector2d(const OdGeVector2d& value) = 0;
  virtual void wrVector3d(const OdGeVector3d& value) = 0;
  virtual void wrScale3d(const OdGeScale3d& value) = 0;
  virtual void wrAddress(const void* value) = 0;
  virtual void wrDbHandle(const OdDbHandle& value) = 0;
  virtual void wrSoftOwnershipId(const OdDbObjectId& id) = 0;
  virtual void wrHardOwnershipId(const OdDbObjectId& id) = 0;
  virtual void wrSoftPointerId(const OdDbObjectId& id) = 0;
  virtual void wrHardPointerId(const OdDbObjectId& id) = 0;
  virtual void wrClassName(const OdString& className) = 0;
  // Writes the class's name (an empty name for null).
  void wrClassTag(const OdRxClass* cls);
};

using OdDbFilerPtr = OdSmartPtr<OdDbFiler>;
using OdDbDwgFilerPtr = OdSmartPtr<OdDbDwgFiler>;
