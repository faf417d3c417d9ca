/*
 * Keeps one icon bar per parameter entity and lets the user hover, drag, click and right-click the
 * action icons in it. Notifications about added and removed action entities create, fill, empty
 * and drop bars in m_bars, which is keyed by parameter entity id. Update finds the icon under the
 * cursor, and DoAction then acts on that icon, so it relies on Update having run for the same
 * cursor position. DrawDDTracker paints the highlight and DrawTracker paints the icons and
 * selection frames over it. m_hovered and m_selected are plain pointers to items held by the bars,
 * so they have to be cleared before such an item is deleted.
 */
#include "VyActionBarTracker.h"

#include "Custblocks/Database/VyCustBlockAction.h"
#include "Custblocks/Database/VyCustBlockHostVars.h"
#include "Custblocks/Database/VyCustBlockParameter.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"
#include "Custblocks/Database/VyDbCustBlockEntity.h"
#include "Custblocks/Utils/VyCustBlockElementUtils.h"
#include "Custblocks/Database/VyDbCustBlockGraph.h"
#include "Custblocks/graphics/VyGiCustBlock.h"

#include "DbEntity.h"
#include "RxObjectImpl.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyhittestinfo.h"
#include "cvyhostappservices.h"
#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvypreferences.h"
#include "cvyprofilemanager.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyview.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace
{
// Lies in the range Qt leaves to applications, which starts at QEvent::User (1000), so it cannot
// collide with a built-in event type.
constexpr int kPropertiesForcedUpdateEvent = 1268;

// Red crosses at the parameter points the focused action follows.
class CVyCrossHighlighter : public OdGiDrawable
{
public:
  void SetPoints(const OdArray<OdGePoint3d>& points) { m_points = points; }
  OdUInt32 setAttributes(OdGiDrawableTraits*) const override { return kDrawableNone; }
  // Returning false tells the graphics system that the geometry depends on the view, which makes
  // it call viewportDraw for each viewport.
  bool worldDraw(OdGiWorldDraw*) const override { return false; }
  void viewportDraw(OdGiViewportDraw* draw) const override
  {
    OdCmColor red;
    red.setColorIndex(1);
    for (const OdGePoint3d& point : m_points)
      VyGiCustBlock::DrawFigure(draw, red, point, 10, VyGiCustBlock::kCross);
  }

private:
  OdArray<OdGePoint3d> m_points;
};

// The lowest byte is red, then green, then blue: 0x0000ff gives (255, 0, 0) and 0xff0000 gives (0,
// 0, 255). Bits above the 24th are ignored.
OdCmColor packedColor(unsigned int packed)
{
  OdCmColor color;
  color.setRGB(OdUInt8(packed & 0xff), OdUInt8((packed >> 8) & 0xff), OdUInt8((packed >> 16) & 0xff));
  return color;
}

// No command, script or LISP evaluation runs in the document.
bool idle(CVyDocument* document)
{
  // A null document or one without a command context counts as busy, so callers need no null check
  // of their own.
  CVyCommandContext* commands = document ? document->GetCommandContext() : nullptr;
  return commands && !commands->IsCommandActive() && !commands->IsScriptActive() && !commands->IsLISPActive();
}

CVySelectionSetImplPrivate* mainSelection(CVyDocument* document)
{
  return document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
}

CVyView* viewOf(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (hit && hit->GetVyView())
    return hit->GetVyView();
  return context ? context->GetVyView() : nullptr;
}

CVyDocument* documentOf(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (context && context->GetVyDocument())
    return context->GetVyDocument();
  return hit ? hit->GetVyDocument() : nullptr;
}

// A view that can show anything: one with a device size.
bool drawsTrackers(const CVyView* view) { return view && view->deviceWidth() > 0 && view->deviceHeight() > 0; }

CVyCustBlockActionPtr actionNode(const CVyDbCustBlockGraph* graph, const CVyDbCustBlockEntity* entity)
{
  return graph && entity ? CVyCustBlockAction::cast(graph->GetNode(entity->GetAssociatedElement()).get())
                         : CVyCustBlockActionPtr();
}

// The graph of the edited block: the one the entity belongs to, else the active block's (the
// block editor's own space; a session shown through a reference keeps model space active).
CVyDbCustBlockGraphPtr graphOf(const CVyDbCustBlockEntity* entity)
{
  // A null entity, or one whose graph cannot be opened or cast, falls through to the active graph
  // below. The result can still be null when there is no service.
  CVyDbCustBlockGraphPtr graph =
    entity ? CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject().get()) : CVyDbCustBlockGraphPtr();
  if (!graph.isNull())
    return graph;
  CVyCustBlockUtilsImpl* service = CVyCustBlockUtilsImpl::Get();
  return service ? service->GetActiveGraph(OdDb::kForRead) : CVyDbCustBlockGraphPtr();
}
} // namespace

