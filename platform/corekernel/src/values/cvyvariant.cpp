/*
 * Holds one value of a varying kind: m_type says which field counts, and the getters check it,
 * answering with a neutral value when the kind does not fit. Collections and collection elements
 * sit on the heap and contain variants themselves, so copying, comparing and streaming are all
 * recursive. Save writes a marker and then walks the value with writeValue and writeElement; Load
 * walks back through readValue and readElement, which mirror them field by field. A new kind
 * therefore needs a constructor, a copied field, a case in operator== and a case on both stream
 * sides.
 */
#include "cvyvariant.h"

#include <cmath>

#include <QByteArray>
#include <QDataStream>

#include "cvydatabase.h"
#include "cvydocument.h"

CVyVariant::CVyVariant() = default;

CVyVariant::CVyVariant(double value, bool useUnitsConversion)
  : m_type(kDouble), m_useUnits(useUnitsConversion), m_double(value)
{}

CVyVariant::CVyVariant(int value) : m_type(kInt32), m_int(value) {}

CVyVariant::CVyVariant(const CVyString& value) : m_type(kString), m_string(value) {}

CVyVariant::CVyVariant(const wchar_t* value) : m_type(kString), m_string(value) {}

CVyVariant::CVyVariant(const OdCmColor& value) : m_type(kColor), m_packed(value.color()) {}

CVyVariant::CVyVariant(const OdDbObjectId& value) : m_type(kObjectId), m_id(value) {}

CVyVariant::CVyVariant(const OdGePoint3d& value) : m_type(kPoint), m_point(value) {}

CVyVariant::CVyVariant(const CVyVariantCollection& value)
  : m_type(kCollection), m_collection(std::make_unique<CVyVariantCollection>(value))
{}

CVyVariant::CVyVariant(const CVyVariantCollectionElement& value)
  : m_type(kCollectionElement), m_element(std::make_unique<CVyVariantCollectionElement>(value))
{}

// A named factory rather than a constructor: a transparency uses the same m_packed field as a
// colour, and m_type is what keeps GetColor and GetTransparency from reading each other's bits.
CVyVariant CVyVariant::FromTransparency(OdUInt32 packed)
{
  CVyVariant v;
  v.m_type = kTransparency;
  v.m_packed = packed;
  return v;
}

CVyVariant::CVyVariant(const CVyVariant& other) { copyFrom(other); }

CVyVariant::CVyVariant(CVyVariant&& other) noexcept = default;

// The copy is complete before anything here is replaced, so an allocation that throws leaves the
// old value whole.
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

// Copies each field whatever the kind, so a field added to the class must be added here too or
// copies lose it silently.
void CVyVariant::copyFrom(const CVyVariant& other)
{
  m_type = other.m_type;
  m_useUnits = other.m_useUnits;
  m_double = other.m_double;
  m_int = other.m_int;
  m_packed = other.m_packed;
  m_string = other.m_string;
  m_id = other.m_id;
  m_point = other.m_point;
  // Nested values are cloned, so two variants never share a collection and changing one cannot
  // show in the other.
  m_collection = other.m_collection ? std::make_unique<CVyVariantCollection>(*other.m_collection) : nullptr;
  m_element = other.m_element ? std::make_unique<CVyVariantCollectionElement>(*other.m_element) : nullptr;
}

// Integers widen exactly; text is not parsed, so a string "12.5" gives 0.0.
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
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined in C++. The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2, while 3e9,
  // infinity and NaN fall through to 0.
  if (m_type == kDouble && std::isfinite(m_double) && std::fabs(m_double) < 2147483648.0)
    return static_cast<int>(m_double);
  return 0;
}

