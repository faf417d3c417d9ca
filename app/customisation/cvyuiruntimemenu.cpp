// The runtime menus: a customisation menu item turned into the entries a Qt menu shows, made
// afresh each time the menu opens.
#include "customisation/cvyuiruntimemenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

#include "commands/cvydieselengine.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvysystemservices.h"
#include "cvyuimenumac.h"
#include "cvycommandcontext.h"
#include "cvyhostappservices.h"
#include "cvymainframe.h"
#include "cvystatusbar.h"
#include "RxDynamicLinker.h"
#include "DbDimension.h"
#include "DbTable.h"
#include "cvycustblockutils.h"
#include "cvydatabasehistory.h"
#include "cvyhistorystack.h"
#include "cvygrouphandler.h"
#include "cvyrefeditsettings.h"
#include "cvytableeditor.h"
#include "cvyselectionsetimplprivate.h"
#include "userinput/cvymaintracker.h"
#include "customisation/cvyuiimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "preferences/cvypreferencessystemimpl.h"
#include "cvyutils.h"
#include "customisation/cvyuiitemdefinitionimpl.h"
#include "customisation/cvyuimenuactions.h"
#include "customisation/cvyuimenuitemimpl.h"
#include "docking/cvydockwidgetimpl.h"
#include "documents/cvycommandshistoryimpl.h"
#include "documents/cvydocumentimpl.h"
#include "mainwindow/cvycommandwindow.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "preferences/cvyrecentfilesimpl.h"
#include "startup/cvyapplication.h"

// May return null: AddRecentFiles then treats the list as empty and adds its separators alone.
CVyRecentFilesImpl* RecentFilesOfProgram();

// The recent-file entries' marks are in the area's resources, which a static library must
// register itself.
static void registerRecentFileImages()
{
  // The static makes the registration run once, at the first recent-files menu. Q_INIT_RESOURCE
  // does not work inside a namespace, so this function has to stay outside the unnamed ones below.
  static const bool registered = [] {
    Q_INIT_RESOURCE(recentfiles);
    return true;
  }();
  (void)registered;
}

namespace
{
CVyMainWindowImpl* mainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

// All texts share the one context "CVyUIMenuItemImpl", whichever function asks, so a translation
// has to be filed under that name.
QString tr(const char* text) { return QCoreApplication::translate("CVyUIMenuItemImpl", text); }

// Without a CVyUIMenuMac instance the menus count as enabled.
bool menusDisabled() { return CVyUIMenuMac::instance() && CVyUIMenuMac::instance()->areMenusDisabled(); }

CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// Deeper submenus than anyone can open are not made, so that a crafted file cannot exhaust
// the stack.
constexpr int kMaxMenuDepth = 32;

// Counts the menu itself and each CVyMenuImpl above it; other widgets on the way up add nothing. A
// menu directly in a window has depth 1 and its submenu 2, so CreateSubMenu adds no further
// submenu to a menu at depth 32.
int depthOf(QWidget* menu)
{
  int depth = 0;
  for (QWidget* w = menu; w; w = w->parentWidget())
    depth += qobject_cast<CVyMenuImpl*>(w) ? 1 : 0;
  return depth;
}

// The label after DIESEL, split into its text and its "~" and "!." marks.
void entryText(const CVyString& name, CVyString& text, bool& disabled, bool& checked)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyString evaluated = name;
  // A name without "$" holds no DIESEL expression, so the parser is not built for it. The marks
  // are split off after the evaluation, which lets an expression itself produce "~" or "!.".
  if (name.toQString().contains(QLatin1Char('$'))) {
    CVyDIESELParser parser(document, true);
    evaluated = parser.ParseString(name);
  }
  disabled = checked = false;
  CVyUIMenuItemImpl::SplitMenuModifiers(evaluated, text, disabled, checked);
}

