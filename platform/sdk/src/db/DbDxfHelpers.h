#pragma once

// Small helpers of the DXF filing of the tables, fields, links, scales, views and plot settings.

#include <cmath>
#include <string>

#include "../dxf/DxfFileFiler.h"
#include "DbBlockTable.h"
#include "DbDatabase.h"
#include "DbDxfFiler.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTable.h"

namespace oddbdxf
{
// Reads the groups to the extended data; subclass markers in between are passed over.
template <class Fn>
void readToEnd(OdDbDxfFiler* f, Fn fn)
{
  while (!f->atEOF() && !f->atExtendedData()) {
    const int code = f->nextItem();
    if (code != 100)
      fn(code);
  }
}

// A table record by name: through the reader while a file is read, else the drawing's table.
inline OdDbObjectId recordNamed(OdDbDxfFiler* f, oddxf::TableKind kind, const OdString& name)
{
  if (name.isEmpty())
    return OdDbObjectId();
  if (oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(f))
    if (in->context())
      return in->context()->recordId(kind, name);
  OdDbDatabase* db = f->database();
  if (!db)
    return OdDbObjectId();
  const OdDbObjectId tableId = kind == oddxf::kBlockRecordTable ? db->getBlockTableId()
                               : kind == oddxf::kLayerTable     ? db->getLayerTableId()
                                                                : db->getTextStyleTableId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  return table ? table->getAt(name) : OdDbObjectId();
}

inline OdString recordName(OdDbDxfFiler* f, const OdDbObjectId& id)
{
  if (oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(f))
    return out->recordName(id);
  OdDbSymbolTableRecordPtr rec = OdDbSymbolTableRecord::cast(id.openObject());
  return rec ? rec->getName() : OdString();
}

// A finite real or the fallback.
inline double finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// Long text in 250-character pieces: the leading ones under the continuation code, the last
// under the main code (as MTEXT files them).
inline void writeLongText(OdDbDxfFiler* f, int mainCode, int moreCode, const OdString& text)
{
  const int piece = 250;
  int at = 0;
  while (text.getLength() - at > piece) {
    f->wrString(moreCode, text.mid(at, piece));
    at += piece;
  }
  f->wrString(mainCode, text.mid(at));
}

} // namespace oddbdxf