CVyString CVyVariant::GetString() const
{
  // Numbers are not formatted here: apart from strings and colours, each kind gives an empty
  // string.
  if (m_type != kColor)
    return m_type == kString ? m_string : CVyString();
  // A colour's text: its method, a standard colour's name, another index, or the RGB triple.
  const OdCmColor colour = GetColor();
  if (colour.isByLayer())
    return CVyString(L"BYLAYER");
  if (colour.isByBlock())
    return CVyString(L"BYBLOCK");
  // The methods without an index are dealt with first, so that colorIndex below is asked only for
  // the rest.
  if (colour.isByColor())
    return CVyString(QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
  static const wchar_t* const names[] = {L"red", L"yellow", L"green", L"cyan", L"blue", L"magenta", L"white"};
  const int index = colour.colorIndex();
  // The table starts at index 1, hence the subtraction: 3 gives names[2], "green", while 8 is
  // outside the table and becomes the text "8".
  if (index >= 1 && index <= 7)
    return CVyString(names[index - 1]);
  return CVyString(QString::number(index));
}

OdCmColor CVyVariant::GetColor() const
{
  OdCmColor c;
  if (m_type == kColor)
    c.setColor(m_packed);
  return c;
}

OdDbObjectId CVyVariant::GetId() const { return m_type == kObjectId ? m_id : OdDbObjectId(); }

OdGePoint3d CVyVariant::GetPoint() const { return m_type == kPoint ? m_point : OdGePoint3d(); }

OdUInt32 CVyVariant::GetTransparency() const { return m_type == kTransparency ? m_packed : 0u; }

// The variant keeps ownership; the pointer must not be used after the variant is assigned to or
// destroyed.
const CVyVariantCollection* CVyVariant::GetCollection() const
{
  return m_type == kCollection ? m_collection.get() : nullptr;
}

const CVyVariantCollectionElement* CVyVariant::GetCollectionElement() const
{
  return m_type == kCollectionElement ? m_element.get() : nullptr;
}

// Unwraps one level: a collection gives its current element's value, an element gives its own. A
// plain value, or a collection with nothing current, gives an empty variant and not the value
// itself.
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
  // Kinds are never converted for comparison: the integer 1 and the double 1.0 are unequal.
  if (a.m_type != b.m_type)
    return false;
  switch (a.m_type) {
  case CVyVariant::kEmpty:
    return true;
  case CVyVariant::kDouble:
    // The units flag is part of a double's identity, so the same number with and without
    // conversion counts as different.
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
  case CVyVariant::kPoint:
    // Exact, as numbers compare: a snapshot must see every move, however small.
    return a.m_point.x == b.m_point.x && a.m_point.y == b.m_point.y && a.m_point.z == b.m_point.z;
  case CVyVariant::kCollection:
    // Compares contents, not pointers; a cloned collection equals its source.
    return *a.m_collection == *b.m_collection;
  case CVyVariant::kCollectionElement:
    return *a.m_element == *b.m_element;
  }
  return false;
}

void CVyVariantCollection::SetCurrentIndex(int index)
{
  // An index out of range clears the selection instead of being clamped: with three elements, 3
  // gives -1, not 2.
  m_current = (index >= 0 && index < GetCount()) ? index : -1;
}

void CVyVariantCollection::Clear()
{
  m_elements.clear();
  m_current = -1;
}

// The pointer leads into m_elements, so it must not be kept across Clear or anything else that
// changes the collection.
const CVyVariantCollectionElement* CVyVariantCollection::GetAt(int index) const
{
  if (index < 0 || index >= GetCount())
    return nullptr;
  return &m_elements[static_cast<size_t>(index)];
}

