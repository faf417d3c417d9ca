// The runtime menus: a customisation menu item turned into the entries a Qt menu shows, made
// afresh each time the menu opens.
#include "customisation/cvyuiruntimemenu.h"

#include <QCoreApplication>
#include <QDir>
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

CVyRecentFilesImpl* RecentFilesOfProgram();

namespace
{
CVyMainWindowImpl* mainWindow() { return GetApp() ? GetApp()->GetMainFrameImpl() : nullptr; }

QString tr(const char* text) { return QCoreApplication::translate("CVyUIMenuItemImpl", text); }

bool menusDisabled() { return CVyUIMenuMac::instance() && CVyUIMenuMac::instance()->areMenusDisabled(); }

CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// Deeper submenus than anyone can open are not made, so that a crafted file cannot exhaust
// the stack.
constexpr int kMaxMenuDepth = 32;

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
  const int s = menu->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, menu);
  const QPixmap icon = action->icon().pixmap(QSize(s, s), QIcon::Normal, QIcon::Off);
  const int w = icon.width(), h = icon.height();
  QPixmap framed(w + 6, h + 6);
  framed.fill(Qt::transparent);
  QPainter painter(&framed);
  painter.drawPixmap(3, 3, icon);
  painter.setPen(menu->palette().color(QPalette::Highlight));
  painter.drawRect(0, 0, w + 4, h + 4);
  painter.end();
  action->setIcon(QIcon(framed));
}

bool is(const QString& id, const char* name) { return id == QLatin1String(name); }
bool isNoCase(const QString& id, const char* name) { return id.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

struct PaletteId
{
  const char* id;
  const char* palette;
};
const PaletteId kPalettes[] = {
  {"ID_CLOUDSTORAGE", "Cloud Storage"},
  {"ID_RECOVERY_MANAGER_VIEW", "DrawingRecoveryManager"},
  {"ID_SSM_PALETTE_VIEW", "Sheet Set Manager"},
};
} // namespace

QWidget* TopLevelParentWidget(QWidget* widget)
{
  while (widget && widget->parentWidget())
    widget = widget->parentWidget();
  return widget;
}

// ---- the menu ----

CVyMenuImpl::CVyMenuImpl(CVyUIMenuItemImpl* item, QWidget* parent, int type)
  : QMenu(parent), m_item(item), m_type(type)
{
  if (item)
    setTitle(item->GetName().toQString());
  connect(this, &QMenu::aboutToShow, this, &CVyMenuImpl::Rebuild);
}

void CVyMenuImpl::Rebuild()
{
  // The submenus of the last showing (recent input included) go with their entries.
  for (QMenu* sub : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    delete sub;
  clear();
  if (!m_item)
    return;
  const bool context = m_type >= 2;
  bool recentInputAdded = false;
  for (CVyUIMenuItemImpl* child : m_item->GetChildrenImpl()->Items()) {
    // A context menu offers the recent input before its first separator.
    if (context && !recentInputAdded && child->IsAction() && child->IsSeparator()) {
      CVyUIMenuItemImpl::AddRecentInput(tr("Recent Input"), this);
      recentInputAdded = true;
    }
    child->CreateSubMenu(this);
  }
}

// ---- a definition's menu action ----

QAction* CVyUIItemDefinitionImpl::CreateMenuAction()
{
  auto* action = new QAction(GetName().toQString(), nullptr);
  action->setData(QVariant::fromValue<qulonglong>(reinterpret_cast<quintptr>(this)));
  action->setIcon(GetIcon(CVyUtils::GetToolbarsIconSize()));
  action->setStatusTip(GetDescription().toQString());
  CVyMainWindowImpl* window = mainWindow();
  // Queued: the command runs once the menu has closed.
  if (CVyCommandWindow* commands = window ? window->GetCommandWindow() : nullptr)
    QObject::connect(action, &QAction::triggered, commands, &CVyCommandWindow::OnAcceleratorAction,
                     Qt::QueuedConnection);
  return action;
}

// ---- one item ----

bool CVyUIMenuItemImpl::CreateSubMenu(CVyMenuImpl* menu)
{
  if (!menu || IsObsolete())
    return false;
  CVyDocument* document = ACTIVE_DOCUMENT();
  auto* definition = dynamic_cast<CVyUIItemDefinitionImpl*>(m_definition);

  if (!IsAction()) {
    if (depthOf(menu) >= kMaxMenuDepth)
      return true;
    auto* sub = new CVyMenuImpl(this, menu, menu->GetType());
    menu->addMenu(sub);
    if (definition)
      sub->setIcon(definition->GetIcon(CVyUtils::GetToolbarsIconSize()));
    CVyString text;
    bool disabled = false, checked = false;
    entryText(m_name, text, disabled, checked);
    sub->setTitle(text.toQString());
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
    definition->SetCommand(CVyString(name.toQString() + QLatin1Char(' ')));
    action->setEnabled(!menusDisabled());
    menu->addAction(action);
    return true;
  }
  if (is(id, "ID_TOOLBAR")) {
    auto* action = new CVyToolbarAction(m_name, definition->GetDescription());
    action->setParent(menu);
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
  if (text.isEmpty())
    text = definition->GetName().toQString();
  const CVyString keys = GetKeySequence();
  if (!keys.isEmpty())
    text += QLatin1Char('\t') + keys.toQString();
  action->setText(text);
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
  bool cloudSeen = false;
  int n = 1;
  for (const CVyString& name : names) {
    const QString entry = name.toQString();
    const QString number = n == 10 ? QStringLiteral("1&0 ") : QStringLiteral("&%1 ").arg(n);
    const bool cloud = entry.startsWith(prefix);
    QString shown = entry;
    if (cloud) {
      if (!cloudSeen)
        menu->addSeparator();
      cloudSeen = true;
      // The identifier before the first separator is the cloud's, not the user's.
      shown.remove(prefix);
      shown = shown.mid(shown.indexOf(QDir::separator()) + 1);
    }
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
  std::vector<CVyDockWidgetImpl*> docks = window->GetDockWidgetList();
  docks.erase(std::remove(docks.begin(), docks.end(), nullptr), docks.end());
  // By the title of their widget, letter case significant; one without a widget keeps its place.
  std::stable_sort(docks.begin(), docks.end(), [](CVyDockWidgetImpl* a, CVyDockWidgetImpl* b) {
    QWidget* wa = a->GetVyWidget();
    QWidget* wb = b->GetVyWidget();
    return wa && wb && wa->windowTitle() < wb->windowTitle();
  });
  for (CVyDockWidgetImpl* dock : docks) {
    if (QAction* toggle = dock->GetToggleViewAction()) {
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
  auto previous = [&] {
    QString text;
    if (OdResBufPtr entry = history->GetPrevHistory(false))
      CVyUtils::ConvertToString(text, entry.get(), formatter, 0);
    return text;
  };
  QString text = previous();
  if (text.isEmpty())
    return;
  QStringList inputs;
  for (int i = 0; i < 10; ++i) {
    if (!text.isEmpty() && !inputs.contains(text, Qt::CaseSensitive))
      inputs << text;
    text = previous();
  }
  if (inputs.isEmpty())
    return;
  QMenu* sub = menu->addMenu(title);
  for (const QString& input : inputs) {
    auto* action = new CVyRecentInputAction(CVyString(input));
    action->setParent(sub);
    sub->addAction(action);
  }
}
