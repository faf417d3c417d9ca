/*
 * Shows the actions of a block parameter as a row of icon boxes at a world position, and offers a
 * shortcut menu for a single action. A bar belongs to one parameter entity and owns its items; an
 * item keeps the id of an action entity and opens the entity when it needs an answer. Painting
 * goes from the bar to its items, which take their images from a shared cache filled on demand.
 * The menu's entries send command strings or call back to show or hide the bars, while a static
 * list records whose menus exist, the latest last.
 */
#include "VyActionBar.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyCustBlockLookupAction.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"

#include "DbEntity.h"
#include "Ge/GeGbl.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvypreferences.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "cvyuistyle.h"
#include "cvyutils.h"
#include "cvyview.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace
{
// Created by the first Get and released by Destroy; null in between.
CVyActionBarIconCache* s_cache = nullptr;

// Without system services the light style is assumed.
bool darkStyle()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && CVyUIStyle::IsDark(hub->GetRibbonTheme());
}

// The position in the list is the type number that actionTypeOf returns, so the two tables must be
// changed together. A number out of range gets the move icon.
const char* iconWord(int type)
{
  static const char* const words[] = {"array", "lookup", "mirror",  "move",
                                      "rotation", "scale", "stretch", "polar-stretch"};
  return type >= 0 && type < 8 ? words[type] : "move";
}

// The kind of an action from its utility extension: 0 array, 1 lookup, 2 flip, 3 move, 4 rotate,
// 5 scale, 6 stretch, 7 polar stretch; -1 when the extension is no action's.
int actionTypeOf(const CVyCustBlockElementUtilsPE* utils)
{
  if (!utils || !utils->isKindOf(CVyCustBlockActionUtilsPE::desc()))
    return -1;
  const struct
  {
    OdRxClass* cls;
    int type;
  } kinds[] = {
    {CVyCustBlockArrayActionUtilsPE::desc(), 0},  {CVyCustBlockLookupActionUtilsPE::desc(), 1},
    {CVyCustBlockFlipActionUtilsPE::desc(), 2},   {CVyCustBlockMoveActionUtilsPE::desc(), 3},
    {CVyCustBlockRotateActionUtilsPE::desc(), 4}, {CVyCustBlockScaleActionUtilsPE::desc(), 5},
    {CVyCustBlockStretchActionUtilsPE::desc(), 6}, {CVyCustBlockPolarStretchActionUtilsPE::desc(), 7},
  };
  // The first matching entry in table order wins.
  for (const auto& kind : kinds)
    if (kind.cls && utils->isKindOf(kind.cls))
      return kind.type;
  // An action of none of the listed kinds is treated as a move, so it still gets an icon.
  return 3;
}

// The action element an action entity stands for, with its graph held open for read while the
// element is used; both null when either is missing.
struct ActionNode
{
  // Declared before the action so that it is destroyed after it: the element is let go while its
  // graph is still open.
  CVyDbCustBlockGraphPtr graph;
  CVyCustBlockActionPtr action;
  bool isNull() const { return action.isNull(); }
  CVyCustBlockAction* operator->() const { return action.get(); }
};

// Goes from the entity to its graph and from there to the element by its id. A failed step leaves
// the action null, so callers need to test only isNull.
ActionNode actionOf(const CVyDbCustBlockActionEntity* entity)
{
  ActionNode node;
  if (!entity)
    return node;
  node.graph = CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject().get());
  if (!node.graph.isNull())
    node.action = CVyCustBlockAction::cast(node.graph->GetNode(entity->GetAssociatedElement()).get());
  return node;
}

// 0x00BBGGRR as the preferences keep it.
QColor fromPacked(unsigned int packed) { return QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff); }

QColor opaque(QColor color)
{
  color.setAlpha(255);
  return color;
}

// An entity that cannot be opened counts as visible; only one that is there and marked invisible
// answers false.
bool entityVisible(const OdDbObjectId& id)
{
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
  return entity.isNull() || entity->visibility() != OdDb::kInvisible;
}

// The defined position, or the default moved by the offset when the entity has none.
OdGePoint3d placedPosition(const CVyDbCustBlockParameterEntity* entity, const OdGeVector3d& offset)
{
  OdGePoint3d position = entity->GetDefinedActivityIconPosition();
  if (!entity->UseDefinedActivityIconPosition())
    position += offset;
  return position;
}
} // namespace

// ---- Icon cache ----

CVyActionBarIconCache& CVyActionBarIconCache::Get()
{
  if (!s_cache)
    s_cache = new CVyActionBarIconCache();
  return *s_cache;
}

