// The database extension's remaining hooks: modification filters, objects changed through the
// automation interface, add-ins loaded when the library needs them, the plot device.
#include "moduleservices/cvydbextensionimpl.h"

#include "DbLayout.h"
#include "DbViewport.h"
#include "DbViewportTableRecord.h"
#include "Gi/GiWorldDraw.h"
#include "cvyaccessors.h"
#include "cvygsviewgate.h"
#include "cvyundocontroller.h"
#include "vycurveshelper.h"
#include "cvyappinfo.h"
#include "cvyapplications.h"
#include "cvyhostappservices.h"
#include "cvymodificationfilter.h"
#include "cvyplotconfig.h"
#include "cvysystemservices.h"

namespace
{
// DEVOPTIONS bit 20: the automation update hook is off.
constexpr int kNoAutomationUpdates = 0x100000;
} // namespace

void CVyDbExtensionImpl::AddModificationFilter(CVyDbModificationFilter* filter)
{
  CVyModificationFilterManager::GetManager()->AddFilter(filter);
}

void CVyDbExtensionImpl::RemoveModificationFilter(CVyDbModificationFilter* filter)
{
  CVyModificationFilterManager::GetManager()->RemoveFilter(filter);
}

OdDbObjectIdArray CVyDbExtensionImpl::ApplyModificationFilters(const OdDbObjectIdArray& ids)
{
  return CVyModificationFilterManager::GetManager()->FilterObjects(ids);
}

bool CVyDbExtensionImpl::OnCOMObjectUpdate(const OdDbObject* object)
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  if (host && (host->getDEVOPTIONS() & kNoAutomationUpdates))
    return false;
  if (!object)
    return true;
  // Viewports and layouts bring their own view updates.
  if (object->isKindOf(OdDbViewport::desc()) || object->isKindOf(OdDbViewportTableRecord::desc()) ||
      object->isKindOf(OdDbLayout::desc()))
    return true;
  // The view updates of the document's input point manager are not kept apart in this build:
  // its views update as the change reaches them.
  return true;
}

bool CVyDbExtensionImpl::AutoloadApp(const OdString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyApplications* applications = hub ? hub->GetVyApplications() : nullptr;
  const CVyString app(name);
  CVyAppInfo* info = applications ? applications->FindApplication(app) : nullptr;
  if (!info)
    return false;
  // Only a registered application that is not loaded is loaded; one whose load failed is not
  // tried again.
  if (info->GetStatus() == CVyAppInfo::kStatusNotLoaded) {
    info = applications->LoadApplication(nullptr, app);
    if (!info)
      return false;
  }
  return info->GetStatus() == CVyAppInfo::kStatusLoaded;
}

void CVyDbExtensionImpl::OnSetPlotDevice(const OdString& deviceName)
{
  CVyPlPlotConfigManager* manager = GetPlotConfigManager();
  CVyPlPlotConfig* config = manager ? manager->GetCurrentPlotConfig() : nullptr;
  const CVyString wanted(deviceName);
  if (config && config->GetDeviceName().toQString().compare(wanted.toQString(), Qt::CaseInsensitive) == 0)
    return;
  if (manager)
    manager->SetCurrentPlotDevice(wanted);
}

bool CVyDbExtensionImpl::IsHighlighted(OdGiCommonDraw* draw)
{
  // Only the render framework's own views know the highlight state of their pass.
  const CVyGsViewGate* gate = dynamic_cast<const CVyGsViewGate*>(draw);
  return gate && (gate->GetHighlightState() & 0xe) != 0;
}

unsigned int CVyDbExtensionImpl::GetRecordCount(OdDbUndoController* controller)
{
  const CVyUndoController* own = dynamic_cast<const CVyUndoController*>(controller);
  return own ? own->GetRecordCount() : 0;
}

std::vector<OdUInt8> CVyDbExtensionImpl::GetRecordData(OdDbUndoController* controller, unsigned int index)
{
  const CVyUndoController* own = dynamic_cast<const CVyUndoController*>(controller);
  if (!own || index >= own->GetRecordCount())
    return {};
  const QByteArray bytes = own->GetRecordData(index);
  return std::vector<OdUInt8>(bytes.constData(), bytes.constData() + bytes.size());
}

OdResult CVyDbExtensionImpl::GetPaperProperties(const OdDbPlotSettings* settings, OdGePoint3dArray& paper,
                                                OdGePoint3dArray& printable)
{
  return ::GetPaperProperties(settings, paper, printable);
}