// A checked entry with an icon shows its icon in a frame instead of a check mark.
void frameIcon(QAction* action, QMenu* menu)
{
  // The frame takes 3 extra pixels on each side. For a 16 pixel icon the new pixmap is 22 by 22,
  // the icon starts at pixel 3, and the outline runs from pixel 0 to pixel 20.
  const int s = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
  const QPixmap icon = action->icon().pixmap(QSize(s, s), QIcon::Normal, QIcon::Off);
  const int w = icon.width(), h = icon.height();
  QPixmap framed(w + 6, h + 6);
  framed.fill(Qt::transparent);
  QPainter painter(&framed);
  painter.drawPixmap(3, 3, icon);
  painter.setPen(menu->palette().color(QPalette::Highlight));
  painter.drawRect(0, 0, w + 4, h + 4);
  // The painter must let go of the pixmap before the pixmap is copied into an icon.
  painter.end();
  action->setIcon(QIcon(framed));
}

// Letter case counts here. CreateSubMenu picks its special entries with this test, so an id in
// another case ends up as an ordinary entry there, while skipped() and applyMenuState ignore case.
bool is(const QString& id, const char* name) { return id == QLatin1String(name); }
bool isNoCase(const QString& id, const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

struct PaletteId
{
  const char* id;
  const char* palette;
};
// CreateSubMenu looks the id up here to learn which palette the entry is for; the label and
// description still come from the menu item and its definition. A further palette entry needs only
// a new row.
const PaletteId kPalettes[] = {
  {"ID_CLOUDSTORAGE", "Cloud Storage"},
  {"ID_RECOVERY_MANAGER_VIEW", "DrawingRecoveryManager"},
  {"ID_SSM_PALETTE_VIEW", "Sheet Set Manager"},
};
} // namespace

// Returns the widget itself when it has no parent, and null for null.
QWidget* TopLevelParentWidget(QWidget* widget)
{
  while (widget && widget->parentWidget())
    widget = widget->parentWidget();
  return widget;
}

// ---- the menu ----

namespace
{
// Null when there is no hub or when its services are of another class, so callers have to test the
// result.
CVyHostAppServices* appVars()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

CVyUIImpl* uiManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyUIImpl*>(hub->GetVyUI()) : nullptr;
}

void setStatusText(const QString& text)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  if (CVyStatusBar* bar = frame ? frame->GetStatusBar() : nullptr)
    bar->SetText(CVyString(text), true);
}

// True while a command is under way or LISP is active; false without a document or a command
// context.
bool commandRuns(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && (!context->IsQuiescent() || context->IsLISPActive());
}

// Entries the state of the program leaves out of a menu.
bool skipped(const QString& id)
{
  // The toolbar entry is left out only when top-level mode is on and no drawing is open. If the
  // profile, its preferences or the document manager cannot be had, the entry stays.
  if (isNoCase(id, "ID_TOOLBAR")) {
    CVyDocumentManager* documents = documentManager();
    CVyProfileManagerImpl* profiles = CVyProfileManagerImpl::Instance();
    auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
    CVyPreferencesImpl* preferences = profile ? profile->GetPreferences() : nullptr;
    return preferences && preferences->System()->GetTopLevelMode() && documents && documents->GetDocumentCount() == 0;
  }
  // Neither the VBA manager nor the Visual LISP add-ins exist in this program.
  if (isNoCase(id, "ID_VSTAMANAGER"))
    return true;
  if (isNoCase(id, "ID_VLADDINS"))
    return odrxDynamicLinker()->getModule(OdString(L"vlApi")).isNull();
  if (isNoCase(id, "ID_WINDOWS_CASCADE") || isNoCase(id, "ID_WINDOWS_TILE_HORZ") ||
      isNoCase(id, "ID_WINDOWS_TILE_VERT")) {
    // One bit of DEBUGMODE takes the three window-arranging entries out; without the variables
    // they stay.
    CVyHostAppServices* vars = appVars();
    return vars && (vars->getDEBUGMODE() & 0x400000) != 0;
  }
  // The kernel has no dimension bounding-box service.
  if (isNoCase(id, "ID_DIMBOUNDINGBOXESCM"))
    return true;
  return false;
}
} // namespace

// The item may be null, which gives a menu that Rebuild leaves empty. The title set here is the
// raw name; for a submenu CreateSubMenu replaces it with the evaluated one. With ownsItem the menu
// deletes the item, so nothing else may do so.
CVyMenuImpl::CVyMenuImpl(CVyUIMenuItemImpl* item, QWidget* parent, int type, bool ownsItem)
  : CVyMenu(parent), m_item(item), m_type(type), m_ownsItem(ownsItem)
{
  if (item)
    setTitle(item->GetName().toQString());
  connect(this, &QMenu::aboutToShow, this, &CVyMenuImpl::OnShow);
  connect(this, &QMenu::aboutToHide, this, &CVyMenuImpl::OnHide);
  connect(this, &QMenu::hovered, this, &CVyMenuImpl::OnHover);
}

