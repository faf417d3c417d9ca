// Display settings that refuse some values for a reason outside the value (the open drawings,
// SDI, the render hardware) and that drag a partner variable along. A guard's refusal is told on
// the active drawing's command line and reported as a refusal, so that the caller does not take
// the unchanged value for set.

#include <QCoreApplication>

#include "cvyaccessors.h"
#include "startup/cvyapplication.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyvariablespecial.h"

namespace
{
// The translated message on the command line of the active drawing; nothing without one.
void tellActiveDrawing(const char* text)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyUserIO* io = document ? document->GetVyUserIO() : nullptr;
  if (io)
    io->Write(CVyString(QCoreApplication::translate("CVyVariableImpl", text)));
}

// The selection effect 1 needs the render device's glow highlight; every other value the plain
// one. Before a device's gate is installed only the plain kinds are there.
bool isHighlightSupported(short value)
{
  const auto kind =
    value == 1 ? CVyRenderBaseGateImpl::kHighlightGlow : CVyRenderBaseGateImpl::kHighlightDashed;
  const CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate();
  return gate ? gate->IsHighlightSupported(kind) : kind != CVyRenderBaseGateImpl::kHighlightGlow;
}

const char* const kColoredHighlightNotSupported =
  "Colored entity highlighting is not supported by detected hardware.";
} // namespace

// SDI: on only while at most one drawing is open. FILETABSTATE goes to 0 before SDI goes on and
// back to 1 after it went off, each a change of its own.
template <>
bool CVyVariableImpl::set<kAppVar_SDI, bool>(CVySysVariable<kAppVar_SDI, bool>* variable, bool value,
                                             const CVyString& name, bool valid, bool* secondDestination)
{
  if (variable->m_value == value)
    return true;
  CVyHostAppServicesImpl* host = HostServices();
  if (value) {
    CVySystemServices* hub = GetVySystemServices();
    CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
    if (manager && manager->GetDocumentCount() >= 2) {
      tellActiveDrawing("The SDI variable cannot be reset unless there is only one drawing open.");
      return false;
    }
    host->setFILETABSTATE(0);
    return set_impl(variable, value, name, valid, secondDestination);
  }
  if (!set_impl(variable, value, name, valid, secondDestination))
    return false;
  host->setFILETABSTATE(1);
  return true;
}

// FILETABSTATE: no file tabs while SDI is on, nor under automation when the File menu is left out.
template <>
short CVyVariableImpl::get<kAppVar_FILETABSTATE, short>(
  const CVySysVariable<kAppVar_FILETABSTATE, short>& variable)
{
  const CVyApplication* application = GetApp();
  const CVyResources* resources = GetVyResources();
  if (application && application->IsAutomation() && resources && resources->NoFileMenuUnderAutomation())
    return 0;
  if (HostServices()->getSDI())
    return 0;
  return variable.m_value;
}

template <>
bool CVyVariableImpl::set<kAppVar_FILETABSTATE, short>(CVySysVariable<kAppVar_FILETABSTATE, short>* variable,
                                                       short value, const CVyString& name, bool valid,
                                                       short* secondDestination)
{
  if (value != 0 && HostServices()->getSDI()) {
    tellActiveDrawing("Value not supported when SDI = 1");
    return false;
  }
  return set_impl(variable, value, name, valid, secondDestination);
}

// SELECTIONEFFECT and PRESELECTIONEFFECT keep one value: the partner follows an accepted change
// (its own change then finds this one holding the value already and stops).
namespace
{
template <int ID>
bool setSelectionEffect(CVySysVariable<ID, short>* variable, short value, const CVyString& name, bool valid,
                        short* secondDestination, short (CVyHostAppServicesImpl::*getPartner)() const,
                        void (CVyHostAppServicesImpl::*setPartner)(short))
{
  if (!isHighlightSupported(value)) {
    tellActiveDrawing(kColoredHighlightNotSupported);
    return false;
  }
  if (!CVyVariableImpl::set_impl(variable, value, name, valid, secondDestination))
    return false;
  CVyHostAppServicesImpl* host = CVyVariableImpl::HostServices();
  if ((host->*getPartner)() != value)
    (host->*setPartner)(value);
  return true;
}
} // namespace

template <>
bool CVyVariableImpl::set<kAppVar_SELECTIONEFFECT, short>(
  CVySysVariable<kAppVar_SELECTIONEFFECT, short>* variable, short value, const CVyString& name, bool valid,
  short* secondDestination)
{
  return setSelectionEffect(variable, value, name, valid, secondDestination,
                            &CVyHostAppServicesImpl::getPRESELECTIONEFFECT,
                            &CVyHostAppServicesImpl::setPRESELECTIONEFFECT);
}

template <>
bool CVyVariableImpl::set<kAppVar_PRESELECTIONEFFECT, short>(
  CVySysVariable<kAppVar_PRESELECTIONEFFECT, short>* variable, short value, const CVyString& name, bool valid,
  short* secondDestination)
{
  return setSelectionEffect(variable, value, name, valid, secondDestination,
                            &CVyHostAppServicesImpl::getSELECTIONEFFECT,
                            &CVyHostAppServicesImpl::setSELECTIONEFFECT);
}