// Images handed out by GetIcon die with the cache. Setting the pointer to null lets a later Get
// start a new one.
void CVyActionBarIconCache::Destroy()
{
  delete s_cache;
  s_cache = nullptr;
}

// The folder follows the current theme and the name the type and state: type 4 with an error ends
// in error-rotation-20.svg.
QString CVyActionBarIconCache::ResourcePath(int type, bool error)
{
  QString path = darkStyle() ? QStringLiteral(":/images/svg_icons/dark/custom_block/actions/")
                             : QStringLiteral(":/images/svg_icons/light/custom_block/actions/");
  if (error)
    path += QStringLiteral("error-");
  return path + QLatin1String(iconWord(type)) + QStringLiteral("-20.svg");
}

// Loads the image on first request, hence the cast away from const. The reference holds until the
// entry is loaded again or the cache is cleared or destroyed.
const QImage& CVyActionBarIconCache::GetIcon(int type, bool error) const
{
  auto it = m_images.find(Key(type, error));
  if (it == m_images.end()) {
    const_cast<CVyActionBarIconCache*>(this)->Load(type, error);
    it = m_images.find(Key(type, error));
  }
  return *it->second;
}

// The theme is read here but is no part of the key, so an image loaded under one theme stays in
// use until Clear.
void CVyActionBarIconCache::Load(int type, bool error)
{
  const QIcon icon(ResourcePath(type, error));
  m_images[Key(type, error)] =
    std::make_unique<QImage>(icon.pixmap(QSize(20, 20), QIcon::Normal, QIcon::Off).toImage());
}

void CVyActionBarIconCache::Clear() { m_images.clear(); }

// ---- Item ----

CVyActionBarItem::CVyActionBarItem(const OdDbObjectId& actionEntityId) : m_actionEntityId(actionEntityId)
{
  OdDbObjectPtr entity = actionEntityId.openObject();
  // An entity that is no action leaves m_type at its initial value; Update then marks the item as
  // an error.
  const int type = actionTypeOf(CVyCustBlockElementUtilsPE::Of(entity.get()).get());
  if (type >= 0)
    m_type = type;
}

// Takes the link stored in the entity first and falls back to a search through the action's
// element. The id is null when both fail, which makes AppendItem refuse the action for a bar with
// a real parameter.
OdDbObjectId CVyActionBarItem::GetParameterEntityId() const
{
  // Erased entities too: an action being erased still finds its bar.
  CVyDbCustBlockActionEntityPtr entity =
    CVyDbCustBlockActionEntity::cast(m_actionEntityId.openObject(OdDb::kForRead, true).get());
  if (entity.isNull())
    return OdDbObjectId();
  const OdDbObjectId connected = entity->GetConnectedParameterEntity();
  if (!connected.isNull())
    return connected;
  // An entity the session has not connected yet: its action's parameter in the same block.
  const ActionNode action = actionOf(entity);
  if (action.isNull() || CVyCustBlockElement::IsNullId(action->GetParameter()))
    return OdDbObjectId();
  return CVyCustBlockElementUtilsPE::SearchForEntity(entity->ownerId(), action->GetParameter());
}

void CVyActionBarItem::Update()
{
  // Unlike in GetParameterEntityId, erased entities are not opened here, so an erased action ends
  // up marked as an error.
  CVyDbCustBlockActionEntityPtr entity = CVyDbCustBlockActionEntity::cast(m_actionEntityId.openObject().get());
  if (entity.isNull() || actionTypeOf(CVyCustBlockElementUtilsPE::Of(entity.get()).get()) < 0) {
    m_error = 1;
    return;
  }
  // Valid when the element is there and answers valid.
  const ActionNode action = actionOf(entity);
  m_error = action.isNull() || !action->IsValid() ? 1 : 0;
}

void CVyActionBarItem::Colors(Decoration decoration, QColor& frame, QColor& fill)
{
  const bool dark = darkStyle();
  const QColor grey(235, 235, 235);
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  switch (decoration) {
  case kPlain:
    frame = opaque(CVyUtils::GetQuintarColor(0));
    fill = opaque(dark ? CVyUtils::GetQuintarColor(2) : QColor(255, 255, 255));
    break;
  case kBarHovered:
    frame = opaque(CVyUtils::GetQuintarColor(3));
    fill = opaque(dark ? CVyUtils::GetQuintarColor(1) : grey);
    break;
  case kHovered:
  case kSelected: {
    // White stands in when there are no display preferences. Red sits in the lowest byte of the
    // packed value: 0x00ff8000 unpacks to red 0, green 128, blue 255.
    const unsigned int packed =
      !display ? 0xffffffu
               : (decoration == kHovered ? display->GetDynamicHighlightColor() : display->GetSelectedEntityColor());
    frame = fromPacked(packed);
    fill = dark ? CVyUtils::GetQuintarColor(1) : grey;
    break;
  }
  default:
    frame = QColor();
    fill = QColor(0, 0, 0, 0);
    break;
  }
}

