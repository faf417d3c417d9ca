#include "dwfcodec.h"

#include <cstdio>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbLine.h"

namespace
{
// The narrow form of a path is UTF-8.
std::string utf8(const wchar_t* text)
{
  std::string out;
  for (; text && *text; ++text) {
    const unsigned long c = static_cast<unsigned long>(*text);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string narrow(const OdString& text) { return utf8(text.c_str()); }
} // namespace

OdDbDatabasePtr DWFIO_READDWFFILE(const wchar_t*) { return OdDbDatabasePtr(); }

// A DWF version 6 header, then one line per model-space entity: lines with their end points,
// other kinds by class name. A partly written file is removed, so a failure leaves nothing.
bool DWFIO_WRITEDWFFILE(OdDbDatabase* database, const wchar_t* path)
{
  if (!database || !path || !*path)
    return false;
  const std::string file = utf8(path);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out)
    return false;
  bool ok = std::fputs("(DWF V06.00)\n", out) >= 0;
  try {
    OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForRead));
    for (OdDbObjectIteratorPtr it = space.isNull() ? OdDbObjectIteratorPtr() : space->newIterator();
         ok && !it.isNull() && !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull())
        continue;
      char line[256];
      if (OdDbLinePtr segment = OdDbLine::cast(entity); !segment.isNull()) {
        const OdGePoint3d from = segment->startPoint();
        const OdGePoint3d to = segment->endPoint();
        std::snprintf(line, sizeof line, "LINE %g,%g %g,%g\n", from.x, from.y, to.x, to.y);
      } else {
        std::snprintf(line, sizeof line, "%s\n", narrow(entity->isA()->name()).c_str());
      }
      ok = std::fputs(line, out) >= 0;
    }
  } catch (...) {
    ok = false;
  }
  ok = std::fclose(out) == 0 && ok;
  if (!ok)
    std::remove(file.c_str());
  return ok;
}
