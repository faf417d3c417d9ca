#pragma once

#include "DbEnums.h"
#include "DbObjectId.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdCodePage.h"
#include "OdDbDate.h"
#include "OdString.h"
#include "OdTimeStamp.h"
#include "ResBuf.h"
#include "corekernel_export.h"

class OdDbDwgFiler;
class CVyDatabase;

// One system-variable value that moves between a typed value, a resbuf and a DWG filer.
//
// Resbuf type codes made by the constructors: short, code page, line weight and proxy image
// 5003; int and unsigned int 5010 (the unsigned bit pattern); signed char 280; bool 290; double
// 5001; text 5005; 2D point 5002; 3D point and vector 5009; object id 5006; time stamp 160 (its
// packed value). An unsigned short goes in widened to int, a date as its time stamp.
//
// Conversions read the value as the resbuf's getters do: integer kinds convert among themselves,
// integers also to double; any other pairing, or a variant made from a null resbuf, throws
// OdError.
class COREKERNEL_EXPORT CVyResBufVariant
{
public:
  CVyResBufVariant(short value);
  CVyResBufVariant(int value);
  CVyResBufVariant(unsigned int value);
  CVyResBufVariant(signed char value);
  CVyResBufVariant(bool value);
  CVyResBufVariant(double value);
  CVyResBufVariant(const OdString& value);
  CVyResBufVariant(const OdGePoint2d& value);
  CVyResBufVariant(const OdGePoint3d& value);
  CVyResBufVariant(const OdGeVector3d& value);
  CVyResBufVariant(const OdDbObjectId& value);
  CVyResBufVariant(OdCodePageId value);
  CVyResBufVariant(OdDb::LineWeight value);
  CVyResBufVariant(OdDb::ProxyImage value);
  CVyResBufVariant(const OdTimeStamp& value);
  // The value of a resbuf handed over by the SDK for the given drawing; the resbuf is copied, so
  // later changes to it do not reach the variant. Ids are taken as the resbuf holds them.
  CVyResBufVariant(OdSmartPtr<OdResBuf> rb, const CVyDatabase* database);
  // A pointer would silently become the bool constructor: text goes in as OdString.
  CVyResBufVariant(const void*) = delete;

  CVyResBufVariant(const CVyResBufVariant& other);
  CVyResBufVariant& operator=(const CVyResBufVariant& other);
  ~CVyResBufVariant();

  // A new resbuf holding the value (null for a variant made from a null resbuf).
  OdSmartPtr<OdResBuf> GetResBuf() const;

  operator short() const;
  operator int() const;
  operator unsigned int() const;
  operator unsigned short() const;
  operator signed char() const;
  operator bool() const;
  operator double() const;
  operator OdString() const;
  operator OdGePoint2d() const;
  operator OdGePoint3d() const;
  operator OdGeVector3d() const;
  operator OdDbObjectId() const;
  operator OdCodePageId() const;
  operator OdDb::LineWeight() const;
  operator OdDb::ProxyImage() const;
  operator OdTimeStamp() const;
  operator OdDbDate() const;

  // The type code and the value, so that Read restores both whatever the variant held before.
  void Write(OdDbDwgFiler* filer) const;
  void Read(OdDbDwgFiler* filer);

private:
  const OdResBuf& value() const;
  OdInt64 integer() const;

  OdResBufPtr m_rb;
};
