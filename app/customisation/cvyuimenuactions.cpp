/*
 * Provides menu actions for toolbars, palettes, recent files, prompt answers and open drawings,
 * and the context menu of a recent file. The actions connect their own triggered signal in the
 * constructor and look up what they work on again when triggered, so something that has gone since
 * the menu was made leads to nothing being done. Prompt answers and the activation of a drawing go
 * out as command input through the system services, while opening a file posts an event to the
 * main window. The context menu hands its open request to a relay object that outlives it, over a
 * queued signal, so the file is opened after the menu's handler has returned.
 */
#include "customisation/cvyuimenuactions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvycustomevent.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "customisation/cvyuiimpl.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "startup/cvyapplication.h"
#include "startup/vycustomevents.h"

namespace
{
CVyMainWindowImpl* mainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The toolbars shown while no drawing is open are those of the start-up group.
CVyUIToolbarItemCollection* noDocumentToolbars()
{
  // Null if the services, the interface or the start-up group is missing; the callers then do
  // nothing.
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  CVyUIGroup* group = ui ? ui->GetStartUpGroup() : nullptr;
  return group ? group->GetToolbars() : nullptr;
}

// Sends the text as it stands, as one string. Without system services nothing is sent.
void sendString(const CVyString& text)
{
  if (CVySystemServices* hub = GetVySystemServices()) {
    CVySystemServices::CVyExpressionParserData data;
    hub->SendStringToExecute(&data, 5005, text.c_str(), 5000);
  }
}
} // namespace

// Declared here because the clear action uses it before its definition further down.
CVyRecentFilesImpl* RecentFilesOfProgram();

// ---- toolbars of the no-drawing state ----

CVyToolbarAction::CVyToolbarAction(const CVyString& text, const CVyString& description)
  : QAction(text.toQString(), nullptr)
{
  setToolTip(description.toQString());
  setStatusTip(description.toQString());
  setCheckable(true);
  CVyUIToolbarItemCollection* toolbars = noDocumentToolbars();
  // The first toolbar stands for the whole group: its visibility sets the check mark, while a
  // click sets every toolbar of the group. Without toolbars the action is not connected and a
  // click only moves the mark.
  CVyUIToolbarItem* first = toolbars && toolbars->GetCount() > 0 ? toolbars->GetItem(0) : nullptr;
  if (!first)
    return;
  CVyToolBarsImpl* registry = vyToolBarsImpl();
  setChecked(registry && registry->IsVisible(first));
  CVyDocumentManager* documents = documentManager();
  // With a drawing open the action stays unchecked and unconnected, since these toolbars belong to
  // the state without one.
  if (documents && documents->GetDocumentCount() != 0) {
    setChecked(false);
    return;
  }
  connect(this, &QAction::triggered, this, &CVyToolbarAction::OnTriggered);
}

// Qt has already flipped the check mark when triggered arrives, so isChecked() is the state
// wanted. If the first toolbar is shown and two others are hidden, the action starts checked and a
// click hides all three.
void CVyToolbarAction::OnTriggered(bool)
{
  CVyToolBarsImpl* registry = vyToolBarsImpl();
  CVyUIToolbarItemCollection* toolbars = noDocumentToolbars();
  if (!mainWindow() || !registry || !toolbars)
    return;
  for (int i = 0; i < toolbars->GetCount(); ++i)
    registry->SetVisible(toolbars->GetItem(i), isChecked());
}

// ---- palettes ----

CVyDockWidgetImpl* CVyPaletteAction::FindPalette(const CVyString& name)
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return nullptr;
  // Names are compared without regard to case, and the first match is taken.
  for (CVyDockWidgetImpl* dock : window->GetDockWidgetList())
    if (dock && dock->GetObjectName().toQString().compare(name.toQString(), Qt::CaseInsensitive) == 0)
      return dock;
  return nullptr;
}

