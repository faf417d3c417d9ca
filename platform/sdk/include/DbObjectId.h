#pragma once

#include "OdArray.h"
#include "OdString.h"

class OdDbDatabase;
class OdDbObject;
class OdRxClass;
template <class T>
class OdSmartPtr;

namespace OdDb
{
enum OpenMode
{
  kNotOpen = -1,
  kForRead = 0,
  kForWrite = 1,
  kForNotify = 2
};
} // namespace OdDb

// A drawing object's handle: 64 bits, 0 = none. Text form is upper-case hexadecimal ("1A").
class ODSDK_EXPORT OdDbHandle
{
public:
  OdDbHandle() = default;
  OdDbHandle(OdUInt64 value) : m_value(value) {}
  // Hexadecimal text, case-insensitive, an optional "0x" allowed; anything else gives the null handle.
  explicit OdDbHandle(const OdString& hex);
  explicit OdDbHandle(const OdChar* hex) : OdDbHandle(OdString(hex)) {}

  OdDbHandle& operator=(OdUInt64 value)
  {
    m_value = value;
    return *this;
  }
  bool isNull() const { return m_value == 0; }
  operator OdUInt64() const { return m_value; }
  OdUInt64 value() const { return m_value; }
  OdString ascii() const;
  OdDbHandle& operator++()
  {
    ++m_value;
    return *this;
  }
  OdDbHandle operator++(int)
  {
    OdDbHandle old(*this);
    ++m_value;
    return old;
  }

  // Parses like the constructor; false (handle unchanged) for text that is not hexadecimal.
  static bool fromAscii(const OdString& hex, OdDbHandle& handle);

  bool operator==(const OdDbHandle& other) const { return m_value == other.m_value; }
  bool operator!=(const OdDbHandle& other) const { return m_value != other.m_value; }
  bool operator<(const OdDbHandle& other) const { return m_value < other.m_value; }
  bool operator>(const OdDbHandle& other) const { return m_value > other.m_value; }
  bool operator<=(const OdDbHandle& other) const { return m_value <= other.m_value; }
  bool operator>=(const OdDbHandle& other) const { return m_value >= other.m_value; }
  bool operator==(OdUInt64 other) const { return m_value == other; }
  bool operator!=(OdUInt64 other) const { return m_value != other; }
  bool operator<(OdUInt64 other) const { return m_value < other; }
  bool operator>(OdUInt64 other) const { return m_value > other; }

private:
  OdUInt64 m_value = 0;
};

// Identifies a drawing object: its handle in its database. The lookups below ask the database.
class ODSDK_EXPORT OdDbObjectId
{
public:
  static const OdDbObjectId kNull;

  OdDbObjectId() = default;
  OdDbObjectId(OdDbDatabase* database, const OdDbHandle& handle) : m_pDb(database), m_handle(handle) {}

  bool isNull() const { return m_handle.isNull(); }
  void setNull()
  {
    m_pDb = nullptr;
    m_handle = 0;
  }
  bool isValid() const { return !isNull(); }
  OdDbDatabase* database() const { return m_pDb; }
  const OdDbHandle& getHandle() const { return m_handle; }

  // Stable integer form (the handle) and back; an id made from it has no database.
  OdUInt64 asUInt64() const { return m_handle.value(); }
  static OdDbObjectId fromUInt64(OdUInt64 value, OdDbDatabase* database = nullptr)
  {
    return OdDbObjectId(database, OdDbHandle(value));
  }

  // The object is erased (or taken out by an undone append); a null id or a missing object counts
  // as erased.
  bool isErased() const;
  // The class of the object, null when there is none.
  OdRxClass* objectClass() const;
  // The object opened in the mode; null for a null id, a missing object, or an erased object
  // unless openErased.
  OdSmartPtr<OdDbObject> openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // As openObject, but raises eNullObjectId, eNoDatabase, eKeyNotFound or eWasErased.
  OdSmartPtr<OdDbObject> safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  // Many objects opened for read, each into its place as openObject(kForRead) would: the
  // drawing's object table and the open lock are taken once for the lot, not once an object, for
  // walks over a large drawing that several threads make at once.
  static void openObjectsForRead(const OdDbObjectId* ids, std::size_t count, OdSmartPtr<OdDbObject>* into);
  OdDbObjectId convertToRedirectedId() const { return *this; }

  // A 64-bit form for values that outlive a call (QVariant): the drawing's serial number in the
  // top 16 bits, the handle below. Reading it back yields the null id unless that drawing is still
  // open and has a live object of that handle.
  OdUInt64 asStableId() const;
  static OdDbObjectId fromStableId(OdUInt64 value);
  // The same, an erased object's id included (it opens only with openErased).
  static OdDbObjectId fromStableId(OdUInt64 value, bool erasedToo);

  // Ordered by database, then handle; null ids are equal whatever their database.
  bool operator==(const OdDbObjectId& other) const
  {
    return isNull() ? other.isNull() : (m_handle == other.m_handle && m_pDb == other.m_pDb);
  }
  bool operator!=(const OdDbObjectId& other) const { return !(*this == other); }
  bool operator<(const OdDbObjectId& other) const
  {
    if (isNull() || other.isNull())
      return isNull() && !other.isNull();
    return m_pDb != other.m_pDb ? m_pDb < other.m_pDb : m_handle < other.m_handle;
  }
  bool operator>(const OdDbObjectId& other) const { return other < *this; }
  bool operator<=(const OdDbObjectId& other) const { return !(other < *this); }
  bool operator>=(const OdDbObjectId& other) const { return !(*this < other); }
  bool operator!() const { return isNull(); }

private:
  OdDbDatabase* m_pDb = nullptr;
  OdDbHandle m_handle;
};

// Ids whose kind of reference is part of the type (filing and cloning read it).
class OdDbHardPointerId : public OdDbObjectId
{
public:
  OdDbHardPointerId() = default;
  OdDbHardPointerId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};
class OdDbSoftPointerId : public OdDbObjectId
{
public:
  OdDbSoftPointerId() = default;
  OdDbSoftPointerId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};
class OdDbHardOwnershipId : public OdDbObjectId
{
public:
  OdDbHardOwnershipId() = default;
  OdDbHardOwnershipId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};
class OdDbSoftOwnershipId : public OdDbObjectId
{
public:
  OdDbSoftOwnershipId() = default;
  OdDbSoftOwnershipId(const OdDbObjectId& id) : OdDbObjectId(id) {}
};

using OdDbObjectIdArray = OdArray<OdDbObjectId>;
using OdDbHandleArray = OdArray<OdDbHandle>;
