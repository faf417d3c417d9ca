#include "VyActionBarTracker.h"

#include "VyCustBlockAction.h"
#include "VyDbCustBlockEntity.h"
#include "VyDbCustBlockGraph.h"

#include "DbBlockTableRecord.h"

#include <algorithm>

namespace
{
// The parameter entity an action entity's action is connected to; null when there is none.
OdDbObjectId parameterEntityOf(const OdDbObjectId& actionEntityId)
{
  CVyDbCustBlockActionEntityPtr entity = CVyDbCustBlockActionEntity::cast(actionEntityId.openObject().get());
  if (entity.isNull())
    return OdDbObjectId();
  CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::cast(entity->GetAssociatedGraph().openObject().get());
  CVyCustBlockActionPtr action =
    graph.isNull() ? CVyCustBlockActionPtr() : CVyCustBlockAction::cast(graph->GetNode(entity->GetAssociatedElement()).get());
  if (action.isNull() || CVyCustBlockElement::IsNullId(action->GetParameter()))
    return OdDbObjectId();
  return CVyCustBlockElementUtilsPE::SearchForEntity(entity->ownerId(), action->GetParameter());
}
} // namespace

CVyActionBarTracker::CVyActionBarTracker() : CVyTracker(CVyString(QStringLiteral("ActionBar"))) {}
CVyActionBarTracker::~CVyActionBarTracker() = default;

void CVyActionBarTracker::OnActionEntityAdded(const OdDbObjectId& entityId)
{
  const OdDbObjectId parameter = parameterEntityOf(entityId);
  if (parameter.isNull())
    return;
  // An entity whose action moved to another parameter leaves its old bar.
  OnActionEntityRemoved(entityId);
  Bar& bar = m_bars[parameter];
  bar.icons.push_back(entityId);
}

void CVyActionBarTracker::OnActionEntityRemoved(const OdDbObjectId& entityId)
{
  for (auto it = m_bars.begin(); it != m_bars.end();) {
    std::vector<OdDbObjectId>& icons = it->second.icons;
    icons.erase(std::remove(icons.begin(), icons.end(), entityId), icons.end());
    it = icons.empty() ? m_bars.erase(it) : std::next(it);
  }
}

void CVyActionBarTracker::ShowIcons(const OdDbObjectId& id)
{
  auto it = m_bars.find(id);
  if (it != m_bars.end())
    it->second.shown = true;
}

void CVyActionBarTracker::HideIcons(const OdDbObjectId& id)
{
  auto it = m_bars.find(id);
  if (it != m_bars.end())
    it->second.shown = false;
}

void CVyActionBarTracker::ResetIcons(const OdDbObjectId& id)
{
  auto it = m_bars.find(id);
  if (it != m_bars.end()) {
    it->second.offsetX = 20;
    it->second.offsetY = -20;
  }
}

void CVyActionBarTracker::ShowAllIcons()
{
  for (auto& bar : m_bars)
    bar.second.shown = true;
}

void CVyActionBarTracker::HideAllIcons()
{
  for (auto& bar : m_bars)
    bar.second.shown = false;
}

void CVyActionBarTracker::ResetAllIcons()
{
  for (auto& bar : m_bars) {
    bar.second.offsetX = 20;
    bar.second.offsetY = -20;
  }
}
