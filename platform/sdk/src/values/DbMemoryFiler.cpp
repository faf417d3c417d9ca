/*
 * Stores values in a byte stream as untagged little-endian fields, so a reader must call the rd
 * methods in the order and with the widths the wr methods used. Integers pass through readUInt and
 * writeUInt; doubles, points, handles and ids are built on the same pair, while strings and binary
 * chunks carry a 32-bit count in front. Object ids travel as handles and are resolved against the
 * filer's database when read. Reading and writing share the stream's single position, so a caller
 * must seek back before reading what was just written.
 */
#include "DbMemoryFiler.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeScale3d.h"
#include "Ge/GeVector2d.h"
#include "Ge/GeVector3d.h"
#include "RxInit.h"
#include "Utf.h"

#define ODVAL_MEMFILER_CONSTR(ClassName) OdRxObjectImpl<OdDbMemoryFiler>::createObject()
ODRX_CONS_DEFINE_MEMBERS(OdDbMemoryFiler, OdDbDwgFiler, ODVAL_MEMFILER_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdDbMemoryFiler, 3);

// Starts on a memory stream of its own, so the filer can be used before setStream is called.
OdDbMemoryFiler::OdDbMemoryFiler() : m_stream(OdMemoryStream::createNew().get()) {}

OdSmartPtr<OdDbMemoryFiler> OdDbMemoryFiler::createNew(FilerType type, OdDbDatabase* database)
{
  OdSmartPtr<OdDbMemoryFiler> filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
  filer->setFilerType(type);
  // handleToId resolves handles against this database, so ids read back belong to it.
  filer->setDatabase(database);
  return filer;
}

// Null swaps in a fresh memory stream, because the other methods use m_stream unchecked. A given
// stream is taken at its current position, and the filer status is left alone.
void OdDbMemoryFiler::setStream(OdStreamBuf* stream)
{
  if (stream)
    m_stream = stream;
  else
    m_stream = OdMemoryStream::createNew().get();
}

void OdDbMemoryFiler::reset()
{
  // The order matters: truncate cuts at the current position, so without the rewind the bytes
  // before it would stay.
  m_stream->rewind();
  m_stream->truncate();
  // setFilerStatus keeps the first failure, which would otherwise stick to the reused filer.
  resetFilerStatus();
}

OdDbHandle OdDbMemoryFiler::idToHandle(const OdDbObjectId& id) const { return id.getHandle(); }

OdDbObjectId OdDbMemoryFiler::handleToId(const OdDbHandle& handle) const
{
  // A null handle gives a null id without involving the database.
  return handle.isNull() ? OdDbObjectId() : OdDbObjectId(database(), handle);
}

OdUInt64 OdDbMemoryFiler::tell() const { return m_stream->tell(); }

void OdDbMemoryFiler::seek(OdInt64 offset, OdDb::FilerSeekType seekType) { m_stream->seek(offset, seekType); }

// Takes 1 to 8 bytes, the size of b, stored low byte first, and rebuilds the value from the last
// byte down, independent of the host's byte order: 34 12 gives 0x12, then 0x1234. Unread upper
// bits are zero.
OdUInt64 OdDbMemoryFiler::readUInt(int bytes)
{
  OdUInt8 b[8];
  m_stream->getBytes(b, static_cast<OdUInt32>(bytes));
  OdUInt64 v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | b[i];
  return v;
}

// The mirror of readUInt: each turn takes off the low byte, so 0x1234 in two bytes goes out as 34
// 12. Bits above the given width are dropped, so the width must match the field's type.
void OdDbMemoryFiler::writeUInt(OdUInt64 value, int bytes)
{
  OdUInt8 b[8];
  for (int i = 0; i < bytes; ++i, value >>= 8)
    b[i] = static_cast<OdUInt8>(value & 0xFF);
  m_stream->putBytes(b, static_cast<OdUInt32>(bytes));
}

bool OdDbMemoryFiler::rdBool() { return readUInt(1) != 0; }
// The byte FF arrives as 255, and the cast to a signed type of the same width makes it -1; the
// wider signed readers work alike.
OdInt8 OdDbMemoryFiler::rdInt8() { return static_cast<OdInt8>(readUInt(1)); }
OdUInt8 OdDbMemoryFiler::rdUInt8() { return static_cast<OdUInt8>(readUInt(1)); }
OdInt16 OdDbMemoryFiler::rdInt16() { return static_cast<OdInt16>(readUInt(2)); }
OdUInt16 OdDbMemoryFiler::rdUInt16() { return static_cast<OdUInt16>(readUInt(2)); }
OdInt32 OdDbMemoryFiler::rdInt32() { return static_cast<OdInt32>(readUInt(4)); }
OdUInt32 OdDbMemoryFiler::rdUInt32() { return static_cast<OdUInt32>(readUInt(4)); }
OdInt64 OdDbMemoryFiler::rdInt64() { return static_cast<OdInt64>(readUInt(8)); }
OdUInt64 OdDbMemoryFiler::rdUInt64() { return readUInt(8); }

