#pragma once

#include "DbDatabaseReactor.h"
#include "StaticRxObject.h"
#include "Sheetgroups/Core/sheetgroups_export.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"

class CVySheetGroupInterfaceImpl;

// The editor events the palette follows (a change of its status variables restarts the palette's
// poll), and the main window's creation and end, which publish and withdraw the sheet set service.
class SHEETGROUPS_EXPORT CVySSMEditorReactor : public CVyEditorReactor
{
public:
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
  void mainFrameCreated(QWidget* mainFrame) override;
  void mainFrameDestroyed(QWidget* mainFrame) override;
  void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;

  CVySheetGroupInterfaceImpl* service() const { return m_service; }

private:
  CVySheetGroupInterfaceImpl* m_service = nullptr;
};

// Keeps the named view of a sheet view in step with the viewport it was placed in: the view takes
// the viewport's size and centre ("ASDK_XREC_VIEWS": 291 true, then the view at 330).
class SHEETGROUPS_EXPORT CVySSMDatabaseReactor : public OdDbDatabaseReactor
{
public:
  void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
  int lastError = 0;

private:
  void followViewport(const OdDbDatabase* db, const OdDbObject* object);
};

// The documents' events the palette follows (the sheet list refreshes); every drawing gets the
// database reactor.
class SHEETGROUPS_EXPORT CVySSMDocumentManagerReactor : public CVyDocumentManagerReactor
{
public:
  void DatabaseAttached(CVyDocument* document) override;
  void DatabaseDetached(CVyDocument* document) override;
  // Takes the database reactor off every open drawing (the module is going).
  void DetachAll(CVyDocumentManager* documents);
  // Opens the drawing's sheet set (SSLOCATE and SSMAUTOOPEN 1), refreshes the sheet views from
  // it and evaluates its queued sheet set fields (also in hidden mode).
  void DocumentCreated(CVyDocument* document) override;
  // A changed drawing closed unsaved: the sheet views follow its file on disk again.
  void DocumentToBeDestroyed(CVyDocument* document) override;
  void DocumentDestroyed(CVyDocument* document, const CVyString& fileName) override;
  // Refreshes the sheet list and asks about a lost sheet set association left for the drawing.
  void DocumentBecameCurrent(CVyDocument* document) override;

private:
  OdStaticRxObject<CVySSMDatabaseReactor> m_databaseReactor;
};
