#include "cvyfilebuf.h"

#include <QFileInfo>

#include "DbDxfIo.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "cvyfilelockmanager.h"

ODRX_CONS_DEFINE_MEMBERS(CVyFileBuf, OdStreamBuf, RXIMPL_CONSTR)

CVyFileBuf::CVyFileBuf() = default;

CVyFileBuf::~CVyFileBuf() { Close(); }

bool CVyFileBuf::Open(const CVyString& path, OdUInt32 access, OdUInt32 disposition, OdUInt32 share)
{
  Close();
  try {
    if (access & Oda::kFileWrite) {
      OdWrFileBufPtr file = OdRxObjectImpl<OdWrFileBuf>::createObject();
      file->open(path.toOdString(), static_cast<Oda::FileShareMode>(share), access,
                 static_cast<Oda::FileCreationDisposition>(disposition));
      m_stream = file;
    } else {
      // Reading never creates: a missing file fails whatever the disposition says.
      OdRdFileBufPtr file = OdRxObjectImpl<OdRdFileBuf>::createObject();
      file->open(path.toOdString(), static_cast<Oda::FileShareMode>(share));
      m_stream = file;
    }
  } catch (const OdError&) {
    m_stream = nullptr;
    return false;
  }
  m_share = share;
  return true;
}

void CVyFileBuf::Close()
{
  if (m_stream.isNull())
    return;
  try {
    if (auto* write = dynamic_cast<OdWrFileBuf*>(m_stream.get()))
      write->close();
    else if (auto* read = dynamic_cast<OdRdFileBuf*>(m_stream.get()))
      read->close();
  } catch (const OdError&) {
    // Closing from a destructor: the data that did not reach the disk is reported by the write
    // calls and by close() of callers that close themselves.
  }
  m_stream = nullptr;
  m_share = 0;
}

bool CVyFileBuf::IsOpen() const { return !m_stream.isNull(); }

int CVyFileBuf::GetLockStatus() const
{
  if (m_stream.isNull())
    return -2;
  return m_share == Oda::kShareDenyNo ? -1 : 1;
}

OdStreamBuf& CVyFileBuf::open() const
{
  if (m_stream.isNull())
    throw OdError(eNotOpenForRead);
  return *m_stream;
}

OdString CVyFileBuf::fileName() { return m_stream.isNull() ? OdString() : m_stream->fileName(); }

bool CVyFileBuf::isEof() { return m_stream.isNull() || m_stream->isEof(); }

OdUInt64 CVyFileBuf::tell() { return open().tell(); }

OdUInt64 CVyFileBuf::length() { return open().length(); }

OdUInt64 CVyFileBuf::seek(OdInt64 offset, OdDb::FilerSeekType seekType)
{
  return open().seek(offset, seekType);
}

OdUInt8 CVyFileBuf::getByte() { return open().getByte(); }

void CVyFileBuf::getBytes(void* buffer, OdUInt32 numBytes)
{
  // A large block (a drawing's whole text) is read in pieces on the threads a read splits its
  // work over, as the SDK reads its own file buffers: one thread's copy of it took a good part of
  // the drawing's read.
  constexpr OdUInt32 kLargeRead = OdUInt32(4) << 20;
  if (numBytes >= kLargeRead)
    if (auto* file = dynamic_cast<OdRdFileBuf*>(m_stream.get())) {
      file->getBytesOnThreads(buffer, numBytes, oddbDxfReadThreads());
      return;
    }
  open().getBytes(buffer, numBytes);
}

void CVyFileBuf::putByte(OdUInt8 value)
{
  if (m_stream.isNull())
    throw OdError(eNotOpenForWrite);
  m_stream->putByte(value);
}

void CVyFileBuf::putBytes(const void* buffer, OdUInt32 numBytes)
{
  if (m_stream.isNull())
    throw OdError(eNotOpenForWrite);
  m_stream->putBytes(buffer, numBytes);
}

void CVyFileBuf::truncate()
{
  if (m_stream.isNull())
    throw OdError(eNotOpenForWrite);
  m_stream->truncate();
}

OdUInt32 CVyFileBuf::getShareMode() { return m_stream.isNull() ? 0 : m_share; }

// ---- CVyFile ----

CVyFile::CVyFile() = default;

CVyFile::~CVyFile() { close(); }

bool CVyFile::access(const CVyString& path, int flags)
{
  const QFileInfo info(path.toQString());
  if (!info.exists() || info.isDir())
    return false;
  if ((flags & QIODevice::ReadOnly) && !info.isReadable())
    return false;
  if (flags & (QIODevice::WriteOnly | QIODevice::Append)) {
    if (!info.isWritable())
      return false;
    if (CVyFileLockManager::Get()->IsLockedElsewhere(info.absoluteFilePath()))
      return false;
  }
  return true;
}

bool CVyFile::open(const CVyString& path, int flags)
{
  close();
  m_file.setFileName(path.toQString());
  return m_file.open(QIODevice::OpenMode(flags));
}

void CVyFile::close()
{
  if (m_file.isOpen())
    m_file.close();
}

bool CVyFile::isOpen() const { return m_file.isOpen(); }

QFile& CVyFile::file() { return m_file; }
