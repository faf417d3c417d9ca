#pragma once

#include "DbDatabaseReactor.h"
#include "StaticRxObject.h"

#include "Dataextract/Settings/dataextract_export.h"
#include "cvydocumentmanager.h"

// Keeps the target lists of the extraction data links in step with copied and erased
// extraction tables, in the drawing the table belongs to.
class DATAEXTRACT_EXPORT CVyDXEDatabaseReactor : public OdDbDatabaseReactor
{
public:
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override;
};

// Gives every document's drawing the database reactor while the module is loaded.
class DATAEXTRACT_EXPORT CVyDXEReactor : public CVyDocumentManagerReactor
{
public:
  void DatabaseAttached(CVyDocument* document) override;
  void DatabaseDetached(CVyDocument* document) override;
  // The drawings open when the module loads, and when it goes.
  void attachAll(CVyDocumentManager* documents);
  void detachAll(CVyDocumentManager* documents);

  CVyDXEDatabaseReactor* databaseReactor() { return &m_database; }

private:
  OdStaticRxObject<CVyDXEDatabaseReactor> m_database;
};
