/*
 * Saves and restores the graph's grip cycling order as part of a node's DWG data. The order itself
 * lives in the graph's implementation object, not in this element, so both methods need the graph
 * to carry it. The two must stay in step: base class fields, then a count, then that many 32-bit
 * ids.
 */
#include "VyCustBlockSettingsElement.h"

#include "VyCustBlockElementImpl.h"
#include "VyDbCustBlockGraphImpl.h"

ODRX_DEFINE_MEMBERS(CVyCustBlockSettingsElement, CVyCustBlockElement)
ODRX_DEFINE_MEMBERS(CVyCustBlockGraphReactor, OdDbObjectReactor)

namespace
{
class CVyCustBlockSettingsElementImpl : public CVyCustBlockElementImpl
{};
} // namespace

CVyCustBlockSettingsElement::CVyCustBlockSettingsElement()
  : CVyCustBlockElement(new CVyCustBlockSettingsElementImpl)
{}

bool CVyCustBlockSettingsElement::IsUnique() const { return true; }

OdResult CVyCustBlockSettingsElement::dwgInFields(OdDbDwgFiler* filer, CVyDbCustBlockGraph* graph)
{
  const OdResult res = CVyCustBlockElement::dwgInFields(filer, graph);
  if (res != eOk)
    return res;
  OdInt32 n = 0;
  // A count that vyReadCount refuses ends the read before any memory is sized by it.
  if (!vyReadCount(filer, 4, n))
    return eDwgObjectImproperlyRead;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int& id : order)
    id = filer->rdInt32();
  // Only a whole order replaces the graph's.
  if (graph)
    graph->GetImpl()->m_cyclingOrder = order;
  return eOk;
}

void CVyCustBlockSettingsElement::dwgOutFields(OdDbDwgFiler* filer, const CVyDbCustBlockGraph* graph) const
{
  CVyCustBlockElement::dwgOutFields(filer, graph);
  const std::vector<int> none;
  // Without a graph an empty order is written, so the count is still there for dwgInFields to
  // read.
  const std::vector<int>& order = graph ? graph->GetImpl()->m_cyclingOrder : none;
  filer->wrInt32(static_cast<OdInt32>(order.size()));
  for (int id : order)
    filer->wrInt32(id);
}

// The notices do nothing by default, so a reactor overrides just those it needs.
void CVyCustBlockGraphReactor::OnElementAppended(const CVyDbCustBlockGraph*, const CVyCustBlockElement*) {}
void CVyCustBlockGraphReactor::OnElementRemoved(const CVyDbCustBlockGraph*, const int&) {}
void CVyCustBlockGraphReactor::OnElementModified(const CVyDbCustBlockGraph*, const CVyCustBlockElement*) {}