CVyPaletteAction::CVyPaletteAction(const CVyString& paletteName, const CVyString& text, const CVyString& description)
  : QAction(text.toQString(), nullptr), m_paletteName(paletteName)
{
  setToolTip(description.toQString());
  setStatusTip(description.toQString());
  setCheckable(true);
  // For a name that no palette bears, the action keeps its text but is not connected.
  CVyDockWidgetImpl* dock = FindPalette(m_paletteName);
  if (!dock)
    return;
  QWidget* widget = dock->GetVyWidget();
  setChecked(widget && widget->isVisible());
  connect(this, &QAction::triggered, this, &CVyPaletteAction::OnTriggered);
}

// The palette is looked up by name again rather than kept as a pointer, since it may have gone
// since the menu was made.
void CVyPaletteAction::OnTriggered(bool)
{
  CVyDockWidgetImpl* dock = FindPalette(m_paletteName);
  if (QWidget* widget = dock ? dock->GetVyWidget() : nullptr)
    widget->setVisible(isChecked());
}

// ---- recent files ----

CVyRecentFileOpenAction::CVyRecentFileOpenAction(const CVyString& text, const CVyString& file)
  : QAction(text.toQString(), nullptr), m_file(file)
{
  setToolTip(QCoreApplication::translate("CVyRecentFileOpenAction", "Open this drawing"));
  connect(this, &QAction::triggered, this, &CVyRecentFileOpenAction::OnTriggered);
}

// Opens by path, without the list and suffix checks of the version that takes an index. The copy
// keeps the path valid even if this action is destroyed during the call.
void CVyRecentFileOpenAction::OnTriggered(bool) { CVyRecentFileContextMenu::s_OpenRecent(CVyString(m_file)); }

CVyRecentFilesClearAction::CVyRecentFilesClearAction()
  : QAction(QCoreApplication::translate("CVyRecentFilesClearAction", "C&lear recent document list"), nullptr)
{
  setToolTip(QCoreApplication::translate("CVyRecentFilesClearAction", "Empty the recent document list"));
  connect(this, &QAction::triggered, this, &CVyRecentFilesClearAction::OnTriggered);
}

void CVyRecentFilesClearAction::OnTriggered(bool)
{
  if (CVyRecentFilesImpl* list = RecentFilesOfProgram())
    list->Clear();
}

// ---- prompt answers ----

CVyKeywordAction::CVyKeywordAction(const CVyString& displayText, const CVyString& keyword)
  : QAction(displayText.toQString(), nullptr), m_displayText(displayText), m_keyword(keyword)
{
  QString text = displayText.toQString();
  // Finds where the keyword stands in the text, to make it the menu's access key: "eXit" with
  // keyword "X" becomes "e&Xit". The case must match, or an earlier small letter could be marked.
  // An empty keyword gives -1, as no match does, and a text that already has an "&" is left alone.
  const int at = keyword.isEmpty() ? -1 : text.indexOf(keyword.toQString(), 0, Qt::CaseSensitive);
  if (!text.contains(QLatin1Char('&')) && at >= 0) {
    text.insert(at, QLatin1Char('&'));
    setText(text);
  }
  connect(this, &QAction::triggered, this, &CVyKeywordAction::OnTriggered);
}

// The answer sent is the keyword, not the text shown in the menu.
void CVyKeywordAction::OnTriggered(bool) { sendString(m_keyword); }

CVyRecentInputAction::CVyRecentInputAction(const CVyString& text) : QAction(text.toQString(), nullptr), m_text(text)
{
  connect(this, &QAction::triggered, this, &CVyRecentInputAction::OnTriggered);
}

void CVyRecentInputAction::OnTriggered(bool) { sendString(m_text); }

// ---- open drawings ----

CVyOpenedDocumentAction::CVyOpenedDocumentAction(const CVyString& text, CVyDocument* document)
  : QAction(text.toQString(), nullptr), m_document(document)
{
  setToolTip(QCoreApplication::translate("CVyOpenedDocumentAction", "Activate this window"));
  connect(this, &QAction::triggered, this, &CVyOpenedDocumentAction::OnTriggered);
}

