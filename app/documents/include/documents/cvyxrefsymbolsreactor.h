#pragma once

#include "DbObjectId.h"
#include "cvydocumentmanager.h"

// Detaches, as a drawing is attached to its document, the external-reference definitions that
// nothing in the drawing leads to any more.
class CVyXrefSymbolsReactor : public CVyDocumentManagerReactor
{
public:
  void DatabaseAttached(CVyDocument* document) override;

  // The reference blocks of db that no reference reachable from db itself leads to. A reference
  // is followed only where its drawing inserts it; every drawing is entered once, so references
  // that run in a circle end the walk.
  static OdDbObjectIdArray UnreferencedXrefs(OdDbDatabase* db);
  // Detaches them with undo recording off (the detach cannot be undone); the number detached.
  static int DetachUnreferenced(OdDbDatabase* db);
};
