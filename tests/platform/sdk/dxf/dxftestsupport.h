/*
 * Moves drawings between databases and DXF bytes in memory, and hands such bytes to ezdxf for an
 * outside opinion. A test typically reads a fixture into a database, writes it out again and looks
 * for expected lines in what the checker reports. The checker runs as a separate Python process,
 * so the bytes pass through a temporary file.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "support/sdk/dbtestsupport.h"

namespace noru::test
{
// A file that cannot be opened gives an empty string.
inline std::string fixture(const std::string& name)
{
  std::ifstream in(std::string(NORU_DXF_DATA) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void readDxf(OdDbDatabase* db, const std::string& bytes)
{
  OdSmartPtr<OdFlatMemStream> stream = OdFlatMemStream::createNew(bytes.data(), bytes.size());
  db->readFile(stream);
}

inline std::string writeDxf(OdDbDatabase* db, OdDb::DwgVersion version)
{
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  db->writeFile(stream, OdDb::kDxf, version);
  std::string bytes(static_cast<std::size_t>(stream->length()), '\0');
  // Writing leaves the position at the end, so getBytes would find nothing to read without this.
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

// "LINE (0,0,0)-(10,5,0) layer WALLS" ...: what the model space holds, for comparisons.
std::vector<std::string> describeModelSpace(OdDbDatabase* db);

// Facts ezdxf reports about a file (see check_dxf.py), or an empty list when it cannot run.
inline bool haveChecker()
{
  // Static, so Python is started for this probe once per process.
  static const bool have = access("/usr/bin/python3", X_OK) == 0 &&
                           std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0;
  return have;
}

inline std::vector<std::string> checkWithEzdxf(const std::string& bytes)
{
  char path[] = "/tmp/noru_dxf_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0)
    return {};
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    close(fd);
    return {};
  }
  // Closed before the checker opens the file by its path.
  close(fd);
  std::vector<std::string> lines;
  const std::string cmd = std::string("/usr/bin/python3 ") + NORU_DXF_CHECKER + " " + path + " 2>&1";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (fgets(buf, sizeof(buf), p)) {
      std::string line(buf);
      // Line ends go, since contains compares whole lines.
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
      lines.push_back(line);
    }
    pclose(p);
  }
  unlink(path);
  return lines;
}

inline bool contains(const std::vector<std::string>& lines, const std::string& line)
{
  for (const std::string& l : lines)
    if (l == line)
      return true;
  return false;
}
} // namespace noru::test
