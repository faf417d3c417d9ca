// The drawing library's reader of undo records on any bytes: a drawing with a few objects takes
// the input as its newest undo group and undoes and redoes it. A damaged record raises OdError;
// a crash, a hang, another exception or a sanitizer finding is a fault.
// NORU_FUZZ_WRITE_SEEDS=FOLDER writes real undo groups of a few edits there and exits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbUndoController.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "fuzzsdk.h"

namespace
{
struct Drawing
{
  OdDbDatabasePtr db;
  OdDbObjectId first;
  OdDbObjectId second;
};

OdDbObjectId addLine(OdDbDatabase* db, double x)
{
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  line->setDatabaseDefaults(db);
  line->setStartPoint(OdGePoint3d(x, 0, 0));
  line->setEndPoint(OdGePoint3d(x, 10, 0));
  return space->appendOdDbEntity(line.get());
}

// The same drawing every time, so that the handles of the records find their objects.
Drawing baseDrawing()
{
  Drawing d;
  d.db = noru::fuzz::sdkHost().createDatabase(true, OdDb::kEnglish);
  d.db->startUndoRecord();
  d.first = addLine(d.db, 0);
  d.db->startUndoRecord();
  d.second = addLine(d.db, 5);
  d.db->startUndoRecord();
  return d;
}

std::vector<OdUInt8> takeGroup(OdDbDatabase* db)
{
  db->startUndoRecord(); // closes the group of the edit
  OdSmartPtr<OdMemoryStream> group = OdMemoryStream::createNew();
  db->undoController()->popData(group);
  std::vector<OdUInt8> bytes(static_cast<size_t>(group->length()));
  group->seek(0, OdDb::kSeekFromStart);
  if (!bytes.empty())
    group->getBytes(bytes.data(), static_cast<OdUInt32>(bytes.size()));
  return bytes;
}

void writeSeeds(const std::string& folder)
{
  int n = 0;
  auto write = [&](const std::vector<OdUInt8>& bytes) {
    const std::string path = folder + "/seed-group-" + std::to_string(++n);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  };
  {
    Drawing d = baseDrawing();
    {
      OdDbLinePtr line = OdDbLine::cast(d.first.openObject(OdDb::kForWrite));
      line->setStartPoint(OdGePoint3d(1, 2, 3));
      line->setLayer(d.db->getLayerZeroId());
    }
    write(takeGroup(d.db));
  }
  {
    Drawing d = baseDrawing();
    OdDbObjectPtr(d.second.openObject(OdDb::kForWrite))->erase(true);
    write(takeGroup(d.db));
  }
  {
    Drawing d = baseDrawing();
    d.db->setLTSCALE(2.5);
    d.db->setTEXTSIZE(7);
    write(takeGroup(d.db));
  }
  {
    Drawing d = baseDrawing();
    addLine(d.db, 9);
    {
      OdDbLinePtr line = OdDbLine::cast(d.second.openObject(OdDb::kForWrite));
      line->setEndPoint(OdGePoint3d(-4, 4, 0));
    }
    write(takeGroup(d.db));
  }
  {
    // Header values of enum types, whose records must restore values the enums hold.
    Drawing d = baseDrawing();
    d.db->setDWGCODEPAGE(CP_ANSI_1251);
    d.db->setMEASUREMENT(OdDb::kMetric);
    d.db->setINSUNITS(OdDb::kUnitsMeters);
    write(takeGroup(d.db));
  }
}

// What a replay restores, damaged or not, is a value of its enum.
void checkEnumValues(const OdDbDatabase* db)
{
  const int codePage = db->getDWGCODEPAGE();
  const int measurement = db->getMEASUREMENT();
  const int units = db->getINSUNITS();
  if (codePage < CP_UNDEFINED || codePage >= CP_CNT || (measurement != OdDb::kEnglish && measurement != OdDb::kMetric) ||
      units < OdDb::kUnitsUndefined || units > OdDb::kUnitsMax) {
    std::fprintf(stderr, "undo records: an enum header value out of its list (%d, %d, %d)\n", codePage, measurement,
                 units);
    std::abort();
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  if (const char* folder = std::getenv("NORU_FUZZ_WRITE_SEEDS")) {
    noru::fuzz::sdkHost();
    writeSeeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  Drawing d = baseDrawing();
  OdSmartPtr<OdFlatMemStream> stream =
    OdFlatMemStream::createNew(const_cast<std::uint8_t*>(data), static_cast<OdUInt64>(size));
  try {
    d.db->undoController()->pushData(stream, static_cast<OdUInt32>(size), 0);
    d.db->undo();
    if (d.db->hasRedo())
      d.db->redo();
    d.db->undo();
  } catch (const OdError&) {
  }
  checkEnumValues(d.db);
  return 0;
}