void CVyActionBarItem::Draw(QPainter& painter, const QPoint& topLeft, Decoration decoration) const
{
  QColor frame, fill;
  Colors(decoration, frame, fill);
  painter.save();
  painter.setPen(QPen(frame, 1));
  painter.setBrush(QBrush(fill, Qt::SolidPattern));
  // The corners of a QRect are inclusive, hence the -1 for a box kSize wide. The one-pixel pen
  // adds a column on the right, which the next box in the bar paints over with its own left edge.
  painter.drawRect(QRect(topLeft, QPoint(topLeft.x() + kSize - 1, topLeft.y() + kSize - 1)));
  // Moved in by one pixel so that the icon does not cover the frame's top and left edges.
  painter.drawImage(topLeft + QPoint(1, 1), CVyActionBarIconCache::Get().GetIcon(m_type, m_error != 0));
  painter.restore();
}

// ---- Bar ----

CVyActionBar::CVyActionBar(const OdDbObjectId& parameterEntityId, const OdGeVector3d& offset)
  : m_parameterEntityId(parameterEntityId)
{
  CVyDbCustBlockParameterEntityPtr entity =
    CVyDbCustBlockParameterEntity::cast(parameterEntityId.openObject().get());
  if (entity.isNull())
    return;
  m_position = entity->GetDefinedActivityIconPosition();
  m_defaultPosition = entity->GetDefaultActivityIconPosition();
  if (!entity->UseDefinedActivityIconPosition()) {
    // Moved before the write is tried, so a failed write does not lose the shown position.
    m_position += offset;
    try {
      // The entity was opened for read, and writing needs the upgrade first.
      entity->upgradeOpen();
      entity->SetCurrentActivityIconPosition(true, m_position);
    } catch (...) {
      // A drawing that cannot be written keeps the bar where it is shown.
    }
  }
}

CVyActionBar::~CVyActionBar()
{
  for (CVyActionBarItem* item : m_items)
    delete item;
}

CVyActionBarItem* CVyActionBar::GetItem(unsigned index) { return index < m_items.size() ? m_items[index] : nullptr; }

const CVyActionBarItem* CVyActionBar::GetItem(unsigned index) const
{
  return index < m_items.size() ? m_items[index] : nullptr;
}

// At most one item for an action comes in this way: a known action returns its present item. An
// action of another parameter is refused with null, and the item made for the test is freed on
// return.
CVyActionBarItem* CVyActionBar::AppendItem(const OdDbObjectId& actionEntityId)
{
  if (CVyActionBarItem* existing = HasItem(actionEntityId))
    return existing;
  auto item = std::make_unique<CVyActionBarItem>(actionEntityId);
  if (item->GetParameterEntityId() != m_parameterEntityId)
    return nullptr;
  // Sets the error state before the item can be painted.
  item->Update();
  m_items.push_back(item.release());
  return m_items.back();
}

// Takes over the item, which the destructor will delete. Removing it first keeps the pointer from
// being listed twice, which would delete it twice; an item already in the bar moves to the end.
void CVyActionBar::AppendItem(CVyActionBarItem* item)
{
  if (!item)
    return;
  RemoveItem(item);
  m_items.push_back(item);
}

// Takes the pointer out of the list without deleting the item, so ownership passes to the caller.
// False means the bar did not hold it.
bool CVyActionBar::RemoveItem(CVyActionBarItem* item)
{
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end())
    return false;
  m_items.erase(it);
  return true;
}

bool CVyActionBar::RemoveItem(const OdDbObjectId& actionEntityId)
{
  CVyActionBarItem* item = HasItem(actionEntityId);
  return item && RemoveItem(item);
}