double OdDbMemoryFiler::rdDouble()
{
  const OdUInt64 bits = readUInt(8);
  double v;
  // Copies the bit pattern; a cast would convert the integer's value into a double instead.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Reads the layout of wrString: a count of UTF-16 units, then two bytes per unit, low byte first.
// A character stored as a surrogate pair counts as two units.
OdString OdDbMemoryFiler::rdString()
{
  const OdUInt64 start = m_stream->tell();
  // With 6 bytes left after the count, a count of 3 passes and 4 is refused.
  const OdUInt32 units = rdUInt32();
  // A count beyond the data is damage, not a reason to allocate gigabytes.
  if (units > (m_stream->length() - m_stream->tell()) / 2) {
    // Goes back to before the count, so a caller that catches the error finds the stream where the
    // call began.
    m_stream->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    throw OdError(eEndOfFile);
  }
  std::string raw(static_cast<std::size_t>(units) * 2, '\0');
  m_stream->getBytes(&raw[0], units * 2);
  std::u16string text(units, u'\0');
  for (OdUInt32 i = 0; i < units; ++i)
    text[i] =
      static_cast<char16_t>(static_cast<OdUInt8>(raw[2 * i]) | (static_cast<OdUInt8>(raw[2 * i + 1]) << 8));
  return OdString(od::utf16ToWide(text.data(), text.size()));
}

void OdDbMemoryFiler::rdBytes(void* buffer, OdUInt32 numBytes) { m_stream->getBytes(buffer, numBytes); }

void OdDbMemoryFiler::rdBinaryChunk(OdBinaryData& data)
{
  const OdUInt64 start = m_stream->tell();
  const OdUInt32 size = rdUInt32();
  // The size is in bytes, so the remainder is not halved as in rdString.
  if (size > m_stream->length() - m_stream->tell()) {
    m_stream->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    throw OdError(eEndOfFile);
  }
  // Filled in a local first, so a read that throws leaves the caller's data as it was.
  OdBinaryData bytes;
  bytes.resize(size);
  m_stream->getBytes(bytes.asArrayPtr(), size);
  data = bytes;
}

OdGePoint2d OdDbMemoryFiler::rdPoint2d()
{
  // Separate statements fix the order: C++ does not specify the order in which constructor
  // arguments in parentheses are evaluated, so two rdDouble calls there could swap x and y. The
  // other point, vector and scale readers keep to the same pattern.
  const double x = rdDouble();
  const double y = rdDouble();
  return OdGePoint2d(x, y);
}

OdGePoint3d OdDbMemoryFiler::rdPoint3d()
{
  const double x = rdDouble();
  const double y = rdDouble();
  const double z = rdDouble();
  return OdGePoint3d(x, y, z);
}

OdGeVector2d OdDbMemoryFiler::rdVector2d()
{
  const double x = rdDouble();
  const double y = rdDouble();
  return OdGeVector2d(x, y);
}

OdGeVector3d OdDbMemoryFiler::rdVector3d()
{
  const double x = rdDouble();
  const double y = rdDouble();
  const double z = rdDouble();
  return OdGeVector3d(x, y, z);
}

OdGeScale3d OdDbMemoryFiler::rdScale3d()
{
  const double x = rdDouble();
  const double y = rdDouble();
  const double z = rdDouble();
  return OdGeScale3d(x, y, z);
}

// Eight bytes whatever the pointer size, as wrAddress writes them. The address means something
// only within the process that wrote it.
void* OdDbMemoryFiler::rdAddress() { return reinterpret_cast<void*>(static_cast<OdUIntPtr>(readUInt(8))); }
OdDbHandle OdDbMemoryFiler::rdDbHandle() { return OdDbHandle(readUInt(8)); }
// The four kinds of reference share one layout, a bare 8-byte handle. The kind is not stored, so
// only the method called tells them apart.
OdDbObjectId OdDbMemoryFiler::rdSoftOwnershipId() { return handleToId(rdDbHandle()); }
OdDbObjectId OdDbMemoryFiler::rdHardOwnershipId() { return handleToId(rdDbHandle()); }
OdDbObjectId OdDbMemoryFiler::rdSoftPointerId() { return handleToId(rdDbHandle()); }
OdDbObjectId OdDbMemoryFiler::rdHardPointerId() { return handleToId(rdDbHandle()); }
OdString OdDbMemoryFiler::rdClassName() { return rdString(); }

void OdDbMemoryFiler::wrBool(bool value) { writeUInt(value ? 1 : 0, 1); }
void OdDbMemoryFiler::wrInt8(OdInt8 value) { writeUInt(static_cast<OdUInt8>(value), 1); }
void OdDbMemoryFiler::wrUInt8(OdUInt8 value) { writeUInt(value, 1); }
void OdDbMemoryFiler::wrInt16(OdInt16 value) { writeUInt(static_cast<OdUInt16>(value), 2); }
void OdDbMemoryFiler::wrUInt16(OdUInt16 value) { writeUInt(value, 2); }
void OdDbMemoryFiler::wrInt32(OdInt32 value) { writeUInt(static_cast<OdUInt32>(value), 4); }
void OdDbMemoryFiler::wrUInt32(OdUInt32 value) { writeUInt(value, 4); }
void OdDbMemoryFiler::wrInt64(OdInt64 value) { writeUInt(static_cast<OdUInt64>(value), 8); }
void OdDbMemoryFiler::wrUInt64(OdUInt64 value) { writeUInt(value, 8); }

void OdDbMemoryFiler::wrDouble(double value)
{
  OdUInt64 bits;
  std::memcpy(&bits, &value, sizeof bits);
  writeUInt(bits, 8);
}

// Writes the unit count and then the units, low byte first: "AB" becomes 02 00 00 00 41 00 42 00.
// The short and the long path must produce the same layout, since rdString cannot tell them apart.
void OdDbMemoryFiler::wrString(const OdString& value)
{
  // Short texts below the surrogate range are their own UTF-16: written from a buffer on the
  // stack (undo records write a class name and a command name for every command).
  const std::wstring& wide = value.str();
  constexpr std::size_t kShort = 120;
  if (wide.size() <= kShort) {
    unsigned char bytes[4 + 2 * kShort];
    const auto n = static_cast<OdUInt32>(wide.size());
    bool plain = true;
    for (std::size_t i = 0; i < wide.size() && plain; ++i) {
      const auto c = static_cast<std::uint32_t>(wide[i]);
      // From 0xD800 up the converter takes over, as a wide character above 0xFFFF would lose its
      // high bits in the two bytes kept here. The loop stops at the first such character and the
      // partly filled buffer is abandoned.
      plain = c < 0xD800;
      bytes[4 + 2 * i] = static_cast<unsigned char>(c & 0xFF);
      bytes[5 + 2 * i] = static_cast<unsigned char>((c >> 8) & 0xFF);
    }
    if (plain) {
      for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>((n >> (8 * i)) & 0xFF);
      m_stream->putBytes(bytes, 4 + 2 * n);
      return;
    }
  }
  const std::u16string text = od::wideToUtf16(value.str());
  // putBytes takes a 32-bit size, so 4 count bytes plus 2 per unit must fit, which allows
  // 2147483645 units at most.
  if (text.size() > (0xFFFFFFFFu - 4) / 2)
    throw OdError(eStringTooLong);
  std::string bytes;
  bytes.reserve(4 + text.size() * 2);
  const auto n = static_cast<OdUInt32>(text.size());
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
  for (char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  m_stream->putBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
}

void OdDbMemoryFiler::wrBytes(const void* buffer, OdUInt32 numBytes) { m_stream->putBytes(buffer, numBytes); }

void OdDbMemoryFiler::wrBinaryChunk(const OdBinaryData& data)
{
  // The count goes first, so an empty chunk is still four zero bytes that rdBinaryChunk can read.
  wrUInt32(data.size());
  m_stream->putBytes(data.getPtr(), data.size());
}

void OdDbMemoryFiler::wrPoint2d(const OdGePoint2d& value)
{
  wrDouble(value.x);
  wrDouble(value.y);
}

void OdDbMemoryFiler::wrPoint3d(const OdGePoint3d& value)
{
  wrDouble(value.x);
  wrDouble(value.y);
  wrDouble(value.z);
}

void OdDbMemoryFiler::wrVector2d(const OdGeVector2d& value)
{
  wrDouble(value.x);
  wrDouble(value.y);
}

void OdDbMemoryFiler::wrVector3d(const OdGeVector3d& value)
{
  wrDouble(value.x);
  wrDouble(value.y);
  wrDouble(value.z);
}

void OdDbMemoryFiler::wrScale3d(const OdGeScale3d& value)
{
  wrDouble(value.sx);
  wrDouble(value.sy);
  wrDouble(value.sz);
}

void OdDbMemoryFiler::wrAddress(const void* value) { writeUInt(reinterpret_cast<OdUIntPtr>(value), 8); }
void OdDbMemoryFiler::wrDbHandle(const OdDbHandle& value) { writeUInt(value.value(), 8); }
void OdDbMemoryFiler::wrSoftOwnershipId(const OdDbObjectId& id) { wrDbHandle(idToHandle(id)); }
void OdDbMemoryFiler::wrHardOwnershipId(const OdDbObjectId& id) { wrDbHandle(idToHandle(id)); }
void OdDbMemoryFiler::wrSoftPointerId(const OdDbObjectId& id) { wrDbHandle(idToHandle(id)); }
void OdDbMemoryFiler::wrHardPointerId(const OdDbObjectId& id) { wrDbHandle(idToHandle(id)); }
// wrClassTag passes an empty name for a null class, and rdClassTag turns an empty name back into
// null.
void OdDbMemoryFiler::wrClassName(const OdString& className) { wrString(className); }