CVyMenuImpl::~CVyMenuImpl()
{
  // The entries' submenus refer to the items: they go first.
  for (QMenu* sub : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    delete sub;
  clear();
  if (m_ownsItem)
    delete m_item;
}

void CVyMenuImpl::OnHide() { setStatusText(QString()); }

void CVyMenuImpl::OnHover(QAction* action) { setStatusText(action ? action->statusTip() : QString()); }

void CVyMenuImpl::mouseMoveEvent(QMouseEvent* event)
{
  // The hovered signal reports entries, so without this the tip of the last entry would stay in
  // the status bar while the pointer is over a separator or an empty spot.
  QAction* action = actionAt(event->localPos().toPoint());
  if (!action || action->isSeparator())
    setStatusText(QString());
  QMenu::mouseMoveEvent(event);
}

// Empties the menu and fills it again from the item's children. QMenu::clear() deletes only
// actions whose parent is this menu, which is why the code that makes entries calls setParent on
// them first. Submenus are child widgets that clear() leaves alive, hence the loop before it.
void CVyMenuImpl::Rebuild()
{
  // The submenus of the last showing (recent input included) go with their entries.
  for (QMenu* sub : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    delete sub;
  clear();
  if (!m_item)
    return;
  CVyHostAppServices* vars = appVars();
  // The item's own type wins, and 0 means it has none. An item of type 0 in a menu constructed
  // with type 4 is therefore treated as type 4, a context menu.
  const int type = m_item->GetType() ? m_item->GetType() : m_type;
  const bool context = type == 2 || type == 3 || type == 4 || type == 6;
  bool recentInput = context && vars && (vars->getINPUTHISTORYMODE() & 7) != 0;
  // Fired before the children are read, so a change that a handler makes to them shows in this
  // same opening.
  if (CVyUIImpl* ui = uiManager())
    ui->Fire_OnSubMenuAboutToShow(m_item);
  for (CVyUIMenuItemImpl* child : m_item->GetChildrenImpl()->Items()) {
    // A child without a definition gets an empty id, which skipped() never matches; only
    // IsObsolete can then leave it out.
    CVyUIItemDefinition* definition = child->GetDefinition();
    if (skipped(definition ? definition->GetID().toQString() : QString()) || child->IsObsolete())
      continue;
    // A context menu offers the recent input before its first separator.
    if (recentInput && child->IsAction() && child->IsSeparator()) {
      // The flag is cleared so that later separators do not add a second submenu. The separator
      // itself follows below, giving for example: entries, Recent Input, separator, more entries.
      CVyUIMenuItemImpl::AddRecentInput(tr("Recent Input"), this);
      recentInput = false;
    }
    child->CreateSubMenu(this);
  }
  // No separator was met, so the recent input goes after the last entry.
  if (recentInput)
    CVyUIMenuItemImpl::AddRecentInput(tr("Recent Input"), this);
  // The fallback 11 is 8 + 2 + 1. Masked with 8 | 4 it leaves 8, so without the variables the
  // keywords of a running command are still offered. Types 2 and 3 never get them.
  const int shortcutMenu = vars ? vars->getSHORTCUTMENU() : 11;
  if ((type == 4 || type == 6) && commandRuns(ACTIVE_DOCUMENT()) && (shortcutMenu & (8 | 4))) {
    QList<QAction*> keywords;
    if (CVyUIImpl::AddKeywords(keywords, false)) {
      addSeparator();
      for (QAction* action : keywords) {
        // Taken over by this menu, so that the next clear() deletes them with the other entries.
        action->setParent(this);
        addAction(action);
      }
    }
  }
}

// ---- a definition's menu action ----

namespace
{
bool isOneOf(const QString& id, std::initializer_list<const char*> ids)
{
  for (const char* one : ids)
    if (isNoCase(id, one))
      return true;
  return false;
}

// Null when the database, its history or the named stack is absent. A stack that is returned may
// still be empty, so callers test IsEmpty before Top.
CVyHistoryStack* historyOf(CVyDatabase* database, const wchar_t* name)
{
  CVyDatabaseHistory* history = database ? database->GetDatabaseHistory() : nullptr;
  return history ? history->Get(CVyString(name)) : nullptr;
}

// The clipboard holds objects that paste at their own coordinates: a drawing format of this
// program or of the outside program whose formats its users copy from.
bool clipboardHasDrawing()
{
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (!data)
    return false;
  // The first matching format decides: if it carries no data the answer is false, and later
  // formats are not looked at.
  for (const QString& format : data->formats()) {
    if (format == QLatin1String("ENTITIES") || format.startsWith(QLatin1String("AutoCAD.r"), Qt::CaseInsensitive) ||
        format.startsWith(QLatin1String("application/x-qt-windows-mime;value=\"AutoCAD.r"), Qt::CaseInsensitive))
      return !data->data(format).isEmpty();
  }
  return false;
}

// The state of the entries that follow the program: computed once, when the action is made.
void applyMenuState(QAction* action, const QString& id)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  CVyHostAppServices* vars = appVars();
  // Both names are empty when the variables cannot be had, which the tests below read as no
  // component or block edit being open.
  const QString refEdit = vars ? QString::fromStdWString(std::wstring(vars->getREFEDITNAME().c_str())) : QString();
  const QString blockEdit = vars ? QString::fromStdWString(std::wstring(vars->getBEDITNAME().c_str())) : QString();
  // Sets the state both ways, and without a database the entry is disabled whatever the condition
  // says.
  auto needsDrawing = [&](bool enabled) { action->setEnabled(database && enabled); };
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  const bool quiescent = context && context->IsQuiescent();
  CVySelectionSetImplPrivate* selection = document ? CVyMainTrackerHost::Get().GetMainSelection(document) : nullptr;

  if (isNoCase(id, "ID_U"))
    needsDrawing(database && quiescent && database->hasUndo());
  else if (isNoCase(id, "ID_REDO"))
    needsDrawing(database && quiescent && database->hasRedo());
  else if (isNoCase(id, "ID_EDITCOMPONENT"))
    needsDrawing(refEdit.isEmpty() && blockEdit.isEmpty());
  else if (isOneOf(id, {"ID_SAVECOMPONENT", "ID_ADDELEMENTS", "ID_REMOVEELEMENTS"}))
    needsDrawing(!refEdit.isEmpty() && blockEdit.isEmpty());
  else if (isNoCase(id, "ID_CLOSECOMPONENT"))
    needsDrawing(!refEdit.isEmpty() && refEdit.compare(QLatin1String("EDITPATTERN"), Qt::CaseInsensitive) != 0 &&
                 blockEdit.isEmpty());
  else if (isNoCase(id, "ID_CLOSEPATTERN"))
    needsDrawing(refEdit.compare(QLatin1String("EDITPATTERN"), Qt::CaseInsensitive) == 0 && blockEdit.isEmpty());
  else if (isNoCase(id, "ID_EDITBASEPOINT")) {
    // The top of the REFEDIT stack describes the current edit. An empty stack, an entry of another
    // type or an external reference leaves the base point entry disabled.
    CVyHistoryStack* edits = historyOf(database, L"REFEDIT");
    auto* top = edits && !edits->IsEmpty() ? dynamic_cast<CVyRefEditSettings*>(edits->Top()) : nullptr;
    needsDrawing(!refEdit.isEmpty() && top && !top->IsXref());
  } else if (isNoCase(id, "ID_QUICKGROUP")) {
    // Without a database the group entries keep the state they were made with; CreateSubMenu may
    // still disable them if their definition requires a document.
    if (database)
      action->setEnabled(CVyGroupHandler::canGroup());
  } else if (isNoCase(id, "ID_QUICKUNGROUP")) {
    if (database)
      action->setEnabled(CVyGroupHandler::canUngroup());
  } else if (isOneOf(id, {"ID_QUICKGROUP_ADD", "ID_QUICKGROUP_REMOVE", "ID_QUICKGROUP_RENAME"})) {
    if (database)
      action->setVisible(CVyGroupHandler::canUngroup());
  } else if (isNoCase(id, "ID_NEWDIMENSIONSTYLE0")) {
    if (context && selection) {
      // Selected objects that are not dimensions count as 0. A line and one dimension give 1 and
      // leave the entry alone; two dimensions disable it.
      int dimensions = 0;
      for (const OdDbObjectId& selected : selection->GetIds())
        dimensions += OdDbDimension::cast(selected.openObject().get()).isNull() ? 0 : 1;
      if (dimensions >= 2)
        action->setEnabled(false);
    }
  } else if (isNoCase(id, "ID_PASTE_ORIG")) {
    action->setEnabled(clipboardHasDrawing());
  } else if (isOneOf(id, {"ID_WINDOWS_CASCADE", "ID_WINDOWS_TILE_HORZ", "ID_WINDOWS_TILE_VERT"})) {
    // Single-document mode disables arranging windows. If the variables cannot be had, the entries
    // stay enabled.
    action->setEnabled(!(vars && vars->getSDI()));
  } else if (isOneOf(id, {"ID_DIMBOUNDINGBOXESCM", "ID_DIMBOUNDINGBOXCM", "ID_APPENDTODIMBOUNDINGBOXCM",
                          "ID_DELDIMBOUNDINGBOXCM", "ID_REMOVEFROMDIMBOUNDINGBOXCM", "ID_UPDATEDIMBOUNDINGBOXCM",
                          "ID_AUTOARRANGE", "ID_AUTODIMENSION"})) {
    // The kernel has no dimension bounding-box service.
    action->setVisible(false);
    action->setEnabled(false);
  } else if (isOneOf(id, {"ID_CUSTOMBLOCK_VISIBILITY_STATES", "ID_CUSTOMBLOCK_SHOW", "ID_CUSTOMBLOCK_HIDE",
                          "ID_CUSTOMBLOCK_VISIBILITY_MODE"})) {
    CVyCustBlockUtils* blocks = CVyCustBlockUtils::Get();
    CVyHistoryStack* edits = historyOf(database, L"BEDIT");
    // A name in BEDITNAME is not enough: the BEDIT stack must also hold an entry and the block
    // utilities must report the edit active for this very document.
    action->setEnabled(!blockEdit.isEmpty() && database && blocks && edits && !edits->IsEmpty() &&
                       blocks->IsBEDITActive(document));
  } else if (isNoCase(id, "ID_UPDATESHEETLISTTABLE")) {
    bool visible = false;
    if (selection && selection->Length() == 1) {
      OdDbTablePtr table = OdDbTable::cast(selection->GetAt(0).openObject().get());
      if (!table.isNull()) {
        // The range covers the whole table with zero-based, inclusive ends: 5 rows and 3 columns
        // give 0, 0 to 4, 2. Only a selection of exactly one table gets this far.
        CVyCellRange range(0, 0, static_cast<int>(table->numRows()) - 1, static_cast<int>(table->numColumns()) - 1);
        visible = CVyTableEditor::IsSheetListTableMenuVisible(selection->GetAt(0), range);
      }
    }
    action->setVisible(visible);
  }
}
} // namespace

// Makes a fresh action on each call and returns it with its state already applied. Its parent is
// the application until the caller gives it to a menu; without that step actions would pile up at
// each opening of a menu.
QAction* CVyUIItemDefinitionImpl::CreateMenuAction()
{
  auto* action = new QAction(GetName().toQString(), GetApp());
  // The action carries the address of this definition, not a copy, so the definition must outlive
  // it. That is also why CreateSubMenu can change the command of ID_REPEAT after the action was
  // made.
  action->setData(QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(this)));
  const QIcon icon = GetIcon(CVyUtils::GetToolbarsIconSize());
  if (!icon.isNull())
    action->setIcon(icon);
  action->setToolTip(GetName().toQString());
  action->setStatusTip(GetDescription().toQString());
  CVyMainWindowImpl* window = mainWindow();
  // Queued: the command runs once the menu has closed.
  if (CVyCommandWindow* commands = window ? window->GetCommandWindow() : nullptr)
    QObject::connect(action, &QAction::triggered, commands, &CVyCommandWindow::OnAcceleratorAction,
                     Qt::QueuedConnection);
  applyMenuState(action, GetID().toQString());
  return action;
}

