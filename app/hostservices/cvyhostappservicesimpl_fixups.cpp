// Repairs of drawings as they are read or created: text alignment after DXF, duplicate layout
// names, the active model-space viewport, and a current table style.
#include <map>

#include <QString>

#include "DbBlockTable.h"
#include "DbBlockEntities.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "DbRawDxfObject.h"
#include "DbText.h"
#include "DbViewportTable.h"
#include "DbViewportTableRecord.h"
#include "OdError.h"
#include "cvystring.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "vyundorecordingoff.h"

namespace
{
const OdString& standardName()
{
  static const OdString name(L"Standard");
  return name;
}

// The standard table style as the drawing file format describes it: kept and written by the
// library as it stands.
OdDbObjectPtr newStandardTableStyle()
{
  OdDbRawDxfObjectPtr style = OdDbRawDxfObject::createObject();
  style->setDxfName(OdString(L"TABLESTYLE"));
  style->setGroups({{100, "AcDbTableStyle"},
                    {3, "Standard"},
                    {70, "0"},
                    {71, "0"},
                    {40, "0.06"},
                    {41, "0.06"},
                    {280, "0"},
                    {281, "0"}});
  return OdDbObjectPtr(style.get());
}
} // namespace

void CVyHostAppServicesImpl::AdjustTexts(OdDbDatabase* database)
{
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database->getBlockTableId().safeOpenObject());
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
    if (block.isNull() || block->isAnonymous())
      continue;
    // Only the texts and attributes whose first point follows their alignment point are opened:
    // the others, most of a large drawing's, stay as read.
    for (const OdDbObjectId& id : oddbBlockTextsToAlign(block))
      if (OdDbTextPtr text = OdDbText::cast(id.openObject(OdDb::kForWrite)))
        text->adjustAlignment();
  }
}

bool CVyHostAppServicesImpl::CheckLayoutNames(OdDbDatabase* database)
{
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(true).safeOpenObject());
  std::map<CVyString, OdDbObjectId> names;
  std::map<CVyString, OdDbObjectId> duplicates;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->getObject());
    if (layout.isNull())
      continue;
    const CVyString name(layout->getLayoutName());
    if (!names.emplace(name, it->objectId()).second)
      duplicates.emplace(name, it->objectId());
  }
  return duplicates.empty();
}

void CVyHostAppServicesImpl::CheckViewports(OdDbDatabase* database)
{
  if (database->getActiveLayoutBTRId() != database->getModelSpaceId())
    return; // the command base's layout control offers no repair of an empty paper layout
  OdDbViewportTablePtr viewports = OdDbViewportTable::cast(database->getViewportTableId().safeOpenObject());
  OdDbObjectId active;
  int count = 0;
  for (OdDbSymbolTableIteratorPtr it = viewports->newIterator(); !it->done(); it->step()) {
    OdDbSymbolTableRecordPtr record = it->getRecord();
    if (!record.isNull() && record->getName().iCompare(L"*ACTIVE") == 0) {
      ++count;
      active = it->getRecordId();
    }
  }
  if (count != 1)
    return;
  OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(active.safeOpenObject());
  const OdGePoint2d lowerLeft(0.0, 0.0);
  const OdGePoint2d upperRight(1.0, 1.0);
  if (record->lowerLeftCorner() == lowerLeft && record->upperRightCorner() == upperRight)
    return;
  record->upgradeOpen();
  record->setLowerLeftCorner(lowerLeft);
  record->setUpperRightCorner(upperRight);
  record->setRenderMode(0);
}

void CVyHostAppServicesImpl::AdjustTableStyle(OdDbDatabase* database) const
{
  if (!database || !database->getCTABLESTYLE().isNull())
    return;
  VyUndoRecordingOff undoOff(database);
  OdDbDictionaryPtr styles = OdDbDictionary::cast(database->getTableStyleDictionaryId(true).safeOpenObject());
  OdDbObjectId id = styles->getAt(standardName());
  if (id.isNull()) {
    styles->upgradeOpen();
    id = styles->setAt(standardName(), newStandardTableStyle());
  }
  database->setCTABLESTYLE(id);
}
