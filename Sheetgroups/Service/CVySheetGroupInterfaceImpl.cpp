#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "Sheetgroups/Core/CVyPaletteSheetGroup.h"
#include "Sheetgroups/Core/CVySheetGroupController.h"
#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvydocument.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

CVyPaletteSheetGroup* palette() { return CVySheetGroupController::Get()->GetWidget(); }

dst::OdSmDatabasePtr openDatabaseOf(const QString& path)
{
  if (CVyPaletteSheetGroup* p = palette())
    for (const dst::OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      if (!db.isNull() && QDir::toNativeSeparators(qs(db->getFileName())) == QDir::toNativeSeparators(path))
        return db;
  return dst::OdSmDatabasePtr();
}
} // namespace

bool CVySSMEventHandler::event(QEvent* event)
{
  if (event->type() != QEvent::Type(CVySheetGroupDocumentEvent::kType))
    return QObject::event(event);
  auto* documentEvent = static_cast<CVySheetGroupDocumentEvent*>(event);
  CVyDocument* document = documentEvent->document();
  // The reference keeps the object; a document closed since the post is left alone.
  if (document && document->IsValid() && document->GetVyDatabase())
    ++m_handled;
  return true;
}

CVySheetGroupInterfaceImpl::CVySheetGroupInterfaceImpl()
{
  if (CVyPaletteSheetGroup* p = palette())
    p->connectOdSmDbListUpdated([](dst::OdSmDatabase*, int) {});
}

CVySheetGroupInterfaceImpl::~CVySheetGroupInterfaceImpl() = default;

CVyString CVySheetGroupInterfaceImpl::GetCurrentDwgSheetSet(const CVyString& drawingPath)
{
  CVySheetGroupController* controller = CVySheetGroupController::Instance();
  if (!controller || !controller->GetWidget())
    return CVyString();
  const std::vector<dst::OdSmDatabasePtr> dbs = controller->GetWidget()->getOpenedSheetSetDbs();
  const int index = CSheetgroupsHelper::CheckDwgAvailableInSheetSetDbs(drawingPath, dbs);
  if (index < 0 || index >= static_cast<int>(dbs.size()) || dbs[index].isNull())
    return CVyString();
  return CVyString(qs(dbs[index]->getFileName()));
}

QStringList CVySheetGroupInterfaceImpl::GetOpenedSheetSetFileList()
{
  QStringList files;
  if (CVyPaletteSheetGroup* p = palette())
    for (const dst::OdSmDatabasePtr& db : p->getOpenedSheetSetDbs())
      if (!db.isNull())
        files << qs(db->getFileName());
  return files;
}

int CVySheetGroupInterfaceImpl::OpenSheetSetFile(const CVyString& path, bool showPalette)
{
  int result = 0;
  if (CVyPaletteSheetGroup* p = palette()) {
    const bool force = p->isForcePaletteShow();
    p->setForcePaletteShow(showPalette);
    result = p->openSheetGroupFromFile(path.toQString());
    p->setForcePaletteShow(force);
  }
  Fire_OnSheetListChanged(0);
  return result;
}

void CVySheetGroupInterfaceImpl::CreateSheetSetFile(const CVyString& path, const CVyString& modelViewFolder)
{
  const QFileInfo info(path.toQString());
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  dst::OdSmDatabasePtr db;
  try {
    db = manager->createDatabase(od(info.absoluteFilePath()), OdString(), true);
  } catch (const OdError&) {
    return;
  }
  if (db.isNull())
    return;
  CVySheetGroupFileWatcher* watcher = CVySheetGroupFileWatcher::GetWatcher();
  watcher->lockDwlForWrite(info.absoluteFilePath());
  dst::OdSmSheetSetPtr sheetSet = db->getSheetSet();
  if (!sheetSet.isNull()) {
    sheetSet->setName(od(info.completeBaseName()));
    dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
    location->setFileName(od(info.absolutePath()));
    sheetSet->setNewSheetLocation(location);
  }
  CSheetgroupsHelper::saveSmDb(db);
  watcher->unlockDwlForWrite(info.absoluteFilePath());
  manager->closeDatabase(db);
  if (CVyPaletteSheetGroup* p = palette()) {
    const bool force = p->isForcePaletteShow();
    p->setForcePaletteShow(false);
    p->openSheetGroupFromFile(info.absoluteFilePath());
    p->setForcePaletteShow(force);
    p->setLocation(QDir::toNativeSeparators(QStringLiteral("%1/%2").arg(info.absolutePath(), modelViewFolder.toQString())));
  }
}

void CVySheetGroupInterfaceImpl::Refresh(const CVyString& path)
{
  if (CVyPaletteSheetGroup* p = palette())
    if (!p->reloadSmDb(path.toQString()))
      p->openSheetGroupFromFile(path.toQString());
}

void CVySheetGroupInterfaceImpl::AddReactor(CVySheetGroupInterfaceReactor* reactor) { m_reactors.push_back(reactor); }

void CVySheetGroupInterfaceImpl::RemoveReactor(CVySheetGroupInterfaceReactor* reactor)
{
  auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (found != m_reactors.end())
    m_reactors.erase(found);
}

void CVySheetGroupInterfaceImpl::CloseSheetSetFile(const CVyString& path)
{
  dst::OdSmDatabasePtr db = openDatabaseOf(path.toQString());
  if (db.isNull())
    return;
  palette()->closeSheetGroup(db);
  Fire_OnSheetListChanged(1);
}

namespace
{
CVySSMEventHandler* s_eventHandler = nullptr;
}

QObject* CVySheetGroupInterfaceImpl::eventHandler()
{
  if (!s_eventHandler)
    s_eventHandler = new CVySSMEventHandler();
  return s_eventHandler;
}

void CVySheetGroupInterfaceImpl::DestroyEventHandler()
{
  delete s_eventHandler;
  s_eventHandler = nullptr;
}

void CVySheetGroupInterfaceImpl::Fire_OnSheetListChanged(int status)
{
  // A copy: an observer may register or leave while it is told.
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnSheetListChanged(status);
}

void CVySheetGroupInterfaceImpl::Fire_OnRMBAboutToPopup(bool& disable)
{
  const std::vector<CVySheetGroupInterfaceReactor*> reactors = m_reactors;
  for (CVySheetGroupInterfaceReactor* reactor : reactors)
    reactor->OnRMBAboutToPopup(disable);
}
