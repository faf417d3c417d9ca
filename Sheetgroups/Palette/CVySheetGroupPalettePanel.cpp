#include "Sheetgroups/Palette/CVySheetGroupPalettePanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QWidget>

#include "Sheetgroups/Core/CVySheetGroupFileWatcher.h"
#include "Sheetgroups/Service/CVySheetGroupInterfaceImpl.h"
#include "Sheetgroups/include/csheetgroupshelper.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"
#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuidockwidget.h"

namespace
{
QString qs(const OdString& text) { return QString::fromStdWString(std::wstring(text.c_str())); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

CVyMainFrame* mainFrame()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetMainFrame() : nullptr;
}

QWidget* mainWidget()
{
  CVyMainFrame* frame = mainFrame();
  return frame ? dynamic_cast<QWidget*>(frame) : nullptr;
}

QString samePath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }
} // namespace

QString CVySheetGroupPalettePanel::PanelIconPath(int theme)
{
  return theme > 1 ? QStringLiteral(":/sheetgroupmanagerimages/icons/dark/sheet_group_manager.svg")
                   : QStringLiteral(":/sheetgroupmanagerimages/icons/light/sheet_group_manager.svg");
}

CVySheetGroupPalettePanel::CVySheetGroupPalettePanel() : m_view(new VyUIKit::CVyUITabWidget())
{
  CVyMainFrame* frame = mainFrame();
  if (!frame)
    return;
  CVySystemServices* services = GetVySystemServices();
  const int theme = services ? static_cast<int>(services->GetRibbonTheme()) : 0;
  const QString title = QCoreApplication::translate("CVySheetGroupController", "Sheet Set Manager");
  // Right at first, left or right allowed; hidden until SHEETSET unless the saved layout says.
  m_dock.reset(frame->AddDockableWidget(m_view.get(), 2, 3, CVyString(title), CVyString(L"Sheet Set Manager"),
                                        410, 300, -1, -1, -1, -1, false, false, true,
                                        CVyString(PanelIconPath(theme))));
}

CVySheetGroupPalettePanel::~CVySheetGroupPalettePanel()
{
  for (const dst::OdSmDatabasePtr& db : m_open)
    if (!db.isNull())
      CVySheetGroupFileWatcher::GetWatcher()->removeFileFromWatcher(qs(db->getFileName()));
  if (m_dock) {
    if (CVyMainFrame* frame = mainFrame())
      frame->RemoveDockableWidget(m_dock.get());
    // The frame stays with the main window; the content goes with the view below.
    if (auto* dockFrame = qobject_cast<QWidget*>(m_dock->getHandle()))
      dockFrame->hide();
    m_dock.reset();
  }
  m_view.reset();
}

QWidget* CVySheetGroupPalettePanel::panelFrame() const
{
  return m_dock ? qobject_cast<QWidget*>(m_dock->getHandle()) : nullptr;
}

bool CVySheetGroupPalettePanel::isPanelVisible() const
{
  // The user may have closed the frame with its own button: the frame's state is asked.
  QWidget* frame = panelFrame();
  auto* content = m_view ? qobject_cast<QWidget*>(m_view->getHandle()) : nullptr;
  return frame && content && !frame->isHidden() && !content->isHidden();
}

void CVySheetGroupPalettePanel::showPanel()
{
  QWidget* frame = panelFrame();
  if (!frame)
    return;
  m_view->setVisible(true);
  frame->setVisible(true);
  m_dock->raise();
}

void CVySheetGroupPalettePanel::hidePanel()
{
  if (QWidget* frame = panelFrame())
    frame->setVisible(false);
}

void CVySheetGroupPalettePanel::setPanelEnabled(bool enabled)
{
  if (m_view)
    m_view->setEnabled(enabled);
}

