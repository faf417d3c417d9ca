#pragma once

#include "DbFiler.h"
#include "MemoryStream.h"

// The one in-memory binary filer (undo, deep and wblock clone, clone, copy), over a paged memory
// stream of its own or a stream it is given. Layout: little-endian numbers, doubles as IEEE bits,
// bools as one byte, texts as a 32-bit count of UTF-16 units and the units, ids and handles as
// 64-bit handles, class tags as the class name's text.
class ODSDK_EXPORT OdDbMemoryFiler : public OdDbDwgFiler
{
  ODRX_DECLARE_MEMBERS(OdDbMemoryFiler);

public:
  // Works whether or not the SDK's classes are registered.
  static OdSmartPtr<OdDbMemoryFiler> createNew(FilerType type = kCopyFiler, OdDbDatabase* database = nullptr);

  void setFilerType(FilerType type) { m_type = type; }
  void setDatabase(OdDbDatabase* database) { m_pDb = database; }
  // Files through another stream from its current position; null goes back to a new memory stream.
  void setStream(OdStreamBuf* stream);
  OdStreamBuf* stream() const { return m_stream.get(); }
  // Empties the filer's data and rewinds.
  void reset();

  // How ids become handles and back. The base uses the id's own handle and, reading, the filer's
  // database; filers that carry objects between databases map them through their id map here.
  virtual OdDbHandle idToHandle(const OdDbObjectId& id) const;
  virtual OdDbObjectId handleToId(const OdDbHandle& handle) const;

  FilerType filerType() const override { return m_type; }
  OdDbDatabase* database() const override { return m_pDb; }
  OdUInt64 tell() const override;
  void seek(OdInt64 offset, OdDb::FilerSeekType seekType = OdDb::kSeekFromStart) override;

  bool rdBool() override;
  OdInt8 rdInt8() override;
  OdUInt8 rdUInt8() override;
  OdInt16 rdInt16() override;
  OdUInt16 rdUInt16() override;
  OdInt32 rdInt32() override;
  OdUInt32 rdUInt32() override;
  OdInt64 rdInt64() override;
  OdUInt64 rdUInt64() override;
  double rdDouble() override;
  OdString rdString() override;
  void rdBytes(void* buffer, OdUInt32 numBytes) override;
  void rdBinaryChunk(OdBinaryData& data) override;
  OdGePoint2d rdPoint2d() override;
  OdGePoint3d rdPoint3d() override;
  OdGeVector2d rdVector2d() override;
  OdGeVector3d rdVector3d() override;
  OdGeScale3d rdScale3d() override;
  void* rdAddress() override;
  OdDbHandle rdDbHandle() override;
  OdDbObjectId rdSoftOwnershipId() override;
  OdDbObjectId rdHardOwnershipId() override;
  OdDbObjectId rdSoftPointerId() override;
  OdDbObjectId rdHardPointerId() override;
  OdString rdClassName() override;

  void wrBool(bool value) override;
  void wrInt8(OdInt8 value) override;
  void wrUInt8(OdUInt8 value) override;
  void wrInt16(OdInt16 value) override;
  void wrUInt16(OdUInt16 value) override;
  void wrInt32(OdInt32 value) override;
  void wrUInt32(OdUInt32 value) override;
  void wrInt64(OdInt64 value) override;
  void wrUInt64(OdUInt64 value) override;
  void wrDouble(double value) override;
  void wrString(const OdString& value) override;
  void wrBytes(const void* buffer, OdUInt32 numBytes) override;
  void wrBinaryChunk(const OdBinaryData& data) override;
  void wrPoint2d(const OdGePoint2d& value) override;
  void wrPoint3d(const OdGePoint3d& value) override;
  void wrVector2d(const OdGeVector2d& value) override;
  void wrVector3d(const OdGeVector3d& value) override;
  void wrScale3d(const OdGeScale3d& value) override;
  void wrAddress(const void* value) override;
  void wrDbHandle(const OdDbHandle& value) override;
  void wrSoftOwnershipId(const OdDbObjectId& id) override;
  void wrHardOwnershipId(const OdDbObjectId& id) override;
  void wrSoftPointerId(const OdDbObjectId& id) override;
  void wrHardPointerId(const OdDbObjectId& id) override;
  void wrClassName(const OdString& className) override;

protected:
  OdDbMemoryFiler();

private:
  OdUInt64 readUInt(int bytes);
  void writeUInt(OdUInt64 value, int bytes);

  FilerType m_type = kCopyFiler;
  OdDbDatabase* m_pDb = nullptr;
  OdStreamBufPtr m_stream;
};

using OdDbMemoryFilerPtr = OdSmartPtr<OdDbMemoryFiler>;
