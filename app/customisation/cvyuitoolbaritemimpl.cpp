/*
 * Models toolbars and their entries as one recursive item type: a toolbar holds a collection of
 * buttons, flyouts, controls and separators, which are items as well. A topLevel flag runs through
 * loading, saving and diffs and limits placement data to a group's own toolbars. An item refers to
 * its definition by a counted move of references, and a flyout to its target toolbar by UID. The
 * state in the matrix toolbar is kept in the profile settings under the item's UID, so the UID
 * must be set before that state is read.
 */
#include "customisation/cvyuitoolbaritemimpl.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QAction>
#include <QDomDocument>
#include <QWidget>
#include <QWidgetAction>

#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "cvyprofilemanager.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvysettingsimpl.h"
#include "startup/cvyapplication.h"

namespace
{
// Null without system services; ApplyDiff then falls back to the item's own group.
CVyUI* uiManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyUI() : nullptr;
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Toolbars nest through their entries only; a crafted file must not exhaust the stack.
constexpr int kMaxToolbarDepth = 64;
// Counts how many item LoadXML calls are nested in one another at the moment.
int g_loadDepth = 0;

// The destructor lowers the count however the scope is left, even by an exception. A copy would
// lower it twice for one increase, so copying is ruled out.
struct DepthGuard
{
  DepthGuard() { ++g_loadDepth; }
  ~DepthGuard() { --g_loadDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

const QString kUID = QStringLiteral("UID");
const QString kToolbar = QStringLiteral("toolbar");

// The placement attributes that only a group's toolbar has, with their fields.
struct PlacementField
{
  const char* name;
  int (CVyUIToolbarItemImpl::*get)() const;
  void (CVyUIToolbarItemImpl::*set)(int);
};
// Loading, saving and both diff directions loop over this table, so a new placement value needs
// just a row here, with its getter and setter.
const PlacementField kPlacement[] = {
  {"def_x_location", &CVyUIToolbarItemImpl::GetDefXLocation, &CVyUIToolbarItemImpl::SetDefXLocation},
  {"def_y_location", &CVyUIToolbarItemImpl::GetDefYLocation, &CVyUIToolbarItemImpl::SetDefYLocation},
  {"rows", &CVyUIToolbarItemImpl::GetRows, &CVyUIToolbarItemImpl::SetRows},
  {"dock_row", &CVyUIToolbarItemImpl::GetDockRow, &CVyUIToolbarItemImpl::SetDockRow},
  {"dock_column", &CVyUIToolbarItemImpl::GetDockColumn, &CVyUIToolbarItemImpl::SetDockColumn},
};
// The settings of the current profile; null without one.
CVySettingsImpl* currentSettings()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  // A dynamic_cast of null gives null, so one test at the end covers a missing hub, manager or
  // profile and a profile of another class.
  auto* profile = dynamic_cast<CVyProfileImpl*>(profiles ? profiles->ProfileGetCurrent() : nullptr);
  return profile ? profile->GetSettingsImpl() : nullptr;
}

// Builds the settings path of one toolbar: UID "T1" gives "preferences_matrixtoolbar/toolbars/T1".
CVyString matrixGroup(const CVyString& uid)
{
  CVyString group(L"preferences_matrixtoolbar/toolbars/");
  group += uid;
  return group;
}
} // namespace

// ---- collection ----

CVyUIToolbarItemCollectionImpl::~CVyUIToolbarItemCollectionImpl() { Clear(true); }

// Refuses an item of another class or one it does not hold. The item is taken out and gives back
// its definition but is not deleted here.
bool CVyUIToolbarItemCollectionImpl::Remove(CVyUIToolbarItem* item)
{
  auto* own = dynamic_cast<CVyUIToolbarItemImpl*>(item);
  if (!own || !Has(own))
    return false;
  Take(own);
  own->SetDefinition(nullptr);
  // The workspaces are searched only for a collection marked as belonging to a group;
  // SetOwnerGroup of an item marks its children so.
  if (!m_groupMember)
    return true;
  // A workspace shows a group's toolbars; a toolbar that left its group leaves them too.
  CVyUIForEachWorkspace([own](CVyUIWorkspace* workspace) {
    if (workspace->GetToolbars())
      workspace->GetToolbars()->Remove(own);
  });
  return true;
}

// The name must match exactly, case included. Of several items with the same name, the first is
// returned.
CVyUIToolbarItemImpl* CVyUIToolbarItemCollectionImpl::FindByName(const CVyString& name) const
{
  for (CVyUIToolbarItemImpl* item : m_items) {
    if (item->GetName().toQString() == name.toQString())
      return item;
  }
  return nullptr;
}

// An item may have several aliases; the first item that has this one is returned, or null.
CVyUIToolbarItemImpl* CVyUIToolbarItemCollectionImpl::FindByAliases(const CVyString& alias) const
{
  for (CVyUIToolbarItemImpl* item : m_items) {
    if (item->HasAlias(alias))
      return item;
  }
  return nullptr;
}

// The callback passes each element to the item's LoadXML, which calls this method again for its
// children with topLevel false. That is the recursion the depth limit bounds.
bool CVyUIToolbarItemCollectionImpl::LoadXML(const QDomElement& element, CVyUIGroup* group, bool topLevel,
                                             bool merge)
{
  return LoadItems(element, kToolbar, group, merge,
                   [group, topLevel](CVyUIToolbarItemImpl* item, const QDomElement& child, bool again) {
                     return item->LoadXML(child, group, topLevel, again);
                   });
}

bool CVyUIToolbarItemCollectionImpl::SaveXML(QDomElement& element, bool topLevel) const
{
  for (CVyUIToolbarItemImpl* item : m_items) {
    // Runtime items are skipped here and therefore do not reach the file.
    if (!item->IsRuntime())
      item->SaveXML(element, topLevel);
  }
  return true;
}

bool CVyUIToolbarItemCollectionImpl::CreateDiff(QDomElement& section, const CVyUIXmlSection& base) const
{
  // A base of another class is replaced by an empty collection, against which the toolbars here
  // all count as new.
  const auto* other = dynamic_cast<const CVyUIToolbarItemCollectionImpl*>(&base);
  const CVyUIToolbarItemCollectionImpl empty;
  return CreateDiff(section, other ? *other : empty, true);
}

// An item the base lacks is saved whole; one that both sides have is compared field by field and
// records its changes.
bool CVyUIToolbarItemCollectionImpl::CreateDiff(QDomElement& element, const CVyUIToolbarItemCollectionImpl& base,
                                                bool topLevel) const
{
  return DiffItems(
    element, base.Items(),
    [topLevel](const CVyUIToolbarItemImpl* item, QDomElement& added) { item->SaveXML(added, topLevel); },
    [topLevel](const CVyUIToolbarItemImpl* item, QDomElement& changed, const CVyUIToolbarItemImpl& was) {
      return item->CreateDiff(changed, was, topLevel);
    });
}

void CVyUIToolbarItemCollectionImpl::ApplyDiff(const QDomElement& element, bool topLevel)
{
  ApplyItemsDiff(
    element, [topLevel](CVyUIToolbarItemImpl* item, const QDomElement& record) { item->ApplyDiff(record, topLevel); },
    [this, topLevel](const QDomElement& record) {
      auto item = std::make_unique<CVyUIToolbarItemImpl>();
      // A record without a UID stands for a separator. Otherwise the full toolbar is nested in the
      // record, in the form SaveXML gives it.
      if (record.attribute(kUID).isEmpty()) {
        item->SetToSeparator();
      } else {
        // Set before loading, so that the item's collection of children knows its group when they
        // are read.
        item->SetOwnerGroup(m_owner);
        item->LoadXML(record.firstChildElement(kToolbar), m_owner, topLevel, false);
      }
      return item;
    });
}

// Works in two passes: first the toolbars are read and added, then the flyouts are linked. A
// flyout may name a toolbar that comes later in the file, so linking in the first pass would miss
// it.
bool CVyUIToolbarItemCollectionImpl::LoadCUI(const QDomElement& root, CVyUIGroup* group)
{
  std::vector<CVyUIToolbarItemImpl*> loaded;
  for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    if (CVyUILocalName(child) != QLatin1String("Toolbar"))
      continue;
    auto* toolbar = new CVyUIToolbarItemImpl();
    toolbar->SetOwnerGroup(group);
    toolbar->LoadToolbar(child, group);
    if (child.attribute(QStringLiteral("ToolbarVisible")).compare(QLatin1String("hide"), Qt::CaseInsensitive) == 0)
      toolbar->SetOnByDefault(false);
    // A refused toolbar has no owner, and it must not get into the list for the second pass.
    if (!Add(toolbar)) {
      delete toolbar;
      continue;
    }
    loaded.push_back(toolbar);
  }
  // A flyout names its toolbar by alias in the file; here it is found by UID.
  for (CVyUIToolbarItemImpl* toolbar : loaded) {
    for (CVyUIToolbarItemImpl* entry : toolbar->GetChildrenImpl()->Items()) {
      // For example, a flyout that names the alias "TB_ZOOM" gets the UID "X1" if the toolbar with
      // that alias has it. An alias that no toolbar has stays as it is.
      if (entry->GetType() != CVyUIToolbarItem::kFlyout || entry->GetFlyoutID().isEmpty())
        continue;
      if (CVyUIToolbarItemImpl* target = FindByAliases(entry->GetFlyoutID()))
        entry->SetFlyoutID(target->GetUID());
    }
  }
  return true;
}

