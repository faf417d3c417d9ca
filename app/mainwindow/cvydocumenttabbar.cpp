/*
 * Keeps a tab for each open document that has a database, and turns clicks and menu choices into
 * commands sent to the program. Document events add, select and remove tabs, while ended commands
 * and finished saves refresh the labels, where a star marks unsaved changes. A tab stores only its
 * document's number, which is looked up again at each use, so a closed document yields null and
 * not a stale pointer. Clicking a tab merely asks for a switch; the selection is settled when the
 * document reports its activation. Resting on a tab shows its path, and entering one shows its
 * preview.
 */
#include "mainwindow/cvydocumenttabbar.h"

#include <string_view>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QProcess>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include "Editor.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvycommand.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvymainframe.h"
#include "cvypreferences.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "mainwindow/cvycipdrawingtabsrecorder.h"
#include "preferences/cvyprofileimpl.h"
#include "mainwindow/cvyworkspaceimpl.h"
#include "cvymainwindowhelpers.h"

namespace
{
CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

CVyDocument* activeDocument()
{
  CVyDocumentManager* manager = documentManager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

CVyDocument* documentByNumber(int number)
{
  CVyDocumentManager* manager = documentManager();
  // Negative numbers stand for "no tab" and come from GetDocumentNumberByTabIndex, so an index
  // outside the bar ends here as a null document.
  if (!manager || number < 0)
    return nullptr;
  CVyDocumentIteratorPtr it = manager->NewIterator();
  if (it.isNull())
    return nullptr;
  for (it->Start(); !it->Done(); it->Step())
    if (CVyDocument* document = it->Document())
      if (document->GetVyNumber() == number)
        return document;
  return nullptr;
}

CVyFileData* fileDataOf(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  return database ? database->GetFileData() : nullptr;
}

QString displayPath(CVyDocument* document)
{
  CVyFileData* data = fileDataOf(document);
  return data ? data->GetDisplayPath().toQString() : QString();
}

// "/work/a/plan.dwg" gives "plan.dwg". A name without a separator comes back whole, and an empty
// path gives an empty string.
QString lastPart(const QString& path)
{
  const QStringList parts = QDir::toNativeSeparators(path).split(QDir::separator());
  return parts.isEmpty() ? QString() : parts.last();
}

// Two parts mean that the path holds at least one separator. A bare name such as "Drawing1.dwg"
// splits into one part and is not marked, even if its data says read-only.
bool readOnlyWithPath(CVyDocument* document)
{
  CVyFileData* data = fileDataOf(document);
  return data && data->IsReadOnly() &&
         QDir::toNativeSeparators(data->GetDisplayPath().toQString()).split(QDir::separator()).size() >= 2;
}

// The extension of automatic-save copies in the current profile; empty without one.
QString TemporaryFileExtension()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesOpenSave* openSave = preferences ? preferences->OpenSave() : nullptr;
  return openSave ? openSave->GetTempFileExtension().toQString() : QString();
}

bool modified(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  // DBMOD is zero while the drawing has no unsaved changes.
  return database && database->getDBMOD() != 0;
}
} // namespace

CVyDocumentTabBar::CVyDocumentTabBar(QWidget* parent) : QTabBar(parent)
{
  // The back pointers are set before any registration below, because the reactors use bar without
  // testing it.
  m_documentReactor.bar = this;
  m_commandReactor.bar = this;
  m_saveReactor.bar = this;
  setShape(QTabBar::RoundedNorth);
  setTabsClosable(true);
  connect(this, &QTabBar::tabCloseRequested, this, &CVyDocumentTabBar::OnTabCloseRequest);
  connect(this, &QTabBar::currentChanged, this, &CVyDocumentTabBar::OnTabChanged);
  // Moves are counted along with insertions and removals, since each can make the tab index
  // remembered in m_lastLabel wrong.
  connect(this, &QTabBar::tabMoved, this, [this](int, int) { ++m_tabsChanged; });
  setMovable(false);
  setMouseTracking(true);
  setExpanding(false);
  setElideMode(Qt::ElideMiddle);
  setUsesScrollButtons(true);
  setDrawBase(false);
  setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
  if (CVyDocumentManager* manager = documentManager())
    manager->AddReactor(&m_documentReactor);
  // The command and editor reactors can be added only once the drawing library is initialized.
  // m_reactorsAdded records it, so that the destructor takes back only what was added.
  if (odIsInitialized()) {
    odedRegCmds()->addReactor(&m_commandReactor);
    odedEditor()->addReactor(&m_saveReactor);
    m_reactorsAdded = true;
  }
  m_contextMenu = new QMenu(this);
  m_toolTipTimer = new QTimer(this);
  connect(m_toolTipTimer, &QTimer::timeout, this, &CVyDocumentTabBar::showToolTip);
  // The reactor reports only what happens from now on; documents that were open before the bar was
  // made get their tabs here.
  AddAllDocuments();
}

