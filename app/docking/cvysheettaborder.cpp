/*
 * Lists a drawing's layouts by tab position: key 0 is the Model layout, and 1, 2, 3 and so on are
 * the sheets, without gaps. A null database gives an empty map.
 */
#include "docking/cvysheettaborder.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "OdError.h"

std::map<int, OdDbObjectId> VySheetTabOrder(OdDbDatabase* database)
{
  std::map<int, OdDbObjectId> tabs;
  if (!database)
    return tabs;
  tabs[0] = OdDbObjectId();
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(database->getLayoutDictionaryId(true).openObject());
  if (!layouts)
    return tabs;
  const OdDbObjectId modelSpace = database->getModelSpaceId();
  std::map<int, OdDbObjectId> byOrder;
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
    if (!layout)
      continue;
    if (layout->getBlockTableRecordId() == modelSpace) {
      tabs[0] = it->objectId();
      continue;
    }
    int order = layout->getTabOrder();
    // A taken number moves on to the next free one: orders 1, 1, 2 become 1, 2, 3.
    while (byOrder.count(order))
      ++order;
    byOrder[order] = it->objectId();
  }
  int index = 1;
  for (const auto& entry : byOrder)
    tabs[index++] = entry.second;
  return tabs;
}
