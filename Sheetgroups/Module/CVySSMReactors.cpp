#include "Sheetgroups/Module/CVySSMReactors.h"

#include <cwchar>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>


#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Core/CVySheetViewsRefresh.h"
#include "Sheetgroups/Module/VySheetgroupsModuleRegistry.h"
#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "DbDictionary.h"
#include "DbViewTableRecord.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "OdError.h"
#include "ResBuf.h"
#include "cvycommand.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyaccessors.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "cvysystemservices.h"
#include "EdCommandStack.h"

namespace
{
// Why the sheet set did not open, on a line of its own after the message.
QString reasonLine()
{
  const QString why = CSheetgroupsHelper::lastOpenError();
  return why.isEmpty() ? QString() : QStringLiteral("\n") + why + QStringLiteral(".");
}
} // namespace

void CVySSMEditorReactor::sysVarChanged(OdDbDatabase*, const OdString& name)
{
  if (CVySheetGroupController::s_bIsHiddenMode)
    return;
  // A palette made later reads both when it starts its poll.
  if (name == OdString(L"SSMSHEETSTATUS") || name == OdString(L"SSMPOLLTIME"))
    if (CVyPaletteSheetGroup* palette = CVySheetGroupController::Get()->GetBuiltWidget())
      palette->startPollTimer();
}

void CVySSMEditorReactor::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  if (CVySheetGroupController::s_bIsHiddenMode || !command)
    return;
  OdString scratch;
  const OdString& name = VyGlobalNameOf(command, scratch);
  // Every command ends here: a name of another length (up to its first null, as the comparison
  // reads it) or another second letter is none of them, without comparing it in any case.
  // Only 'U' and 'R' fold to 'u' and 'r': the letter is told without asking the locale.
  const std::size_t length = std::wcslen(name.c_str());
  if (length != 2 && length != 5 && length != 6)
    return;
  const wchar_t second = name.c_str()[1];
  if (second != L'u' && second != L'U' && second != L'r' && second != L'R')
    return;
  bool undoOrRedo = false;
  for (const wchar_t* each : {L"_U", L"_REDO", L"_UNDON", L"_REDON"})
    undoOrRedo = undoOrRedo || name.iCompare(each) == 0;
  if (!undoOrRedo)
    return;
  auto* commandContext = dynamic_cast<CVyCommandContext*>(context);
  CVyDocument* document = commandContext ? commandContext->GetVyDocument() : nullptr;
  if (CVyDatabase* db = document ? document->GetVyDatabase() : nullptr)
    CVySheetViewsRefresh::refreshSheetViews(db, true);
}

void CVySSMEditorReactor::mainFrameCreated(QWidget*)
{
  const CVySheetGroupInterface::StartupSwitches switches =
    CVySheetGroupInterface::GetSheetGroupStartupSwitches();
  CVySheetGroupController::s_bIsHiddenMode = switches.hidden;
  CVySheetGroupController::s_bNoSSMPalette = switches.noPalette;
  // The service is published before the start-up sheet set opens, so that the palette's first
  // list notification finds it.
  if (!m_service)
    m_service = new CVySheetGroupInterfaceImpl();
  // The palette is built when first needed; its frame is there from now on, and its first
  // showing (a saved layout that shows it, a dock list) builds it.
  if (VySheetgroupsModuleRegistry::OwnsPaletteMaker() && !CVySheetGroupController::Get()->GetBuiltWidget())
    CVySheetGroupPalettePanel::ReserveDock([] {
      if (CVySheetGroupController* controller = CVySheetGroupController::Instance())
        controller->GetWidget();
    });
  if (!switches.sheetSetFile.isEmpty())
    if (CVyPaletteSheetGroup* palette = CVySheetGroupController::Get()->GetWidget()) {
      const int opened = palette->openSheetGroupFromFile(switches.sheetSetFile);
      // The set asked for at start is shown, whatever the layout the window restores keeps of the
      // palette: once the window is up.
      if (opened != 0 && !CVySheetGroupController::s_bIsHiddenMode)
        QTimer::singleShot(0, [] {
          if (CVySheetGroupController* controller = CVySheetGroupController::Instance())
            controller->ShowSheetGroupPalette();
        });
      // A missing file is said by the palette; one that does not read is said as OPENSHEETSET says it.
      if (opened == 0 && QFileInfo(switches.sheetSetFile).isFile())
        if (CVySystemServices* hub = GetVySystemServices())
          hub->MessageBox(
            CVyString(QCoreApplication::translate("CVyCommandOpenSheetGroup",
                                                  "The sheet set file \"%1\" could not be opened.")
                        .arg(switches.sheetSetFile) +
                      reasonLine()),
            CVyString(), 0);
    }
}

void CVySSMEditorReactor::mainFrameDestroyed(QWidget*)
{
  CVySheetGroupController::Destroy();
  CVySheetGroupPalettePanel::ReleaseDock();
  CVySheetGroupFileWatcher::Destroy();
  // The base withdraws the published instance.
  delete m_service;
  m_service = nullptr;
}

