#pragma once

#include "DbFiler.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GeVector3d.h"

class OdResBuf;

// The DXF filer interface: objects file themselves as a sequence of group codes and values.
// Reading: nextItem() moves to the next group and answers its code; the rd... members read the
// value of that group. Writing: each wr... member writes one group (points write x, y and z under
// code, code + 10 and code + 20). Implemented by the file filer of the DXF reader and writer and by
// the kernel's entity-list filer.
class ODSDK_EXPORT OdDbDxfFiler : public OdDbFiler
{
  ODRX_DECLARE_MEMBERS(OdDbDxfFiler);

public:
  enum
  {
    kDfltPrec = -1,
    kMaxPrec = 16
  };

  FilerType filerType() const override { return kBagFiler; }
  // Moves the read position (file filers only).
  virtual void seek(OdInt64 offset, OdDb::FilerSeekType seekType);
  virtual OdUInt64 tell() const;
  // Significant digits of written doubles.
  virtual int precision() const;
  virtual void setPrecision(int precision);
  // Writes the -3 group that starts extended data (DXF files write none).
  virtual void writeXDataStart();
  virtual bool includesDefaultValues() const;

  // Reading.
  virtual bool atEOF() = 0;
  // The next group is a 0 group, or there is none.
  virtual bool atEndOfObject() = 0;
  // The next group is extended data (1000 and above).
  virtual bool atExtendedData() = 0;
  // Consumes the next group when it is the subclass marker (100) of that name.
  virtual bool atSubclassData(const OdString& subClassName) = 0;
  // The code of the next group, which becomes the current one; -9999 past the end.
  virtual int nextItem() = 0;
  // Makes the current group the next one again.
  virtual void pushBackItem() = 0;
  // Consumes the next group when it starts an embedded object (101 "Embedded Object").
  virtual bool atEmbeddedObjectStart();
  // A value the object's reader mended (out of its range, not finite): a file's reader names it
  // among the read's repairs, where the current group stands; other filers pass it over.
  virtual void noteRepair(const OdString& what);

  virtual OdString rdString() = 0;
  virtual bool rdBool() = 0;
  virtual OdInt8 rdInt8() = 0;
  virtual OdInt16 rdInt16() = 0;
  virtual OdInt32 rdInt32() = 0;
  virtual OdInt64 rdInt64() = 0;
  virtual OdUInt8 rdUInt8() = 0;
  virtual OdUInt16 rdUInt16() = 0;
  virtual OdUInt32 rdUInt32() = 0;
  virtual OdUInt64 rdUInt64() = 0;
  virtual OdDbHandle rdHandle() = 0;
  virtual OdDbObjectId rdObjectId() = 0;
  virtual double rdAngle() = 0;
  virtual double rdDouble() = 0;
  // Points and vectors: the current group is the x value; the y (and z) groups follow.
  virtual void rdPoint2d(OdGePoint2d& point) = 0;
  virtual void rdPoint3d(OdGePoint3d& point) = 0;
  virtual void rdVector2d(OdGeVector2d& vector) = 0;
  virtual void rdVector3d(OdGeVector3d& vector) = 0;
  virtual void rdScale3d(OdGeScale3d& scale) = 0;
  // Reads the current group and those of the same code that follow (310 data split in chunks).
  virtual void rdBinaryChunk(OdBinaryData& data) = 0;
  // Writes the current group of another filer unchanged.
  virtual void copyItem(OdDbDxfFiler* pSource) = 0;

  // Writing.
  virtual void wrName(int groupCode, const OdString& value) = 0;
  virtual void wrString(int groupCode, const OdString& value) = 0;
  virtual void wrBool(int groupCode, bool value) = 0;
  virtual void wrInt8(int groupCode, OdInt8 value) = 0;
  virtual void wrUInt8(int groupCode, OdUInt8 value) = 0;
  virtual void wrInt16(int groupCode, OdInt16 value) = 0;
  virtual void wrUInt16(int groupCode, OdUInt16 value) = 0;
  virtual void wrInt32(int groupCode, OdInt32 value) = 0;
  virtual void wrUInt32(int groupCode, OdUInt32 value) = 0;
  virtual void wrInt64(int groupCode, OdInt64 value) = 0;
  virtual void wrUInt64(int groupCode, OdUInt64 value) = 0;
  virtual void wrHandle(int groupCode, const OdDbHandle& value) = 0;
  // A null id writes handle 0 (kept where the format needs the group).
  virtual void wrObjectId(int groupCode, const OdDbObjectId& value) = 0;
  virtual void wrAngle(int groupCode, double value, int precision = kDfltPrec) = 0;
  virtual void wrDouble(int groupCode, double value, int precision = kDfltPrec) = 0;
  virtual void wrPoint2d(int groupCode, const OdGePoint2d& value, int precision = kDfltPrec) = 0;
  virtual void wrPoint3d(int groupCode, const OdGePoint3d& value, int precision = kDfltPrec) = 0;
  virtual void wrVector2d(int groupCode, const OdGeVector2d& value, int precision = kDfltPrec) = 0;
  virtual void wrVector3d(int groupCode, const OdGeVector3d& value, int precision = kDfltPrec) = 0;
  virtual void wrScale3d(int groupCode, const OdGeScale3d& value, int precision = kDfltPrec) = 0;
  // Binary data as groups of the code of at most 127 bytes each.
  virtual void wrBinaryChunk(int groupCode, const OdUInt8* pBuffer, OdUInt32 numBytes) = 0;
  // Starts an object embedded in the current one (paragraph text's columns).
  virtual void wrEmbeddedObjectStart();

  // Helpers over the members above.
  void wrSubclassMarker(const OdString& subClassName) { wrString(100, subClassName); }
  // The same for a marker given as a literal: a filer writing text may take it without a copy.
  virtual void wrSubclassMarker(const OdChar* subClassName) { wrString(100, OdString(subClassName)); }
  void wrBinaryChunk(int groupCode, const OdBinaryData& data);
  // Optional groups: written only when the value differs from the default (or defaults are wanted).
  void wrDoubleOpt(int groupCode, double value, double defaultValue);
  void wrInt16Opt(int groupCode, OdInt16 value, OdInt16 defaultValue);
  void wrStringOpt(int groupCode, const OdString& value);
  // A normal written only when it is not the z axis.
  void wrVector3dOpt(int groupCode, const OdGeVector3d& value, const OdGeVector3d& defaultValue);

private:
  int m_precision = kMaxPrec;
};

using OdDbDxfFilerPtr = OdSmartPtr<OdDbDxfFiler>;
