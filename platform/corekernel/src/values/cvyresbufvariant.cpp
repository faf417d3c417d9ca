/*
 * Wraps a single typed value in a result buffer, so that settings of many C++ types can be passed,
 * copied and filed in one form. The constructors choose the type code, and the conversion
 * operators read the value back through one checked access to the buffer. Copying makes a new
 * buffer, so variants do not share their values. Write and Read are mirror images: the type code
 * comes first and decides how the value after it is read.
 */
#include "cvyresbufvariant.h"

#include "DbFiler.h"
#include "DxfCode.h"
#include "OdError.h"

namespace
{
OdResBufPtr make(int type) { return OdResBuf::newRb(type); }
} // namespace

CVyResBufVariant::CVyResBufVariant(short value) : m_rb(make(OdResBuf::kRtInt16)) { m_rb->setInt16(value); }
CVyResBufVariant::CVyResBufVariant(int value) : m_rb(make(OdResBuf::kRtInt32)) { m_rb->setInt32(value); }
// Values above the signed range are stored as the same 32 bits: 4294967295 is held as -1, and the
// unsigned operator turns it back into 4294967295.
CVyResBufVariant::CVyResBufVariant(unsigned int value) : m_rb(make(OdResBuf::kRtInt32))
{
  m_rb->setInt32(static_cast<OdInt32>(value));
}
CVyResBufVariant::CVyResBufVariant(signed char value) : m_rb(make(OdResBuf::kDxfInt8))
{
  m_rb->setInt8(value);
}
CVyResBufVariant::CVyResBufVariant(bool value) : m_rb(make(OdResBuf::kDxfBool)) { m_rb->setBool(value); }
CVyResBufVariant::CVyResBufVariant(double value) : m_rb(make(OdResBuf::kRtDouble)) { m_rb->setDouble(value); }
CVyResBufVariant::CVyResBufVariant(const OdString& value) : m_rb(make(OdResBuf::kRtString))
{
  m_rb->setString(value);
}
// The 2D constructor uses kRtPoint and the 3D ones kRt3dPoint, so the type code still tells later
// readers how many coordinates were meant.
CVyResBufVariant::CVyResBufVariant(const OdGePoint2d& value) : m_rb(make(OdResBuf::kRtPoint))
{
  m_rb->setPoint2d(value);
}
CVyResBufVariant::CVyResBufVariant(const OdGePoint3d& value) : m_rb(make(OdResBuf::kRt3dPoint))
{
  m_rb->setPoint3d(value);
}
CVyResBufVariant::CVyResBufVariant(const OdGeVector3d& value) : m_rb(make(OdResBuf::kRt3dPoint))
{
  m_rb->setVector3d(value);
}
CVyResBufVariant::CVyResBufVariant(const OdDbObjectId& value) : m_rb(make(OdResBuf::kRtEntName))
{
  m_rb->setObjectId(value);
}
// Code pages, line weights and proxy modes are stored as plain 16-bit integers. The buffer does
// not record which enum it came from, so the reader has to ask for the right one.
CVyResBufVariant::CVyResBufVariant(OdCodePageId value) : m_rb(make(OdResBuf::kRtInt16))
{
  m_rb->setInt16(static_cast<OdInt16>(value));
}
CVyResBufVariant::CVyResBufVariant(OdDb::LineWeight value) : m_rb(make(OdResBuf::kRtInt16))
{
  m_rb->setInt16(static_cast<OdInt16>(value));
}
CVyResBufVariant::CVyResBufVariant(OdDb::ProxyImage value) : m_rb(make(OdResBuf::kRtInt16))
{
  m_rb->setInt16(static_cast<OdInt16>(value));
}
// The time stamp travels as its packed 64-bit value; operator OdTimeStamp unpacks the same form.
CVyResBufVariant::CVyResBufVariant(const OdTimeStamp& value) : m_rb(make(OdResBuf::kDxfInt64))
{
  m_rb->setInt64(value.packedValue());
}

