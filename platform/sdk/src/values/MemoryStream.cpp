/*
 * Provides two in-memory byte streams behind the common stream interface. One grows on demand and
 * keeps its data in equally sized heap pages, so existing bytes stay put when it grows; the other
 * works on a caller's fixed block, which it neither owns nor resizes. Both keep a single position
 * for reading and writing, and take seek targets from odSeekTarget. The createNew functions at the
 * end are the way in, and for the flat stream the constness of the pointer decides whether writing
 * is allowed.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "RxInit.h"
#include "SeekTarget.h"

namespace
{
class OdMemoryStreamImpl : public OdMemoryStream
{
public:
  explicit OdMemoryStreamImpl(OdUInt32 pageSize = kDefaultPageSize)
    : m_pageSize(pageSize ? pageSize : kDefaultPageSize)
  {}

  OdUInt32 pageDataSize() const override { return m_pageSize; }
  void setPageDataSize(OdUInt32 pageDataSize) override
  {
    if (!pageDataSize)
      throw OdError(eInvalidInput);
    // Positions are mapped to pages by dividing by the page size, so it cannot change once pages
    // exist. Pages from reserve count too, even while the length is 0.
    if (m_length || !m_pages.empty())
      throw OdError(eNotApplicable);
    m_pageSize = pageDataSize;
  }
  // Allocates pages only; length and position stay as they are.
  void reserve(OdUInt64 numBytes) override { ensurePages(numBytes); }

  bool isEof() override { return m_pos >= m_length; }
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return m_length; }

  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override
  {
    m_pos = odSeekTarget(m_pos, m_length, offset, seekType);
    return m_pos;
  }

  OdUInt8 getByte() override
  {
    if (m_pos >= m_length)
      throw OdError(eEndOfFile);
    // With a page size of 4, position 10 is byte 2 of page 2.
    const OdUInt8 b = m_pages[m_pos / m_pageSize][m_pos % m_pageSize];
    ++m_pos;
    return b;
  }

  void getBytes(void* buffer, OdUInt32 numBytes) override
  {
    if (!numBytes)
      return;
    if (!buffer)
      throw OdError(eNullPtr);
    // Checked before copying, so a short read throws without moving the position or filling part
    // of the buffer. The unsigned subtraction relies on the position not being past the length.
    if (numBytes > m_length - m_pos)
      throw OdError(eEndOfFile);
    auto* out = static_cast<OdUInt8*>(buffer);
    while (numBytes) {
      const OdUInt64 offset = m_pos % m_pageSize;
      // Each turn stops at the page's end: with 8-byte pages, reading 5 bytes at position 6 takes
      // 2 from page 0 and 3 from page 1.
      const auto n = static_cast<OdUInt32>(std::min<OdUInt64>(numBytes, m_pageSize - offset));
      std::memcpy(out, m_pages[m_pos / m_pageSize].get() + offset, n);
      out += n;
      m_pos += n;
      numBytes -= n;
    }
  }

  void putByte(OdUInt8 value) override { putBytes(&value, 1); }

  void putBytes(const void* buffer, OdUInt32 numBytes) override
  {
    if (!numBytes)
      return;
    if (!buffer)
      throw OdError(eNullPtr);
    // Most writes are a few bytes inside a page that exists (an undo record is written a field at
    // a time): one division finds the place, and the copy needs no loop.
    const OdUInt64 page = m_pos / m_pageSize;
    const OdUInt64 offset = m_pos - page * m_pageSize;
    // Tests the pages, not the length, since reserved pages may lie beyond the data.
    if (page < m_pages.size() && numBytes <= m_pageSize - offset) {
      std::memcpy(m_pages[static_cast<std::size_t>(page)].get() + offset, buffer, numBytes);
      m_pos += numBytes;
      if (m_pos > m_length)
        m_length = m_pos;
      return;
    }
    // Allocates the pages up front, so running out of memory throws before position or length
    // change.
    ensurePages(m_pos + numBytes);
    const auto* in = static_cast<const OdUInt8*>(buffer);
    while (numBytes) {
      const OdUInt64 offset = m_pos % m_pageSize;
      const auto n = static_cast<OdUInt32>(std::min<OdUInt64>(numBytes, m_pageSize - offset));
      std::memcpy(m_pages[m_pos / m_pageSize].get() + offset, in, n);
      in += n;
      m_pos += n;
      numBytes -= n;
    }
    // Overwriting in the middle must not shorten the stream.
    m_length = std::max(m_length, m_pos);
  }

  void truncate() override
  {
    m_length = m_pos;
    // Rounds up to keep a partly used last page: length 10 with 4-byte pages keeps 3. At position
    // 0 no page is kept, which also lets setPageDataSize work again.
    const std::size_t keep = static_cast<std::size_t>((m_length + m_pageSize - 1) / m_pageSize);
    if (m_pages.size() > keep)
      m_pages.resize(keep);
  }

private:
  void ensurePages(OdUInt64 size)
  {
    const OdUInt64 needed = (size + m_pageSize - 1) / m_pageSize;
    // Checked while still 64-bit, because the cast to size_t below could cut the number where
    // size_t is narrower.
    if (needed > m_pages.max_size())
      throw std::bad_alloc();
    // With the room reserved, emplace_back need not reallocate, so it cannot throw and leak the
    // array just allocated.
    m_pages.reserve(static_cast<std::size_t>(needed));
    while (m_pages.size() < needed)
      m_pages.emplace_back(new OdUInt8[m_pageSize]);
  }

  OdUInt32 m_pageSize;
  std::vector<std::unique_ptr<OdUInt8[]>> m_pages;
  OdUInt64 m_length = 0;
  OdUInt64 m_pos = 0;
};

class OdFlatMemStreamImpl : public OdFlatMemStream
{
public:
  // A null block counts as empty whatever size is given. The const_cast lets one pointer serve
  // both modes; m_readOnly is what keeps putBytes away from const data.
  OdFlatMemStreamImpl(const void* data, OdUInt64 size, OdUInt64 position, bool readOnly)
    : m_data(static_cast<OdUInt8*>(const_cast<void*>(data))), m_size(data ? size : 0), m_readOnly(readOnly)
  {
    // A start exactly at the end is allowed.
    if (position > m_size)
      throw OdError(eEndOfFile);
    m_pos = position;
  }
  // Registered construction: an empty stream.
  OdFlatMemStreamImpl() : OdFlatMemStreamImpl(nullptr, 0, 0, true) {}

  const void* data() const override { return m_data; }
  bool isReadOnly() const override { return m_readOnly; }

  bool isEof() override { return m_pos >= m_size; }
  OdUInt64 tell() override { return m_pos; }
  OdUInt64 length() override { return m_size; }

  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override
  {
    m_pos = odSeekTarget(m_pos, m_size, offset, seekType);
    return m_pos;
  }

  OdUInt8 getByte() override
  {
    if (m_pos >= m_size)
      throw OdError(eEndOfFile);
    return m_data[m_pos++];
  }

  void getBytes(void* buffer, OdUInt32 numBytes) override
  {
    if (!numBytes)
      return;
    if (!buffer)
      throw OdError(eNullPtr);
    if (numBytes > m_size - m_pos)
      throw OdError(eEndOfFile);
    std::memcpy(buffer, m_data + m_pos, numBytes);
    m_pos += numBytes;
  }

  void putByte(OdUInt8 value) override { putBytes(&value, 1); }

  void putBytes(const void* buffer, OdUInt32 numBytes) override
  {
    // Comes first, so even an empty write to a read-only stream throws.
    if (m_readOnly)
      throw OdError(eNotOpenForWrite);
    if (!numBytes)
      return;
    if (!buffer)
      throw OdError(eNullPtr);
    // The block cannot grow, so a write that does not fit is refused whole.
    if (numBytes > m_size - m_pos)
      throw OdError(eEndOfFile);
    // The source may lie inside the same block, where memcpy would not allow an overlap.
    std::memmove(m_data + m_pos, buffer, numBytes);
    m_pos += numBytes;
  }

  // The bytes are not the stream's to shorten.
  void truncate() override { throw OdError(eNotApplicable); }

private:
  OdUInt8* m_data;
  OdUInt64 m_size;
  OdUInt64 m_pos = 0;
  bool m_readOnly;
};
} // namespace

#define ODVAL_MEMSTREAM_CONSTR(ClassName) OdRxObjectImpl<OdMemoryStreamImpl, OdMemoryStream>::createObject()
#define ODVAL_FLATSTREAM_CONSTR(ClassName) \
  OdRxObjectImpl<OdFlatMemStreamImpl, OdFlatMemStream>::createObject()
ODRX_CONS_DEFINE_MEMBERS(OdMemoryStream, OdStreamBuf, ODVAL_MEMSTREAM_CONSTR)
ODRX_CONS_DEFINE_MEMBERS(OdFlatMemStream, OdStreamBuf, ODVAL_FLATSTREAM_CONSTR)
ODRX_REGISTER_BUILTIN_CLASS(OdMemoryStream, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdFlatMemStream, 2);

OdSmartPtr<OdMemoryStream> OdMemoryStream::createNew(OdUInt32 pageDataSize)
{
  return OdRxObjectImpl<OdMemoryStreamImpl, OdMemoryStream>::createObject(pageDataSize);
}

// The caller keeps ownership and must keep the block alive as long as the stream is used.
OdSmartPtr<OdFlatMemStream> OdFlatMemStream::createNew(void* data, OdUInt64 size, OdUInt64 position)
{
  return OdRxObjectImpl<OdFlatMemStreamImpl, OdFlatMemStream>::createObject(data, size, position, false);
}

OdSmartPtr<OdFlatMemStream> OdFlatMemStream::createNew(const void* data, OdUInt64 size, OdUInt64 position)
{
  return OdRxObjectImpl<OdFlatMemStreamImpl, OdFlatMemStream>::createObject(data, size, position, true);
}
