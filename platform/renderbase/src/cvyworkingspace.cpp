/*
 * Finds the block that work goes into: the active layout's own, or model space when a sheet's
 * viewport is being worked through. The second function asks the first for that viewport and
 * passes its choice through VyEditedBlock, which has the last word.
 */
#include "cvyworkingspace.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbViewport.h"
#include "OdError.h"
#include "cvyeditedblock.h"

namespace VyWorkingSpace
{
OdDbObjectId ViewportWorkedThrough(OdDbDatabase* db)
{
  // A null id means no such viewport: no database, model tab, number 1 or below, no match, or an
  // OdError on the way.
  if (!db)
    return OdDbObjectId();
  try {
    if (db->getTILEMODE())
      return OdDbObjectId();
    const int number = db->getCVPORT();
    if (number <= 1)
      return OdDbObjectId();
    const OdDbObjectId sheetId = db->getActiveLayoutBTRId();
    if (sheetId.isNull() || sheetId == db->getModelSpaceId())
      return OdDbObjectId();
    OdDbBlockTableRecordPtr sheet = OdDbBlockTableRecord::cast(sheetId.openObject().get());
    for (OdDbObjectIteratorPtr it = sheet.isNull() ? OdDbObjectIteratorPtr() : sheet->newIterator();
         !it.isNull() && !it->done(); it->step()) {
      OdDbViewportPtr viewport = OdDbViewport::cast(it->objectId().openObject().get());
      // A viewport that is switched off does not count, even when its number matches.
      if (!viewport.isNull() && viewport->number() == number && viewport->isOn())
        return viewport->objectId();
    }
  } catch (const OdError&) {
  }
  return OdDbObjectId();
}

OdDbObjectId Of(OdDbDatabase* db)
{
  if (!db)
    return OdDbObjectId();
  OdDbObjectId space = db->getActiveLayoutBTRId();
  if (space.isNull() || !ViewportWorkedThrough(db).isNull())
    space = db->getModelSpaceId();
  return VyEditedBlock::SpaceFor(db, space);
}
} // namespace VyWorkingSpace
