// Variables that are other names for a setting another variable, or the drawing, already holds.
// A write goes through that setting's own setter, so its check, announcements and undo record
// are the other variable's; a value it refuses raises the error under its own name.

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvyvariablespecial.h"

namespace
{
OdDbDatabase* activeDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}
} // namespace

// SELECTBOX: PICKBOX, taking the low 16 bits of the value.
template <>
int CVyVariableImpl::get<kAppVar_SELECTBOX, int>(const CVySysVariable<kAppVar_SELECTBOX, int>&)
{
  return HostServices()->getPICKBOX();
}

template <>
bool CVyVariableImpl::set<kAppVar_SELECTBOX, int>(CVySysVariable<kAppVar_SELECTBOX, int>*, int value,
                                                  const CVyString&, bool, int*)
{
  HostServices()->setPICKBOX(static_cast<short>(value));
  return true;
}

// AUTOSNAP: DYNASNAP, whose setter applies the same limit.
template <>
short CVyVariableImpl::get<kAppVar_AUTOSNAP, short>(const CVySysVariable<kAppVar_AUTOSNAP, short>&)
{
  return HostServices()->getDYNASNAP();
}

template <>
bool CVyVariableImpl::set<kAppVar_AUTOSNAP, short>(CVySysVariable<kAppVar_AUTOSNAP, short>*, short value,
                                                   const CVyString&, bool, short*)
{
  HostServices()->setDYNASNAP(value);
  return true;
}

// TEXTED: its own change first; DTEXTED follows only a value TEXTED took, so a refused value is
// reported as refused instead of passing silently.
template <>
short CVyVariableImpl::get<kAppVar_TEXTED, short>(const CVySysVariable<kAppVar_TEXTED, short>&)
{
  return HostServices()->getDTEXTED();
}

template <>
bool CVyVariableImpl::set<kAppVar_TEXTED, short>(CVySysVariable<kAppVar_TEXTED, short>* variable, short value,
                                                 const CVyString& name, bool valid, short* secondDestination)
{
  if (!set_impl<kAppVar_TEXTED, short>(variable, value, name, valid, secondDestination))
    return false;
  HostServices()->setDTEXTED(value);
  return true;
}

// UOSNAP: the object snap to PDF, DWF and DGN underlays; 2 while they differ.
template <>
short CVyVariableImpl::get<kAppVar_UOSNAP, short>(const CVySysVariable<kAppVar_UOSNAP, short>&)
{
  CVyHostAppServicesImpl* host = HostServices();
  const bool pdf = host->getPDFOSNAP();
  if (host->getDWFOSNAP() != pdf || host->getDGNOSNAP() != pdf)
    return 2;
  return pdf ? 1 : 0;
}

template <>
bool CVyVariableImpl::set<kAppVar_UOSNAP, short>(CVySysVariable<kAppVar_UOSNAP, short>* variable, short value,
                                                 const CVyString& name, bool valid, short* secondDestination)
{
  if (!set_impl<kAppVar_UOSNAP, short>(variable, value, name, valid, secondDestination))
    return false;
  CVyHostAppServicesImpl* host = HostServices();
  const bool on = value != 0;
  host->setPDFOSNAP(on);
  host->setDWFOSNAP(on);
  host->setDGNOSNAP(on);
  return true;
}

// OSNAPHATCH: bit 1 of OSOPTIONS, inverted (the bit set means hatches are ignored).
template <>
int CVyVariableImpl::get<kAppVar_OSNAPHATCH, int>(const CVySysVariable<kAppVar_OSNAPHATCH, int>&)
{
  return (HostServices()->getOSOPTIONS() & 1) ? 0 : 1;
}

template <>
bool CVyVariableImpl::set<kAppVar_OSNAPHATCH, int>(CVySysVariable<kAppVar_OSNAPHATCH, int>*, int value,
                                                   const CVyString&, bool valid, int*)
{
  if (!valid)
    return false;
  CVyHostAppServicesImpl* host = HostServices();
  const int options = host->getOSOPTIONS();
  host->setOSOPTIONS(value != 0 ? (options & ~1) : (options | 1));
  return true;
}

// DIMFIT: the active drawing's value. With no drawing open the variable keeps its own value, so
// a read or write then neither fails nor reaches a drawing that is not there.
template <>
short CVyVariableImpl::get<kAppVar_DIMFIT, short>(const CVySysVariable<kAppVar_DIMFIT, short>& variable)
{
  if (OdDbDatabase* db = activeDrawing())
    return static_cast<short>(db->dimfit());
  return variable.m_value;
}

template <>
bool CVyVariableImpl::set<kAppVar_DIMFIT, short>(CVySysVariable<kAppVar_DIMFIT, short>* variable, short value,
                                                 const CVyString& name, bool valid, short* secondDestination)
{
  if (!valid)
    return false;
  if (OdDbDatabase* db = activeDrawing()) {
    db->setDimfit(value);
    return true;
  }
  return set_impl<kAppVar_DIMFIT, short>(variable, value, name, valid, secondDestination);
}