// ---- one item ----

bool CVyUIMenuItemImpl::CreateSubMenu(CVyMenuImpl* menu)
{
  // False means that this item could not become an entry. True also covers items that are left out
  // on purpose, so it does not prove that something was added. Rebuild ignores the result.
  if (!menu || IsObsolete())
    return false;
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* definition = dynamic_cast<CVyUIItemDefinitionImpl*>(m_definition);

  if (!IsAction()) {
    if (depthOf(menu) >= kMaxMenuDepth)
      return true;
    // Only the submenu itself is made here, not its entries: those come from its own Rebuild, so a
    // large menu tree is not built all at once.
    auto* sub = new CVyMenuImpl(this, menu, menu->GetType());
    menu->addMenu(sub);
    if (definition)
      sub->setIcon(definition->GetIcon(CVyUtils::GetToolbarsIconSize()));
    CVyString text;
    bool disabled = false, checked = false;
    entryText(m_name, text, disabled, checked);
    sub->setTitle(text.toQString());
    // With no drawing open, a submenu marked as disabled is still opened up if at least one direct
    // child needs no document. Deeper levels are not searched.
    if (!document && disabled) {
      for (CVyUIMenuItemImpl* child : m_children.Items()) {
        auto* own = dynamic_cast<CVyUIItemDefinitionImpl*>(child->GetDefinition());
        if (own && !own->IsDocumentRequired()) {
          disabled = false;
          break;
        }
      }
    }
    sub->setEnabled(!disabled);
    return true;
  }
  // Two spellings of a separator: the item's own flag, or the name "--" on an item without a
  // definition.
  if (IsSeparator() || (!definition && m_name == CVyString(L"--"))) {
    menu->addSeparator();
    return true;
  }
  if (!definition)
    return false;

  const QString id = definition->GetID().toQString();
  if (is(id, "menu_MOD")) {
    AddOpenedDrawings(menu);
    return true;
  }
  if (is(id, "menu_MRU")) {
    AddRecentFiles(menu);
    return true;
  }
  if (is(id, "ID_REPEAT")) {
    // With "line" as the last command the entry reads "Repeat LINE" and the command becomes "LINE
    // "; with no last command they are "_HELP" and "_HELP ".
    CVyCommandsHistoryImpl* history = VyCommandsHistoryOf(document);
    CVyString name = history ? history->GetLastCommandName(false) : CVyString();
    QAction* action = definition->CreateMenuAction();
    action->setParent(menu);
    QString text;
    if (name.isEmpty()) {
      name = CVyString(L"_HELP");
      text = name.toQString();
    } else {
      name = CVyString(name.toQString().toUpper());
      text = tr("Repeat ") + name.toQString();
    }
    action->setText(text);
    // This changes the definition itself, not just this entry, and it is set anew each time the
    // menu is built.
    definition->SetCommand(CVyString(name.toQString() + QLatin1Char(' ')));
    // Replaces whatever state CreateMenuAction applied.
    action->setEnabled(!menusDisabled());
    menu->addAction(action);
    return true;
  }
  if (is(id, "ID_TOOLBAR")) {
    auto* action = new CVyToolbarAction(m_name, definition->GetDescription());
    action->setParent(menu);
    // Keeps a disabled state that the action set for itself; disabled menus can only add to it.
    action->setEnabled(action->isEnabled() && !menusDisabled());
    menu->addAction(action);
    return true;
  }
  for (const PaletteId& palette : kPalettes) {
    if (!is(id, palette.id))
      continue;
    auto* action = new CVyPaletteAction(CVyString(QLatin1String(palette.palette)), m_name, definition->GetDescription());
    action->setParent(menu);
    action->setEnabled(!menusDisabled());
    menu->addAction(action);
    return true;
  }
  // The news and the online help need pages this program does not have: no entry.
  if (is(id, "ID_NEWS_PALETTE_VIEW") || is(id, "ID_ONLINE_HELP_PALETTE_VIEW"))
    return true;
  if (is(id, "menu_MTW")) {
    AddToolWidgets(menu);
    return true;
  }

  // An ordinary entry.
  QAction* action = definition->CreateMenuAction();
  // From here on the menu owns the action, even before addAction, so it is not lost if it never
  // becomes an entry.
  action->setParent(menu);
  if (id.startsWith(QLatin1String("ID_BIM_SECTION_")) &&
      (is(id, "ID_BIM_SECTION_PLAN") || is(id, "ID_BIM_SECTION_SECTION") || is(id, "ID_BIM_SECTION_ELEVATION")))
    action->setEnabled(m_enabled);
  for (int n = 1; n <= 5; ++n)
    if (id == QStringLiteral("ID_LASTUSEDDIMSTYLE%1").arg(n))
      m_name = CVyString(action->text());
  // Fields and the dimension test are not offered by this program's drawings: the entries that
  // need them stay hidden.
  if (is(id, "ID_FIELD_UPDATE") || (is(id, "ID_AUTOARRANGE") && GetUID() == CVyString(L"PMI_AUTOARRANGECM")))
    action->setVisible(false);

  CVyString label;
  bool disabled = false, checked = false;
  entryText(m_name, label, disabled, checked);
  QString text = label.toQString();
  // A name that is empty, or evaluates to nothing, falls back on the definition's name.
  if (text.isEmpty())
    text = definition->GetName().toQString();
  const CVyString keys = GetKeySequence();
  // Qt shows the part after a tab in the shortcut column, as in "Copy", tab, "Ctrl+C". This is
  // text only and binds no key.
  if (!keys.isEmpty())
    text += QLatin1Char('\t') + keys.toQString();
  action->setText(text);
  // Only ever disables, so that an entry which applyMenuState turned off is not turned on again.
  if (disabled || (definition->IsDocumentRequired() && !document))
    action->setEnabled(false);
  if (checked) {
    if (action->icon().isNull()) {
      action->setIcon(QIcon());
      action->setCheckable(true);
      action->setChecked(true);
    } else {
      frameIcon(action, menu);
    }
  }

#ifdef Q_OS_MACOS
  // These live in the application menu there.
  if (isNoCase(id, "ID_QUIT") || isNoCase(id, "ID_ABOUT")) {
    delete action;
    return true;
  }
#endif
  // The preferences entry appears only in menus of type 2. The action is not in the menu yet, and
  // deleting it also removes it from its parent.
  if (isNoCase(id, "ID_PREFERENCE") && menu->GetType() != 2) {
    delete action;
    return true;
  }
  menu->addAction(action);
  return true;
}