void CVyOpenedDocumentAction::OnTriggered(bool)
{
  CVyDocumentManager* documents = documentManager();
  // The drawing may have been closed since the menu was made.
  bool open = false;
  // Until it is found among the open drawings, m_document is only compared as an address and never
  // followed, because it may point to a drawing that no longer exists.
  if (documents) {
    for (CVyDocumentIteratorPtr it = documents->NewIterator(); it && !it->Done(); it->Step())
      open = open || it->Document() == m_document;
  }
  if (!open)
    return;
  QWidget* window = m_document->GetVyDocumentWindow();
  QWidget* frame = window ? window->parentWidget() : nullptr;
  // A window can be minimized and maximized at once in Qt; one that was maximized before goes back
  // to that, not to its normal size.
  if (frame && frame->isMinimized()) {
    if (frame->isMaximized())
      frame->showMaximized();
    else
      frame->showNormal();
  }
  // Tested after the window is restored, so a minimized active drawing still comes back, but no
  // command is sent for it.
  if (documents->GetActiveDocument() == m_document)
    return;
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  CVySystemServices::CVyExpressionParserData data;
  data.hiddenCommandAllowed = true;
  // The drawing is named to the command by its number. The string is held in a local so that the
  // pointer from c_str() stays valid throughout the call.
  const std::wstring number = std::to_wstring(m_document->GetVyNumber());
  hub->SendStringToExecute(&data, -5002, -5002, 5005, L"_SETACTIVEDOCUMENT", 5005, L"_NU", 5005, number.c_str(), 5000);
  // Delivers the events posted so far at once, rather than when control returns to the event loop.
  QCoreApplication::sendPostedEvents(nullptr, 0);
}

// ---- the recent-file context menu ----

CVyRecentFilesImpl* RecentFilesOfProgram()
{
  // The list comes from the profile that ProfileGetFixed returns, not from the current one. Null
  // without a profile manager or that profile.
  CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance();
  CVyProfileImpl* fixed = profiles ? profiles->ProfileGetFixed() : nullptr;
  return fixed ? fixed->GetRecentFiles() : nullptr;
}

// Queued connections let the emitting handler return first; Qt copies the path into the queued
// call, so the sender may be gone when the slot runs.
CVyRecentFileContextMenuDummy::CVyRecentFileContextMenuDummy()
{
  connect(this, &CVyRecentFileContextMenuDummy::g_OpenRecentFileSignal, this,
          &CVyRecentFileContextMenuDummy::g_OpenRecentFile, Qt::QueuedConnection);
  connect(this, &CVyRecentFileContextMenuDummy::g_RemoveRecentFileSignal, this,
          &CVyRecentFileContextMenuDummy::g_RemoveRecentFile, Qt::QueuedConnection);
  connect(this, &CVyRecentFileContextMenuDummy::g_RemoveAllRecentSignal, this,
          &CVyRecentFileContextMenuDummy::g_RemoveAllRecent, Qt::QueuedConnection);
}

CVyRecentFileContextMenuDummy* CVyRecentFileContextMenuDummy::Instance()
{
  // Lives to the program's end: a queued open may still be on its way when a menu goes.
  static CVyRecentFileContextMenuDummy* dummy = new CVyRecentFileContextMenuDummy;
  return dummy;
}

void CVyRecentFileContextMenuDummy::g_OpenRecentFile(QString path)
{
  // Opened only while the list still holds it: a removed entry opens nothing.
  CVyRecentFilesImpl* list = RecentFilesOfProgram();
  if (!list)
    return;
  const std::vector<CVyString> names = list->GetFileNames();
  // The path is turned back into its present index, as entries may have moved since the signal was
  // sent. The comparison is exact, and the first match ends the search.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].toQString() == path) {
      CVyRecentFileContextMenu::s_OpenRecent(static_cast<int>(i));
      return;
    }
  }
}

void CVyRecentFileContextMenuDummy::g_RemoveRecentFile(QString path)
{
  if (CVyRecentFilesImpl* list = RecentFilesOfProgram())
    list->Remove(CVyString(path));
}

