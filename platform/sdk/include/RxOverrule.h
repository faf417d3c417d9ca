#pragma once

#include "RxObject.h"

// Base of overrules: objects that take over part of the behaviour of the objects of a class (and
// its subclasses) while overruling is on. Concrete kinds derive from it and are looked up by kind.
class ODSDK_EXPORT OdRxOverrule : public OdRxObject
{
  ODRX_DECLARE_MEMBERS(OdRxOverrule);

public:
  virtual bool isApplicable(const OdRxObject* overruledSubject) const = 0;

  // Registers the overrule on the class: first in the class's list unless addAtLast. False when
  // an argument is null or the overrule is already registered there. The class keeps a reference.
  static bool addOverrule(OdRxClass* cls, OdRxOverrule* overrule, bool addAtLast = false);
  static bool removeOverrule(OdRxClass* cls, OdRxOverrule* overrule);
  // Overruling is off at start-up; registered overrules are consulted only while it is on.
  static void setIsOverruling(bool on);
  static bool isOverruling();
  // The first applicable overrule of the given kind for the subject, looking at the subject's
  // class and then its parents; null when overruling is off or none applies.
  static OdRxOverrule* findOverrule(const OdRxObject* subject, const OdRxClass* overruleKind);
  static bool hasOverrule(const OdRxObject* subject, const OdRxClass* overruleKind);
};

using OdRxOverrulePtr = OdSmartPtr<OdRxOverrule>;