// ---- item ----

CVyUIToolbarItemImpl::CVyUIToolbarItemImpl(int type, const CVyString& name) : m_name(name), m_type(type) {}

// Hands back the reference; the definition itself is not this item's to delete.
CVyUIToolbarItemImpl::~CVyUIToolbarItemImpl() { CVyUIMoveReference(m_definition, nullptr); }

// The reference moves while m_definition still holds the old pointer. The group check follows the
// change, and SetOwnerGroup repeats it, so it is made whichever of the two is set last.
void CVyUIToolbarItemImpl::SetDefinition(CVyUIItemDefinition* definition)
{
  CVyUIMoveReference(m_definition, definition);
  m_definition = definition;
  CheckDefinitionGroup(this);
}

// Passes the group down to the children, so a whole tree of entries belongs to one group.
void CVyUIToolbarItemImpl::SetOwnerGroup(CVyUIGroup* group)
{
  CVyUIItemImpl::SetOwnerGroup(group);
  m_children.SetOwnerGroup(group);
  m_children.SetIsGroupMember(true);
  CheckDefinitionGroup(this);
}

void CVyUIToolbarItemImpl::AddAlias(const CVyString& alias)
{
  if (!alias.isEmpty())
    m_aliases.push_back(alias);
}

bool CVyUIToolbarItemImpl::HasAlias(const CVyString& alias) const
{
  for (const CVyString& held : m_aliases) {
    if (held.toQString() == alias.toQString())
      return true;
  }
  return false;
}