CVyActionBarTracker::CVyActionBarTracker() : CVyTracker(CVyString(QStringLiteral("ActionBar"))) {}

CVyActionBarTracker::~CVyActionBarTracker() { Clear(); }

OdGeVector3d CVyActionBarTracker::StandardOffset()
{
  // The offset is in world units, since it is added to world positions. With a pixel size of 0.5
  // it is (10, -10, 0); y is negative because world y points up while the icons go below the
  // point.
  const double pixel = VyGiCustBlock::GetPixelSize(nullptr);
  return OdGeVector3d(20 * pixel, -20 * pixel, 0);
}

CVyActionBar* CVyActionBarTracker::GetActionBar(const OdDbObjectId& parameterEntityId) const
{
  const auto it = m_bars.find(parameterEntityId);
  return it == m_bars.end() ? nullptr : it->second.get();
}

void CVyActionBarTracker::Clear()
{
  // These point to items of the bars, so they are reset before the bars are destroyed.
  m_selected = nullptr;
  m_hovered = nullptr;
  m_dragging = false;
  m_bars.clear();
}

OdDbObjectId CVyActionBarTracker::GetParameterEntityId(const OdDbObjectId& actionEntityId)
{
  // The second argument also opens erased objects, so the parameter of an action that was just
  // erased can still be looked up. Anything that is not an action entity yields a null id.
  if (CVyDbCustBlockActionEntity::cast(actionEntityId.openObject(OdDb::kForRead, true).get()).isNull())
    return OdDbObjectId();
  return CVyActionBarItem(actionEntityId).GetParameterEntityId();
}

// Takes any entity id. An id that already keys a bar is a parameter, whose bar is refreshed; an
// action is put into its parameter's bar; others are ignored. Calling it again for an action
// already in the bar only updates its icon, so no duplicates arise.
void CVyActionBarTracker::OnActionEntityAdded(const OdDbObjectId& entityId)
{
  if (CVyActionBar* bar = GetActionBar(entityId)) {
    bar->UpdateVisiblity();
    bar->UpdatePosition(StandardOffset());
    return;
  }
  const OdDbObjectId parameter = GetParameterEntityId(entityId);
  if (parameter.isNull())
    return;
  // An action moved to another parameter leaves the bar it was in.
  for (auto& other : m_bars)
    if (other.first != parameter && other.second->HasItem(entityId)) {
      // This may erase the map entry the loop stands on, so the loop must be left right after it.
      OnActionEntityRemovedFrom(other.second.get(), entityId);
      break;
    }
  CVyActionBar* bar = GetActionBar(parameter);
  if (!bar) {
    auto made = std::make_unique<CVyActionBar>(parameter, StandardOffset());
    made->UpdateVisiblity();
    // The raw pointer is taken before the move. It stays valid, because moving a unique_ptr does
    // not move the object it owns.
    bar = made.get();
    m_bars[parameter] = std::move(made);
  }
  if (CVyActionBarItem* item = bar->HasItem(entityId))
    item->Update();
  else
    bar->AppendItem(entityId);
  if (bar->GetItemCount() == 0)
    m_bars.erase(parameter);
}

// Takes one icon out of a bar and deletes it. The bar itself is destroyed when that was its last
// icon, so callers must not use the pointer afterwards.
void CVyActionBarTracker::OnActionEntityRemovedFrom(CVyActionBar* bar, const OdDbObjectId& entityId)
{
  CVyActionBarItem* item = bar ? bar->HasItem(entityId) : nullptr;
  if (item) {
    // A drag works on the hovered icon, so it ends together with that icon.
    if (item == m_hovered) {
      m_hovered = nullptr;
      m_dragging = false;
    }
    if (item == m_selected)
      m_selected = nullptr;
    // RemoveItem only detaches the item from the bar; deleting it is left to the next statement.
    bar->RemoveItem(item);
    delete item;
  }
  if (bar && bar->GetItemCount() == 0)
    m_bars.erase(bar->GetParameterEntityId());
}