// Compares addresses without reading the item, so a pointer to another bar's item, or null, simply
// gives false.
bool CVyActionBar::HasItem(const CVyActionBarItem* item) const
{
  return item && std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

CVyActionBarItem* CVyActionBar::HasItem(const OdDbObjectId& actionEntityId) const
{
  for (CVyActionBarItem* item : m_items)
    if (item->GetActionEntityId() == actionEntityId)
      return item;
  return nullptr;
}

void CVyActionBar::Draw(QPainter& painter, const CVyView* view, const CVyActionBarItem* hovered,
                        const CVyActionBarItem* selected) const
{
  if (!m_visible || m_items.empty() || !view)
    return;
  const QPoint origin = view->WorldToDevice(m_position);
  // One hovered item tints the whole bar, since its neighbors then take the kBarHovered colors.
  const bool barHovered = HasItem(hovered);
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const CVyActionBarItem* item = m_items[i];
    CVyActionBarItem::Decoration decoration = CVyActionBarItem::kPlain;
    // Selected is tested before hovered, so an item that is both shows as selected.
    if (item == selected)
      decoration = CVyActionBarItem::kSelected;
    else if (item == hovered)
      decoration = CVyActionBarItem::kHovered;
    else if (barHovered)
      decoration = CVyActionBarItem::kBarHovered;
    // Items stand side by side from the bar's position to the right: the third one starts two box
    // widths from the origin.
    item->Draw(painter, origin + QPoint(int(i) * CVyActionBarItem::kSize, 0), decoration);
  }
}

// The hit test matching the layout in Draw: it finds the box from the cursor's distance to the
// bar's left edge. An invisible or empty bar is never hit.
CVyActionBarItem* CVyActionBar::SelectItem(const QPointF& cursor, const CVyView* view) const
{
  if (!m_visible || m_items.empty() || !view)
    return nullptr;
  const QPointF o = view->WorldToScreen(m_position);
  const double n = double(m_items.size());
  const double size = CVyActionBarItem::kSize;
  // Written as a negated test so that a coordinate that is not a number also counts as a miss.
  if (!(cursor.x() >= o.x() && cursor.x() <= o.x() + size * n && cursor.y() >= o.y() && cursor.y() <= o.y() + size))
    return nullptr;
  const double index = std::floor((cursor.x() - o.x()) / size);
  // The right edge passes the test above but gives an index equal to the count. With three items,
  // 2.5 widths gives index 2, the last item, and exactly 3 widths gives 3 and so null.
  return index < n ? m_items[std::size_t(index)] : nullptr;
}

// A bar cannot be shown while its parameter entity is invisible, whatever the caller asks.
void CVyActionBar::SetVisible(bool visible)
{
  m_visible = visible && entityVisible(m_parameterEntityId);
}

// Follows the entity only when its visibility has changed since the last call. A bar hidden
// through SetVisible therefore stays hidden while the entity remains visible, and comes back once
// the entity has been hidden and shown again.
void CVyActionBar::UpdateVisiblity()
{
  const bool visible = entityVisible(m_parameterEntityId);
  if (visible != m_lastEntityVisibility)
    m_visible = visible;
  m_lastEntityVisibility = visible;
}

void CVyActionBar::UpdatePosition(const OdGeVector3d& offset)
{
  CVyDbCustBlockParameterEntityPtr entity =
    CVyDbCustBlockParameterEntity::cast(m_parameterEntityId.openObject().get());
  if (entity.isNull())
    return;
  // The default position serves as the sign that the parameter has moved. While it stays the same
  // within tolerance, the bar's own position is left alone, including one not saved yet.
  const OdGePoint3d defaultPosition = entity->GetDefaultActivityIconPosition();
  if (defaultPosition.isEqualTo(m_defaultPosition, OdGeContext::gTol))
    return;
  m_position = placedPosition(entity, offset);
  m_defaultPosition = defaultPosition;
}

void CVyActionBar::ResetPosition(const OdGeVector3d& offset)
{
  CVyDbCustBlockParameterEntityPtr entity =
    CVyDbCustBlockParameterEntity::cast(m_parameterEntityId.openObject(OdDb::kForWrite).get());
  if (entity.isNull())
    return;
  // Drops the defined position first, since the next line reads the position back from the entity;
  // in the other order the old place would be returned.
  entity->SetDefinedActivityIconPosition(false, OdGePoint3d::kOrigin);
  m_position = entity->GetDefinedActivityIconPosition() + offset;
  entity->SetCurrentActivityIconPosition(true, m_position);
}

void CVyActionBar::SavePosition() const
{
  CVyDbCustBlockParameterEntityPtr entity =
    CVyDbCustBlockParameterEntity::cast(m_parameterEntityId.openObject(OdDb::kForWrite).get());
  if (!entity.isNull())
    entity->SetCurrentActivityIconPosition(true, m_position);
}

// ---- Shortcut menu ----

OdArray<OdDbObjectId> CVyActionBarContextMenu::s_aActiveActionEntityId;