// ---- the dynamic runs ----

void CVyUIMenuItemImpl::AddOpenedDrawings(QMenu* menu)
{
  // Qt menus by default merge neighbouring separators and hide those at either end, so the run can
  // be fenced off without looking at what surrounds it.
  menu->addSeparator();
  CVyDocumentManager* documents = documentManager();
  if (!documents) {
    menu->addSeparator();
    return;
  }
  CVyDocument* active = documents->GetActiveDocument();
  int n = 1;
  for (CVyDocumentIteratorPtr it = documents->NewIterator(); it && !it->Done(); it->Step(), ++n) {
    CVyDocument* document = it->Document();
    CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
    CVyFileData* data = database ? database->GetFileData() : nullptr;
    if (!data)
      return;
    // The digit after "&" is the key that picks the entry: "&1 " for the first drawing. The count
    // follows the manager's own order.
    QString label = QStringLiteral("&%1 ").arg(n) + data->GetFilePath().toQString();
    if (data->IsReadOnly())
      label += tr(" - Read Only");
    auto* action = new CVyOpenedDocumentAction(CVyString(label), document);
    action->setParent(menu);
    if (document == active) {
      action->setCheckable(true);
      action->setChecked(true);
    }
    action->setEnabled(!menusDisabled());
    menu->addAction(action);
  }
  menu->addSeparator();
}