void CVyRecentFileContextMenuDummy::g_RemoveAllRecent()
{
  if (CVyRecentFilesImpl* list = RecentFilesOfProgram())
    list->Clear();
}

CVyRecentFileContextMenu::CVyRecentFileContextMenu(QWidget* parent, int index, const CVyString& path)
  : QMenu(parent), m_path(path), m_index(index)
{
  // Creates the relay, if this is the first menu, before any request can be made.
  CVyRecentFileContextMenuDummy::Instance();
  QAction* open = addAction(QCoreApplication::translate("CVyRecentFileContextMenu", "&Open"));
  open->setData(index);
  connect(open, &QAction::triggered, this, &CVyRecentFileContextMenu::OpenRecentFileClicked);
  QAction* remove = addAction(QCoreApplication::translate("CVyRecentFileContextMenu", "&Remove from list"));
  remove->setData(index);
  connect(remove, &QAction::triggered, this, &CVyRecentFileContextMenu::RemoveRecentFileClicked);
  addSeparator();
  QAction* all = addAction(QCoreApplication::translate("CVyRecentFileContextMenu", "&Remove all"));
  connect(all, &QAction::triggered, this, &CVyRecentFileContextMenu::RemoveAllRecentClicked);
  // The actions raise the menu's own signals and these call the slots. Within one thread both
  // steps are direct, so the slot has run when triggered returns.
  connect(this, &CVyRecentFileContextMenu::OpenRecentFileClicked, this, &CVyRecentFileContextMenu::OpenRecentFile);
  connect(this, &CVyRecentFileContextMenu::RemoveRecentFileClicked, this, &CVyRecentFileContextMenu::RemoveRecentFile);
  connect(this, &CVyRecentFileContextMenu::RemoveAllRecentClicked, this, &CVyRecentFileContextMenu::RemoveAllRecent);
}

// Sends the path and not the index, which could mean another entry by the time the queued slot
// runs.
void CVyRecentFileContextMenu::OpenRecentFile(bool)
{
  emit CVyRecentFileContextMenuDummy::Instance()->g_OpenRecentFileSignal(m_path.toQString());
}

// Removed at once and by path, so a list that has changed since the menu was made does not lose
// the wrong entry.
void CVyRecentFileContextMenu::RemoveRecentFile(bool)
{
  if (CVyRecentFilesImpl* list = RecentFilesOfProgram())
    list->Remove(m_path);
}

void CVyRecentFileContextMenu::RemoveAllRecent(bool)
{
  if (CVyRecentFilesImpl* list = RecentFilesOfProgram())
    list->Clear();
}

void CVyRecentFileContextMenu::s_OpenRecent(int index)
{
  CVyRecentFilesImpl* list = RecentFilesOfProgram();
  if (!list)
    return;
  const std::vector<CVyString> names = list->GetFileNames();
  // With four names the indices 0 to 3 pass; an empty list lets none through. The sign is tested
  // before the cast to an unsigned type.
  if (index < 0 || static_cast<size_t>(index) >= names.size())
    return;
  const CVyString path = names[static_cast<size_t>(index)];
  // A sheet set has no service in this program: it opens nothing rather than as a drawing.
  if (QFileInfo(path.toQString()).suffix().compare(QLatin1String("dst"), Qt::CaseInsensitive) == 0)
    return;
  s_OpenRecent(path);
}

void CVyRecentFileContextMenu::s_OpenRecent(const CVyString& path)
{
  const QString text = path.toQString();
  const QString prefix = CVyRecentFilesImpl::CloudIdPrefix().toQString();
  if (!text.startsWith(prefix)) {
    CVyMainWindowImpl* window = mainWindow();
    if (!window)
      return;
    // On the heap because the event is handled after this function has returned, when a local list
    // would be gone. The event too must come from new, since postEvent takes ownership of it.
    auto* files = new QStringList{text};
    QCoreApplication::postEvent(window, new CVyCustomEvent(VyCustomEvents::OpenFiles, ACTIVE_DOCUMENT(), files));
    return;
  }
  // Cloud entries need the cloud browser, which this program does not have: nothing opens.
}
