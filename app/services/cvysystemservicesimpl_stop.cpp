// SDK shutdown: the modules by name in an order of their own, the SDK's editor given back, the
// application's services freed, then the runtime stopped. Every step stands on its own: one that
// fails is logged and the shutdown goes on, so that profiles and settings are still saved.
#include "cvysystemservicesimpl.h"

#include "cvysetvarvalidator.h"

#include "AECModuleNames.h"

#include <string>

#include <QString>

#include "RxInit.h"
#include "UnderlayModule.h"
#include "RxSysRegistry.h"
#include "cvyaccessors.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"

namespace
{
using Plan = CVyModuleLoadPlan;

void writeLog(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }
} // namespace

void CVySystemServicesImpl::UninitializeDWGDirect()
{
  // More stops than starts change nothing.
  if (m_nInitCount == 0)
    return;
  if (--m_nInitCount != 0)
    return;

  const std::string dgn = std::string("Unloading ") + Plan::kDgnUnderlayLabel;
  runGuarded(dgn.c_str(), [this]() {
    // Taken back first: a module that stays loaded must not keep the services freed below.
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
      OdRxModulePtr module = linker->getModule(OdString(Plan::kDgnUnderlay));
      if (auto* underlay = dynamic_cast<OdUnderlayModule*>(module.get()))
        underlay->setHostAppServices(nullptr);
    }
    m_modules.Unload(OdString(Plan::kDgnUnderlay), false);
  });
  const std::string pdf = std::string("Unloading ") + Plan::kPdfUnderlayLabel;
  runGuarded(pdf.c_str(), [this]() { m_modules.Unload(OdString(Plan::kPdfUnderlay), true); });
  OnDWGDirectUninitialized();
  runGuarded("Stopping the render base", [this]() { runAreaStep(CVyHubStep::UninitializeVyRenderBase); });
  runGuarded("Stopping the command base", [this]() { runAreaStep(CVyHubStep::UninitCommandsBase); });
  runGuarded("Stopping the graphics system", []() { odgsUninitialize(); });
  runGuarded("Stopping the SDK", []() { odUninitialize(); });
  m_pEditor.release();
  m_host->ClearTranslators();
}

void CVySystemServicesImpl::OnDWGDirectUninitialized()
{
  bool unused = false;
  for (const Plan::StopRow& row : Plan::Stop()) {
    const QString what = QStringLiteral("Shutdown step %1").arg(row.step);
    runGuarded(what.toLatin1().constData(), [&]() {
      switch (row.kind) {
      case Plan::RowKind::Hub:
        runHubAction(row.action, unused);
        break;
      case Plan::RowKind::Area:
        runAreaStep(row.areaStep);
        break;
      case Plan::RowKind::Load:
        break;
      case Plan::RowKind::Unload:
        if (holds(row.when))
          m_modules.Unload(OdString(row.name), row.onlyWhenLoaded);
        break;
      }
    });
  }
}

void CVySystemServicesImpl::runStopAction(CVyHubAction action)
{
  switch (action) {
  case CVyHubAction::StopDestroySetVarValidator:
    CVySetVarValidator::DestroyValidator();
    break;
  case CVyHubAction::StopUnregisterCOM:
    if (g_pUnRegisterCOM)
      g_pUnRegisterCOM();
    break;
  case CVyHubAction::StopRestoreSdkEditor: {
    if (m_pEditor.isNull() || m_pSdkEditor.isNull())
      break;
    m_pEditor->CopyTo(m_pSdkEditor.get());
    m_pEditor->Clear();
    m_pEditor.release();
    OdRxDictionaryPtr registry = odrxSysRegistry();
    if (!registry.isNull()) {
      registry->putAt(OdString(ODED_EDITOR_OBJECT), m_pSdkEditor.get());
      registry->putAt(OdString(L"OdRxEvent"), m_pSdkEditor.get());
    }
    m_pSdkEditor.release();
    break;
  }
  case CVyHubAction::StopUnloadExtraModule:
    // Under the name it was loaded with; nothing when none was.
    m_modules.Unload(m_extraModuleName, false);
    m_extraModuleName = OdString();
    break;
  case CVyHubAction::StopUnloadArchitecturalModules:
    for (const wchar_t* base : AECModules::kUnloadOrder) {
      m_modules.Unload(OdString(base), false);
      for (int version = AECModules::kFirstVersion; version <= AECModules::kLastVersion; ++version) {
        m_modules.Unload(OdString(base) + OdString(std::to_wstring(version).c_str()), false);
      }
    }
    break;
  case CVyHubAction::StopDetachAutoModuleLoader:
    if (m_pAutoModuleLoader && odrxDynamicLinker())
      odrxDynamicLinker()->removeReactor(m_pAutoModuleLoader);
    break;
  case CVyHubAction::StopStopNetworking:
    writeLog(QStringLiteral("Uninitialize Networking"));
    runAreaStep(CVyHubStep::StopNetworking);
    break;
  case CVyHubAction::StopStopProfileManager:
    writeLog(QStringLiteral("Uninitialize Profile Manager"));
    runAreaStep(CVyHubStep::ProfileManagerUninitialized);
    break;
  case CVyHubAction::StopUnloadUnreferenced:
    if (OdRxDynamicLinker* linker = odrxDynamicLinker())
      linker->unloadUnreferenced();
    break;
  case CVyHubAction::StopUnregisterEditorClasses:
    if (CVyEditorReactor_private::desc())
      CVyEditorReactor_private::rxUninit();
    if (CVyEditorReactor::desc())
      CVyEditorReactor::rxUninit();
    if (CVyEditor::desc())
      CVyEditor::rxUninit();
    break;
  case CVyHubAction::StopDeleteHostAppServices:
    if (m_pHostAppServices) {
      CVyHostAppServices* services = m_pHostAppServices;
      m_pHostAppServices = nullptr;
      services->release();
    }
    break;
  case CVyHubAction::StopUnregisterHub:
    if (GetVySystemServices() == this)
      SetVySystemServices(nullptr);
    break;
  default:
    break;
  }
}
