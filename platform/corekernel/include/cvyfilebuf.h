#pragma once

#include <memory>

#include <QFile>

#include "OdFileModes.h"
#include "OdStreamBuf.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyFileBuf;
using CVyFileBufPtr = OdSmartPtr<CVyFileBuf>;

// The kernel's file stream, a registered SDK class (createObject raises OdError 255 until rxInit).
// It opens through the SDK's file buffers, so its share modes and theirs are one scheme; the file
// closes when the last reference goes.
class COREKERNEL_EXPORT CVyFileBuf : public OdStreamBuf
{
  ODRX_DECLARE_MEMBERS(CVyFileBuf);

public:
  ~CVyFileBuf() override;

  // Access Oda::kFileRead and/or kFileWrite, a creation disposition, a share mode. False (nothing
  // open) when the file cannot be opened that way or another open's sharing refuses it. A buffer
  // already open is closed first.
  bool Open(const CVyString& path, OdUInt32 access, OdUInt32 disposition, OdUInt32 share);
  void Close();
  bool IsOpen() const;
  // 1 while the open restricts others (its share mode denies something), -1 while it denies
  // nothing (Oda::kShareDenyNo: it holds no lock), -2 when nothing is open.
  virtual int GetLockStatus() const;

  OdString fileName() override;
  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType seekType) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 numBytes) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 numBytes) override;
  void truncate() override;
  OdUInt32 getShareMode() override;

protected:
  CVyFileBuf();

private:
  OdStreamBuf& open() const;
  OdStreamBufPtr m_stream;
  OdUInt32 m_share = 0;
};

// Plain file access for the program's file checks and short opens.
class COREKERNEL_EXPORT CVyFile
{
public:
  CVyFile();
  ~CVyFile();
  CVyFile(const CVyFile&) = delete;
  CVyFile& operator=(const CVyFile&) = delete;

  // flags are QIODevice open-mode bits: 0 asks whether the file exists, ReadOnly whether it can be
  // read, WriteOnly or Append whether it can be written, which another program instance's edit
  // lock of the drawing also refuses. Folders are no files.
  static bool access(const CVyString& path, int flags);

  // Opens with QIODevice open-mode flags (WriteOnly alone truncates, as QFile does).
  bool open(const CVyString& path, int flags);
  void close();
  bool isOpen() const;
  QFile& file();

private:
  QFile m_file;
};