void CVySSMDocumentManagerReactor::DocumentCreated(CVyDocument* document)
{
  // Asked each time: the service of an earlier main window may be gone.
  auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface());
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (!CVySheetGroupController::s_bIsHiddenMode) {
    CVySystemServices* services = GetVySystemServices();
    auto* host = services ? dynamic_cast<CVyHostAppServices*>(services->GetHostAppServices()) : nullptr;
    if (service && host && host->getSSLOCATE() == 1 && host->getSSMAUTOOPEN() == 1)
      service->AutoOpenSheetSetSysVarImpl(db);
    CVySheetViewsRefresh::refreshSheetViews(db, false);
  }
  if (service && db)
    service->evaluate(db);
}

void CVySSMDocumentManagerReactor::DocumentToBeDestroyed(CVyDocument* document)
{
  if (CVySheetGroupController::s_bIsHiddenMode)
    return;
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  CVyPaletteSheetGroup* palette = controller ? controller->GetBuiltWidget() : nullptr;
  if (!palette || palette->getCurrentSheetSetPath().isEmpty())
    return;
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* file = db ? db->GetFileData() : nullptr;
  if (!file || db->getDBMOD() == 0 || file->IsNew() || file->IsNotYetStored() || file->IsReadOnly())
    return;
  CVySheetViewsRefresh::refreshSheetViews(file->GetFileName());
}

void CVySSMDocumentManagerReactor::DocumentDestroyed(CVyDocument*, const CVyString&)
{
  if (CVySheetGroupController::s_bIsHiddenMode)
    return;
  if (CVySheetGroupController* controller = CVySheetGroupController::Instance())
    if (CVyPaletteSheetGroup* palette = controller->GetBuiltWidget())
      palette->refreshSheetList(false);
}

void CVySSMDocumentManagerReactor::DocumentBecameCurrent(CVyDocument* document)
{
  if (CVySheetGroupController::s_bIsHiddenMode)
    return;
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  CVyPaletteSheetGroup* palette = controller ? controller->GetBuiltWidget() : nullptr;
  if (palette && !CVySheetGroupController::s_bNoSSMPalette)
    palette->refreshSheetList(false);
  CVyDatabase* db = document ? document->GetVyDatabase() : nullptr;
  if (CSheetgroupsHelper::s_ShowDwgAssociatedSSMsg.isEmpty() || !db)
    return;
  const QString message = CSheetgroupsHelper::s_ShowDwgAssociatedSSMsg;
  CSheetgroupsHelper::s_ShowDwgAssociatedSSMsg.clear();
  // The palette asks the question: one not built yet is built for it.
  palette = controller ? controller->GetWidget() : nullptr;
  // Asked once; the answer is not remembered.
  if (palette && palette->askLostAssociation(message) == 1) {
    try {
      OdDbDictionaryPtr named =
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
      if (!named.isNull())
        named->remove(OdString(L"AcSheetSetData"));
    } catch (const OdError&) {
    }
  }
}

void CVySSMDatabaseReactor::objectModified(const OdDbDatabase* db, const OdDbObject* object)
{
  // Nothing may leave a reactor: a drawing that cannot be followed is left as it is.
  try {
    followViewport(db, object);
  } catch (const OdError& error) {
    lastError = error.code();
  }
}

void CVySSMDatabaseReactor::followViewport(const OdDbDatabase* db, const OdDbObject* object)
{
  if (!object || !object->isA()->isDerivedFrom(OdDbViewport::desc()))
    return;
  // The object told about is being closed: its values are read through a fresh opening.
  OdDbViewportPtr viewport = OdDbViewport::cast(object->objectId().openObject(OdDb::kForRead));
  if (viewport.isNull() || viewport->isErased())
    return;
  const OdDbObjectId dictionaryId = viewport->extensionDictionary();
  if (dictionaryId.isNull())
    return;
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
  if (dictionary.isNull())
    return;
  OdDbXrecordPtr link = OdDbXrecord::cast(dictionary->getAt(OdString(L"ASDK_XREC_VIEWS"), OdDb::kForRead));
  if (link.isNull())
    return;
  // The link counts once its flag (291) is true; the view (330) that follows it is the one kept.
  bool linked = false;
  OdDbObjectId viewId;
  for (OdResBufPtr item = link->rbChain(); !item.isNull(); item = item->next()) {
    if (!linked) {
      if (item->restype() == 291)
        linked = item->getBool();
    } else if (item->restype() == 330) {
      viewId = item->getObjectId(const_cast<OdDbDatabase*>(db));
      break;
    }
  }
  if (!linked || viewId.isNull())
    return;
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::cast(viewId.openObject(OdDb::kForWrite));
  if (view.isNull())
    return;
  view->setWidth(viewport->width());
  view->setHeight(viewport->height());
  const OdGePoint3d centre = viewport->centerPoint();
  view->setCenterPoint(OdGePoint2d(centre.x, centre.y));
}

void CVySSMDocumentManagerReactor::DatabaseAttached(CVyDocument* document)
{
  if (CVyDatabase* db = document ? document->GetVyDatabase() : nullptr)
    db->addReactor(&m_databaseReactor);
}

void CVySSMDocumentManagerReactor::DatabaseDetached(CVyDocument* document)
{
  if (CVyDatabase* db = document ? document->GetVyDatabase() : nullptr)
    db->removeReactor(&m_databaseReactor);
}

void CVySSMDocumentManagerReactor::DetachAll(CVyDocumentManager* documents)
{
  CVyDocumentIteratorPtr it = documents ? documents->NewIterator() : CVyDocumentIteratorPtr();
  for (; !it.isNull() && !it->Done(); it->Step())
    DatabaseDetached(it->Document());
}