// An id that is not empty makes the item a flyout. An empty one clears the id but does not turn
// the type back.
void CVyUIToolbarItemImpl::SetFlyoutID(const CVyString& id)
{
  if (!id.isEmpty())
    m_type = kFlyout;
  m_flyoutId = id;
}

// Judged by content, not by type: no definition, no flyout id and a blank name. Blanks are
// stripped before line feeds, in one pass each, so " \n " counts as blank, while "\n \n" leaves a
// blank behind and does not.
bool CVyUIToolbarItemImpl::IsSeparator() const
{
  if (m_definition || !m_flyoutId.isEmpty())
    return false;
  QString name = m_name.toQString();
  // Blanks, then line feeds, from both ends.
  while (name.startsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(' ')))
    name = name.startsWith(QLatin1Char(' ')) ? name.mid(1) : name.left(name.size() - 1);
  while (name.startsWith(QLatin1Char('\n')) || name.endsWith(QLatin1Char('\n')))
    name = name.startsWith(QLatin1Char('\n')) ? name.mid(1) : name.left(name.size() - 1);
  return name.isEmpty();
}

// Clears what IsSeparator looks at, apart from the flyout id, so an item without that id becomes a
// separator.
void CVyUIToolbarItemImpl::SetToSeparator()
{
  SetDefinition(nullptr);
  m_name = CVyString();
}