namespace
{
// The stream's format: the kind, the units flag, then the kind's value; collections nest.
constexpr quint32 kVariantMagic = 0x56595631; // "VYV1"

// Declared ahead because elements contain values and values may contain elements.
void writeValue(QDataStream& out, const CVyVariant& value);

void writeElement(QDataStream& out, const CVyVariantCollectionElement& element)
{
  out << qint32(element.GetTag());
  writeValue(out, element.GetValue());
}

void writeValue(QDataStream& out, const CVyVariant& value)
{
  // The kind goes out as its number, so renumbering the enumerators would change the meaning of
  // bytes already saved. The units flag is written for each kind to keep the header uniform,
  // though readValue uses it for doubles alone.
  out << qint32(value.GetType()) << value.UseUnitsConversion();
  switch (value.GetType()) {
  case CVyVariant::kDouble:
    out << value.GetDouble();
    break;
  case CVyVariant::kString:
    out << value.GetString().toQString();
    break;
  case CVyVariant::kInt32:
    out << qint32(value.GetInt32());
    break;
  case CVyVariant::kColor:
    out << quint32(value.GetColor().color());
    break;
  case CVyVariant::kTransparency:
    out << quint32(value.GetTransparency());
    break;
  case CVyVariant::kObjectId:
    // An object is stored by its handle, with 0 for a null id; the id itself is found again at
    // load time through the document's database.
    out << quint64(value.GetId().isNull() ? 0 : OdUInt64(value.GetId().getHandle()));
    break;
  case CVyVariant::kPoint: {
    const OdGePoint3d p = value.GetPoint();
    out << p.x << p.y << p.z;
    break;
  }
  case CVyVariant::kCollection: {
    const CVyVariantCollection* collection = value.GetCollection();
    // The count precedes the elements because readValue needs it to know how many to take.
    out << qint32(collection->GetCurrentIndex()) << collection->GetUserMayType()
        << qint32(collection->GetCount());
    for (int i = 0; i < collection->GetCount(); ++i)
      writeElement(out, *collection->GetAt(i));
    break;
  }
  case CVyVariant::kCollectionElement:
    writeElement(out, *value.GetCollectionElement());
    break;
  case CVyVariant::kEmpty:
    break;
  }
}

bool readValue(QDataStream& in, CVyDocument* document, CVyVariant& value, int depth);

bool readElement(QDataStream& in, CVyDocument* document, CVyVariantCollectionElement& element, int depth)
{
  // The tag's read needs no check of its own: QDataStream keeps its error status, and readValue
  // tests it straight after reading the next header.
  qint32 tag = 0;
  in >> tag;
  CVyVariant inner;
  // The depth grows here and nowhere else, so collections and single elements count alike: the
  // outermost value is at 0, and values down to depth 16 are read.
  if (!readValue(in, document, inner, depth + 1))
    return false;
  element = CVyVariantCollectionElement(inner, tag);
  return true;
}

// On false, value may already hold something built from a short read, since the stream is checked
// once more only at the end. Callers must discard it, as Load and readElement do.
bool readValue(QDataStream& in, CVyDocument* document, CVyVariant& value, int depth)
{
  // Damaged bytes must not recurse without end.
  if (depth > 16)
    return false;
  qint32 type = 0;
  bool units = false;
  in >> type >> units;
  if (in.status() != QDataStream::Ok)
    return false;
  switch (type) {
  case CVyVariant::kEmpty:
    value = CVyVariant();
    break;
  case CVyVariant::kDouble: {
    double d = 0.0;
    in >> d;
    value = CVyVariant(d, units);
    break;
  }
  case CVyVariant::kString: {
    QString text;
    in >> text;
    value = CVyVariant(CVyString(text));
    break;
  }
  case CVyVariant::kInt32: {
    qint32 i = 0;
    in >> i;
    value = CVyVariant(int(i));
    break;
  }
  case CVyVariant::kColor: {
    quint32 packed = 0;
    in >> packed;
    OdCmColor color;
    color.setColor(packed);
    value = CVyVariant(color);
    break;
  }
  case CVyVariant::kTransparency: {
    quint32 packed = 0;
    in >> packed;
    value = CVyVariant::FromTransparency(packed);
    break;
  }
  case CVyVariant::kObjectId: {
    quint64 handle = 0;
    in >> handle;
    OdDbObjectId id;
    // Without a document or database, the handle cannot be resolved and the id stays null; the
    // load still succeeds.
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    if (database && handle != 0)
      id = database->getOdDbObjectId(OdDbHandle(handle));
    value = CVyVariant(id);
    break;
  }
  case CVyVariant::kPoint: {
    double x = 0.0, y = 0.0, z = 0.0;
    in >> x >> y >> z;
    value = CVyVariant(OdGePoint3d(x, y, z));
    break;
  }
  case CVyVariant::kCollection: {
    qint32 current = -1, count = 0;
    bool mayType = false;
    in >> current >> mayType >> count;
    // Bounds the loop before it starts. If the bytes run out sooner, the first element that cannot
    // be read ends it.
    if (count < 0 || count > 1000000)
      return false;
    CVyVariantCollection collection;
    collection.SetUserMayType(mayType);
    for (qint32 i = 0; i < count; ++i) {
      CVyVariantCollectionElement element;
      if (!readElement(in, document, element, depth))
        return false;
      collection.Add(element);
    }
    // Must follow the loop: SetCurrentIndex checks against the present count, so on a still empty
    // collection any index would become -1.
    collection.SetCurrentIndex(current);
    value = CVyVariant(collection);
    break;
  }
  case CVyVariant::kCollectionElement: {
    CVyVariantCollectionElement element;
    if (!readElement(in, document, element, depth))
      return false;
    value = CVyVariant(element);
    break;
  }
  default:
    return false;
  }
  return in.status() == QDataStream::Ok;
}
} // namespace

QByteArray CVyVariant::Save() const
{
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << kVariantMagic;
  writeValue(out, *this);
  return bytes;
}

CVyVariant CVyVariant::Load(const QByteArray& bytes, CVyDocument* document)
{
  QDataStream in(bytes);
  quint32 magic = 0;
  in >> magic;
  CVyVariant value;
  // Wrong marker, empty input and damaged content all give the same default value as a saved empty
  // variant, so a caller cannot tell them apart. Bytes after the value are ignored.
  if (magic != kVariantMagic || !readValue(in, document, value, 0))
    return CVyVariant();
  return value;
}