void CVyActionBarTracker::OnActionEntityRemoved(const OdDbObjectId& entityId)
{
  CVyActionBar* bar = GetActionBar(GetParameterEntityId(entityId));
  if (!bar || !bar->HasItem(entityId)) {
    // The connection may be gone already: find the bar holding the icon.
    bar = nullptr;
    for (auto& entry : m_bars)
      if (entry.second->HasItem(entityId)) {
        bar = entry.second.get();
        break;
      }
  }
  if (bar)
    OnActionEntityRemovedFrom(bar, entityId);
}

void CVyActionBarTracker::ShowIcons(const OdDbObjectId& id)
{
  if (CVyActionBar* bar = GetActionBar(id))
    bar->SetVisible(true);
}

void CVyActionBarTracker::HideIcons(const OdDbObjectId& id)
{
  if (CVyActionBar* bar = GetActionBar(id))
    bar->SetVisible(false);
}

void CVyActionBarTracker::ResetIcons(const OdDbObjectId& id)
{
  if (CVyActionBar* bar = GetActionBar(id))
    bar->ResetPosition(StandardOffset());
}

void CVyActionBarTracker::ShowAllIcons()
{
  for (auto& bar : m_bars)
    bar.second->SetVisible(true);
}

void CVyActionBarTracker::HideAllIcons()
{
  for (auto& bar : m_bars)
    bar.second->SetVisible(false);
}

void CVyActionBarTracker::ResetAllIcons()
{
  const OdGeVector3d offset = StandardOffset();
  for (auto& bar : m_bars)
    bar.second->ResetPosition(offset);
}

// Refreshes the hover state and m_eager, which is set while a drag runs or a button is pressed
// over an icon. During a drag the hovered icon is left as it is, because the cursor may run ahead
// of the bar and a new hit test could lose it. The result is 0 on each path.
int CVyActionBarTracker::Update(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  CVyDocument* document = documentOf(context, hit);
  if (document)
    m_document = document;
  const bool active = idle(document);
  if (m_dragging) {
    // A command, script or LISP evaluation that starts ends the drag where the bar is.
    m_dragging = m_eager = active;
    if (!active)
      m_hovered = nullptr;
    return 0;
  }
  m_eager = false;
  m_hovered = nullptr;
  if (!active || !hit)
    return 0;
  const QPointF cursor(hit->GetCursorPosition());
  const CVyView* view = viewOf(context, hit);
  // Bars are tested in map order and the first hit wins, so at most one icon is hovered even where
  // bars overlap.
  for (auto& bar : m_bars)
    if (CVyActionBarItem* item = bar.second->SelectItem(cursor, view)) {
      m_hovered = item;
      break;
    }
  if (m_hovered && (hit->IsLeftButtonPressed() || hit->IsRightButtonPressed()))
    m_eager = true;
  return 0;
}

