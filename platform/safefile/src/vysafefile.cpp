/*
 * Replaces, copies and creates files so that a failure is reported and does not leave a
 * half-written result under the final name. A replacement runs in a fixed order: resolve links,
 * make a temporary in the target's folder, set its mode, write, sync, rename, sync the folder.
 * Copying shares the write and sync steps but fills a new file directly and removes it on failure.
 * Failures travel as a false or -1 result with a text; a separate process-wide list collects the
 * ones callers choose to report.
 */
#include "vysafefile.h"

#include <atomic>
#include <mutex>
#include <vector>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace VySafeFile
{
namespace
{
std::string reason(const char* what, const std::string& path, int error)
{
  return std::string(what) + " \"" + path + "\": " + std::strerror(error);
}

// "a.dwg" gives ".", "/a.dwg" gives "/" and "/x/a.dwg" gives "/x".
std::string folderOf(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool syncFolder(const std::string& folder, std::string* error)
{
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error)
      *error = reason("cannot open the folder", folder, errno);
    return false;
  }
  // Some file systems cannot sync a folder; the rename stands there anyway.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  // Saved before close, which may overwrite errno.
  const int saved = errno;
  ::close(fd);
  if (!ok && error)
    *error = reason("cannot sync the folder", folder, saved);
  return ok;
}
} // namespace

std::string resolve(const std::string& path)
{
  std::string at = path;
  // A chain of links, within the system's own bound.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st
    {};
    // A missing file ends the walk too, so a link to a file not yet made gives the name to create.
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return at;
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t n = ::readlink(at.c_str(), &target[0], target.size());
    if (n <= 0)
      return at;
    target.resize(static_cast<std::size_t>(n));
    // A relative target counts from the link's own folder: /x/a pointing to b becomes /x/b.
    at = target[0] == '/' ? target : folderOf(at) + "/" + target;
  }
  return at;
}

std::string temporaryFor(const std::string& path) { return path + ".tmp"; }