bool CVySheetGroupPalettePanel::askYesNo(const QString& text)
{
  return CVyMessageBox::question(mainWidget(), QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

int CVySheetGroupPalettePanel::askLostAssociation(const QString& text)
{
  CVyMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, mainWidget());
  QAbstractButton* remove = box.addButton(
    QCoreApplication::translate("CVySheetGroupInterfaceImpl", "Remove association"), QMessageBox::AcceptRole);
  QAbstractButton* ignore =
    box.addButton(QCoreApplication::translate("CVySheetGroupInterfaceImpl", "Ignore the lost association"),
                  QMessageBox::RejectRole);
  box.setDefaultButton(static_cast<QPushButton*>(ignore));
  box.exec();
  if (box.clickedButton() == remove)
    return 1;
  return box.clickedButton() == ignore ? 2 : 0;
}

int CVySheetGroupPalettePanel::indexOf(const QString& path) const
{
  const QString wanted = samePath(path);
  for (size_t i = 0; i < m_open.size(); ++i)
    if (!m_open[i].isNull() && samePath(qs(m_open[i]->getFileName())) == wanted)
      return static_cast<int>(i);
  return -1;
}

void CVySheetGroupPalettePanel::tell(dst::OdSmDatabase* db, int status)
{
  // The listeners first (the service trims its caches), then the service's observers.
  const std::vector<ListListener> listeners = m_listeners;
  for (const ListListener& listener : listeners)
    if (listener)
      listener(db, status);
  if (auto* service = dynamic_cast<CVySheetGroupInterfaceImpl*>(GetVySheetSetInterface()))
    service->Fire_OnSheetListChanged(status);
}

int CVySheetGroupPalettePanel::openSheetGroupFromFile(const QString& path)
{
  if (path.isEmpty())
    return 0;
  const int open = indexOf(path);
  if (open >= 0) {
    // Already open: it becomes the current one.
    dst::OdSmDatabasePtr db = m_open[open];
    m_open.erase(m_open.begin() + open);
    m_open.push_back(db);
    if (m_forceShow)
      showPanel();
    return 1;
  }
  dst::OdSmDatabasePtr db =
    CSheetgroupsHelper::openOdSmDatabase(CVyString(QFileInfo(path).absoluteFilePath()));
  if (db.isNull())
    return 0;
  m_open.push_back(db);
  CVySheetGroupFileWatcher::GetWatcher()->addFileToWatcher(qs(db->getFileName()));
  tell(db.get(), 0);
  if (m_forceShow)
    showPanel();
  return 2;
}

void CVySheetGroupPalettePanel::openSheetGroup()
{
  // Nobody answers a file chooser in a batch run.
  QWidget* parent = mainWidget();
  if (!parent || !parent->isVisible())
    return;
  const QString path = QFileDialog::getOpenFileName(
    parent, QCoreApplication::translate("CVyPaletteSheetGroup", "Open Drawing Sheet Set"),
    CSheetgroupsHelper::getDefaultSheetGroupLocation().toQString(),
    QCoreApplication::translate("CVyPaletteSheetGroup", "Drawing Sheet Set (*.dst)"));
  if (!path.isEmpty())
    openSheetGroupFromFile(path);
}

bool CVySheetGroupPalettePanel::reloadSmDb(const QString& path)
{
  const int open = indexOf(path);
  if (open < 0)
    return false;
  dst::OdSmDatabasePtr old = m_open[open];
  dst::OdSmSheetSetMgrPtr manager = CSheetgroupsHelper::getSheetSetMgr();
  // The manager hands out the database it holds; it lets go of it so that the file is read anew.
  manager->closeDatabase(old);
  dst::OdSmDatabasePtr fresh = CSheetgroupsHelper::openOdSmDatabase(CVyString(qs(old->getFileName())));
  if (fresh.isNull())
    return true; // the old one stays as it was
  m_open[open] = fresh;
  tell(fresh.get(), 6);
  return true;
}

void CVySheetGroupPalettePanel::closeSheetGroup(dst::OdSmDatabase* db)
{
  for (auto it = m_open.begin(); it != m_open.end(); ++it) {
    if (it->get() != db)
      continue;
    dst::OdSmDatabasePtr keep = *it;
    m_open.erase(it);
    CVySheetGroupFileWatcher::GetWatcher()->removeFileFromWatcher(qs(keep->getFileName()));
    tell(keep.get(), 1);
    CSheetgroupsHelper::getSheetSetMgr()->closeDatabase(keep);
    return;
  }
}

QString CVySheetGroupPalettePanel::getCurrentSheetSetPath() const
{
  return m_open.empty() || m_open.back().isNull() ? QString() : qs(m_open.back()->getFileName());
}

void CVySheetGroupPalettePanel::setLocation(const QString& folder)
{
  if (m_open.empty() || m_open.back().isNull())
    return;
  dst::OdSmDatabasePtr db = m_open.back();
  dst::OdSmSheetSetPtr sheetSet = db->getSheetSet();
  if (sheetSet.isNull())
    return;
  CVyDWLFileWriteLocker locker(db.get());
  dst::OdSmFileReferencePtr location = dst::OdSmFileReference::createObject();
  location->setFileName(od(folder));
  sheetSet->getResources()->add(location);
  locker.acceptChanges();
}