void CVyUIMenuItemImpl::AddRecentFiles(QMenu* menu)
{
  CVyRecentFilesImpl* list = RecentFilesOfProgram();
  const std::vector<CVyString> names = list ? list->GetFileNames() : std::vector<CVyString>();
  const QString prefix = CVyRecentFilesImpl::CloudIdPrefix().toQString();
  menu->addSeparator();
  registerRecentFileImages();
  bool cloudSeen = false;
  int n = 1;
  for (const CVyString& name : names) {
    const QString entry = name.toQString();
    // The tenth entry is written "1&0 ", so it is picked with 0 rather than sharing 1 with the
    // first. From the eleventh on the key is the first digit again, as in "&11 ".
    const QString number = n == 10 ? QStringLiteral("1&0 ") : QStringLiteral("&%1 ").arg(n);
    const bool cloud = entry.startsWith(prefix);
    QString shown = entry;
    if (cloud) {
      // Only the first cloud file gets a separator before it; the list keeps its order, and
      // nothing here regroups it.
      if (!cloudSeen)
        menu->addSeparator();
      cloudSeen = true;
      // The identifier before the first separator is the cloud's, not the user's.
      shown.remove(prefix);
      // With "/" as the separator, "id7/plans/a" left after the prefix is shown as "plans/a". If
      // there is no separator, indexOf gives -1, mid starts at 0 and the text stays whole.
      shown = shown.mid(shown.indexOf(QDir::separator()) + 1);
    }
    // The label is shortened but the action gets the full name from the list, prefix included.
    auto* action = new CVyRecentFileOpenAction(CVyString(number + shown), name);
    action->setParent(menu);
    action->setIcon(QIcon(cloud ? QStringLiteral(":/images/svg_icons/dark/cloudFile.svg")
                                : QStringLiteral(":/images/svg_icons/dark/localFile.svg")));
    action->setEnabled(!menusDisabled());
    menu->addAction(action);
    ++n;
  }
  menu->addSeparator();
}

