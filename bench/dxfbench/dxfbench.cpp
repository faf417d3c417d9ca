// Reads a DXF file into a drawing of the SDK stand-in, optionally writes it, and prints
// "entities=N read_s=S write_s=S teardown_s=S peak_rss_mib=M".

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDxfIo.h"
#include "DbHostAppServices.h"
#include "OdError.h"
#include "OdStreamBuf.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace
{
int usage()
{
  std::fprintf(
    stderr, "usage: dxfbench FILE [--write OUT] [--version 2000|2004|2007|2010|2013|2018] [--threads N]\n");
  return 2;
}

OdDb::DwgVersion versionOf(const std::string& v)
{
  if (v == "2000")
    return OdDb::kDHL_1015;
  if (v == "2004")
    return OdDb::kDHL_1018;
  if (v == "2007")
    return OdDb::kDHL_1021;
  if (v == "2010")
    return OdDb::kDHL_1024;
  if (v == "2013")
    return OdDb::kDHL_1027;
  if (v == "2018")
    return OdDb::kDHL_1032;
  return oddbDwgVersionFromName(OdString(v));
}

double seconds(std::chrono::steady_clock::time_point from)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The entities the read put in model and paper space. A drawing just read has none erased: the
// walk takes each space's list as it stands instead of looking up every entity, which would cost
// the whole process a fifth of the read.
std::size_t countEntities(OdDbDatabase* db)
{
  std::size_t n = 0;
  for (const OdDbObjectId& spaceId : {db->getModelSpaceId(), db->getPaperSpaceId()}) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
    if (!space)
      continue;
    for (OdDbObjectIteratorPtr it = space->newIterator(true, false); !it->done(); it->step(true, false))
      ++n;
  }
  return n;
}
} // namespace

int main(int argc, char** argv)
{
  if (argc < 2)
    return usage();
  std::string in = argv[1], out;
  OdDb::DwgVersion version = OdDb::kDHL_1032;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--write") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
      oddbSetDxfReadThreads(static_cast<unsigned>(std::atoi(argv[++i])));
    } else if (!std::strcmp(argv[i], "--version") && i + 1 < argc) {
      version = versionOf(argv[++i]);
      if (version == OdDb::kDHL_Unknown)
        return usage();
    } else {
      return usage();
    }
  }

  static OdStaticRxObject<OdRxSystemServices> services;
  static OdStaticRxObject<OdDbHostAppServices> host;
  odInitialize(&services);
  int status = 0;
  try {
    OdDbDatabasePtr db = host.createDatabase(true, OdDb::kEnglish);
    const auto readStart = std::chrono::steady_clock::now();
    {
      OdSmartPtr<OdRdFileBuf> file = OdRdFileBuf::createObject();
      file->open(OdString(in));
      db->readFile(file);
    }
    const double readS = seconds(readStart);
    double writeS = 0.0;
    if (!out.empty()) {
      const auto writeStart = std::chrono::steady_clock::now();
      OdSmartPtr<OdWrFileBuf> file = OdWrFileBuf::createObject();
      file->open(OdString(out));
      db->writeFile(file, OdDb::kDxf, version);
      file->close();
      writeS = seconds(writeStart);
    }
    const std::size_t entities = countEntities(db);
    // The drawing's end: all its objects freed, as when the program closes it.
    const auto teardownStart = std::chrono::steady_clock::now();
    db.release();
    const double teardownS = seconds(teardownStart);
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("entities=%zu read_s=%.3f write_s=%.3f teardown_s=%.3f peak_rss_mib=%.1f\n", entities, readS,
                writeS, teardownS, usage.ru_maxrss / 1024.0);
  } catch (const OdError& e) {
    std::fprintf(stderr, "dxfbench: %s: %s\n", in.c_str(), e.description().toUtf8().c_str());
    status = 1;
  }
  odUninitialize();
  return status;
}