CVyActionBarContextMenu::CVyActionBarContextMenu(const OdDbObjectId& actionEntityId, const ShowAllCallback& showAll,
                                                 QWidget* parent)
  : CVyMenu(parent), m_actionEntityId(actionEntityId), m_showAll(showAll)
{
  // Entries pile up in the order the menus are made, and the same action may appear more than
  // once.
  s_aActiveActionEntityId.append(actionEntityId);
}

CVyActionBarContextMenu::~CVyActionBarContextMenu()
{
  // Menus need not go in the order they came: each takes out its own entry, the latest one
  // of its action.
  for (int i = int(s_aActiveActionEntityId.size()) - 1; i >= 0; --i)
    if (s_aActiveActionEntityId[unsigned(i)] == m_actionEntityId) {
      s_aActiveActionEntityId.removeAt(unsigned(i));
      break;
    }
}

// The action of the most recently made menu that still exists, or a null id when there is none.
OdDbObjectId CVyActionBarContextMenu::GetActiveElement()
{
  return s_aActiveActionEntityId.isEmpty() ? OdDbObjectId() : s_aActiveActionEntityId.last();
}

CVyActionBarContextMenu* CVyActionBarContextMenu::PopupMenu(const OdDbObjectId& actionEntityId,
                                                            const ShowAllCallback& showAll)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  auto* menu = new CVyActionBarContextMenu(actionEntityId, showAll, frame ? frame->GetVyWidget() : nullptr);
  // The menu deletes itself once hidden, so the caller must not delete it or keep the pointer.
  // Deferring this to the event loop leaves the menu alive for the slot of the chosen entry, which
  // runs after the menu hides.
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  if (!menu->Popup()) {
    // A menu that was not shown will not hide either, so the deferred deletion would not come and
    // it is freed here.
    delete menu;
    return nullptr;
  }
  return menu;
}

// Fills the menu according to the action's kind and returns false, with no entries added, when the
// action cannot be found.
bool CVyActionBarContextMenu::Build()
{
  const ActionNode action = actionOf(CVyDbCustBlockActionEntity::cast(m_actionEntityId.openObject().get()));
  if (action.isNull())
    return false;
  const auto entry = [this](QMenu* menu, const char* text, void (CVyActionBarContextMenu::*slot)()) {
    QAction* item = menu->addAction(tr(text));
    item->setToolTip(item->text());
    connect(item, &QAction::triggered, this, slot);
  };
  entry(this, "Delete", &CVyActionBarContextMenu::OnDelete);
  addSeparator();
  // A lookup action has a value table to open in place of the selection set entries.
  if (!CVyCustBlockLookupAction::cast(action.action.get()).isNull()) {
    entry(this, "Open Value Table...", &CVyActionBarContextMenu::OnLookupTable);
  } else {
    QMenu* sets = addMenu(tr("Activity Selection Set"));
    sets->menuAction()->setToolTip(sets->title());
    entry(sets, "New Selection Set", &CVyActionBarContextMenu::OnNewSelectionSet);
    entry(sets, "Modify Selection Set", &CVyActionBarContextMenu::OnModifySelectionSet);
  }
  addSeparator();
  entry(this, "Rename Activity", &CVyActionBarContextMenu::OnRename);
  addSeparator();
  // Both entries work through the callback, so they are left out when none was given.
  if (m_showAll) {
    entry(this, "Show All Activities", &CVyActionBarContextMenu::OnShowAll);
    entry(this, "Hide All Activities", &CVyActionBarContextMenu::OnHideAll);
  }
  return true;
}

bool CVyActionBarContextMenu::Popup()
{
  if (!Build())
    return false;
  popupAt(QCursor::pos());
  return true;
}

// The string names a command but not the action it is meant for; GetActiveElement gives the action
// of the latest menu. Without system services nothing is sent.
void CVyActionBarContextMenu::send(const char* command)
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->SendStringToExecute(CVyString(QString::fromLatin1(command)), nullptr);
}

void CVyActionBarContextMenu::OnDelete() { send("_CBREMOVEACTIVITY"); }
void CVyActionBarContextMenu::OnLookupTable() { send("_CBVALUETABLE"); }
void CVyActionBarContextMenu::OnNewSelectionSet() { send("_CBNEWACTIVITYSELECTION"); }
void CVyActionBarContextMenu::OnModifySelectionSet() { send("_CBMODIFYACTIVITYSELECTION"); }
void CVyActionBarContextMenu::OnRename() { send("_CBRENAMEACTIVITY"); }

void CVyActionBarContextMenu::OnShowAll()
{
  if (m_showAll)
    m_showAll(true);
}

void CVyActionBarContextMenu::OnHideAll()
{
  if (m_showAll)
    m_showAll(false);
}
