/*
 * Gives the stream classes a base that throws eNotApplicable for whatever a subclass lacks, and
 * read and write file buffers on top of it. Both file buffers forward to one File object, which
 * owns the C stream, its descriptor and a cached position and length. Opening registers the file
 * in a process-wide share table and closing takes it out again, so conflicting opens within this
 * process are refused. Reads go through the stream, or through positioned reads on several
 * threads; writes are buffered, so a failure may first show at sync, truncate or close.
 */
#include "OdStreamBuf.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "RxInit.h"
#include "RxObject.h"
#include "OdThreads.h"
#include "SeekTarget.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)
ODRX_DEFINE_MEMBERS(OdRdFileBuf, OdStreamBuf)
ODRX_DEFINE_MEMBERS(OdWrFileBuf, OdStreamBuf)
ODRX_REGISTER_BUILTIN_CLASS(OdStreamBuf, 1);
ODRX_REGISTER_BUILTIN_CLASS(OdRdFileBuf, 2);
ODRX_REGISTER_BUILTIN_CLASS(OdWrFileBuf, 2);

// ---- base ------------------------------------------------------------------------------------

OdString OdStreamBuf::fileName() { return OdString(); }
bool OdStreamBuf::isEof() { return tell() >= length(); }
OdUInt64 OdStreamBuf::tell() { throw OdError(eNotApplicable); }
OdUInt64 OdStreamBuf::length() { throw OdError(eNotApplicable); }
OdUInt64 OdStreamBuf::seek(OdInt64, OdDb::FilerSeekType) { throw OdError(eNotApplicable); }
OdUInt8 OdStreamBuf::getByte() { throw OdError(eNotApplicable); }
void OdStreamBuf::putByte(OdUInt8) { throw OdError(eNotApplicable); }
void OdStreamBuf::truncate() { throw OdError(eNotApplicable); }
OdUInt32 OdStreamBuf::getShareMode() { return Oda::kShareDenyNo; }
void OdStreamBuf::rewind() { seek(0, OdDb::kSeekFromStart); }

// Generic fallback built on getByte. The whole request is checked against what is left before the
// first byte is taken, so a request that is too long moves nothing.
void OdStreamBuf::getBytes(void* buffer, OdUInt32 numBytes)
{
  if (numBytes && !buffer)
    throw OdError(eNullPtr);
  // The min keeps the unsigned subtraction from wrapping when the position lies past the end:
  // length 10 and position 12 leave 0 bytes, not a huge number.
  if (numBytes > length() - std::min(length(), tell()))
    throw OdError(eEndOfFile);
  auto* out = static_cast<OdUInt8*>(buffer);
  for (OdUInt32 i = 0; i < numBytes; ++i)
    out[i] = getByte();
}

void OdStreamBuf::putBytes(const void* buffer, OdUInt32 numBytes)
{
  if (numBytes && !buffer)
    throw OdError(eNullPtr);
  const auto* in = static_cast<const OdUInt8*>(buffer);
  for (OdUInt32 i = 0; i < numBytes; ++i)
    putByte(in[i]);
}

// Copies the half-open range [sourceStart, sourceEnd) to the destination's current position and
// leaves this stream at sourceEnd. An end of 0 stands for the end of the source, so an empty range
// at the very start can't be asked for.
void OdStreamBuf::copyDataTo(OdStreamBuf* destination, OdUInt64 sourceStart, OdUInt64 sourceEnd)
{
  if (!destination)
    throw OdError(eNullPtr);
  const OdUInt64 total = length();
  if (sourceEnd == 0)
    sourceEnd = total;
  // Tested after the 0 end has been filled in, so a start past the end of the source is caught
  // here too.
  if (sourceStart > sourceEnd)
    throw OdError(eInvalidInput);
  if (sourceEnd > total)
    throw OdError(eEndOfFile);
  seek(static_cast<OdInt64>(sourceStart), OdDb::kSeekFromStart);
  // The buffer is never larger than the range. 150000 bytes go as 65536, 65536 and 18928; an empty
  // range gives an empty buffer and the loop doesn't run.
  std::vector<OdUInt8> chunk(
    static_cast<std::size_t>(std::min<OdUInt64>(sourceEnd - sourceStart, 64 * 1024)));
  for (OdUInt64 left = sourceEnd - sourceStart; left;) {
    const auto n = static_cast<OdUInt32>(std::min<OdUInt64>(left, chunk.size()));
    getBytes(chunk.data(), n);
    destination->putBytes(chunk.data(), n);
    left -= n;
  }
}

