/*
 * Answers whether the current selection can be grouped or ungrouped, without changing the drawing.
 * The forms without arguments fetch the active document's database and selected ids through
 * activeSelection and pass them to the forms that do the test. With no document, database or
 * usable selection set the answer is false.
 */
#include "cvygrouphandler.h"

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbGroup.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyselectionsetimplprivate.h"

namespace
{
bool activeSelection(OdDbDatabase*& database, std::vector<OdDbObjectId>& ids)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  database = document ? document->GetVyDatabase() : nullptr;
  auto* set =
    document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
  if (!database || !set)
    return false;
  ids = set->GetIds();
  return true;
}
} // namespace

bool CVyGroupHandler::canGroup()
{
  OdDbDatabase* database = nullptr;
  std::vector<OdDbObjectId> ids;
  return activeSelection(database, ids) && canGroup(database, ids);
}

bool CVyGroupHandler::canUngroup()
{
  OdDbDatabase* database = nullptr;
  std::vector<OdDbObjectId> ids;
  return activeSelection(database, ids) && canUngroup(database, ids);
}

// One entity of this database in the selection is enough; ids from other drawings are passed over.
bool CVyGroupHandler::canGroup(OdDbDatabase* database, const std::vector<OdDbObjectId>& selection)
{
  if (!database)
    return false;
  for (const OdDbObjectId& id : selection)
    if (id.database() == database && !OdDbEntity::cast(id.openObject()).isNull())
      return true;
  return false;
}

bool CVyGroupHandler::canUngroup(OdDbDatabase* database, const std::vector<OdDbObjectId>& selection)
{
  if (!database || selection.empty())
    return false;
  try {
    // Passing false asks for the dictionary's id without creating a dictionary, so the question
    // leaves a drawing without groups unchanged.
    OdDbDictionaryPtr groups = OdDbDictionary::cast(database->getGroupDictionaryId(false).openObject());
    if (groups.isNull())
      return false;
    for (OdDbDictionaryIteratorPtr it = groups->newIterator(); !it->done(); it->next()) {
      OdDbGroupPtr group = OdDbGroup::cast(it->objectId().openObject());
      if (group.isNull())
        continue;
      for (const OdDbObjectId& id : selection)
        if (group->has(id))
          return true;
    }
  } catch (const OdError&) {
  }
  // Reached when no group holds a selected id, and also after an OdError, which counts as nothing
  // to ungroup.
  return false;
}
