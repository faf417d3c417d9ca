#include "cvyvariant.h"

#include <cmath>

CVyVariant::CVyVariant() = default;

CVyVariant::CVyVariant(double value, bool useUnitsConversion)
  : m_type(kDouble), m_useUnits(useUnitsConversion), m_double(value)
{}

CVyVariant::CVyVariant(int value) : m_type(kInt32), m_int(value) {}

CVyVariant::CVyVariant(const CVyString& value) : m_type(kString), m_string(value) {}

CVyVariant::CVyVariant(const wchar_t* value) : m_type(kString), m_string(value) {}

CVyVariant::CVyVariant(const OdCmColor& value) : m_type(kColor), m_packed(value.color()) {}

CVyVariant::CVyVariant(const OdDbObjectId& value) : m_type(kObjectId), m_id(value) {}

CVyVariant::CVyVariant(const CVyVariantCollection& value)
  : m_type(kCollection), m_collection(std::make_unique<CVyVariantCollection>(value))
{}

CVyVariant::CVyVariant(const CVyVariantCollectionElement& value)
  : m_type(kCollectionElement), m_element(std::make_unique<CVyVariantCollectionElement>(value))
{}

CVyVariant CVyVariant::FromTransparency(OdUInt32 packed)
{
  CVyVariant v;
  v.m_type = kTransparency;
  v.m_packed = packed;
  return v;
}

CVyVariant::CVyVariant(const CVyVariant& other) { copyFrom(other); }

CVyVariant::CVyVariant(CVyVariant&& other) noexcept = default;

CVyVariant& CVyVariant::operator=(const CVyVariant& other)
{
  if (this != &other) {
    CVyVariant copy(other); // other may live inside this value's own collection
    *this = std::move(copy);
  }
  return *this;
}

CVyVariant& CVyVariant::operator=(CVyVariant&& other) noexcept = default;

CVyVariant::~CVyVariant() = default;

void CVyVariant::copyFrom(const CVyVariant& other)
{
  m_type = other.m_type;
  m_useUnits = other.m_useUnits;
  m_double = other.m_double;
  m_int = other.m_int;
  m_packed = other.m_packed;
  m_string = other.m_string;
  m_id = other.m_id;
  m_collection = other.m_collection ? std::make_unique<CVyVariantCollection>(*other.m_collection) : nullptr;
  m_element = other.m_element ? std::make_unique<CVyVariantCollectionElement>(*other.m_element) : nullptr;
}

double CVyVariant::GetDouble() const
{
  if (m_type == kDouble)
    return m_double;
  if (m_type == kInt32)
    return m_int;
  return 0.0;
}

int CVyVariant::GetInt32() const
{
  if (m_type == kInt32)
    return m_int;
  if (m_type == kDouble && std::isfinite(m_double) && std::fabs(m_double) < 2147483648.0)
    return static_cast<int>(m_double);
  return 0;
}

CVyString CVyVariant::GetString() const { return m_type == kString ? m_string : CVyString(); }

OdCmColor CVyVariant::GetColor() const
{
  OdCmColor c;
  if (m_type == kColor)
    c.setColor(m_packed);
  return c;
}

OdDbObjectId CVyVariant::GetId() const { return m_type == kObjectId ? m_id : OdDbObjectId(); }

OdUInt32 CVyVariant::GetTransparency() const { return m_type == kTransparency ? m_packed : 0u; }

const CVyVariantCollection* CVyVariant::GetCollection() const
{
  return m_type == kCollection ? m_collection.get() : nullptr;
}

const CVyVariantCollectionElement* CVyVariant::GetCollectionElement() const
{
  return m_type == kCollectionElement ? m_element.get() : nullptr;
}

CVyVariant CVyVariant::GetActiveItemValue() const
{
  if (const CVyVariantCollection* c = GetCollection())
    if (const CVyVariantCollectionElement* e = c->GetCurrent())
      return e->GetValue();
  if (const CVyVariantCollectionElement* e = GetCollectionElement())
    return e->GetValue();
  return CVyVariant();
}

bool operator==(const CVyVariant& a, const CVyVariant& b)
{
  if (a.m_type != b.m_type)
    return false;
  switch (a.m_type) {
  case CVyVariant::kEmpty:
    return true;
  case CVyVariant::kDouble:
    return a.m_double == b.m_double && a.m_useUnits == b.m_useUnits;
  case CVyVariant::kInt32:
    return a.m_int == b.m_int;
  case CVyVariant::kString:
    return a.m_string == b.m_string;
  case CVyVariant::kColor:
  case CVyVariant::kTransparency:
    return a.m_packed == b.m_packed;
  case CVyVariant::kObjectId:
    return a.m_id == b.m_id;
  case CVyVariant::kCollection:
    return *a.m_collection == *b.m_collection;
  case CVyVariant::kCollectionElement:
    return *a.m_element == *b.m_element;
  }
  return false;
}

void CVyVariantCollection::SetCurrentIndex(int index)
{
  m_current = (index >= 0 && index < GetCount()) ? index : -1;
}

void CVyVariantCollection::Clear()
{
  m_elements.clear();
  m_current = -1;
}

const CVyVariantCollectionElement* CVyVariantCollection::GetAt(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  return &m_elements[static_cast<size_t>(index)];
}
