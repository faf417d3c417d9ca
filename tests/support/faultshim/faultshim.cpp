// Preloaded into a run of the program (LD_PRELOAD) to fail one call of a save: the N-th write,
// fsync, rename, link or close (NORU_FAULT_OP, NORU_FAULT_N, counted from 1) on a file whose path
// holds NORU_FAULT_PATH and none of NORU_FAULT_SKIP (colon-separated); closes count only of files
// open for writing. The failed call sets ENOSPC (a full disk) and
// does nothing; when it happens, the shim writes the call into NORU_FAULT_MARK, so that a test
// runs N = 1, 2, ... until no call was failed. Calls glibc makes inside itself (the buffered
// writes of a plain stdio stream) are not seen; the program's file streams write through these.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace
{
struct Config
{
  std::string op;
  long n = 0;
  std::string path;
  std::string skip;
  std::string mark;
  bool active = false;
};

const Config& config()
{
  static const Config c = [] {
    Config k;
    const char* op = std::getenv("NORU_FAULT_OP");
    const char* n = std::getenv("NORU_FAULT_N");
    const char* path = std::getenv("NORU_FAULT_PATH");
    k.op = op ? op : "";
    k.n = n ? std::atol(n) : 0;
    k.path = path ? path : "";
    if (const char* skip = std::getenv("NORU_FAULT_SKIP"))
      k.skip = skip;
    if (const char* mark = std::getenv("NORU_FAULT_MARK"))
      k.mark = mark;
    k.active = !k.op.empty() && k.n > 0 && !k.path.empty();
    return k;
  }();
  return c;
}

std::atomic<long> g_seen{0};
std::atomic<bool> g_done{false};

template <class F>
F next(const char* name)
{
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string pathOf(int fd)
{
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool matches(const std::string& path)
{
  const Config& c = config();
  if (path.find(c.path) == std::string::npos)
    return false;
  // NORU_FAULT_SKIP: parts of paths left alone, separated by colons.
  for (std::size_t at = 0; at < c.skip.size();) {
    const std::size_t end = std::min(c.skip.find(':', at), c.skip.size());
    if (end > at && path.find(c.skip.substr(at, end - at)) != std::string::npos)
      return false;
    at = end + 1;
  }
  return true;
}

// Whether this call is the one to fail.
bool failHere(const char* op, const std::string& path)
{
  const Config& c = config();
  if (!c.active || g_done.load() || c.op != op || !matches(path))
    return false;
  if (++g_seen != c.n)
    return false;
  g_done = true;
  if (!c.mark.empty()) {
    using OpenFn = int (*)(const char*, int, ...);
    static OpenFn realOpen = next<OpenFn>("open");
    const int fd = realOpen(c.mark.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const std::string line = std::string(op) + " " + path + "\n";
      using WriteFn = ssize_t (*)(int, const void*, size_t);
      static WriteFn realWrite = next<WriteFn>("write");
      (void)realWrite(fd, line.data(), line.size());
      using CloseFn = int (*)(int);
      static CloseFn realClose = next<CloseFn>("close");
      realClose(fd);
    }
  }
  errno = ENOSPC;
  return true;
}
} // namespace

extern "C" {
__attribute__((visibility("default"))) ssize_t write(int fd, const void* data, size_t size)
{
  using Fn = ssize_t (*)(int, const void*, size_t);
  static Fn real = next<Fn>("write");
  if (config().active && !g_done.load() && config().op == "write" && failHere("write", pathOf(fd)))
    return -1;
  return real(fd, data, size);
}

__attribute__((visibility("default"))) int fsync(int fd)
{
  using Fn = int (*)(int);
  static Fn real = next<Fn>("fsync");
  if (config().active && !g_done.load() && config().op == "fsync" && failHere("fsync", pathOf(fd)))
    return -1;
  return real(fd);
}

__attribute__((visibility("default"))) int close(int fd)
{
  using Fn = int (*)(int);
  static Fn real = next<Fn>("close");
  // Only a close of a file written to can lose anything.
  const bool written = config().active && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
  if (written && !g_done.load() && config().op == "close" && failHere("close", pathOf(fd))) {
    // A close that fails has still closed the file, as Linux does.
    real(fd);
    errno = ENOSPC;
    return -1;
  }
  return real(fd);
}

__attribute__((visibility("default"))) int rename(const char* from, const char* to)
{
  using Fn = int (*)(const char*, const char*);
  static Fn real = next<Fn>("rename");
  if (config().active && !g_done.load() && config().op == "rename" && failHere("rename", std::string(to)))
    return -1;
  return real(from, to);
}

__attribute__((visibility("default"))) int link(const char* from, const char* to)
{
  using Fn = int (*)(const char*, const char*);
  static Fn real = next<Fn>("link");
  if (config().active && !g_done.load() && config().op == "link" && failHere("link", std::string(to)))
    return -1;
  return real(from, to);
}
}
