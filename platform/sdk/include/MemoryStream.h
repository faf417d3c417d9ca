#pragma once

#include "OdStreamBuf.h"

// A growing stream in memory, kept in pages (2048 bytes unless given), so that it grows without
// moving what it holds. Seeking past the end raises OdError(eEndOfFile); writing extends it.
class ODSDK_EXPORT OdMemoryStream : public OdStreamBuf
{
  ODRX_DECLARE_MEMBERS(OdMemoryStream);

public:
  static constexpr OdUInt32 kDefaultPageSize = 0x800;

  // Works whether or not the SDK's classes are registered.
  static OdSmartPtr<OdMemoryStream> createNew(OdUInt32 pageDataSize = kDefaultPageSize);

  virtual OdUInt32 pageDataSize() const = 0;
  // Only while the stream is empty; OdError(eNotApplicable) otherwise, 0 is refused as eInvalidInput.
  virtual void setPageDataSize(OdUInt32 pageDataSize) = 0;
  // Allocates pages for that many bytes ahead of writing them.
  virtual void reserve(OdUInt64 numBytes) = 0;
};

using OdMemoryStreamPtr = OdSmartPtr<OdMemoryStream>;

// A stream over bytes it does not own, of a fixed size: positions run 0..size from the given data
// pointer, and the stream may start at any position within. Writing past the end raises
// OdError(eEndOfFile); a stream over constant bytes refuses writes with OdError(eNotOpenForWrite).
class ODSDK_EXPORT OdFlatMemStream : public OdStreamBuf
{
  ODRX_DECLARE_MEMBERS(OdFlatMemStream);

public:
  static OdSmartPtr<OdFlatMemStream> createNew(void* data, OdUInt64 size, OdUInt64 position = 0);
  static OdSmartPtr<OdFlatMemStream> createNew(const void* data, OdUInt64 size, OdUInt64 position = 0);

  virtual const void* data() const = 0;
  virtual bool isReadOnly() const = 0;
};

using OdFlatMemStreamPtr = OdSmartPtr<OdFlatMemStream>;