void CVyUIToolbarItemImpl::SetMovable(bool movable)
{
  // Without a main window there is no toolbar to lock or free.
  CVyMainWindowImpl* window = GetApp() ? GetApp()->GetMainFrameImpl() : nullptr;
  if (!window)
    return;
  // The choice is kept even if no bar is registered under the object name, and SaveXML writes it.
  m_movable = movable;
  CVyToolBarsImpl* registry = window->GetToolBarsImpl();
  if (CVyToolBarImpl* bar = registry ? registry->Find(m_objectName) : nullptr)
    bar->SetMovable(movable);
}

// Keeps the rule that an item outside the matrix is not visible in it. Putting an item in does not
// show it by itself.
void CVyUIToolbarItemImpl::SetInMatrixToolbar(bool in)
{
  m_inMatrix = in;
  if (!in)
    m_visibleInMatrix = false;
}

void CVyUIToolbarItemImpl::SetAction(QAction* action)
{
  m_action = action;
  // The item's own name is the first tooltip; GetAction replaces it with the definition's name
  // when there is one.
  if (action && !m_name.isEmpty())
    action->setToolTip(m_name.toQString());
}

void CVyUIToolbarItemImpl::SetAction(QWidget* widget) { m_widget = widget; }

// Refreshes the icon and the texts at every call, so the action follows changes in its definition.
// Items that are not buttons give null.
QAction* CVyUIToolbarItemImpl::GetAction() const
{
  if (m_type == kControl)
    // A control carries its widget, not an action.
    return nullptr;
  if (m_type != kButton || !m_action)
    return nullptr;
  CVyUIItemDefinition* shown = m_definition;
  // The data of such an action is a definition id as text, whereas a plain action made by
  // CreateToolbarAction carries an address. The id can name a definition other than m_definition.
  if (qobject_cast<QWidgetAction*>(m_action)) {
    // The action names the definition it shows by id; one that has gone shows nothing new.
    const QString id = m_action->data().toString();
    shown = id.isEmpty() ? nullptr : CVyUIFindDefinition(GetOwnerGroup(), id);
  }
  if (shown) {
    m_action->setIcon(shown->GetIcon(CVyUtils::GetToolbarsIconSize()));
    m_action->setToolTip(shown->GetName().toQString());
    m_action->setStatusTip(shown->GetDescription().toQString());
  }
  return m_action;
}

// Gives null without a definition of the expected class. With a parent, the action is deleted
// along with it; without one it keeps the parent it was created with.
QAction* CVyUIToolbarItemImpl::CreateToolbarAction(QObject* parent)
{
  auto* definition = dynamic_cast<CVyUIItemDefinitionImpl*>(m_definition);
  QAction* action = definition ? definition->CreateToolbarAction() : nullptr;
  if (action && parent)
    action->setParent(parent);
  return action;
}

QWidget* CVyUIToolbarItemImpl::CreateControl(QWidget* parent)
{
  auto* definition = dynamic_cast<CVyUIItemDefinitionImpl*>(m_definition);
  QWidget* control = m_type == kControl && definition ? definition->CreateControl(parent, false) : nullptr;
  // The scale list is built without a parent and is attached here.
  if (control && control->parentWidget() != parent)
    control->setParent(parent);
  if (control)
    SetAction(control);
  return control;
}

// Turns the stored placement into the form used for laying out bars.
ToolBarData CVyUIToolbarItemImpl::GetData() const
{
  ToolBarData data;
  data.valid = true;
  // Visibility is a matter of the matrix alone: an item outside it is reported as visible.
  data.visible = m_inMatrix ? m_visibleInMatrix : true;
  data.floating = false;
  switch (m_orientation) {
  case kDockLeft:
  case kDockRight:
  case kDockTop:
  case kDockBottom:
    data.area = m_orientation;
    break;
  case kFloating:
    data.floating = true;
    data.position = QPoint(m_defX, m_defY);
    break;
  // An orientation that is none of the known ones also floats, but without a position.
  default:
    data.floating = true;
    break;
  }
  data.row = m_dockRow;
  data.column = m_dockColumn;
  return data;
}

