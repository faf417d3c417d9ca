#pragma once

#include "DbDxfFiler.h"
#include "qpxresbuf.h"

class CVyAPIImpl;
class OdDbObject;
class OdRxClass;

// The DXF filer whose file is an entity list: an object's DXF writer appends one node per group
// (the node's type is the group code), its DXF reader reads the nodes back. Lives on the stack for
// one build or one write-back.
class CVyBagFilerImpl : public OdDbDxfFiler
{
public:
  void addRef() override {}
  void release() override {}

  // Reading starts at the list's first node; the list stays the caller's.
  void init(OdDbDatabase* database, OdDb::DwgVersion version, qpx_resbufW* list, CVyAPIImpl* api);
  void setIncludesDefaultValues(bool include) { m_includeDefaults = include; }
  // The head of the list written so far; the caller takes it.
  qpx_resbufW* takeResBuf();
  // The write failed for want of memory: the list is not whole.
  bool failed() const { return m_failed; }
  int currentGroupCode();

  FilerType filerType() const override { return kBagFiler; }
  OdDbDatabase* database() const override { return m_database; }
  OdDb::DwgVersion dwgVersion() const override { return m_version; }
  int precision() const override { return kDfltPrec; }
  void writeXDataStart() override;
  bool includesDefaultValues() const override { return m_includeDefaults; }

  bool atEOF() override;
  bool atEndOfObject() override;
  bool atExtendedData() override;
  bool atSubclassData(const OdString& name) override;
  int nextItem() override;
  void pushBackItem() override;
  // A place in the list to come back to: readers of the R12 form look ahead for the common
  // groups, which may stand anywhere.
  OdUInt64 tell() const override;
  void seek(OdInt64 offset, OdDb::FilerSeekType seekType) override;

  OdString rdString() override;
  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdInt16 rdInt16() override;
  OdInt32 rdInt32() override;
  OdInt64 rdInt64() override;
  OdUInt8 rdUInt8() override;
  OdUInt16 rdUInt16() override;
  OdUInt32 rdUInt32() override;
  OdUInt64 rdUInt64() override;
  OdDbHandle rdHandle() override;
  OdDbObjectId rdObjectId() override;
  double rdAngle() override;
  double rdDouble() override;
  void rdPoint2d(OdGePoint2d& point) override;
  void rdPoint3d(OdGePoint3d& point) override;
  void rdVector2d(OdGeVector2d& vector) override;
  void rdVector3d(OdGeVector3d& vector) override;
  void rdScale3d(OdGeScale3d& scale) override;
  void rdBinaryChunk(OdBinaryData& data) override;
  void copyItem(OdDbDxfFiler* source) override;

  void wrName(int code, const OdString& value) override;
  void wrString(int code, const OdString& value) override;
  void wrBool(int code, bool value) override;
  void wrInt8(int code, OdInt8 value) override;
  void wrUInt8(int code, OdUInt8 value) override;
  void wrInt16(int code, OdInt16 value) override;
  void wrUInt16(int code, OdUInt16 value) override;
  void wrInt32(int code, OdInt32 value) override;
  void wrUInt32(int code, OdUInt32 value) override;
  void wrInt64(int code, OdInt64 value) override;
  void wrUInt64(int code, OdUInt64 value) override;
  void wrHandle(int code, const OdDbHandle& value) override;
  void wrObjectId(int code, const OdDbObjectId& value) override;
  void wrAngle(int code, double value, int precision = kDfltPrec) override;
  void wrDouble(int code, double value, int precision = kDfltPrec) override;
  void wrPoint2d(int code, const OdGePoint2d& value, int precision = kDfltPrec) override;
  void wrPoint3d(int code, const OdGePoint3d& value, int precision = kDfltPrec) override;
  void wrVector2d(int code, const OdGeVector2d& value, int precision = kDfltPrec) override;
  void wrVector3d(int code, const OdGeVector3d& value, int precision = kDfltPrec) override;
  void wrScale3d(int code, const OdGeScale3d& value, int precision = kDfltPrec) override;
  void wrBinaryChunk(int code, const OdUInt8* bytes, OdUInt32 count) override;

private:
  void peek();
  void append(int kind, int code, const void* value, int length = 0);
  const qpx_resbufW* node() const { return m_current; }
  // The double a point's next coordinate group holds, consumed when it follows.
  bool takeCoordinate(int code, double& value);

  qpx_resbufW* m_head = nullptr;
  qpx_resbufW* m_tail = nullptr;
  qpx_resbufW* m_current = nullptr;
  qpx_resbufW* m_first = nullptr;
  OdDbDatabase* m_database = nullptr;
  CVyAPIImpl* m_api = nullptr;
  OdDb::DwgVersion m_version = OdDb::kDHL_CURRENT;
  bool m_includeDefaults = false;
  bool m_pending = false;
  int m_code = -9999;
  bool m_failed = false;
};

// Entity lists of database objects and their write-back.
// The object's list without default values and binary chunks (310-319; 1004 too unless asked for).
qpx_resbufW* oddbEntGetEx(const OdDbObject* object, CVyAPIImpl* api, bool binaryExtendedData);
qpx_resbufW* oddbEntGetEx(const OdDbObjectId& id, CVyAPIImpl* api, bool openErased);
// The object's list with the values its writer leaves out when they are the defaults; kept until
// the object changes, and handed out as a copy the caller owns.
qpx_resbufW* oddbEntGetExWithDefaults(const OdDbObject* object, CVyAPIImpl* api);
// Group 0 and the groups every entity has, with their defaults; null for an object that is not an
// entity. Never kept.
qpx_resbufW* oddbEntGetExCommonEntityValues(const OdDbObject* object, CVyAPIImpl* api);
// Writes the list into an object open for writing; the reader's status, or eInvalidInput when the
// list cannot be prepared. The list is changed in place (extended data merged, points split).
OdResult oddbEntModEx(OdDbObject* object, qpx_resbufW*& list, bool mergeXData, CVyAPIImpl* api);
// Completes the list's extended data with the object's data of the applications it does not name.
void MergeXData(const OdDbObject* object, qpx_resbufW*& list, CVyAPIImpl* api);
bool HasSubclassMarkers(const qpx_resbufW* list);
// The classes whose lists are read in the R12 form even with subclass markers.
bool IsLegacyClass(const OdRxClass* cls);