// ---- files -----------------------------------------------------------------------------------

namespace
{
// A write the system refused, with its reason ("No space left on device"), read from errno at once.
OdError writeFailure()
{
  // Any library call made between the failed write and this line could overwrite errno, so callers
  // throw this straight after the failure.
  const std::string reason = std::generic_category().message(errno);
  return OdError(OdString(std::string("File write error: ") + reason), eFileWriteError);
}

// Opens of this process, by file identity, with their access and share modes.
class ShareTable
{
public:
  using Key = std::pair<dev_t, ino_t>;

  // False when the new open conflicts with one already registered.
  bool add(const Key& key, const void* owner, OdUInt32 access, OdUInt32 share)
  {
    // Check and registration happen under one lock, so two threads opening the same file can't
    // both pass the check.
    std::lock_guard<std::mutex> lock(m_mutex);
    // This creates the entry if it is absent, but a refusal needs an existing open to conflict
    // with, so an empty entry is never left behind by the early return.
    auto& opens = m_opens[key];
    for (const Open& o : opens)
      if (conflicts(access, share, o.access, o.share))
        return false;
    opens.push_back({owner, access, share});
    return true;
  }

  // Drops the owner's registrations for this file; an unknown key or owner is simply ignored. The
  // entry goes with its last open, so the map holds only files that are open now.
  void remove(const Key& key, const void* owner)
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_opens.find(key);
    if (it == m_opens.end())
      return;
    auto& opens = it->second;
    opens.erase(
      std::remove_if(opens.begin(), opens.end(), [owner](const Open& o) { return o.owner == owner; }),
      opens.end());
    if (opens.empty())
      m_opens.erase(it);
  }

  static ShareTable& instance()
  {
    static ShareTable table;
    return table;
  }

private:
  // One registered open. The owner is the address of a File and serves only as an identity for
  // remove; it is never dereferenced.
  struct Open
  {
    const void* owner;
    OdUInt32 access;
    OdUInt32 share;
  };

  static bool deniesRead(OdUInt32 share)
  {
    return share == Oda::kShareDenyReadWrite || share == Oda::kShareDenyRead;
  }
  static bool deniesWrite(OdUInt32 share)
  {
    return share == Oda::kShareDenyReadWrite || share == Oda::kShareDenyWrite;
  }
  // The test runs both ways: what the new open wants against what the old one denies, then the
  // reverse. A file already open for writing with kShareDenyNo therefore still refuses a new
  // reader that asks for kShareDenyWrite, through the last line.
  static bool conflicts(OdUInt32 access, OdUInt32 share, OdUInt32 otherAccess, OdUInt32 otherShare)
  {
    return ((access & Oda::kFileRead) && deniesRead(otherShare)) ||
           ((access & Oda::kFileWrite) && deniesWrite(otherShare)) ||
           ((otherAccess & Oda::kFileRead) && deniesRead(share)) ||
           ((otherAccess & Oda::kFileWrite) && deniesWrite(share));
  }

  std::mutex m_mutex;
  std::map<Key, std::vector<Open>> m_opens;
};
} // namespace

namespace
{
// A written file's stream hands its data to the system through the descriptor's own calls, so
// every write and close of a save is one the program makes (and a fault-injecting test can fail).
int descriptorOf(void* cookie) { return static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)); }

// A signal that interrupts the read before any data arrives is not an error, so the call is
// repeated. 0 still means end of file.
ssize_t cookieRead(void* cookie, char* buffer, std::size_t size)
{
  for (;;) {
    const ssize_t got = ::read(descriptorOf(cookie), buffer, size);
    if (got >= 0 || errno != EINTR)
      return got;
  }
}