CVyDocumentTabBar::~CVyDocumentTabBar()
{
  if (CVyDocumentManager* manager = documentManager())
    manager->RemoveReactor(&m_documentReactor);
  // The reactors are members of the bar, so a registration left behind would point into freed
  // memory. The library may also have been shut down before the bar goes, hence the second test.
  if (m_reactorsAdded && odIsInitialized()) {
    odedRegCmds()->removeReactor(&m_commandReactor);
    odedEditor()->removeReactor(&m_saveReactor);
  }
}

void CVyDocumentTabBar::AddAllDocuments()
{
  CVyDocumentManager* manager = documentManager();
  if (!manager)
    return;
  CVyDocumentIteratorPtr it = manager->NewIterator();
  // Documents that already have a tab are skipped, which makes a repeated call harmless.
  // AddDocumentTab has no such check of its own and would add a second tab.
  if (!it.isNull())
    for (it->Start(); !it->Done(); it->Step())
      if (CVyDocument* document = it->Document())
        if (GetTabIndexByDocumentNumber(document->GetVyNumber()) < 0)
          AddDocumentTab(document);
  ActivateDocumentTab(manager->GetActiveDocument());
}

void CVyDocumentTabBar::AddDocumentTab(CVyDocument* document)
{
  if (!document || !document->GetVyDatabase())
    return;
  const int index = addTab(lastPart(displayPath(document)));
  if (readOnlyWithPath(document))
    setTabIcon(index, QIcon(QStringLiteral(":/images/lockfile.png")));
  CVyDocumentTabData data;
  data.documentNumber = document->GetVyNumber();
  setTabData(index, QVariant::fromValue(data));
  // Must follow setTabData, because it finds the tab by the number stored there. It also adds the
  // star, which the label given to addTab lacks.
  UpdateFilename(document);
  Update();
}

void CVyDocumentTabBar::RemoveDocumentTab(CVyDocument* document)
{
  if (document) {
    const int index = GetTabIndexByDocumentNumber(document->GetVyNumber());
    if (index >= 0) {
      // Removing the current tab makes Qt select a neighbor; with signals blocked nobody takes
      // that for a choice of the user. tabRemoved is a virtual call and not a signal, so
      // m_tabsChanged still counts the removal.
      const bool blocked = blockSignals(true);
      removeTab(index);
      blockSignals(blocked);
    }
  }
  Update();
}

void CVyDocumentTabBar::ActivateDocumentTab(CVyDocument* document)
{
  if (!document)
    return;
  const int index = GetTabIndexByDocumentNumber(document->GetVyNumber());
  if (index >= 0 && index != currentIndex()) {
    // The document is active already, so the selection only catches up and is not announced as a
    // change.
    const bool blocked = blockSignals(true);
    setCurrentIndex(index);
    blockSignals(blocked);
  }
}

int CVyDocumentTabBar::GetDocumentNumberByTabIndex(int index) const
{
  if (index < 0 || index >= count())
    return -1;
  return tabData(index).value<CVyDocumentTabData>().documentNumber;
}

int CVyDocumentTabBar::GetTabIndexByDocumentNumber(int number) const
{
  for (int i = 0; i < count(); ++i)
    if (GetDocumentNumberByTabIndex(i) == number)
      return i;
  return -1;
}

CVyDocument* CVyDocumentTabBar::DocumentOfTab(int index) const
{
  return documentByNumber(GetDocumentNumberByTabIndex(index));
}

void CVyDocumentTabBar::ActivateDocumentByDocumentNumber(int number)
{
  CVyDocument* active = activeDocument();
  if (number < 0 || (active && active->GetVyNumber() == number))
    return;
  // Only a request: the tab is selected later, through DocumentActivated. The number travels as an
  // unsigned short, so it has to lie between 0 and 65535.
  CVyWorkspaceImpl::SendActivation(static_cast<unsigned short>(number));
}

// Sets the given name, or else the last part of the document's path, plus the star. The result
// tells whether the document has a database, not whether the text changed: it is true even for an
// unchanged label or a document without a tab.
bool CVyDocumentTabBar::UpdateFilename(CVyDocument* document, const QString& name)
{
  if (!document || !document->GetVyDatabase())
    return false;
  const int index = GetTabIndexByDocumentNumber(document->GetVyNumber());
  QString label = name.isEmpty() ? lastPart(displayPath(document)) : name;
  if (modified(document))
    label += QLatin1Char('*');
  if (index >= 0 && tabText(index) != label)
    setTabText(index, label);
  return true;
}

