/*
 * Moves drawings to and from DXF in memory and lets an outside Python script judge the bytes. A
 * test writes a drawing to a string, then reads it back into another database or passes it to the
 * checker through a temporary file.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "DbDatabase.h"
#include "MemoryStream.h"

namespace noru::test
{
inline std::string writeDxfBytes(OdDbDatabase* pDb, OdDb::DwgVersion version)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  pDb->writeFile(stream, OdDb::kDxf, version);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  // Writing leaves the stream at its end, so reading starts with a rewind.
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

inline void readDxfBytes(OdDbDatabase* pDb, const std::string& bytes)
{
  OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  pDb->readFile(stream);
}

// The lines an ezdxf script (checker, run by Debian's python3) prints about the file; empty
// when python3 or ezdxf is not installed.
inline std::vector<std::string> ezdxfFacts(const std::string& bytes, const char* checker)
{
  // Probed once per process, since starting Python for each call would be slow.
  static const bool have = access("/usr/bin/python3", X_OK) == 0 &&
                           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
  if (!have)
    return {};
  char path[] = "/tmp/noru_dxfcheck_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return {};
  // A short write counts as a failure, and the script is then not run.
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  std::vector<std::string> lines;
  if (written) {
    // Error output is merged in, so a script's traceback appears among the lines.
    const std::string cmd = std::string("/usr/bin/python3 ") + checker + " " + path + " 2>&1";
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      while (fgets(buf, sizeof(buf), p)) {
        std::string line(buf);
        // "ok \r\n" becomes "ok"; a blank line stays as an empty entry.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
          line.pop_back();
        lines.push_back(line);
      }
      pclose(p);
    }
  }
  unlink(path);
  return lines;
}
} // namespace noru::test