// Keeps writing until the block is out, since write may accept only part of it. On failure it
// returns the bytes done so far, 0 at the least and never a negative number, as fopencookie
// expects; errno stays as write left it for writeFailure.
ssize_t cookieWrite(void* cookie, const char* buffer, std::size_t size)
{
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put = ::write(descriptorOf(cookie), buffer + done, size - done);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      break; // a short count: the stream takes it as an error
    done += static_cast<std::size_t>(put);
  }
  return static_cast<ssize_t>(done);
}

// The position is both input and output: the offset comes in, and the resulting absolute offset
// must be stored back for the stream.
int cookieSeek(void* cookie, off64_t* position, int whence)
{
  const off64_t at = ::lseek64(descriptorOf(cookie), *position, whence);
  if (at < 0)
    return -1;
  *position = at;
  return 0;
}

// Runs from fclose, so closing the stream also closes the descriptor. Its result reaches
// File::close through fclose.
int cookieClose(void* cookie) { return ::close(descriptorOf(cookie)); }

// The descriptor itself travels as the cookie pointer, so there is nothing to allocate or free.
// The mode only sets which directions the stream allows; a "w" here doesn't cut the file, which
// File::open does itself. On null the caller still owns the descriptor.
std::FILE* writtenStream(int fd, const char* mode)
{
  const cookie_io_functions_t calls{cookieRead, cookieWrite, cookieSeek, cookieClose};
  std::FILE* f = ::fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), mode, calls);
  // Large blocks: a big drawing's save makes few calls.
  if (f)
    std::setvbuf(f, nullptr, _IOFBF, 64 * 1024);
  return f;
}
} // namespace

// The open file of a read or write buffer.
struct OdRdFileBuf::File
{
  std::FILE* stream = nullptr;
  // The stream's descriptor (a written file's stream has none of its own to ask for).
  int fd = -1;
  // Path, access and share keep their values after close, so fileName still answers for a closed
  // buffer.
  OdString path;
  OdUInt32 access = 0;
  OdUInt32 share = 0;
  ShareTable::Key key{};
  bool lastWasWrite = false;
  bool lastWasRead = false;
  // Kept here rather than asked of the system on every byte.
  OdUInt64 pos = 0;
  // Length as this object knows it: taken at open, then raised by write or set by truncateHere.
  // Growth caused by others is not noticed.
  OdUInt64 len = 0;

  // A failed last flush goes unreported here, because a destructor must not throw. Code that has
  // to know whether a save succeeded calls OdWrFileBuf::close first.
  ~File() { closeQuietly(); }