void CVyDocumentTabBar::UpdateFilenames()
{
  bool any = false;
  // The call stands to the left of || on purpose. The other way round, the first success would
  // short-circuit the rest and leave the later tabs with old labels.
  for (int i = 0; i < count(); ++i)
    any = UpdateFilename(DocumentOfTab(i)) || any;
  if (any)
    Update();
}

void CVyDocumentTabBar::TraverseDocument(bool forward)
{
  const int n = count();
  if (n < 2)
    return;
  const int c = currentIndex();
  int target;
  // Goes round at both ends. With 4 tabs, forward from 3 gives (3 + 1) % 4 = 0 and backward from 0
  // gives 3; index 0 is handled apart because c - 1 would be -1 there.
  if (c != 0)
    target = forward ? (c + 1) % n : c - 1;
  else
    target = forward ? 1 : n - 1;
  ActivateDocumentByDocumentNumber(GetDocumentNumberByTabIndex(target));
}

// Picks the right-hand neighbor, or the left-hand one for the last tab: of 3 tabs, index 2 leads
// to index 1. A document without a tab is treated as if it stood at index 0. With a single tab the
// number stays -1 and the result is null.
CVyDocument* CVyDocumentTabBar::getNextDocument(CVyDocument* document)
{
  if (!document || !documentManager())
    return nullptr;
  int index = GetTabIndexByDocumentNumber(document->GetVyNumber());
  if (index < 0)
    index = 0;
  int number = -1;
  if (index + 1 < count())
    number = GetDocumentNumberByTabIndex(index + 1);
  else if (index > 0)
    number = GetDocumentNumberByTabIndex(index - 1);
  return documentByNumber(number);
}

QString CVyDocumentTabBar::DocumentListText(CVyDocument* document)
{
  return DocumentListName(document) + DocumentListSuffix(document);
}

QString CVyDocumentTabBar::DocumentListName(CVyDocument* document) { return lastPart(displayPath(document)); }

// The star comes first, so a changed read-only drawing is listed as "plan.dwg* ( Read Only )".
QString CVyDocumentTabBar::DocumentListSuffix(CVyDocument* document)
{
  QString suffix;
  if (modified(document))
    suffix += QLatin1Char('*');
  if (readOnlyWithPath(document))
    suffix += QStringLiteral(" ( Read Only )");
  return suffix;
}

QSize CVyDocumentTabBar::tabSizeHint(int index) const
{
  // The width depends on the font and not on the label, so all tabs are equally wide: with a 10
  // pixel "W" each takes 160. Longer names are elided in the middle.
  return QSize(16 * fontMetrics().horizontalAdvance(QLatin1Char('W')), QTabBar::tabSizeHint(index).height());
}

// With the minimum equal to the normal size, crowded tabs do not shrink; the scroll buttons take
// over.
QSize CVyDocumentTabBar::minimumTabSizeHint(int index) const { return tabSizeHint(index); }

void CVyDocumentTabBar::DocumentCreated(CVyDocument* document) { AddDocumentTab(document); }

void CVyDocumentTabBar::DocumentActivated(CVyDocument* document) { ActivateDocumentTab(document); }

void CVyDocumentTabBar::DocumentDestroyed(CVyDocument* document) { RemoveDocumentTab(document); }

void CVyDocumentTabBar::CommandReactor::commandEnded(OdEdCommand* command, OdEdCommandContext*)
{
  // Most commands leave the label as it was: that is known before the command's name is looked
  // at, and the check is not made again.
  CVyDocument* document = activeDocument();
  LabelCheck check;
  if (!bar->CheckLabel(document, check) || check.stands)
    return;
  // Switching drawings and picking are known by the global names they keep, without a copy of
  // the local name after every command.
  // Views of known length: most names differ from both by length alone.
  static constexpr std::wstring_view kSwitch = L"_SETACTIVEDOCUMENT";
  static constexpr std::wstring_view kPick = L"_MAINSELECT";
  OdString scratch;
  const std::wstring_view global(VyGlobalNameOf(command, scratch).str());
  // Returning here leaves m_lastLabel untouched, so a difference seen now is still found after the
  // next command.
  if (global == kSwitch || global == kPick)
    return;
  if (bar->Relabel(document, check))
    bar->Update();
}