// Forgets the actions and widgets of this toolbar and of those its flyouts lead to; it deletes
// none of them. The list of handled toolbars starts fresh for each outer call.
void CVyUIToolbarItemImpl::destroy()
{
  std::vector<const CVyUIToolbarItemImpl*> done;
  destroy(done);
}

void CVyUIToolbarItemImpl::destroy(std::vector<const CVyUIToolbarItemImpl*>& done)
{
  // Flyouts that lead back to a toolbar already handled end there.
  if (std::find(done.begin(), done.end(), this) != done.end())
    return;
  // Noted before the flyouts are followed. If A leads to B and B back to A, the second visit to A
  // returns at once; noted later, the two would call each other without end.
  done.push_back(this);
  m_action = nullptr;
  m_widget = nullptr;
  for (CVyUIToolbarItemImpl* child : m_children.Items()) {
    child->m_action = nullptr;
    child->m_widget = nullptr;
    if (child->m_type != kFlyout)
      continue;
    // The flyout id is looked up among the toolbars of the entry's own group. Without such a
    // group, or without a match, the chain ends here.
    auto* group = dynamic_cast<CVyUIGroupImpl*>(child->GetOwnerGroup());
    CVyUIToolbarItemImpl* target =
      group ? group->GetToolbarsImpl()->FindByKey(child->m_flyoutId.toQString()) : nullptr;
    if (target)
      target->destroy(done);
  }
}

// Joins group id and UID: "MAIN" and "T1" give "MAIN_T1". The UID has to be set first, and
// SetMovable finds the bar under this name.
CVyString CVyUIToolbarItemImpl::objectNameFor(CVyUIGroup* group) const
{
  auto* own = dynamic_cast<CVyUIGroupImpl*>(group);
  CVyString name = own ? own->GetId() : CVyString();
  name += L"_";
  name += GetUID();
  return name;
}

// Reads one toolbar or entry. The UID comes first, since the object name and the matrix state are
// derived from it.
bool CVyUIToolbarItemImpl::LoadXML(const QDomElement& element, CVyUIGroup* group, bool topLevel, bool merge)
{
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(kUID)));
  const QString reference = element.attribute(QStringLiteral("definition_ref"));
  SetDefinition(reference.isEmpty() ? nullptr : CVyUIFindDefinition(group, reference));
  // Must precede SetFlyoutID, which changes the type. A reference that names no definition is
  // taken as the toolbar a flyout opens.
  m_type = kButton;
  if (!m_definition && !reference.isEmpty())
    SetFlyoutID(CVyString(reference));
  m_name = CVyString(element.attribute(QStringLiteral("name")));
  if (topLevel)
    m_objectName = objectNameFor(group);
  {
    DepthGuard depth;
    // The outermost item counts as 1, so an item at level 64 still reads its children, while one
    // at level 65 is loaded without them.
    if (g_loadDepth <= kMaxToolbarDepth)
      m_children.LoadXML(element, group, false, merge);
  }
  // Comes after the flyout test, so a type given in the file overrides the one worked out from the
  // reference.
  if (element.hasAttribute(QStringLiteral("type")))
    m_type = CVyUIDecimal(element.attribute(QStringLiteral("type")));
  if (topLevel) {
    // The two flags have opposite defaults: without the attribute a toolbar is off by default, but
    // movable.
    m_onByDefault = element.attribute(QStringLiteral("on_by_default")) == QLatin1String("true");
    m_movable = element.attribute(QStringLiteral("movable")) != QLatin1String("false");
    const int orientation = CVyUIDecimal(element.attribute(QStringLiteral("orientation")));
    // A value of 0 leaves the orientation the item already had.
    if (orientation != 0)
      m_orientation = orientation;
    for (const PlacementField& field : kPlacement)
      (this->*field.set)(CVyUIDecimal(element.attribute(QLatin1String(field.name))));
    LoadMatrixState();
  }
  SetObsolete(CVyUIReadObsolete(element));
  m_ownIcon = element.attribute(QStringLiteral("use_icon")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return true;
}