namespace
{
mode_t currentUmask()
{
  // Read by setting it and setting it back.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}
} // namespace

// The mode is set after the owner, since a change of owner can clear the set-user and set-group
// bits. Failures are ignored: the content matters more than its ownership.
void keepModeAndOwner(int fd, const struct stat& like)
{
  // Only the owner (or root) may give a file away; the group alone where that is permitted.
  if (::fchown(fd, like.st_uid, like.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
  (void)::fchmod(fd, like.st_mode & 07777);
}

int createTemporary(const std::string& temporary, const struct stat* like, std::string* error)
{
  const mode_t mode = like ? (like->st_mode & 0777) : 0666;
  // O_EXCL makes an existing name an error, so a file already there is neither opened nor
  // overwritten.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    if (error)
      *error = reason("cannot create", temporary, errno);
    return -1;
  }
  if (like)
    keepModeAndOwner(fd, *like);
  return fd;
}

bool writeAll(int fd, const void* data, std::size_t size, std::string* error)
{
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      if (error)
        *error = std::string("cannot write: ") + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    // A short write moves on by what was taken: 100 bytes with 60 written leaves 40 for the next
    // round.
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool syncAndClose(int fd, std::string* error)
{
  bool ok = ::fsync(fd) == 0;
  int saved = errno;
  // The first error is kept: a failing close is reported only when the sync succeeded.
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok && error)
    *error = std::string("cannot write: ") + std::strerror(saved);
  return ok;
}

bool replace(const std::string& temporary, const std::string& target, std::string* error)
{
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    if (error)
      *error = reason("cannot replace", target, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // The result is not passed on, because the new content is already in place; the caller learns of
  // it through the error text alone.
  syncFolder(folderOf(target), error);
  return true;
}

bool writeFile(const std::string& path, const void* data, std::size_t size, std::string* error, int mode)
{
  const std::string target = resolve(path);
  struct stat old
  {};
  // Only a regular file lends its mode and owner; otherwise the new file is treated as having no
  // predecessor.
  const bool had = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (mode >= 0) {
    if (!had) {
      // The structure is still zeroed here, and zero would mean root as owner and group, so the
      // process's own ids are filled in.
      old.st_uid = ::geteuid();
      old.st_gid = ::getegid();
    }
    old.st_mode = static_cast<mode_t>(mode);
  }
  // A name of its own (made exclusively, never through a link): two programs may replace one
  // file at once.
  std::string temporary = target + ".XXXXXX.tmp";
  // The 4 is the length of ".tmp". The call writes the chosen letters into the string, which from
  // here on holds the real name.
  const int fd = ::mkostemps(&temporary[0], 4, O_CLOEXEC);
  if (fd < 0) {
    if (error)
      *error = reason("cannot create", temporary, errno);
    return false;
  }
  // mkostemps creates the file as 0600, so a new file without a requested mode is widened to the
  // usual one: a umask of 022 gives 0644.
  if (had || mode >= 0)
    keepModeAndOwner(fd, old);
  else
    (void)::fchmod(fd, 0666 & ~currentUmask());
  std::string why;
  if (!writeAll(fd, data, size, &why)) {
    ::close(fd);
    ::unlink(temporary.c_str());
    if (error)
      *error = why + " (" + target + ")";
    return false;
  }
  if (!syncAndClose(fd, &why)) {
    ::unlink(temporary.c_str());
    if (error)
      *error = why + " (" + target + ")";
    return false;
  }
  // Starts empty, so any text in it after a successful rename can only come from the folder's
  // sync.
  std::string synced;
  if (!replace(temporary, target, &synced)) {
    if (error)
      *error = synced;
    return false;
  }
  // Renamed, but the folder may not keep it through a power cut: said as a failure.
  if (!synced.empty() && error)
    *error = synced;
  return synced.empty();
}

bool copyInto(const std::string& from, const std::string& to, std::string* error)
{
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat like
  {};
  if (in < 0 || ::fstat(in, &like) != 0) {
    if (error)
      *error = reason("cannot read", from, errno);
    if (in >= 0)
      ::close(in);
    return false;
  }
  // A failure here removes nothing, since the name may belong to a file that was there before.
  const int out = createTemporary(to, &like, error);
  if (out < 0) {
    ::close(in);
    return false;
  }
  std::vector<char> piece(1 << 16);
  std::string why;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, piece.data(), piece.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      why = reason("cannot read", from, errno);
      ok = false;
      break;
    }
    if (n == 0)
      break;
    if (!writeAll(out, piece.data(), static_cast<std::size_t>(n), &why)) {
      ok = false;
      break;
    }
  }
  ::close(in);
  // The sync belongs to the success test: a copy that was written but cannot be synced is removed
  // as well.
  if (ok)
    ok = syncAndClose(out, &why);
  else
    ::close(out);
  if (!ok) {
    ::unlink(to.c_str());
    if (error)
      *error = why;
  }
  return ok;
}

namespace
{
std::atomic<int> g_failures{0};
std::mutex g_messagesMutex;
std::vector<std::string> g_messages;
} // namespace

void reportFailure(const std::string& message)
{
  ++g_failures;
  {
    // The lock covers the list alone; the counter is atomic and is read without it.
    std::lock_guard<std::mutex> lock(g_messagesMutex);
    g_messages.push_back(message);
  }
  // Flushed first so that earlier normal output appears before the message when both streams share
  // a terminal or log.
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", message.c_str());
  std::fflush(stderr);
}

int reportedFailures() { return g_failures.load(); }

std::vector<std::string> reportedMessages()
{
  std::lock_guard<std::mutex> lock(g_messagesMutex);
  // The copy is made while the lock is held, so the caller can read it as others add messages.
  return g_messages;
}

int createOwnFile(const std::string& path, std::string* error)
{
  struct stat st
  {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      if (error)
        *error = "\"" + path + "\" is not this user's file; it is left as it is";
      return -1;
    }
  }
  // Opened without O_TRUNC on purpose: the file is emptied only after the checks on the
  // descriptor, so one that fails them keeps its content. Those checks also refuse a file with a
  // second hard link, whose content would vanish under its other name too.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error)
      *error = reason("cannot create", path, errno);
    return -1;
  }
  // Checked again on what was opened: the name may have changed in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
      ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    if (error)
      *error = "\"" + path + "\" is not this user's file; it is left as it is";
    return -1;
  }
  return fd;
}
} // namespace VySafeFile