void CVyDocumentTabBar::CommandReactor::commandCancelled(OdEdCommand*, OdEdCommandContext*)
{
  // No name is passed on, so OnCommandEnded skips its test by name and checks the label whichever
  // command was canceled.
  bar->OnCommandEnded(OdString::kEmpty);
}

void CVyDocumentTabBar::SaveReactor::saveComplete(OdDbDatabase* database, const OdString& actualName)
{
  bar->OnSaveComplete(database, actualName);
}

void CVyDocumentTabBar::OnCommandEnded(const OdString& localName)
{
  // Switching drawings and picking change no drawing.
  if (!localName.isEmpty() && (localName == L"SETACTIVEDOCUMENT" || localName == L"MAINSELECT"))
    return;
  if (RelabelIfChanged(activeDocument()))
    Update();
}

bool CVyDocumentTabBar::RelabelIfChanged(CVyDocument* document)
{
  LabelCheck check;
  // The order matters: CheckLabel fills the check that the other two terms read. The result is
  // true only if the tab's text was really replaced.
  return CheckLabel(document, check) && !check.stands && Relabel(document, check);
}

// Gathers what the label depends on and decides whether the last label still stands. On false, for
// a document without a database or a tab, the check is only partly filled and must not go to
// Relabel, which dereferences its path.
bool CVyDocumentTabBar::CheckLabel(CVyDocument* document, LabelCheck& check)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database)
    return false;
  // The tab is found again only when tabs changed since the last label: reading a tab's data
  // costs more than the rest of the check.
  const int number = document->GetVyNumber();
  // The remembered index is trusted only for the same document and an unchanged count of tab
  // changes; after a move, the same index can hold another document.
  check.sameTab = m_lastLabel.valid && m_lastLabel.documentNumber == number &&
                  m_lastLabel.tabsChanged == m_tabsChanged && m_lastLabel.index < count();
  check.index = check.sameTab ? m_lastLabel.index : GetTabIndexByDocumentNumber(number);
  if (check.index < 0)
    return false;
  // Most commands leave path and mark as they were: a compare with the last label made, before
  // any string work or layout.
  // The drawing asked once for its file and its mark.
  CVyFileData* data = database->GetFileData();
  // The path points either at the file data's own string or at check.converted. A check is
  // therefore for immediate use and not for copying, as the copy's pointer would lead back into
  // the first one.
  check.path = data ? data->DisplayPathInPlace() : nullptr;
  if (!check.path) {
    if (data)
      check.converted = data->GetDisplayPath();
    check.path = &check.converted;
  }
  check.modified = database->getDBMOD() != 0;
  // Read back from the tab, because UpdateFilename and OnSaveComplete set the text without
  // touching m_lastLabel.
  check.shown = tabText(check.index);
  // The tab keeps the very text it was given: most checks need no comparison of characters.
  check.stands = check.sameTab && m_lastLabel.modified == check.modified && m_lastLabel.path == *check.path &&
                 (m_lastLabel.text.isSharedWith(check.shown) || m_lastLabel.text == check.shown);
  return true;
}

bool CVyDocumentTabBar::Relabel(CVyDocument* document, const LabelCheck& check)
{
  QString label = lastPart(check.path->toQString());
  if (check.modified)
    label += QLatin1Char('*');
  // Recorded even if the tab already shows the right text, so that the next CheckLabel can stop at
  // the comparison. If DBMOD goes from 0 to 1, "plan.dwg" no longer stands and "plan.dwg*" is
  // recorded here.
  m_lastLabel.valid = true;
  m_lastLabel.modified = check.modified;
  m_lastLabel.path = *check.path;
  m_lastLabel.text = label;
  m_lastLabel.documentNumber = document->GetVyNumber();
  m_lastLabel.index = check.index;
  m_lastLabel.tabsChanged = m_tabsChanged;
  if (check.shown == label)
    return false;
  // The tab receives the same shared string that m_lastLabel.text holds, which is what lets
  // CheckLabel compare buffers before characters.
  setTabText(check.index, label);
  return true;
}

void CVyDocumentTabBar::tabInserted(int index)
{
  // The tabs behind the new one shift by one, so the raised count makes CheckLabel search by
  // document number again.
  ++m_tabsChanged;
  QTabBar::tabInserted(index);
}

void CVyDocumentTabBar::tabRemoved(int index)
{
  ++m_tabsChanged;
  QTabBar::tabRemoved(index);
}