bool CVyUIToolbarItemImpl::SaveXML(QDomElement& parent, bool topLevel) const
{
  if (IsRuntime())
    return false;
  QDomElement element = parent.ownerDocument().createElement(kToolbar);
  parent.appendChild(element);
  if (!GetUID().isEmpty())
    element.setAttribute(kUID, GetUID().toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  // One attribute serves both uses, as in LoadXML: the id of the definition, or else the toolbar
  // the flyout opens.
  element.setAttribute(QStringLiteral("definition_ref"),
                       m_definition ? CVyUIDefinitionId(m_definition) : m_flyoutId.toQString());
  // Left out for a button, which is the type LoadXML assumes.
  if (m_type != kButton)
    element.setAttribute(QStringLiteral("type"), QString::number(m_type));
  if (topLevel) {
    element.setAttribute(QStringLiteral("on_by_default"), boolText(m_onByDefault));
    element.setAttribute(QStringLiteral("movable"), boolText(m_movable));
    // A side effect outside the document: saving a top-level toolbar also updates the current
    // profile.
    SaveMatrixState();
    element.setAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
    for (const PlacementField& field : kPlacement)
      element.setAttribute(QLatin1String(field.name), QString::number((this->*field.get)()));
  }
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  if (m_ownIcon)
    element.setAttribute(QStringLiteral("use_icon"), QStringLiteral("true"));
  // Entries are saved with topLevel false, so they carry no placement and leave the profile alone.
  m_children.SaveXML(element, false);
  return true;
}

void CVyUIToolbarItemImpl::LoadMatrixState()
{
  CVySettingsImpl* settings = currentSettings();
  if (!settings)
    return;
  const CVyString group = matrixGroup(GetUID());
  // The mere presence of the settings group means that the toolbar is in the matrix.
  m_inMatrix = settings->HasGroup(group);
  m_visibleInMatrix = m_inMatrix;
  if (!m_inMatrix) {
    m_expanded = true;
    return;
  }
  m_expanded = settings->Read<int>(group, CVyString(L"expanded")) != 0;
  m_matrixIndex = settings->Read<int>(group, CVyString(L"index"));
  // A toolbar in the matrix is visible unless this key says otherwise: "visible" = 0 leaves it
  // there but hidden.
  if (settings->HasKey(group, CVyString(L"visible")))
    m_visibleInMatrix = settings->Read<int>(group, CVyString(L"visible")) != 0;
}

void CVyUIToolbarItemImpl::SaveMatrixState() const
{
  CVySettingsImpl* settings = currentSettings();
  if (!settings)
    return;
  const CVyString group = matrixGroup(GetUID());
  if (!m_inMatrix) {
    // The group has to go altogether, because LoadMatrixState would take even an empty one as
    // membership.
    settings->RemoveGroup(group);
    return;
  }
  CVyMainWindowImpl* window = GetApp() ? GetApp()->GetMainFrameImpl() : nullptr;
  auto* matrix = window ? dynamic_cast<CVyMatrixToolbar*>(window->GetMatrixToolbar()) : nullptr;
  settings->Write<int>(group, CVyString(L"expanded"), m_expanded ? 1 : 0);
  // The position is asked of the live matrix toolbar, as the user may have moved it since loading;
  // -1 is written if there is none.
  settings->Write<int>(group, CVyString(L"index"), matrix ? matrix->GetIndexOf(GetUID()) : -1);
}

// Reads a CUI toolbar in the order of its elements: aliases, the name, and the buttons and flyouts
// as children. Other elements are passed over.
bool CVyUIToolbarItemImpl::LoadToolbar(const QDomElement& element, CVyUIGroup* group)
{
  SetUID(CVyString(element.attribute(kUID)));
  for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
    const QString name = CVyUILocalName(child);
    if (name == QLatin1String("Alias")) {
      // An empty alias is kept here: the file lists it.
      m_aliases.push_back(CVyString(child.text()));
    } else if (name == QLatin1String("Name")) {
      m_name = CVyString(child.text());
    } else if (name == QLatin1String("ToolbarButton") || name == QLatin1String("ToolbarFlyout")) {
      auto* item = new CVyUIToolbarItemImpl();
      // Set before LoadButton, which accepts an entry without a definition only if its type is
      // already flyout.
      if (name == QLatin1String("ToolbarFlyout") && child.hasAttribute(QStringLiteral("pTargetAlias")))
        item->SetFlyoutID(CVyString(child.attribute(QStringLiteral("pTargetAlias"))));
      if (!item->LoadButton(child, group) || !m_children.Add(item))
        delete item;
    }
  }
  m_objectName = objectNameFor(group);
  return false;
}

