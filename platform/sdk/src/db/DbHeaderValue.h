#pragma once

// Filing, comparison and result-buffer forms of the header value types.

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "CmColor.h"
#include "DbEnums.h"
#include "DbFiler.h"
#include "DbObjectId.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdCodePage.h"
#include "OdDbDate.h"
#include "OdError.h"
#include "OdString.h"
#include "ResBuf.h"

namespace oddb_hv
{
// Whether an integer given by name or read from a record is one of the enum's values (any, for
// the enums without a list).
template <class E>
inline bool isEnumValue(E, OdInt32)
{
  return true;
}
inline bool isEnumValue(OdDb::MeasurementValue, OdInt32 i)
{
  return i == OdDb::kEnglish || i == OdDb::kMetric;
}
inline bool isEnumValue(OdDb::ProxyImage, OdInt32 i)
{
  return i >= OdDb::kProxyNotShow && i <= OdDb::kProxyBoundingBox;
}
inline bool isEnumValue(OdDb::UnitsValue, OdInt32 i)
{
  return i >= OdDb::kUnitsUndefined && i <= OdDb::kUnitsMax;
}
inline bool isEnumValue(OdCodePageId, OdInt32 i) { return i >= CP_UNDEFINED && i < CP_CNT; }
inline bool isEnumValue(OdDb::SaveType, OdInt32 i) { return i == OdDb::kDwg || i == OdDb::kDxf; }
inline bool isEnumValue(OdDb::LineWeight, OdInt32 i)
{
  static const OdInt32 weights[] = {0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40, 50, 53, 60,
                                    70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
  for (OdInt32 w : weights)
    if (w == i)
      return true;
  return false;
}

inline void write(OdDbDwgFiler* f, bool v) { f->wrBool(v); }
inline void write(OdDbDwgFiler* f, OdInt8 v) { f->wrInt8(v); }
inline void write(OdDbDwgFiler* f, OdInt16 v) { f->wrInt16(v); }
inline void write(OdDbDwgFiler* f, OdInt32 v) { f->wrInt32(v); }
inline void write(OdDbDwgFiler* f, double v) { f->wrDouble(v); }
inline void write(OdDbDwgFiler* f, const OdString& v) { f->wrString(v); }
inline void write(OdDbDwgFiler* f, const OdGePoint2d& v) { f->wrPoint2d(v); }
inline void write(OdDbDwgFiler* f, const OdGePoint3d& v) { f->wrPoint3d(v); }
inline void write(OdDbDwgFiler* f, const OdGeVector3d& v) { f->wrVector3d(v); }
inline void write(OdDbDwgFiler* f, const OdDbObjectId& v) { f->wrHardPointerId(v); }
inline void write(OdDbDwgFiler* f, const OdDbDate& v) { f->wrInt64(v.packedValue()); }
inline void write(OdDbDwgFiler* f, const OdCmColor& v) { v.dwgOut(f); }
template <class E, typename = std::enable_if_t<std::is_enum<E>::value>>
inline void write(OdDbDwgFiler* f, E v)
{
  f->wrInt32(static_cast<OdInt32>(v));
}

inline void read(OdDbDwgFiler* f, bool& v) { v = f->rdBool(); }
inline void read(OdDbDwgFiler* f, OdInt8& v) { v = f->rdInt8(); }
inline void read(OdDbDwgFiler* f, OdInt16& v) { v = f->rdInt16(); }
inline void read(OdDbDwgFiler* f, OdInt32& v) { v = f->rdInt32(); }
inline void read(OdDbDwgFiler* f, double& v) { v = f->rdDouble(); }
inline void read(OdDbDwgFiler* f, OdString& v) { v = f->rdString(); }
inline void read(OdDbDwgFiler* f, OdGePoint2d& v) { v = f->rdPoint2d(); }
inline void read(OdDbDwgFiler* f, OdGePoint3d& v) { v = f->rdPoint3d(); }
inline void read(OdDbDwgFiler* f, OdGeVector3d& v) { v = f->rdVector3d(); }
inline void read(OdDbDwgFiler* f, OdDbObjectId& v) { v = f->rdHardPointerId(); }
inline void read(OdDbDwgFiler* f, OdDbDate& v)
{
  // A damaged record must not hold a date past the days a date counts.
  const OdInt64 packed = f->rdInt64();
  if (packed < static_cast<OdInt64>(INT32_MIN) * OdTimeStamp::kMsecsPerDay ||
      packed / OdTimeStamp::kMsecsPerDay > INT32_MAX)
    throw OdError(eInvalidInput);
  v.setPackedValue(packed);
}
inline void read(OdDbDwgFiler* f, OdCmColor& v) { v.dwgIn(f); }
template <class E, typename = std::enable_if_t<std::is_enum<E>::value>>
inline void read(OdDbDwgFiler* f, E& v)
{
  // A damaged record must not leave a value the enum does not hold (a code page past the table).
  const OdInt32 i = f->rdInt32();
  if (!isEnumValue(E{}, i))
    throw OdError(eInvalidInput);
  v = static_cast<E>(i);
}

template <class T>
inline bool equal(const T& a, const T& b)
{
  return a == b;
}
inline bool equal(const OdString& a, const OdString& b) { return a.compare(b) == 0; }
inline bool equal(double a, double b) { return a == b; }

// Result-buffer forms: integers and flags as 5003 (5010 for 32 bits), reals 5001, texts 5005,
// 2D points 5002, 3D points and vectors 5009, ids 5006, dates as a real Julian date.
inline OdResBufPtr toRb(bool v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
  rb->setInt16(v ? 1 : 0);
  return rb;
}
inline OdResBufPtr toRb(OdInt8 v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
  rb->setInt16(v);
  return rb;
}
inline OdResBufPtr toRb(OdInt16 v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt16);
  rb->setInt16(v);
  return rb;
}
inline OdResBufPtr toRb(OdInt32 v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtInt32);
  rb->setInt32(v);
  return rb;
}
inline OdResBufPtr toRb(double v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtDouble);
  rb->setDouble(v);
  return rb;
}
inline OdResBufPtr toRb(const OdString& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(v);
  return rb;
}
inline OdResBufPtr toRb(const OdGePoint2d& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtPoint);
  rb->setPoint2d(v);
  return rb;
}
inline OdResBufPtr toRb(const OdGePoint3d& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  rb->setPoint3d(v);
  return rb;
}
inline OdResBufPtr toRb(const OdGeVector3d& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRt3dPoint);
  rb->setVector3d(v);
  return rb;
}
inline OdResBufPtr toRb(const OdDbObjectId& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtEntName);
  rb->setObjectId(v);
  return rb;
}
inline OdResBufPtr toRb(const OdDbDate& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtDouble);
  rb->setDouble(v.julianDay() + v.msecsPastMidnight() / 86400000.0);
  return rb;
}
// A colour by name reads as its text: "BYLAYER", "BYBLOCK", "1" to "255" or "RGB:r,g,b".
inline OdResBufPtr toRb(const OdCmColor& v)
{
  OdResBufPtr rb = OdResBuf::newRb(OdResBuf::kRtString);
  rb->setString(v.getDescription());
  return rb;
}
template <class E, typename = std::enable_if_t<std::is_enum<E>::value>>
inline OdResBufPtr toRb(E v)
{
  return toRb(static_cast<OdInt16>(v));
}

// False when the buffer holds no value of a fitting kind.
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, bool& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdInt8& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdInt16& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdInt32& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, double& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdString& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdGePoint2d& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdGePoint3d& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdGeVector3d& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdDbObjectId& v);
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdDbDate& v);
// An index (0 by block, 1 to 255, 256 by layer) or the colour's text as toRb makes it.
bool fromRb(const OdResBuf* rb, OdDbDatabase* db, OdCmColor& v);
template <class E, typename = std::enable_if_t<std::is_enum<E>::value>>
inline bool fromRb(const OdResBuf* rb, OdDbDatabase* db, E& v)
{
  OdInt32 i = 0;
  if (!fromRb(rb, db, i) || !isEnumValue(E{}, i))
    return false;
  v = static_cast<E>(i);
  return true;
}
} // namespace oddb_hv