// Takes a copy of the buffer under the same type code, so the variant does not hold on to the
// caller's object. A null pointer gives an empty variant.
CVyResBufVariant::CVyResBufVariant(OdSmartPtr<OdResBuf> rb, const CVyDatabase*)
{
  if (rb) {
    m_rb = make(rb->restype());
    m_rb->copyFrom(rb.get());
  }
}

CVyResBufVariant::CVyResBufVariant(const CVyResBufVariant& other)
{
  if (other.m_rb) {
    m_rb = make(other.m_rb->restype());
    m_rb->copyFrom(other.m_rb.get());
  }
}

CVyResBufVariant& CVyResBufVariant::operator=(const CVyResBufVariant& other)
{
  // The copy is complete before m_rb is replaced, so if copying throws, this variant keeps its old
  // value.
  if (this != &other)
    m_rb = CVyResBufVariant(other).m_rb;
  return *this;
}

CVyResBufVariant::~CVyResBufVariant() = default;

// Hands out a new buffer, so the caller can change it without changing the variant. An empty
// variant gives a null pointer, where the conversion operators throw.
OdSmartPtr<OdResBuf> CVyResBufVariant::GetResBuf() const
{
  if (!m_rb)
    return OdResBufPtr();
  OdResBufPtr copy = make(m_rb->restype());
  copy->copyFrom(m_rb.get());
  return copy;
}

// The single gate for the conversion operators: an empty variant raises eNullPtr here instead of
// being dereferenced.
const OdResBuf& CVyResBufVariant::value() const
{
  if (!m_rb)
    throw OdError(eNullPtr);
  return *m_rb;
}

// The integer and enum operators read through the widest type and then narrow, so one path serves
// each stored width. Narrowing keeps the low bits: 70000 read as short gives 4464.
OdInt64 CVyResBufVariant::integer() const { return value().getInt64(); }

CVyResBufVariant::operator short() const { return static_cast<short>(integer()); }
CVyResBufVariant::operator int() const { return static_cast<int>(integer()); }
CVyResBufVariant::operator unsigned int() const { return static_cast<unsigned int>(integer()); }
CVyResBufVariant::operator unsigned short() const { return static_cast<unsigned short>(integer()); }
CVyResBufVariant::operator signed char() const { return static_cast<signed char>(integer()); }
CVyResBufVariant::operator bool() const { return value().getBool(); }
CVyResBufVariant::operator double() const { return value().getDouble(); }
CVyResBufVariant::operator OdString() const { return value().getString(); }
CVyResBufVariant::operator OdGePoint2d() const { return value().getPoint2d(); }
CVyResBufVariant::operator OdGePoint3d() const { return value().getPoint3d(); }
CVyResBufVariant::operator OdGeVector3d() const { return value().getVector3d(); }
CVyResBufVariant::operator OdDbObjectId() const { return value().getObjectId(nullptr); }
CVyResBufVariant::operator OdCodePageId() const { return static_cast<OdCodePageId>(integer()); }
CVyResBufVariant::operator OdDb::LineWeight() const { return static_cast<OdDb::LineWeight>(integer()); }
CVyResBufVariant::operator OdDb::ProxyImage() const { return static_cast<OdDb::ProxyImage>(integer()); }

CVyResBufVariant::operator OdTimeStamp() const
{
  OdTimeStamp stamp;
  stamp.setPackedValue(integer());
  return stamp;
}

// Goes through the time stamp operator, so dates depend on the same packed 64-bit form.
CVyResBufVariant::operator OdDbDate() const { return OdDbDate(static_cast<OdTimeStamp>(*this)); }