  // Expects a closed File; both callers close first. The members are set only after every step has
  // succeeded, and each failing step undoes the earlier ones, so after an exception the object is
  // still closed and nothing stays registered.
  void open(const OdString& fileName, OdUInt32 accessMode, OdUInt32 shareMode, OdUInt32 disposition)
  {
    if (fileName.isEmpty())
      throw OdError(eNoFileName);
    int flags = O_CLOEXEC;
    const bool reads = accessMode & Oda::kFileRead, writes = accessMode & Oda::kFileWrite;
    flags |= writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;
    // A read-only open ignores the disposition, so it can neither create nor cut a file.
    if (writes) {
      switch (disposition) {
      case Oda::kCreateNew:
        flags |= O_CREAT | O_EXCL;
        break;
      case Oda::kCreateAlways:
        flags |= O_CREAT | O_TRUNC;
        break;
      case Oda::kOpenAlways:
        flags |= O_CREAT;
        break;
      // Without O_CREAT a missing file is an error here, unlike with kCreateAlways.
      case Oda::kTruncateExisting:
        flags |= O_TRUNC;
        break;
      default:
        break; // kOpenExisting
      }
    }
    const std::string native = fileName.toUtf8();
    // The share check comes before truncation, so a refused open leaves the file as it was.
    const int probeFlags = flags & ~(O_TRUNC);
    int fd = ::open(native.c_str(), probeFlags, 0666);
    if (fd < 0) {
      // The system's reason goes with the failure: a missing folder, no right to write.
      const std::string reason = std::generic_category().message(errno);
      throw OdError(OdString(std::string("Can't open file: ") + reason), eCantOpenFile);
    }
    struct stat st
    {};
    // The system lets a directory be opened for reading, so it has to be turned away explicitly.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw OdError(eCantOpenFile);
    }
    // Device and inode identify the file itself, so two paths or links that lead to one file share
    // one key.
    const ShareTable::Key k{st.st_dev, st.st_ino};
    if (!ShareTable::instance().add(k, this, accessMode, shareMode)) {
      ::close(fd);
      throw OdError(eCantOpenFile);
    }
    // flags still carries O_TRUNC although the open call went without it; the cut is made only now
    // that the share check has passed.
    if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) {
      ShareTable::instance().remove(k, this);
      ::close(fd);
      throw OdError(eCantOpenFile);
    }
    std::FILE* f = writes ? writtenStream(fd, reads ? "r+b" : "wb") : ::fdopen(fd, "rb");
    if (!f) {
      ShareTable::instance().remove(k, this);
      ::close(fd);
      throw OdError(eCantOpenFile);
    }
    stream = f;
    this->fd = fd;
    pos = 0;
    // The size from fstat predates the cut, so it can't be used for a truncated file.
    len = (flags & O_TRUNC) ? 0 : static_cast<OdUInt64>(st.st_size);
    path = fileName;
    access = accessMode;
    share = shareMode;
    key = k;
    lastWasRead = lastWasWrite = false;
  }

  // True when everything written reached the file.
  bool close()
  {
    if (!stream)
      return true;
    // fclose flushes the remaining buffer and closes the descriptor. The stream is gone even when
    // it fails, so the pointer is dropped in either case and a second close returns true.
    const bool ok = std::fclose(stream) == 0;
    const int reason = errno;
    stream = nullptr;
    fd = -1;
    // The registration ends only after the flush, so another open in this process can't get in
    // before the last bytes are out.
    ShareTable::instance().remove(key, this);
    // Removing the registration may change errno, which OdWrFileBuf::close still needs for its
    // message.
    errno = reason;
    return ok;
  }
  void closeQuietly() { close(); }

  // Gate for whatever needs an open stream. The error is eNotOpenForRead for a write buffer as
  // well.
  std::FILE* checked() const
  {
    if (!stream)
      throw OdError(eNotOpenForRead);
    return stream;
  }

  // C streams need a positioning call between reading and writing.
  void beforeRead()
  {
    if (lastWasWrite)
      std::fseek(checked(), 0, SEEK_CUR);
    lastWasWrite = false;
    lastWasRead = true;
  }
  void beforeWrite()
  {
    if (lastWasRead)
      std::fseek(checked(), 0, SEEK_CUR);
    lastWasRead = false;
    lastWasWrite = true;
  }

  OdUInt64 tell() const
  {
    checked();
    return pos;
  }

  OdUInt64 length() const
  {
    checked();
    return len;
  }

  // The target is worked out from the cached position and length and passed on as an absolute
  // offset. The position changes only after the stream has moved, so a failed seek leaves it as it
  // was.
  OdUInt64 seek(OdInt64 offset, OdDb::FilerSeekType type)
  {
    const OdUInt64 target = odSeekTarget(tell(), length(), offset, type);
    if (::fseeko(checked(), static_cast<off_t>(target), SEEK_SET) != 0)
      throw OdError(eFileAccessErr);
    // The move itself counts as the positioning call between a read and a write, so the next
    // operation needs no extra one.
    lastWasRead = lastWasWrite = false;
    pos = target;
    return pos;
  }

  // Whether n bytes are to be read into buffer from here; throws what a read may not do.
  bool readable(const void* buffer, OdUInt64 n)
  {
    if (!(access & Oda::kFileRead))
      throw OdError(eNotOpenForRead);
    // Comes before the null and open checks, so a zero-length read may pass a null buffer.
    if (!n)
      return false;
    if (!buffer)
      throw OdError(eNullPtr);
    checked();
    // All or nothing: at position 8 of 10, a request for 3 bytes throws instead of returning 2.
    // Testing pos > len first keeps the subtraction from wrapping.
    if (pos > len || n > len - pos)
      throw OdError(eEndOfFile);
    return true;
  }

  void read(void* buffer, OdUInt32 n)
  {
    if (!readable(buffer, n))
      return;
    beforeRead();
    if (std::fread(buffer, 1, n, stream) != n) {
      // Shorter than it was when opened: another program cut it.
      ::fseeko(stream, static_cast<off_t>(pos), SEEK_SET);
      lastWasRead = false;
      throw OdError(eEndOfFile);
    }
    pos += n;
  }

  // Splits the range into pieces that are read at the same time. pread takes its own offset and
  // leaves the shared file position alone, so the threads need no lock and write to separate parts
  // of the buffer. It bypasses the stream and would miss bytes still waiting there; the one
  // caller, OdRdFileBuf, opens its file only for reading.
  void readOnThreads(void* buffer, OdUInt64 n, unsigned threads)
  {
    if (!readable(buffer, n))
      return;
    // A thread count of 0 is taken as 1, which also keeps the division below valid.
    const std::size_t pieces = std::max(1u, threads);
    std::atomic<bool> shorter{false};
    auto piece = [&](std::size_t k) {
      // The last piece takes the remainder: 10 bytes in 3 pieces give 0-3, 3-6 and 6-10. With
      // fewer bytes than pieces, the earlier ones are empty and the last reads everything.
      const OdUInt64 from = n / pieces * k, to = k + 1 == pieces ? n : n / pieces * (k + 1);
      for (OdUInt64 at = from; at < to;) {
        const ssize_t got = ::pread(fd, static_cast<char*>(buffer) + at, static_cast<std::size_t>(to - at),
                                    static_cast<off_t>(pos + at));
        if (got < 0 && errno == EINTR)
          continue;
        if (got <= 0) {
          shorter = true; // another program cut it
          return;
        }
        at += static_cast<OdUInt64>(got);
      }
    };
    // The lambda holds references to locals, so every piece must have finished when this call
    // returns; only then is the flag tested.
    onThreads(pieces, static_cast<unsigned>(pieces), piece);
    if (shorter)
      throw OdError(eEndOfFile);
    // The stream didn't take part in the reading, so it is moved past the block for the next
    // ordinary read.
    if (::fseeko(stream, static_cast<off_t>(pos + n), SEEK_SET) != 0)
      throw OdError(eFileAccessErr);
    lastWasRead = lastWasWrite = false;
    pos += n;
  }

  void write(const void* buffer, OdUInt32 n)
  {
    if (!(access & Oda::kFileWrite))
      throw OdError(eNotOpenForWrite);
    if (!n)
      return;
    if (!buffer)
      throw OdError(eNullPtr);
    checked();
    beforeWrite();
    // Success only means the stream took the bytes. An error such as a full disk may surface at a
    // later write, sync, truncate or close.
    if (std::fwrite(buffer, 1, n, stream) != n)
      throw writeFailure();
    pos += n;
    // Overwriting inside the file doesn't lengthen it: 20 bytes at position 40 of 100 move the
    // position to 60 and leave the length at 100.
    len = std::max(len, pos);
  }

  // Cuts the file at the current position, or extends it to there if the position lies past the
  // end. The flush must come first, or bytes still buffered would be written after the cut and
  // could lengthen the file again.
  void truncateHere()
  {
    if (!(access & Oda::kFileWrite))
      throw OdError(eNotOpenForWrite);
    std::FILE* f = checked();
    if (std::fflush(f) != 0 || ::ftruncate(fd, static_cast<off_t>(pos)) != 0)
      throw writeFailure();
    len = pos;
  }
};

