#include "cvyworkingspace.h"

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbViewport.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyeditedblock.h"
#include "cvysystemservices.h"
#include "cvyview.h"

namespace
{
// The window shows a sheet through its own view of paper space alone: a point picked there is a
// point of the paper, whatever viewport is current. Without a window (a batch run) the points
// are typed, in the space worked in.
bool picksOnPaper(OdDbDatabase* db)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  CVyDocument* document = manager ? manager->GetVyDocument(db) : nullptr;
  const CVyView* view = document ? document->GetActiveVyView() : nullptr;
  return view && view->IsPaperSpaceView();
}
} // namespace

namespace VyWorkingSpace
{
OdDbObjectId ViewportWorkedThrough(OdDbDatabase* db)
{
  if (!db)
    return OdDbObjectId();
  try {
    if (db->getTILEMODE() || picksOnPaper(db))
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