void CVyDocumentTabBar::OnSaveComplete(OdDbDatabase* database, const OdString& fileName)
{
  CVyDocumentManager* manager = documentManager();
  if (!database || !manager)
    return;
  const QString saved = QString::fromStdWString(fileName.c_str());
  // The temporary copies of automatic saves leave the tabs alone; an empty extension names none.
  const QString temporary = TemporaryFileExtension();
  if (!temporary.isEmpty() && saved.endsWith(temporary))
    return;
  CVyDocument* document = manager->GetVyDocument(database);
  if (!document)
    return;
  const int index = GetTabIndexByDocumentNumber(document->GetVyNumber());
  if (index < 0)
    return;
  QString autoSaveFolder;
  if (CVyHostAppServices* host = VyMainWindow::HostServices())
    autoSaveFolder = QString::fromStdWString(host->getSAVEFILEPATH().c_str());
  // Both folders are normalized before they are compared, so "/tmp/auto/" and "/tmp/auto" count as
  // the same.
  const QString folder = QFileInfo(saved).path();
  // A save into the automatic-save folder keeps the tab as it is.
  if (!autoSaveFolder.isEmpty() && QDir::cleanPath(autoSaveFolder) == QDir::cleanPath(folder))
    return;
  // The label comes from the name that was just saved to, so after a save under another name the
  // tab shows the new file.
  QString label = QFileInfo(saved).fileName();
  if (modified(document))
    label += QLatin1Char('*');
  setTabText(index, label);
  // Clears the lock that AddDocumentTab may have set, as the file has just been written.
  setTabIcon(index, QIcon());
  Update();
}

void CVyDocumentTabBar::Update()
{
  // A single tab has nowhere to go. The constructor starts with moving switched off, and this
  // turns it on from the second tab.
  setMovable(count() > 1);
  if (auto* strip = qobject_cast<CVyDrawingTabCtrl*>(parentWidget()))
    strip->Update();
}

void CVyDocumentTabBar::OnTabChanged(int)
{
  // The current tab follows the active document; the activation itself goes as a command.
}

void CVyDocumentTabBar::OnTabCloseRequest(int index) { CloseDocument(GetDocumentNumberByTabIndex(index)); }

void CVyDocumentTabBar::mousePressEvent(QMouseEvent* event)
{
  if (CVyDrawingPreview::m_Instance)
    CVyDrawingPreview::m_Instance->SetHideMode(true, false);
  const int index = tabAt(event->pos());
  // A press beside the tabs gives index -1 and so number -1, and goes no further, not even to the
  // base class.
  const int number = GetDocumentNumberByTabIndex(index);
  if (number < 0)
    return;
  CVyDocumentManager* manager = documentManager();
  if (!manager || !VyMainWindow::IsQuiescent(manager->GetActiveDocument()))
    return; // the drawings switch only between commands
  // The base class starts a drag of the tab; the drawing itself switches by command.
  QTabBar::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) {
    ActivateDocumentByDocumentNumber(number);
    // Until the release, mouse moves do not start the tooltip timer again, so no path pops up
    // during a drag.
    m_pressed = true;
    m_toolTipTimer->stop();
  }
}

void CVyDocumentTabBar::mouseReleaseEvent(QMouseEvent* event)
{
  QTabBar::mouseReleaseEvent(event);
  if (CVyDrawingPreview::m_Instance)
    CVyDrawingPreview::m_Instance->SetHideMode(true, false);
  // -2 equals neither a tab index nor the -1 of empty space, so even a move within the same tab
  // counts as entering it.
  m_hoveredTab = -2; // the next move shows the preview again
  m_pressed = false;
}

CVyDrawingPreview* CVyDocumentTabBar::Preview()
{
  // Made at the first hover over a tab. Code that only wants to hide the preview tests m_Instance
  // itself and does not call this, which would create one.
  if (!CVyDrawingPreview::m_Instance)
    CVyDrawingPreview::m_Instance = new CVyDrawingPreview(this, this, 10, 160, 180);
  return CVyDrawingPreview::m_Instance;
}