// The result says whether the entry is worth keeping: a separator, an entry with a definition, or
// a flyout even without one. LoadToolbar deletes the rest.
bool CVyUIToolbarItemImpl::LoadButton(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(kUID)));
  if (element.attribute(QStringLiteral("IsSeparator")) == QLatin1String("true")) {
    SetToSeparator();
    return true;
  }
  m_name = CVyString(CVyUIFirstBelow(element, QStringLiteral("Name")).text());
  CVyUIItemDefinition* definition = CVyUIMacroDefinition(element, group);
  if (definition) {
    SetDefinition(definition);
    return true;
  }
  return m_type == kFlyout;
}

// Writes just what differs from the base and returns whether there was anything, in the form
// ApplyDiff reads.
bool CVyUIToolbarItemImpl::CreateDiff(QDomElement& changed, const CVyUIToolbarItemImpl& base, bool topLevel) const
{
  bool wrote = false;
  // Sets the attribute and the result together, so a change written through it is also reported.
  auto write = [&](const char* name, const QString& value) {
    changed.setAttribute(QLatin1String(name), value);
    wrote = true;
  };
  if (CVyUIDiffNameAndDefinition(changed, m_name, base.m_name, m_definition, base.m_definition))
    wrote = true;
  // For an entry inside a toolbar the name and the definition are all that is compared.
  if (!topLevel)
    return wrote;
  if (m_onByDefault != base.m_onByDefault)
    write("on_by_default", boolText(m_onByDefault));
  if (m_movable != base.m_movable)
    write("movable", boolText(m_movable));
  if (m_orientation != base.m_orientation)
    write("orientation", QString::number(m_orientation));
  for (const PlacementField& field : kPlacement) {
    const int value = (this->*field.get)();
    if (value != (base.*field.get)())
      write(field.name, QString::number(value));
  }
  if (m_children.GetCount() > 0 && m_children.CreateDiff(changed, base.m_children, false))
    wrote = true;
  return wrote;
}

// Changes only the fields whose attributes are present; the others keep their values.
void CVyUIToolbarItemImpl::ApplyDiff(const QDomElement& changed, bool topLevel)
{
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(changed.attribute(QStringLiteral("name")));
  if (changed.hasAttribute(QStringLiteral("definition_ref"))) {
    const QString id = changed.attribute(QStringLiteral("definition_ref"));
    auto* ui = dynamic_cast<CVyUIImpl*>(uiManager());
    CVyUIItemDefinition* definition = nullptr;
    // An empty reference removes the definition. Otherwise the whole customisation is searched if
    // it is at hand, and the owner group if not.
    if (!id.isEmpty())
      definition = ui ? ui->FindItem(CVyString(), CVyString(id)) : CVyUIFindDefinition(GetOwnerGroup(), id);
    SetDefinition(definition);
  }
  if (!topLevel)
    return;
  if (changed.hasAttribute(QStringLiteral("on_by_default")))
    m_onByDefault = changed.attribute(QStringLiteral("on_by_default")) == QLatin1String("true");
  if (changed.hasAttribute(QStringLiteral("movable")))
    m_movable = changed.attribute(QStringLiteral("movable")) == QLatin1String("true");
  if (changed.hasAttribute(QStringLiteral("orientation")))
    m_orientation = CVyUIDecimal(changed.attribute(QStringLiteral("orientation")));
  for (const PlacementField& field : kPlacement) {
    if (changed.hasAttribute(QLatin1String(field.name)))
      (this->*field.set)(CVyUIDecimal(changed.attribute(QLatin1String(field.name))));
  }
  // The entries are handled as not top-level, which matches how CreateDiff wrote them.
  m_children.ApplyDiff(changed, false);
}
