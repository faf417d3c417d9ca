#pragma once

// What the converter kinds' sources share: the class registration of a converter and the step
// that finds a source node and its destination as the kinds they are converted between.
#include "VyElementConverter.h"

#define VY_DEFINE_CONVERTER(Class, Parent)                                                            \
  ODRX_DEFINE_RTTI_MEMBERS(Class, Parent)                                                             \
  OdRxObjectPtr Class::pseudoConstructor() { return OdRxObjectPtr(RXIMPL_CONSTR(Class)); }            \
  ODRX_DEFINE_INIT_MEMBERS(Class, Parent, "VyCustBlockConverter::" #Class, &Class::pseudoConstructor, \
                           OdDb::kDHL_CURRENT, 0, 0, "", "", 0)

namespace VyCustBlockConverter::support
{
inline unsigned long nodeIdOf(const OdDbEvalExprPtr& source) { return static_cast<unsigned long>(source->nodeId()); }

// The source as Src and its destination as Dest; false unless both are there.
template <class Src, class Dest>
bool take(Context* context, const OdDbEvalExprPtr& source, OdSmartPtr<Src>& src, OdSmartPtr<Dest>& dest)
{
  if (!context || source.isNull())
    return false;
  src = Src::cast(source.get());
  if (src.isNull())
    return false;
  dest = Dest::cast(context->GetDestNode(nodeIdOf(source)).get());
  return !dest.isNull();
}
} // namespace VyCustBlockConverter::support