void CVyUIMenuItemImpl::AddToolWidgets(QMenu* menu)
{
  CVyMainWindowImpl* window = mainWindow();
  if (!window)
    return;
  // A local list, so sorting it leaves the window's own order alone.
  std::vector<CVyDockWidgetImpl*> docks = window->GetDockWidgetList();
  // Null docks go first, because the sort and the loop below dereference each one.
  docks.erase(std::remove(docks.begin(), docks.end(), nullptr), docks.end());
  // By the title of their widget, letter case significant; one without a widget keeps its place.
  std::stable_sort(docks.begin(), docks.end(), [](CVyDockWidgetImpl* a, CVyDockWidgetImpl* b) {
    QWidget* wa = a->GetVyWidget();
    QWidget* wb = b->GetVyWidget();
    return wa && wb && wa->windowTitle() < wb->windowTitle();
  });
  for (CVyDockWidgetImpl* dock : docks) {
    if (QAction* toggle = dock->GetToggleViewAction()) {
      // This action is the dock's and is used again at every opening, so its state is set each
      // time. It is not given to the menu as its parent: clear() then takes it out without
      // deleting it.
      toggle->setEnabled(!menusDisabled());
      menu->addAction(toggle);
    }
  }
}

void CVyUIMenuItemImpl::AddRecentInput(const QString& title, QMenu* menu)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyCommandsHistoryImpl* history = VyCommandsHistoryOf(document);
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!history || !menu)
    return;
  CVyUnitsFormatter* formatter = database ? database->GetUnitsFormatter() : nullptr;
  // Each call asks the history for one more entry and turns it into text; an empty text means
  // there was no entry or nothing to show for it.
  auto previous = [&] {
    QString text;
    if (OdResBufPtr entry = history->GetPrevHistory(false))
      CVyUtils::ConvertToString(text, entry.get(), formatter, 0);
    return text;
  };
  QString text = previous();
  // Nothing to offer at the first step: return before a submenu is made, so that no empty one
  // appears.
  if (text.isEmpty())
    return;
  QStringList inputs;
  // Ten entries are looked at, not ten distinct inputs: repeats and empty texts use up a turn.
  // LINE, LINE, CIRCLE gives two inputs in three turns, newest position kept for LINE. Letter case
  // counts, so "line" and "LINE" are both listed.
  for (int i = 0; i < 10; ++i) {
    if (!text.isEmpty() && !inputs.contains(text, Qt::CaseSensitive))
      inputs << text;
    text = previous();
  }
  if (inputs.isEmpty())
    return;
  // The submenu becomes a child of the menu, which is how Rebuild and the destructor find and
  // delete it.
  QMenu* sub = menu->addMenu(title);
  for (const QString& input : inputs) {
    auto* action = new CVyRecentInputAction(CVyString(input));
    action->setParent(sub);
    sub->addAction(action);
  }
}