// Does two jobs at different rates: each move over a tab restarts the wait for the tooltip, while
// the preview is rebuilt only when the pointer reaches another tab.
void CVyDocumentTabBar::mouseMoveEvent(QMouseEvent* event)
{
  QTabBar::mouseMoveEvent(event);
  const int index = tabAt(event->pos());
  CVyDocument* document = DocumentOfTab(index);
  if (document) {
    // Every move starts the wait afresh: the path shows once the mouse rests.
    m_toolTipTimer->stop();
    m_toolTipText = ToolTipPath(displayPath(document));
    // An empty text makes Qt hide the tooltip, so the previous tab's path does not linger over the
    // new one.
    if (index != m_hoveredTab)
      QToolTip::showText(QPoint(), QString());
    if (!m_pressed)
      m_toolTipTimer->start(1000);
  }
  if (index == m_hoveredTab)
    return;
  m_hoveredTab = index;
  if (CVyDrawingPreview::m_Instance && CVyDrawingPreview::m_Instance->GetLayoutListWidget())
    CVyDrawingPreview::m_Instance->GetLayoutListWidget()->hide();
  if (!document) {
    if (CVyDrawingPreview::m_Instance)
      CVyDrawingPreview::m_Instance->SetHideMode(true, false);
    return;
  }
  const QRect tab = tabRect(index);
  const int below = minimumSizeHint().height() > 0 ? minimumSizeHint().height() : height();
  // Centered under the tab: one that starts at 200 and is 160 wide gives x = 280, before mapping
  // to the screen.
  const QPoint anchor = mapToGlobal(QPoint(tab.left() + tab.width() / 2, tab.top() + below));
  CVyDrawingPreview* preview = Preview();
  preview->SetDocument(document);
  preview->SetAnchorPoint(anchor);
  const QList<QScreen*> screens = QGuiApplication::screens();
  // Screen 0 is the fallback if no screen contains the pointer.
  int screen = 0;
  for (int i = 0; i < screens.size(); ++i)
    if (screens[i]->geometry().contains(event->globalPos()))
      screen = i;
  preview->CalculateGeometry(screen);
  preview->UpdateGeometryData();
  if (CVyCIPDrawingTabsRecorder* recorder = GetDrawingTabsRecorder())
    recorder->RaiseLayouts(preview->LayoutCount());
  preview->SetPreviews(preview->FetchLayoutPreviews());
  preview->Show(anchor, CVyDrawingPreview::PreviewBelow, true, tab.width());
}

void CVyDocumentTabBar::leaveEvent(QEvent* event)
{
  QTabBar::leaveEvent(event);
  m_toolTipTimer->stop();
  // -1 is also what tabAt gives for empty space, so coming back onto the same tab shows the
  // preview again.
  m_hoveredTab = -1;
  if (CVyDrawingPreview::m_Instance)
    CVyDrawingPreview::m_Instance->SetHideMode(true, false);
}

QString CVyDocumentTabBar::WrapString(const QString& name)
{
  if (name.size() < 10)
    return name;
  // Keeps the first six and last two characters: "Construction" becomes "Constr~on". The result
  // always has 9 characters, so it is shorter than any name that reaches this line.
  return name.left(6) + QLatin1Char('~') + name.right(2);
}

QString CVyDocumentTabBar::ToolTipPath(const QString& path)
{
  if (path.size() <= 100)
    return path;
  const QStringList parts = path.split(QDir::separator());
  if (parts.size() < 2)
    return path;
  // Only the folders in the middle are shortened; the first part and the file name stay whole, so
  // the result can still exceed 100 characters. An absolute Unix path has an empty first part and
  // so keeps its leading separator.
  QString text = parts.first() + QDir::separator();
  for (int i = 1; i + 1 < parts.size(); ++i)
    text += WrapString(parts[i]) + QDir::separator();
  return text + parts.last();
}

void CVyDocumentTabBar::showToolTip()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  // The text window covers the drawing: a tooltip would show over it.
  if ((!frame || !frame->IsTextWindowVisible()) && !QToolTip::isVisible()) {
    const QPoint cursor = QCursor::pos();
    // Placed two bar heights and one pixel above the cursor: with a bar 24 high and the cursor at
    // y = 300, the tooltip goes to 251.
    QToolTip::showText(QPoint(cursor.x(), cursor.y() - 2 * height() - 1), m_toolTipText, this);
  }
  // The timer repeats by nature; stopping it here gives one tooltip for each rest of the mouse.
  m_toolTipTimer->stop();
}

void CVyDocumentTabBar::ActivateLayout(CVyDocument* document, const OdString& layoutName)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!document || !hub)
    return;
  // The switch is requested before the layout command, which is addressed to the document itself
  // and so does not depend on which one is active at this moment.
  if (document != activeDocument())
    ActivateDocumentByDocumentNumber(document->GetVyNumber());
  CVySystemServices::CVyExpressionParserData data;
  data.ignoreWhiteSpace = true;
  data.hiddenCommandAllowed = true;
  OdResBufPtr first = OdResBuf::newRb(-5002);
  OdResBufPtr last = first;
  // Appends an entry and moves last on to it, while first keeps the head that is sent. The
  // finished chain is -5002, -5002, "_.SHEET_CONTROL", "_ACTIVATE" and the layout name, which has
  // an entry to itself, so spaces in it stay within one string.
  auto link = [&last](int type) {
    OdResBufPtr next = OdResBuf::newRb(type);
    last->setNext(next.get());
    last = next;
    return next;
  };
  link(-5002);
  link(OdResBuf::kRtString)->setString(OdString(L"_.SHEET_CONTROL"));
  link(OdResBuf::kRtString)->setString(OdString(L"_ACTIVATE"));
  link(OdResBuf::kRtString)->setString(layoutName);
  hub->SendStringToExecute(document, &data, first);
}

