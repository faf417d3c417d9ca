#pragma once

#include "DbObjectId.h"
#include "DxfCode.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OdString.h"
#include "RxObject.h"

class OdDbDatabase;
class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

// Results of input and LISP calls, with the resbuf type codes of the same numbers.
#ifndef RTNONE
#define RTNONE 5000
#endif
#ifndef RTNORM
#define RTNORM 5100
#endif
#ifndef RTERROR
#define RTERROR (-5001)
#endif
#ifndef RTCAN
#define RTCAN (-5002)
#endif
#ifndef RTREJ
#define RTREJ (-5003)
#endif
#ifndef RTKWORD
#define RTKWORD (-5005)
#endif
#ifndef RTMODELESS
#define RTMODELESS 5027
#endif

// One typed value and the link to the next: chains carry argument lists ((type, value) pairs
// ended by 5000), input results, LISP values and entity data.
//
// A buffer holds a value of the kind its last setter gave (or none: IsNull). Getters convert
// between integer kinds and from integers to double; they read a buffer without a value as the
// type's default (0, empty text, null id); any other kind raises OdError(eInvalidResBuf).
class ODSDK_EXPORT OdResBuf : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdResBuf);

public:
  enum ValueType
  {
    // Resbuf codes.
    kRtNone = 5000,
    kRtDouble = 5001,
    kRtPoint = 5002,
    kRtInt16 = 5003,
    kRtAngle = 5004,
    kRtString = 5005,
    kRtEntName = 5006,
    kRtPickSet = 5007,
    kRtOrient = 5008,
    kRt3dPoint = 5009,
    kRtInt32 = 5010,
    kRtColor = 5011,
    kRtVoid = 5014,
    kRtListBeg = 5016,
    kRtListEnd = 5017,
    kRtDote = 5018,
    kRtNil = 5019, // LISP's nil answer
    kRtDxf0 = 5020,
    kRtT = 5021,
    kRtBinaryChunk = 5022,
    kRtResBuf = 5023,
    kRtModeless = 5027,
    kRtNorm = 5100,
    kRtError = -5001,
    kRtCancel = -5002,
    kRtReject = -5003,
    kRtFail = -5004,
    kRtKeyword = -5005,

    // DXF group codes.
    kDxfInvalid = -9999,
    kDxfEntityName = -1,
    kDxfXDataStart = -3,
    kDxfStart = 0,
    kDxfText = 1,
    kDxfSymbolTableName = 2,
    kDxfBlockName = 2,
    kDxfAttributeTag = 2,
    kDxfDescription = 3,
    kDxfHandle = 5,
    kDxfLinetypeName = 6,
    kDxfTextStyleName = 7,
    kDxfLayerName = 8,
    kDxfXCoord = 10,
    kDxfYCoord = 20,
    kDxfZCoord = 30,
    kDxfElevation = 38,
    kDxfThickness = 39,
    kDxfReal = 40,
    kDxfAngle = 50,
    kDxfVisibility = 60,
    kDxfColor = 62,
    kDxfInt16 = 70,
    kDxfInt32 = 90,
    kDxfSubclass = 100,
    kDxfEmbeddedObjectStart = 101,
    kDxfControlString = 102,
    kDxfInt64 = 160,
    kDxfNormalX = 210,
    kDxfInt8 = 280,
    kDxfBool = 290,
    kDxfXTextString = 300,
    kDxfBinaryChunk = 310,
    kDxfArbHandle = 320,
    kDxfSoftPointerId = 330,
    kDxfHardPointerId = 340,
    kDxfSoftOwnershipId = 350,
    kDxfHardOwnershipId = 360,
    kDxfComment = 999,
    kDxfXdAsciiString = 1000, // also the typed text token of the command processor
    kDxfRegAppName = 1001,
    kDxfXdControlString = 1002,
    kDxfXdLayerName = 1003,
    kDxfXdBinaryChunk = 1004,
    kDxfXdHandle = 1005,
    kDxfXdXCoord = 1010,
    kDxfXdReal = 1040,
    kDxfXdDist = 1041,
    kDxfXdScale = 1042,
    kDxfXdInteger16 = 1070,
    kDxfXdInteger32 = 1071
  };

  // A buffer of that type without a value; works whether or not the SDK's classes are registered.
  static OdResBufPtr newRb(int restype = kRtNone);

  int restype() const { return m_type; }
  void setRestype(int restype) { m_type = restype; }

  // The chain. setNext answers the new next buffer, so that chains build link by link; a buffer
  // that would make the chain a loop raises OdError(eInvalidInput).
  OdResBufPtr next() const { return m_next; }
  OdResBufPtr setNext(OdResBuf* next);
  // The chain's last buffer (this one when it has no next).
  OdResBufPtr last() const;
  // Puts the chain starting at rb between this buffer and its next; answers rb.
  OdResBufPtr insert(OdResBuf* rb);

  // True while no value was set.
  bool IsNull() const { return m_kind == Kind::None; }

  // Lent, not copied: valid while the buffer lives and keeps its value. A text is read in line
  // (every token of a script line is one).
  const OdString& getString() const { return m_kind == Kind::String ? m_string : otherKindString(); }
  void setString(const OdString& value);
  void setString(OdString&& value);
  bool getBool() const;
  void setBool(bool value);
  OdInt8 getInt8() const;
  void setInt8(OdInt8 value);
  OdInt16 getInt16() const;
  void setInt16(OdInt16 value);
  OdInt32 getInt32() const;
  void setInt32(OdInt32 value);
  OdInt64 getInt64() const;
  void setInt64(OdInt64 value);
  double getDouble() const;
  void setDouble(double value);
  // Points and vectors share one value: a 2D one reads back with z = 0.
  OdGePoint2d getPoint2d() const;
  void setPoint2d(const OdGePoint2d& value);
  OdGePoint3d getPoint3d() const;
  void setPoint3d(const OdGePoint3d& value);
  OdGeVector2d getVector2d() const;
  void setVector2d(const OdGeVector2d& value);
  OdGeVector3d getVector3d() const;
  void setVector3d(const OdGeVector3d& value);
  // The stored id; an id set without a database takes the one given here.
  OdDbObjectId getObjectId(OdDbDatabase* database) const;
  void setObjectId(const OdDbObjectId& id);
  // A handle also reads back as its hexadecimal text, and a text or an id as a handle.
  OdDbHandle getHandle() const;
  void setHandle(const OdDbHandle& handle);
  // The selection set of a 5007 buffer, held as a counted object.
  OdRxObjectPtr getPickSet() const;
  void setPickSet(const OdRxObject* selectionSet);
  const OdBinaryData& getBinaryChunk() const;
  void setBinaryChunk(const OdBinaryData& data);

  // This buffer alone (no next), and the whole chain from here.
  OdRxObjectPtr clone() const override;
  OdResBufPtr cloneChain() const;
  // Type and value of another resbuf; the chain link stays.
  void copyFrom(const OdRxObject* source) override;
  int comparedTo(const OdRxObject* other) const override;
  bool isEqualTo(const OdRxObject* other) const override;

  // Type first, then value: -1, 0 or 1. Only this buffer, not its chain.
  int compare(const OdResBuf& other) const;
  bool operator==(const OdResBuf& other) const { return compare(other) == 0; }
  bool operator!=(const OdResBuf& other) const { return compare(other) != 0; }
  bool operator<(const OdResBuf& other) const { return compare(other) < 0; }

protected:
  OdResBuf();
  ~OdResBuf() override;

private:
  enum class Kind : OdUInt8
  {
    None,
    Bool,
    Int8,
    Int16,
    Int32,
    Int64,
    Double,
    Point,
    String,
    Handle,
    ObjectId,
    PickSet,
    Binary
  };

  void clearValue();
  bool isInteger() const;
  const OdString& otherKindString() const;

  int m_type = kRtNone;
  Kind m_kind = Kind::None;
  OdInt64 m_int = 0;
  double m_xyz[3] = {0.0, 0.0, 0.0};
  mutable OdString m_string;
  OdDbObjectId m_id;
  OdRxObjectPtr m_pickSet;
  OdBinaryData m_binary;
  OdResBufPtr m_next;
};