OdRdFileBuf::OdRdFileBuf() : m_file(new File) {}
// The buffer owns its File, and deleting that closes a file still open.
OdRdFileBuf::~OdRdFileBuf() { delete m_file; }

// Closing first also removes this buffer's own registration, which could otherwise conflict with
// the new one. If the new open fails, the buffer stays closed.
void OdRdFileBuf::open(const OdString& path, Oda::FileShareMode shareMode)
{
  m_file->closeQuietly();
  m_file->open(path, Oda::kFileRead, shareMode, Oda::kOpenExisting);
}

void OdRdFileBuf::close() { m_file->closeQuietly(); }
bool OdRdFileBuf::isOpen() const { return m_file->stream != nullptr; }
OdString OdRdFileBuf::fileName() { return m_file->path; }
bool OdRdFileBuf::isEof() { return m_file->tell() >= m_file->length(); }
OdUInt64 OdRdFileBuf::tell() { return m_file->tell(); }
OdUInt64 OdRdFileBuf::length() { return m_file->length(); }
OdUInt64 OdRdFileBuf::seek(OdInt64 offset, OdDb::FilerSeekType seekType)
{
  return m_file->seek(offset, seekType);
}

OdUInt8 OdRdFileBuf::getByte()
{
  OdUInt8 b = 0;
  m_file->read(&b, 1);
  return b;
}

