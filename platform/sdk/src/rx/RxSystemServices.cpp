/*
 * Supplies the default system services on Linux: opening and examining files, message texts,
 * GUIDs, warnings and module loading. File queries turn the name into UTF-8 and ask the kernel,
 * reporting failure by return value, while createFile throws. Loading and unloading modules is
 * passed to the linker that odInitialize set up, so it works only while that linker exists.
 */
#include "RxSystemServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "RxDynamicLinkerImpl.h"

#include "OdStreamBuf.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxSystemServices, OdRxObject)

namespace
{
// Fills st only when it returns true. With no flags given, symbolic links are followed, and
// relative names start at the current directory.
bool statFile(const OdString& fileName, struct statx& st)
{
  if (fileName.isEmpty())
    return false;
  const std::string path = fileName.toUtf8();
  return ::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) == 0;
}
} // namespace

OdStreamBufPtr OdRxSystemServices::createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                                              Oda::FileShareMode shareMode,
                                              Oda::FileCreationDisposition creationDisposition)
{
  if (fileName.isEmpty())
    throw OdError(eFileOpenFailed);
  // Any request that includes writing, read-write as well, gets the write buffer, which also
  // receives the access mode and the disposition.
  if (accessMode & Oda::kFileWrite) {
    OdWrFileBufPtr file = OdRxObjectImpl<OdWrFileBuf>::createObject();
    file->open(fileName, shareMode, accessMode, creationDisposition);
    return OdStreamBufPtr(file.get());
  }
  // Creating or truncating a file needs write access.
  if (creationDisposition != Oda::kOpenExisting && creationDisposition != Oda::kOpenAlways)
    throw OdError(eCantOpenFile);
  OdRdFileBufPtr file = OdRxObjectImpl<OdRdFileBuf>::createObject();
  file->open(fileName, shareMode);
  return OdStreamBufPtr(file.get());
}

bool OdRxSystemServices::accessFile(const OdString& fileName, int accessMode)
{
  if (fileName.isEmpty())
    return false;
  // F_OK is 0, so with neither bit set only the file's existence is tested. With both bits set,
  // both permissions are needed.
  int mode = F_OK;
  if (static_cast<unsigned int>(accessMode) & Oda::kFileRead)
    mode |= R_OK;
  if (static_cast<unsigned int>(accessMode) & Oda::kFileWrite)
    mode |= W_OK;
  const std::string path = fileName.toUtf8();
  return ::access(path.c_str(), mode) == 0;
}

// Seconds since the Unix epoch, or -1 when the file cannot be examined.
OdInt64 OdRxSystemServices::getFileCTime(const OdString& fileName)
{
  struct statx st;
  if (!statFile(fileName, st))
    return -1;
  // Linux keeps a birth time only on some file systems; the status-change time stands in.
  return (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_ctime.tv_sec;
}

OdInt64 OdRxSystemServices::getFileMTime(const OdString& fileName)
{
  struct statx st;
  return statFile(fileName, st) ? static_cast<OdInt64>(st.stx_mtime.tv_sec) : -1;
}

// An empty file gives 0, so -1 is left to mean that the query failed.
OdInt64 OdRxSystemServices::getFileSize(const OdString& fileName)
{
  struct statx st;
  return statFile(fileName, st) ? static_cast<OdInt64>(st.stx_size) : -1;
}

// The arguments are ignored: id 5 gives "Error 5" whatever follows it.
OdString OdRxSystemServices::formatMessage(unsigned int formatId, va_list* /*argList*/)
{
  OdString text;
  text.format(L"Error %d", static_cast<int>(formatId));
  return text;
}

OdString OdRxSystemServices::formatMsg(unsigned int formatId, ...)
{
  va_list args;
  va_start(args, formatId);
  OdString text = formatMessage(formatId, &args);
  va_end(args);
  return text;
}

OdCodePageId OdRxSystemServices::systemCodePage() const { return CP_ANSI_1252; }

OdString OdRxSystemServices::createGuid() { return createOdGUID().toString(); }

OdGUID OdRxSystemServices::createOdGUID()
{
  // One engine serves all calls and is seeded once, on first use. Each draw changes its state,
  // hence the mutex around the drawing.
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  OdUInt8 bytes[16];
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Two 64-bit draws fill the 16 bytes, lowest byte of each first.
    for (int i = 0; i < 16; i += 8) {
      const OdUInt64 r = engine();
      for (int j = 0; j < 8; ++j)
        bytes[i + j] = static_cast<OdUInt8>(r >> (8 * j));
    }
  }
  // Only the high four bits are replaced: 0xAB becomes 0x0B and then 0x4B. In byte 8 the top two
  // bits are set to 10, so 0xFF becomes 0xBF.
  bytes[6] = static_cast<OdUInt8>((bytes[6] & 0x0F) | 0x40); // version 4: random
  bytes[8] = static_cast<OdUInt8>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
  return OdGUID(bytes);
}

// Without a linker, silent decides between a null result and an exception; with one, the flag is
// passed on.
OdRxModule* OdRxSystemServices::loadModule(const OdString& moduleName, bool silent)
{
  OdRxDynamicLinkerImpl* linker = odrxLinkerImpl();
  if (!linker) {
    if (silent)
      return nullptr;
    throw OdError(eNotInitializedYet);
  }
  return linker->load(moduleName, silent);
}

void OdRxSystemServices::unloadModule(OdRxModule* module)
{
  OdRxDynamicLinkerImpl* linker = odrxLinkerImpl();
  // Tested before the module, so a null module without a linker reports eNotInitializedYet and not
  // eNullPtr.
  if (!linker)
    throw OdError(eNotInitializedYet);
  if (!module)
    throw OdError(eNullPtr);
  linker->unload(module);
}

OdString OdRxSystemServices::findModule(const OdString& moduleName) { return odrxFindModuleFile(moduleName); }

// Both overloads end in the one below, with a null group standing for none.
void OdRxSystemServices::warning(const OdString& message) { warning(nullptr, message); }

void OdRxSystemServices::warning(const char* /*warnVisGroup*/, const OdString& message)
{
  std::fprintf(stderr, "%s\n", message.toUtf8().c_str());
}

// None of the four modeler library calls does any work at this level; they only report that.
OdResult OdRxSystemServices::initModelerLibrary(OdRxDictionary*) { return eNotImplementedYet; }
OdResult OdRxSystemServices::uninitModelerLibrary(OdRxDictionary*) { return eNotImplementedYet; }
OdResult OdRxSystemServices::initModelerLibrary() { return eNotImplementedYet; }
OdResult OdRxSystemServices::uninitModelerLibrary() { return eNotImplementedYet; }