void CVyDocumentTabBar::SendMacro(const wchar_t* macro, CVyDocument* document)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  // Macro symbols have to be interpreted here: the ^C^C that begins the macros is the usual menu
  // notation for canceling whatever is running.
  data.ignoreMacroSymbols = false;
  OdResBufPtr chain = OdResBuf::newRb(1000);
  chain->setString(OdString(macro));
  if (document)
    hub->SendStringToExecute(document, &data, chain);
  else
    hub->SendStringToExecute(&data, chain);
}

void CVyDocumentTabBar::CancelRunningCommand()
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  hub->SendStringToExecute(&data, -5002, -5002, 5000);
}

void CVyDocumentTabBar::OnNewDocument() { SendMacro(L"^C^C_NEW"); }

void CVyDocumentTabBar::OnOpenDocument()
{
  CVyDocumentManager* manager = documentManager();
  // The recorder is asked for only if there is a manager, because the count passed to it comes
  // from there.
  if (CVyCIPDrawingTabsRecorder* recorder = manager ? GetDrawingTabsRecorder() : nullptr)
    recorder->RaiseDocuments(manager->GetDocumentCount());
  SendMacro(L"^C^C_OPEN");
}

void CVyDocumentTabBar::OnSaveDocument()
{
  CancelRunningCommand();
  // The test is needed: SendMacro takes a null document as "no particular one" and would send the
  // save without naming a drawing.
  if (CVyDocument* document = DocumentOfTab(m_contextTab))
    SendMacro(L"^C^C_SAVE", document);
}

void CVyDocumentTabBar::OnSaveAllDocuments()
{
  CancelRunningCommand();
  SendMacro(L"^C^C_SAVEALL");
}

void CVyDocumentTabBar::OnSaveAsDocument()
{
  CancelRunningCommand();
  if (CVyDocument* document = DocumentOfTab(m_contextTab))
    SendMacro(L"^C^C_SAVEAS", document);
}

// Takes a document number and not a tab index, since indices shift as tabs close. Returns -5001 if
// the document or the services are missing, otherwise the type of the answer's first entry, or
// 5100 if there is no answer. OnCloseOtherDocuments stops at -5002.
int CVyDocumentTabBar::CloseDocument(int number)
{
  CancelRunningCommand();
  CVyDocument* document = documentByNumber(number);
  CVySystemServices* hub = GetVySystemServices();
  if (!document || !hub)
    return -5001;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  data.ignoreMacroSymbols = false;
  OdResBufPtr chain = OdResBuf::newRb(1000);
  chain->setString(OdString(L"^C^C_CLOSE"));
  OdResBufPtr result = hub->SendStringToExecute(document, &data, chain);
  return result.isNull() ? 5100 : result->restype();
}

void CVyDocumentTabBar::OnCloseDocument() { CloseDocument(GetDocumentNumberByTabIndex(m_contextTab)); }

void CVyDocumentTabBar::OnCloseAllDocuments() { SendMacro(L"^C^C_CLOSEALL"); }

void CVyDocumentTabBar::OnCloseOtherDocuments()
{
  const int keep = GetDocumentNumberByTabIndex(m_contextTab);
  // Numbers are collected before anything closes, because each closed drawing removes a tab and
  // shifts the indices behind it. With documents 5, 7 and 9 and the menu opened on 7, the list is
  // 5 and 9.
  std::vector<int> others;
  for (int i = 0; i < count(); ++i)
    if (GetDocumentNumberByTabIndex(i) != keep)
      others.push_back(GetDocumentNumberByTabIndex(i));
  CancelRunningCommand();
  for (int number : others)
    if (CloseDocument(number) == -5002)
      break; // the user kept this one: the rest stay open too
}

void CVyDocumentTabBar::OnMoveToFirst()
{
  // Read before the move: if tab 2 goes to the front, index 2 then holds the tab that was at 1,
  // and the wrong drawing would be activated.
  const int number = GetDocumentNumberByTabIndex(m_contextTab);
  moveTab(m_contextTab, 0);
  ActivateDocumentByDocumentNumber(number);
}

