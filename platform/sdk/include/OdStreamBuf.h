#pragma once

#include "OdFileModes.h"
#include "OdString.h"
#include "RxObject.h"

namespace OdDb
{
enum FilerSeekType
{
  kSeekFromStart = 0,
  kSeekFromCurrent = 1,
  kSeekFromEnd = 2
};
} // namespace OdDb

// A byte stream of the SDK (files, memory). Reading past the end raises OdError(eEndOfFile)
// ("Unexpected end of file") and reads nothing; seeking outside 0..length does the same.
class ODSDK_EXPORT OdStreamBuf : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdStreamBuf);

public:
  // The file behind the stream, empty for memory.
  virtual OdString fileName();
  virtual bool isEof();
  virtual OdUInt64 tell();
  virtual OdUInt64 length();
  // Answers the new position.
  virtual OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType);
  virtual OdUInt8 getByte();
  virtual void getBytes(void* buffer, OdUInt32 numBytes);
  virtual void putByte(OdUInt8 value);
  virtual void putBytes(const void* buffer, OdUInt32 numBytes);
  // Writes this stream's bytes sourceStart..sourceEnd (sourceEnd excluded; 0 = to the end) at the
  // destination's position. This stream is left at sourceEnd, as after reading those bytes.
  virtual void copyDataTo(OdStreamBuf* destination, OdUInt64 sourceStart = 0, OdUInt64 sourceEnd = 0);
  virtual void rewind();
  // Drops everything from the current position on.
  virtual void truncate();
  virtual OdUInt32 getShareMode();
};

using OdStreamBufPtr = OdSmartPtr<OdStreamBuf>;

// A file opened for reading. Share modes are advisory among the program's own opens: an open whose
// access another open's share mode denies (or whose share mode denies another open's access) fails.
class ODSDK_EXPORT OdRdFileBuf : public OdStreamBuf
{
  ODRX_DECLARE_MEMBERS(OdRdFileBuf);

public:
  ~OdRdFileBuf() override;
  // OdError(eNoFileName) for an empty path, OdError(eCantOpenFile) when it cannot be opened or
  // its sharing refuses; a buffer already open is closed first.
  virtual void open(const OdString& path, Oda::FileShareMode shareMode = Oda::kShareDenyWrite);
  virtual void close();
  bool isOpen() const;

  OdString fileName() override;
  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 numBytes) override;
  // getBytes of a large block, its pieces read on up to threads threads at once.
  void getBytesOnThreads(void* buffer, OdUInt64 numBytes, unsigned threads);
  // A read buffer refuses writes with OdError(eNotOpenForWrite).
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 numBytes) override;
  void truncate() override;
  OdUInt32 getShareMode() override;

protected:
  OdRdFileBuf();

private:
  friend class OdWrFileBuf;
  struct File;
  File* m_file;
};

using OdRdFileBufPtr = OdSmartPtr<OdRdFileBuf>;

// A file opened for writing (and for reading too when the access holds Oda::kFileRead).
class ODSDK_EXPORT OdWrFileBuf : public OdStreamBuf
{
  ODRX_DECLARE_MEMBERS(OdWrFileBuf);

public:
  ~OdWrFileBuf() override;
  // Dispositions as their names say: kCreateNew fails on an existing file, kOpenExisting and
  // kTruncateExisting on a missing one. Failures raise OdError(eNoFileName) or OdError(eCantOpenFile).
  virtual void open(const OdString& path, Oda::FileShareMode shareMode = Oda::kShareDenyReadWrite,
                    OdUInt32 accessMode = Oda::kFileWrite,
                    Oda::FileCreationDisposition creationDisposition = Oda::kCreateAlways);
  // Flushes and closes; OdError(eFileWriteError) when the data did not reach the file.
  virtual void close();
  // Flushes and waits until the data is on the disk; OdError(eFileWriteError) when it is not.
  virtual void sync();
  // The open file's system descriptor (-1 when closed), for what a stream does not set: the
  // file's mode and owner.
  int handle() const;
  bool isOpen() const;

  OdString fileName() override;
  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override;
  // Reads need Oda::kFileRead in the access, else OdError(eNotOpenForRead).
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 numBytes) override;
  // OdError(eFileWriteError) when the system refuses the data (disk full …).
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 numBytes) override;
  void truncate() override;
  OdUInt32 getShareMode() override;

protected:
  OdWrFileBuf();

private:
  OdRdFileBuf::File* m_file;
};

using OdWrFileBufPtr = OdSmartPtr<OdWrFileBuf>;
