/*
 * Registers overrules on classes and finds the one that applies to an object. Adding and removing
 * go to the class's own implementation object, while findOverrule reads the lists along the parent
 * chain. Nothing is found until setIsOverruling(true), though overrules can be registered before
 * that.
 */
#include "RxOverrule.h"

#include <atomic>

#include "RxClassImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxOverrule, OdRxObject)

namespace
{
std::atomic<bool> g_overruling{false};

// Gives null for a null class too, which makes adding and removing return false.
OdRxClassImpl* implOf(OdRxClass* cls) { return dynamic_cast<OdRxClassImpl*>(cls); }
} // namespace

bool OdRxOverrule::addOverrule(OdRxClass* cls, OdRxOverrule* overrule, bool addAtLast)
{
  OdRxClassImpl* impl = implOf(cls);
  return impl && overrule && impl->addOverrule(overrule, addAtLast);
}

bool OdRxOverrule::removeOverrule(OdRxClass* cls, OdRxOverrule* overrule)
{
  OdRxClassImpl* impl = implOf(cls);
  return impl && overrule && impl->removeOverrule(overrule);
}

void OdRxOverrule::setIsOverruling(bool on) { g_overruling = on; }

bool OdRxOverrule::isOverruling() { return g_overruling; }

OdRxOverrule* OdRxOverrule::findOverrule(const OdRxObject* subject, const OdRxClass* overruleKind)
{
  if (!g_overruling || !subject || !overruleKind)
    return nullptr;
  // Starts at the object's own class and moves up, so an applicable overrule there wins over one
  // on a parent. Within a class the first match in list order wins.
  for (const OdRxClass* cls = subject->isA(); cls; cls = cls->myParent()) {
    for (OdRxOverrule* ov : cls->overrules())
      if (ov->isKindOf(overruleKind) && ov->isApplicable(subject))
        return ov;
  }
  return nullptr;
}

bool OdRxOverrule::hasOverrule(const OdRxObject* subject, const OdRxClass* overruleKind)
{
  return findOverrule(subject, overruleKind) != nullptr;
}