// Handles press, move and release of one gesture over several calls. A left press on an icon
// starts a drag, later calls move the bar, and the release either counts as a click or stores the
// new position. Returns true when the input was used by an icon.
bool CVyActionBarTracker::DoAction(CVyTrackerContext* context, CVyHitTestInfo* hit)
{
  if (!hit)
    return false;
  CVyDocument* document = documentOf(context, hit);
  if (document)
    m_document = document;
  CVyView* view = viewOf(context, hit);
  const QPointF p(hit->GetCursorPosition());
  CVyActionBar* bar = nullptr;
  if (!m_dragging && hit->IsLeftButtonPressed() && m_hovered && view) {
    bar = GetActionBar(m_hovered->GetParameterEntityId());
    // The start position is kept so that each later move is computed from it and not from the
    // previous step, which avoids accumulating rounding errors.
    if (bar)
      m_barStartPosition = bar->GetPosition();
    m_dragging = true;
    m_pressPoint = p;
    m_pressWorldPoint = view->ScreenToWorld(p);
  }
  if (!m_dragging) {
    if (!m_hovered)
      return false;
    if (hit->IsRightButtonPressed()) {
      // The callback captures this, so it must not be called once the tracker is gone. It applies
      // to the bars that exist when the entry is chosen, not when the menu opens.
      CVyActionBarContextMenu::PopupMenu(m_hovered->GetActionEntityId(), [this](bool show) {
        for (auto& entry : m_bars)
          entry.second->SetVisible(show);
      });
      return true;
    }
    return false;
  }
  if (!m_hovered)
    return false;
  if (!bar)
    bar = GetActionBar(m_hovered->GetParameterEntityId());
  const bool released = hit->IsLeftButtonReleased();
  // qFuzzyCompare is relative, so its tolerance shrinks to nothing near zero. Adding 1 to both
  // sides keeps the test usable at coordinate 0.
  const bool samePixel = qFuzzyCompare(p.x() + 1, m_pressPoint.x() + 1) && qFuzzyCompare(p.y() + 1, m_pressPoint.y() + 1);
  if (released && samePixel) {
    // A click: the hovered action becomes the selected one, or a click on it again lets it go.
    CVySelectionSetImplPrivate* selection = mainSelection(document);
    // The previously selected action leaves the main selection set first, both when another icon
    // was clicked and when the same one was clicked again.
    if (selection && m_selected && selection->IsMember(m_selected->GetActionEntityId()))
      selection->Remove(m_selected->GetActionEntityId());
    if (m_selected == m_hovered) {
      m_selected = nullptr;
    } else {
      if (selection)
        selection->Add(m_hovered->GetActionEntityId());
      m_selected = m_hovered;
    }
    CVySystemServices* hub = GetVySystemServices();
    CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
    // The event is queued, so it is handled after this function has returned to the event loop,
    // and Qt deletes it after delivery.
    if (QWidget* window = frame ? frame->GetVyWidget() : nullptr)
      QCoreApplication::postEvent(window, new QEvent(static_cast<QEvent::Type>(kPropertiesForcedUpdateEvent)));
  } else if (bar && view) {
    // Moves the bar by the world distance since the press. With a start of (10, 5), a press at
    // (12, 6) and the cursor now at (15, 6), the bar goes to (13, 5).
    bar->SetPosition(m_barStartPosition + (view->ScreenToWorld(p) - m_pressWorldPoint));
  }
  if (released) {
    // The final position was set just above, so the save stores the place of release. A plain
    // click saves nothing.
    if (!samePixel && bar)
      bar->SavePosition();
    m_dragging = false;
  }
  return true;
}

void CVyActionBarTracker::OnMainSelectionSetChanged()
{
  if (!m_selected)
    return;
  // No context is passed in here, so the document remembered by Update or DoAction is used.
  // Without a selection set the icon is deselected as well.
  CVySelectionSetImplPrivate* selection = mainSelection(m_document);
  if (!selection || !selection->IsMember(m_selected->GetActionEntityId()))
    m_selected = nullptr;
}

void CVyActionBarTracker::DrawTracker(CVyTrackerContext* context)
{
  CVyView* view = context ? context->GetVyView() : nullptr;
  QPainter* painter = context ? context->GetPainter() : nullptr;
  if (!drawsTrackers(view))
    return;
  // The highlight (DrawDDTracker) was drawn into this context just before, so the icons lie on it.
  if (!painter)
    return;
  for (auto& bar : m_bars)
    bar.second->Draw(*painter, view, m_hovered, m_selected);
  CVyActionBarItem* item = focused();
  if (!item)
    return;
  CVyDbCustBlockEntityPtr entity = CVyDbCustBlockEntity::cast(item->GetActionEntityId().openObject().get());
  CVyDbCustBlockGraphPtr graph = graphOf(entity);
  CVyCustBlockActionPtr action = actionNode(graph, entity);
  if (action.isNull())
    return;
  const QColor blue(0, 0, 255);
  for (unsigned i = 0; i < action->GetRequiredSelectionSetCount(); ++i) {
    const OdArray<OdGePoint3d>& frame = action->GetSelectionDefinition(i);
    // A frame needs two points at least: opposite corners for a rectangle, or one segment for a
    // polygon.
    if (frame.size() < 2)
      continue;
    if (action->IsRectangleSelection(i)) {
      VyGiCustBlock::DrawRectQt(view, painter, frame[0], frame[1], blue, VyGiCustBlock::kDotted);
    } else if (action->IsPolygonSelection(i)) {
      // Works on a copy, so the closing point is not added to the action's own definition. Four
      // points become five, the last equal to the first; two points stay an open line.
      OdArray<OdGePoint3d> points = frame;
      if (points.size() >= 3)
        points.append(points[0]);
      VyGiCustBlock::DrawPolylineQt(view, painter, points, blue, VyGiCustBlock::kDotted);
    }
  }
}