// Stored form: the type code as a 16-bit integer, then the value in the filer form of the code's
// value kind (nothing for codes without a value). A buffer that holds no value, and a variant
// without a resbuf, are stored as 5000.
void CVyResBufVariant::Write(OdDbDwgFiler* filer) const
{
  if (!filer)
    throw OdError(eNullPtr);
  if (!m_rb || m_rb->IsNull()) {
    filer->wrInt16(static_cast<OdInt16>(OdResBuf::kRtNone));
    return;
  }
  const OdResBuf& rb = *m_rb;
  const int type = rb.restype();
  // The code is filed in 16 bits, where 40000 would turn into -25536 and be read back as another
  // type. The check comes before the first write, so a refused buffer leaves nothing in the filer.
  if (type < -32768 || type > 32767)
    throw OdError(eInvalidResBuf);
  filer->wrInt16(static_cast<OdInt16>(type));
  // These cases must match those in Read one for one, in both kind and width. A difference would
  // shift the position of everything filed after this value.
  switch (OdDxfCode::_getType(type)) {
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    filer->wrString(rb.getString());
    break;
  case OdDxfCode::Bool:
    filer->wrBool(rb.getBool());
    break;
  case OdDxfCode::Integer8:
    filer->wrInt8(rb.getInt8());
    break;
  case OdDxfCode::Integer16:
    filer->wrInt16(rb.getInt16());
    break;
  case OdDxfCode::Integer32:
    filer->wrInt32(rb.getInt32());
    break;
  case OdDxfCode::Integer64:
    filer->wrInt64(rb.getInt64());
    break;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    filer->wrDouble(rb.getDouble());
    break;
  case OdDxfCode::Point:
    // Three coordinates are filed for 2D points too; Read takes three in turn, and the type code
    // keeps the 2D meaning.
    filer->wrPoint3d(rb.getPoint3d());
    break;
  case OdDxfCode::BinaryChunk:
    filer->wrBinaryChunk(rb.getBinaryChunk());
    break;
  case OdDxfCode::Handle:
    filer->wrDbHandle(rb.getHandle());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    // The id kinds share one filer call, so ownership or hardness is not passed to the filer; it
    // survives just in the type code.
    filer->wrSoftPointerId(rb.getObjectId(nullptr));
    break;
  case OdDxfCode::Unknown:
    break;
  }
}

// Builds a new buffer from the filed code and fills it by the code's value kind. A variant that
// was written empty comes back with a buffer made for kRtNone. If reading throws, the filer may
// already have moved on, although the variant has not changed.
void CVyResBufVariant::Read(OdDbDwgFiler* filer)
{
  if (!filer)
    throw OdError(eNullPtr);
  const int type = filer->rdInt16();
  OdResBufPtr rb = make(type);
  switch (OdDxfCode::_getType(type)) {
  case OdDxfCode::Name:
  case OdDxfCode::String:
  case OdDxfCode::LayerName:
    rb->setString(filer->rdString());
    break;
  case OdDxfCode::Bool:
    rb->setBool(filer->rdBool());
    break;
  case OdDxfCode::Integer8:
    rb->setInt8(filer->rdInt8());
    break;
  case OdDxfCode::Integer16:
    rb->setInt16(filer->rdInt16());
    break;
  case OdDxfCode::Integer32:
    rb->setInt32(filer->rdInt32());
    break;
  case OdDxfCode::Integer64:
    rb->setInt64(filer->rdInt64());
    break;
  case OdDxfCode::Double:
  case OdDxfCode::Angle:
    rb->setDouble(filer->rdDouble());
    break;
  case OdDxfCode::Point:
    rb->setPoint3d(filer->rdPoint3d());
    break;
  case OdDxfCode::BinaryChunk: {
    OdBinaryData data;
    filer->rdBinaryChunk(data);
    rb->setBinaryChunk(data);
    break;
  }
  case OdDxfCode::Handle:
    rb->setHandle(filer->rdDbHandle());
    break;
  case OdDxfCode::ObjectId:
  case OdDxfCode::SoftPointerId:
  case OdDxfCode::HardPointerId:
  case OdDxfCode::SoftOwnershipId:
  case OdDxfCode::HardOwnershipId:
    rb->setObjectId(filer->rdSoftPointerId());
    break;
  case OdDxfCode::Unknown:
    break;
  }
  m_rb = rb; // only once the whole value was read: a failed read leaves the variant as it was
}
