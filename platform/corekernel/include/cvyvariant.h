#pragma once

#include <memory>
#include <vector>

#include "CmColor.h"
#include "DbObjectId.h"
#include "Ge/GePoint3d.h"
#include "cvystring.h"
#include "corekernel_export.h"

class CVyDocument;
class CVyVariantCollection;
class CVyVariantCollectionElement;
class QByteArray;

// A typed property value of the property framework.
class COREKERNEL_EXPORT CVyVariant
{
public:
  enum Type
  {
    kEmpty = 0,
    kDouble = 2,
    kString = 3,
    kInt32 = 4,
    kColor = 5,
    kCollection = 6,
    kCollectionElement = 7,
    kObjectId = 8,
    kPoint = 9,
    kTransparency = 11
  };

  CVyVariant();
  // useUnitsConversion: the number is a length or angle shown in the drawing's units.
  CVyVariant(double value, bool useUnitsConversion = false);
  CVyVariant(int value);
  CVyVariant(const CVyString& value);
  CVyVariant(const wchar_t* value);
  CVyVariant(const OdCmColor& value);
  CVyVariant(const OdDbObjectId& value);
  CVyVariant(const OdGePoint3d& value);
  CVyVariant(const CVyVariantCollection& value);
  CVyVariant(const CVyVariantCollectionElement& value);
  // A transparency in the drawing's packed form (method byte, alpha).
  static CVyVariant FromTransparency(OdUInt32 packed);

  CVyVariant(const CVyVariant& other);
  CVyVariant(CVyVariant&& other) noexcept;
  CVyVariant& operator=(const CVyVariant& other);
  CVyVariant& operator=(CVyVariant&& other) noexcept;
  ~CVyVariant();

  Type GetType() const { return m_type; }
  bool IsEmpty() const { return m_type == kEmpty; }
  bool UseUnitsConversion() const { return m_useUnits; }

  // Numbers convert between the two numeric kinds; other kinds give 0.
  double GetDouble() const;
  int GetInt32() const;
  // Empty unless a text.
  CVyString GetString() const;
  OdCmColor GetColor() const;
  OdDbObjectId GetId() const;
  // The origin unless a point.
  OdGePoint3d GetPoint() const;
  OdUInt32 GetTransparency() const;
  // Null unless the value is of that kind.
  const CVyVariantCollection* GetCollection() const;
  const CVyVariantCollectionElement* GetCollectionElement() const;
  // The value of a collection's current element; empty without one.
  CVyVariant GetActiveItemValue() const;

  // The value as bytes and back, without loss; an object id travels as its handle and comes back
  // through the document's drawing (null without one). Bytes that do not read give an empty value.
  QByteArray Save() const;
  static CVyVariant Load(const QByteArray& bytes, CVyDocument* document);

  friend COREKERNEL_EXPORT bool operator==(const CVyVariant& a, const CVyVariant& b);
  friend bool operator!=(const CVyVariant& a, const CVyVariant& b) { return !(a == b); }

private:
  void copyFrom(const CVyVariant& other);

  Type m_type = kEmpty;
  bool m_useUnits = false;
  double m_double = 0.0;
  int m_int = 0;
  OdUInt32 m_packed = 0; // colour or transparency
  CVyString m_string;
  OdDbObjectId m_id;
  OdGePoint3d m_point;
  std::unique_ptr<CVyVariantCollection> m_collection;
  std::unique_ptr<CVyVariantCollectionElement> m_element;
};

// One choice of a list: the value shown and an integer tag.
class COREKERNEL_EXPORT CVyVariantCollectionElement
{
public:
  CVyVariantCollectionElement() = default;
  CVyVariantCollectionElement(const CVyVariant& value, int tag) : m_value(value), m_tag(tag) {}

  const CVyVariant& GetValue() const { return m_value; }
  void SetValue(const CVyVariant& value) { m_value = value; }
  int GetTag() const { return m_tag; }
  void SetTag(int tag) { m_tag = tag; }

  friend bool operator==(const CVyVariantCollectionElement& a, const CVyVariantCollectionElement& b)
  {
    return a.m_tag == b.m_tag && a.m_value == b.m_value;
  }

private:
  CVyVariant m_value;
  int m_tag = 0;
};

// A choice list: elements, the current index (-1 none) and whether the user may type a value of
// their own.
class COREKERNEL_EXPORT CVyVariantCollection
{
public:
  int GetCurrentIndex() const { return m_current; }
  // Out of range gives -1.
  void SetCurrentIndex(int index);
  bool GetUserMayType() const { return m_userMayType != 0; }
  void SetUserMayType(bool allowed) { m_userMayType = allowed ? 1 : 0; }

  int GetCount() const { return static_cast<int>(m_elements.size()); }
  void Add(const CVyVariantCollectionElement& element) { m_elements.push_back(element); }
  void Clear();
  // Null out of range.
  const CVyVariantCollectionElement* GetAt(int index) const;
  const CVyVariantCollectionElement* GetCurrent() const { return GetAt(m_current); }

  friend bool operator==(const CVyVariantCollection& a, const CVyVariantCollection& b)
  {
    return a.m_current == b.m_current && a.m_userMayType == b.m_userMayType && a.m_elements == b.m_elements;
  }

private:
  int m_current = -1;
  unsigned char m_userMayType = 0;
  std::vector<CVyVariantCollectionElement> m_elements;
};