// Draws what the focused action relates to: its parameter, the entities it depends on and the
// parameter point it follows. Each part is left out on its own when its object cannot be resolved.
void CVyActionBarTracker::DrawDDTracker(CVyTrackerContext* context)
{
  CVyActionBarItem* item = focused();
  if (!context || !drawsTrackers(context->GetVyView()) || !item)
    return;
  CVyHostAppServices* app = VyCustBlockHostVars::AppServices();
  const bool dependencies = app && app->getBDEPENDENCYHIGHLIGHT() != 0;
  CVyDbCustBlockEntityPtr actionEntity = CVyDbCustBlockEntity::cast(item->GetActionEntityId().openObject().get());
  const OdDbObjectId parameterId = item->GetParameterEntityId();
  CVyDbCustBlockParameterEntityPtr parameterEntity =
    CVyDbCustBlockParameterEntity::cast(parameterId.openObject().get());
  CVyDbCustBlockGraphPtr graph = graphOf(actionEntity);
  CVyCustBlockActionPtr action = actionNode(graph, actionEntity);
  CVyCustBlockParameterPtr parameter =
    graph.isNull() || parameterEntity.isNull()
      ? CVyCustBlockParameterPtr()
      : CVyCustBlockParameter::cast(graph->GetNode(parameterEntity->GetAssociatedElement()).get());
  OdArray<OdGePoint3d> crosses;
  OdDbObjectIdArray dependents;
  if (!action.isNull() && !parameter.isNull()) {
    if (!action->IsParameterPointIndexReadOnly())
      crosses.append(parameter->GetDefinedPosition(unsigned(action->GetParameterPointIndex())));
    // Dependents are collected only while an icon is selected, so merely hovering one does not
    // highlight them.
    if (dependencies && m_selected) {
      CVyCustBlockElementUtilsPEPtr utils = CVyCustBlockElementUtilsPE::Of(action.get());
      for (unsigned i = 0; i < action->GetRequiredSelectionSetCount(); ++i) {
        const OdDbObjectIdArray entities = action->GetEntities(i);
        for (const OdDbObjectId& id : entities)
          dependents.append(id);
        if (utils.isNull())
          continue;
        // Elements are graph node numbers, not entities, so each is looked up among the entities
        // of the block that owns the action; those without an entity are skipped.
        for (int element : action->GetElements(i)) {
          const OdDbObjectId found = CVyCustBlockElementUtilsPE::SearchForEntity(actionEntity->ownerId(), element);
          if (!found.isNull())
            dependents.append(found);
        }
      }
    }
  }
  // The parameter in the highlight colour, through a copy: the drawing stays as it is.
  if (!parameterEntity.isNull()) {
    CVyDbCustBlockParameterEntityPtr copy = CVyDbCustBlockParameterEntity::cast(parameterEntity->clone().get());
    if (!copy.isNull()) {
      CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
      // Falls back to white without display preferences; otherwise a selected icon and a merely
      // hovered one give different colours.
      const unsigned int packed =
        !display ? 0xffffffu : (m_selected ? display->GetSelectedEntityColor() : display->GetDynamicHighlightColor());
      copy->SetColorOverride(true, packedColor(packed));
      context->DrawDrawable(copy.get(), OdGeMatrix3d::kIdentity, CVyTrackerContext::kPlain, false);
    }
  }
  for (const OdDbObjectId& id : dependents) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
    if (!entity.isNull())
      context->DrawDrawable(entity.get(), OdGeMatrix3d::kIdentity, CVyTrackerContext::kHighlighted, false);
  }
  if (!crosses.isEmpty()) {
    // Its own copy of the points: a context may draw what it was given after this returns.
    OdSmartPtr<CVyCrossHighlighter> highlighter = OdRxObjectImpl<CVyCrossHighlighter>::createObject();
    highlighter->SetPoints(crosses);
    context->DrawDrawable(highlighter.get(), OdGeMatrix3d::kIdentity, CVyTrackerContext::kHighlighted, false);
  }
}