void OdRdFileBuf::getBytes(void* buffer, OdUInt32 numBytes) { m_file->read(buffer, numBytes); }
void OdRdFileBuf::getBytesOnThreads(void* buffer, OdUInt64 numBytes, unsigned threads)
{
  m_file->readOnThreads(buffer, numBytes, threads);
}
void OdRdFileBuf::putByte(OdUInt8) { throw OdError(eNotOpenForWrite); }
void OdRdFileBuf::putBytes(const void*, OdUInt32) { throw OdError(eNotOpenForWrite); }
void OdRdFileBuf::truncate() { throw OdError(eNotOpenForWrite); }
OdUInt32 OdRdFileBuf::getShareMode() { return m_file->share; }

OdWrFileBuf::OdWrFileBuf() : m_file(new OdRdFileBuf::File) {}
OdWrFileBuf::~OdWrFileBuf() { delete m_file; }

// Write access is always added; to read back as well, the caller passes kFileRead in accessMode. A
// file still open is closed first with its write errors dropped, so call close before reopening if
// they matter.
void OdWrFileBuf::open(const OdString& path, Oda::FileShareMode shareMode, OdUInt32 accessMode,
                       Oda::FileCreationDisposition creationDisposition)
{
  m_file->closeQuietly();
  m_file->open(path, accessMode | Oda::kFileWrite, shareMode, creationDisposition);
}

// The file is closed even when this throws; the exception reports that the remaining data didn't
// all get through.
void OdWrFileBuf::close()
{
  if (!m_file->close())
    throw writeFailure();
}

// The order matters: fflush hands the buffered bytes to the system, and only then can fsync push
// them to the device.
void OdWrFileBuf::sync()
{
  std::FILE* f = m_file->checked();
  if (std::fflush(f) != 0 || ::fsync(m_file->fd) != 0)
    throw writeFailure();
}

// The descriptor stays owned by this buffer. Bytes still in the stream's buffer aren't visible
// through it until sync.
int OdWrFileBuf::handle() const { return m_file->stream ? m_file->fd : -1; }

bool OdWrFileBuf::isOpen() const { return m_file->stream != nullptr; }
OdString OdWrFileBuf::fileName() { return m_file->path; }
bool OdWrFileBuf::isEof() { return m_file->tell() >= m_file->length(); }
OdUInt64 OdWrFileBuf::tell() { return m_file->tell(); }
OdUInt64 OdWrFileBuf::length() { return m_file->length(); }
OdUInt64 OdWrFileBuf::seek(OdInt64 offset, OdDb::FilerSeekType seekType)
{
  return m_file->seek(offset, seekType);
}

OdUInt8 OdWrFileBuf::getByte()
{
  OdUInt8 b = 0;
  m_file->read(&b, 1);
  return b;
}

void OdWrFileBuf::getBytes(void* buffer, OdUInt32 numBytes) { m_file->read(buffer, numBytes); }
void OdWrFileBuf::putByte(OdUInt8 value) { m_file->write(&value, 1); }
void OdWrFileBuf::putBytes(const void* buffer, OdUInt32 numBytes) { m_file->write(buffer, numBytes); }
void OdWrFileBuf::truncate() { m_file->truncateHere(); }
OdUInt32 OdWrFileBuf::getShareMode() { return m_file->share; }
