#include "VyCustBlockAction.h"

#include "VyCustBlockElementImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CVyCustBlockAction, CVyCustBlockElement)

namespace
{
class CVyCustBlockActionImpl : public CVyCustBlockElementImpl
{
public:
  int m_pointIndex = -1;
};

CVyCustBlockActionImpl* actionImpl(const CVyCustBlockElement* e)
{
  // Every action made here carries the action's private part.
  return dynamic_cast<CVyCustBlockActionImpl*>(
    const_cast<CVyCustBlockElementImpl*>(CVyCustBlockElementImpl::GetImplBase(e)));
}
} // namespace

CVyCustBlockAction::CVyCustBlockAction() : CVyCustBlockElement(new CVyCustBlockActionImpl) {}
CVyCustBlockAction::CVyCustBlockAction(CVyCustBlockElementImpl* impl) : CVyCustBlockElement(impl) {}

bool CVyCustBlockAction::HasParameterPointIndex() const { return GetParameterPointIndex() >= 0; }
bool CVyCustBlockAction::IsParameterPointIndexReadOnly() const { return false; }

int CVyCustBlockAction::GetParameterPointIndex() const
{
  AssertReadEnabled();
  const CVyCustBlockActionImpl* d = actionImpl(this);
  return d ? d->m_pointIndex : -1;
}

void CVyCustBlockAction::SetParameterPointIndex(int index)
{
  CVyCustBlockActionImpl* d = actionImpl(this);
  if (!d || d->m_pointIndex == index)
    return;
  AssertWriteEnabled();
  d->m_pointIndex = index;
}
