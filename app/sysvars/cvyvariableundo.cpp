#include "sysvars/cvyvariableundo.h"

#include <vector>

#include "DbDatabase.h"
#include "DbMemoryFiler.h"

namespace
{
thread_local bool t_unrecorded = false;
} // namespace

CVyVariableUndo::Unrecorded::Unrecorded() : m_outer(t_unrecorded) { t_unrecorded = true; }

CVyVariableUndo::Unrecorded::~Unrecorded() { t_unrecorded = m_outer; }

void CVyVariableUndo::Record(OdDbDatabase* db, int id, const CVyResBufVariant& oldValue)
{
  if (t_unrecorded)
    return;
  OdDbMemoryFilerPtr buffer = OdDbMemoryFiler::createNew(OdDbFiler::kUndoFiler, db);
  buffer->wrInt16(static_cast<OdInt16>(id));
  oldValue.Write(buffer.get());
  std::vector<OdUInt8> body(static_cast<size_t>(buffer->tell()));
  buffer->seek(0);
  buffer->rdBytes(body.data(), static_cast<OdUInt32>(body.size()));

  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  if (!filer)
    return;
  filer->wrClassTag(OdDbDatabase::desc());
  filer->wrBytes(body.data(), static_cast<OdUInt32>(body.size()));
}