void CVyDocumentTabBar::OnMoveToLast()
{
  const int number = GetDocumentNumberByTabIndex(m_contextTab);
  moveTab(m_contextTab, count() - 1);
  ActivateDocumentByDocumentNumber(number);
}

void CVyDocumentTabBar::OnOpenContainingFolder()
{
  const QString path = displayPath(DocumentOfTab(m_contextTab));
  if (path.isEmpty())
    return;
  const QFileInfo file(path);
  // The desktop's file manager shows the folder with the file chosen (its freedesktop.org call).
  // The name goes as a URL in an argument of its own, never through a shell; a comma would split
  // dbus-send's array, so it is encoded too.
  const QString sender = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
  if (!sender.isEmpty()) {
    QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri.replace(QLatin1Char(','), QLatin1String("%2C"));
    QProcess call;
    call.start(sender, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                        QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
                        QStringLiteral("/org/freedesktop/FileManager1"),
                        QStringLiteral("org.freedesktop.FileManager1.ShowItems"), QStringLiteral("array:string:") + uri,
                        QStringLiteral("string:")});
    // Blocks for at most five seconds. Only a normal exit with code 0 counts as shown; a failed
    // start, a timeout or an error falls through to opening the folder.
    if (call.waitForFinished(5000) && call.exitStatus() == QProcess::NormalExit && call.exitCode() == 0)
      return;
    // Ends a call that is still running and gives it a second to go, so that the process object is
    // not destroyed over a live process.
    call.kill();
    call.waitForFinished(1000);
  }
  // Without a file manager that answers, the folder itself is opened.
  QDesktopServices::openUrl(QUrl::fromLocalFile(file.absolutePath()));
}

QMenu* CVyDocumentTabBar::BuildContextMenu(int tabIndex)
{
  // The slots get no argument from the menu and read m_contextTab instead, so it is set before an
  // entry can be chosen.
  m_contextTab = tabIndex;
  // Deletes the actions of the last build, which belong to the menu, and their connections with
  // them.
  m_contextMenu->clear();
  CVyDocument* document = DocumentOfTab(tabIndex);
  auto add = [this](const QString& text, void (CVyDocumentTabBar::*slot)()) {
    QAction* action = m_contextMenu->addAction(text);
    action->setToolTip(text);
    connect(action, &QAction::triggered, this, slot);
  };
  add(tr("New..."), &CVyDocumentTabBar::OnNewDocument);
  add(tr("Open..."), &CVyDocumentTabBar::OnOpenDocument);
  m_contextMenu->addSeparator();
  CVyFileData* data = fileDataOf(document);
  // "Save" is left out only for a drawing known to be read-only; without file data it is offered.
  if (!data || !data->IsReadOnly())
    add(tr("Save"), &CVyDocumentTabBar::OnSaveDocument);
  add(tr("Save All"), &CVyDocumentTabBar::OnSaveAllDocuments);
  add(tr("Save As..."), &CVyDocumentTabBar::OnSaveAsDocument);
  m_contextMenu->addSeparator();
  add(tr("Close"), &CVyDocumentTabBar::OnCloseDocument);
  add(tr("Close All"), &CVyDocumentTabBar::OnCloseAllDocuments);
  if (count() > 1)
    add(tr("Close Other Drawings"), &CVyDocumentTabBar::OnCloseOtherDocuments);
  m_contextMenu->addSeparator();
  // With one tab, index 0 is both first and last, so neither move entry appears.
  if (tabIndex != 0)
    add(tr("Make First Tab"), &CVyDocumentTabBar::OnMoveToFirst);
  if (tabIndex != count() - 1)
    add(tr("Make Last Tab"), &CVyDocumentTabBar::OnMoveToLast);
  // A drawing with a bare name has no folder to open, so the entry needs a path of at least two
  // parts.
  if (QDir::toNativeSeparators(displayPath(document)).split(QDir::separator()).size() >= 2) {
    m_contextMenu->addSeparator();
    add(tr("Open Containing Folder"), &CVyDocumentTabBar::OnOpenContainingFolder);
  }
  return m_contextMenu;
}

void CVyDocumentTabBar::contextMenuEvent(QContextMenuEvent* event)
{
  update();
  const int index = tabAt(event->pos());
  if (index < 0 || index >= count())
    return;
  // popup() returns at once, unlike exec(), so the menu has to outlive this call; it is a member
  // that is refilled each time.
  BuildContextMenu(index)->popup(event->globalPos());
}
