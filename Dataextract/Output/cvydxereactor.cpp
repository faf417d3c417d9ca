#include "Dataextract/Output/cvydxereactor.h"

#include "DbDatabase.h"
#include "DbTable.h"

#include "Dataextract/Output/cdataextracthelper.h"
#include "cvydatabase.h"
#include "cvydocument.h"

namespace
{
// Only tables of a drawing count.
const OdDbTable* tableOf(const OdDbObject* object)
{
  // Asked of every object a command appends: what is of no table class is told by its class
  // chain alone, without the cast's walk through each class's protocol extensions.
  if (!object || !object->isKindOf(OdDbTable::desc()))
    return nullptr;
  const OdDbTable* table = OdDbTable::cast(object).get();
  return table && !table->objectId().isNull() ? table : nullptr;
}
} // namespace

void CVyDXEDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  const OdDbTable* table = tableOf(object);
  if (!table)
    return;
  const CVyString path = CDataextractHelper::templatePathOf(table);
  if (!path.isEmpty())
    CDataextractHelper::attachDatalink(table, path);
}

void CVyDXEDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased)
{
  const OdDbTable* table = tableOf(object);
  if (!table || !erased)
    return;
  const CVyString path = CDataextractHelper::templatePathOf(table);
  if (!path.isEmpty())
    CDataextractHelper::removeDatalink(table->database(), path);
}

void CVyDXEReactor::DatabaseAttached(CVyDocument* document)
{
  if (OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr) {
    // Never twice on one drawing.
    db->removeReactor(&m_database);
    db->addReactor(&m_database);
  }
}

void CVyDXEReactor::DatabaseDetached(CVyDocument* document)
{
  if (OdDbDatabase* db = document ? document->GetVyDatabase() : nullptr)
    db->removeReactor(&m_database);
}

void CVyDXEReactor::attachAll(CVyDocumentManager* documents)
{
  if (!documents)
    return;
  for (CVyDocumentIteratorPtr it = documents->NewIterator(); !it.isNull() && !it->Done(); it->Step())
    DatabaseAttached(it->Document());
}

void CVyDXEReactor::detachAll(CVyDocumentManager* documents)
{
  if (!documents)
    return;
  for (CVyDocumentIteratorPtr it = documents->NewIterator(); !it.isNull() && !it->Done(); it->Step())
    DatabaseDetached(it->Document());
}
