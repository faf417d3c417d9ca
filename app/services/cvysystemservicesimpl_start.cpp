// SDK start: the runtime, the application's editor and services, and the modules by name in
// their fixed order (cvysystemservicesimpl.def).
#include "cvysystemservicesimpl.h"

#include <cstdio>

#include "cvysetvarvalidator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "DbExtension.h"
#include "EdCommandStack.h"
#include "OdCharMapper.h"
#include "RxInit.h"
#include "RxOverrule.h"
#include "RxSysRegistry.h"
#include "RxThreadPoolService.h"
#include "UnderlayModule.h"
#include "cvyaccessors.h"
#include "cvyaddinregistrations.h"
#include "cvycip.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvymessagebox.h"
#include "cvyprofilemanager.h"
#include "cvyresources.h"
#include "services/cvystartupswitches.h"
#include "services/cvysystemfilesimpl.h"
#include "cvytestutils.h"
#include "cvyutils.h"

namespace
{
using Plan = CVyModuleLoadPlan;

void writeLog(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Conditions and loads
// ---------------------------------------------------------------------------------------------

bool CVySystemServicesImpl::isHidden() const
{
  // Without a switches object the program counts as not hidden; isAutomation answers in the same
  // way.
  const CVyStartupSwitches* switches = m_host->GetStartupSwitches();
  return switches && switches->IsHidden();
}

bool CVySystemServicesImpl::isAutomation() const
{
  const CVyStartupSwitches* switches = m_host->GetStartupSwitches();
  return switches && switches->IsAutomation();
}

bool CVySystemServicesImpl::isActiveX() const { return m_host->IsActiveX(); }

// Asked when a load row is reached, not once for the whole start. If the application begins to
// exit halfway through, the later rows marked NotExiting no longer load their modules.
bool CVySystemServicesImpl::holds(CVyHubCondition condition) const
{
  // The resources may be absent. The two conditions that read them, PropertiesTool and Cloud, then
  // answer false, so their modules are left out.
  const CVyResources* resources = GetVyResources();
  switch (condition) {
  case CVyHubCondition::Always:
    return true;
  case CVyHubCondition::NotHidden:
    return !isHidden();
  case CVyHubCondition::NotActiveX:
    return !isActiveX();
  case CVyHubCondition::NotActiveXNotHidden:
    return !isActiveX() && !isHidden();
  case CVyHubCondition::NotExiting:
    return !IsApplicationExiting();
  case CVyHubCondition::NotExitingNotHidden:
    return !IsApplicationExiting() && !isHidden();
  case CVyHubCondition::PropertiesTool:
    return !CVyTestUtils::IsATFMode() && resources && resources->WantsPropertiesTool();
  case CVyHubCondition::Cloud:
    return resources && resources->IsCloudEnabled();
  }
  // A value outside the cases above answers false, so its module is not loaded.
  return false;
}

void CVySystemServicesImpl::runAreaStep(CVyHubStep step) { m_host->RunStep(step); }

// Gives the full path in the program's folder, or an empty string if no extra module is named.
// StartLoadExtraModule tests the name itself before it asks for the path.
CVyString CVySystemServicesImpl::extraModuleFile() const
{
  const CVyResources* resources = GetVyResources();
  const QString name = resources ? resources->GetExtraModule().toQString() : QString();
  if (name.isEmpty())
    return CVyString();
  return CVyModuleLoader::ModuleFileIn(QCoreApplication::applicationDirPath(), name);
}

// Records one failure in the log, on stderr and in the lists. It does not stop the start: the
// caller has to set its own failed flag, which StartReportModuleFailure reads later.
void CVySystemServicesImpl::moduleLoadFailed(const QString& module, bool essential, const QString& reason)
{
  const QString line =
    essential
      ? QCoreApplication::translate("CVySystemServicesImpl", "The essential module %1 could not be loaded: %2")
          .arg(module, reason)
      : QCoreApplication::translate("CVySystemServicesImpl", "The module %1 could not be loaded: %2").arg(module, reason);
  writeLog(line);
  // stdout is emptied first so that the message keeps its place when both streams go to the same
  // terminal or file.
  std::fflush(stdout);
  std::fprintf(stderr, "noru: %s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
  // An essential failure goes into both lists: this one feeds the text of showModulesFailure, the
  // other is handed out by TakeModuleLoadFailures.
  if (essential)
    m_essentialFailures << line;
  m_moduleFailures << line;
}

// Hands each failure out once: the swap empties the member, so a second call returns an empty list
// until another module fails. The essential failures are kept apart and stay available for the
// message box.
QStringList CVySystemServicesImpl::TakeModuleLoadFailures()
{
  QStringList taken;
  taken.swap(m_moduleFailures);
  return taken;
}

// Only shows the box; the callers follow it with ExitApplication. After a runtime error no module
// may have been recorded, and the text then ends after the two general sentences.
void CVySystemServicesImpl::showModulesFailure()
{
  QString text =
    QCoreApplication::translate("CVySystemServicesImpl",
                                "Failed to load modules. The application will close.") +
    QLatin1Char('\n') +
    QCoreApplication::translate("CVySystemServicesImpl", "Please reinstall the application.");
  // Which module, and why: the box alone would leave the user guessing.
  if (!m_essentialFailures.isEmpty())
    text += QStringLiteral("\n\n") + m_essentialFailures.join(QLatin1Char('\n'));
  CVyMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(), text,
                          QMessageBox::Ok);
}

// With willChange the reactors get the pair, "will change" and then "changed"; without it only
// "changed". The database argument is null because no drawing is involved. Before an editor is
// registered nothing is sent.
void CVySystemServicesImpl::fireEditorVariableEvents(const OdString& name, bool willChange)
{
  OdEditorPtr editor = odedEditor();
  if (editor.isNull())
    return;
  if (willChange)
    CVyDbExtension::StaticExecuteInMainThread([&]() { editor->fire_sysVarWillChange(nullptr, name); });
  CVyDbExtension::StaticExecuteInMainThread([&]() { editor->fire_sysVarChanged(nullptr, name); });
}

// For steps the program can do without: an OdError is logged under the given label and the caller
// goes on. Exceptions of other types pass through.
void CVySystemServicesImpl::runGuarded(const char* what, const std::function<void()>& fn)
{
  try {
    fn();
  } catch (const OdError& error) {
    writeLog(QStringLiteral("%1: %2").arg(QLatin1String(what), vyErrorText(error)));
  }
}

// ---------------------------------------------------------------------------------------------
// Start
// ---------------------------------------------------------------------------------------------

void CVySystemServicesImpl::InitializeDWGDirect(CVyExtendedApiModule* extendedApi, CVyMFCUIImpl* mfcUI,
                                                CVyLISPModule* lisp)
{
  // Stored before the count is tested, so a repeated call replaces these three pointers even
  // though it starts nothing.
  m_pExtendedApiModule = extendedApi;
  m_pMFCUI = mfcUI;
  m_pLISPModule = lisp;
  // Only the first call does the work: it takes the count from 0 to 1, and a second one merely
  // raises it to 2.
  if (m_nInitCount == 0) {
    // The runtime and the application's part of it depend on each other step by step: an error
    // there ends start-up as a missing essential module does.
    bool started = true;
    try {
      // The hub is registered before the runtime starts, so that code run by the steps below can
      // already reach it through the accessor.
      SetVySystemServices(this);
      odInitialize(m_systemServices.get());
      odgsInitialize();
      runAreaStep(CVyHubStep::InitCommandsBase);
      runAreaStep(CVyHubStep::InitializeVyRenderBase);
      // Runs the whole start table inside this try block. An OdError that escapes from a row skips
      // all the rows after it and is treated as a failed start.
      OnDWGDirectInitialized();
    } catch (const OdError& error) {
      writeLog(QStringLiteral("SDK start failed: %1").arg(vyErrorText(error)));
      started = false;
    }
    if (!started) {
      showModulesFailure();
      ExitApplication(0);
    }

    // Points the TEMP variable of this process at Qt's temporary folder before the underlay
    // modules load, so that libraries reading the variable use the same place.
    qputenv("TEMP", QDir::tempPath().toLocal8Bit());
    if (odrxDynamicLinker()) {
      runGuarded(Plan::kPdfUnderlayLabel, [this]() { m_modules.LoadApp(OdString(Plan::kPdfUnderlay)); });
      // Guarded separately from the load above, so the group is removed even if that load threw.
      // Afterwards the module's commands can no longer be called through this group.
      runGuarded("PdfUnderlay", []() {
        OdEdCommandStackPtr commands = odedRegCmds();
        if (!commands.isNull())
          commands->removeGroup(OdString(L"PdfUnderlay"));
      });
      // Has to come after the start table, since the StartCreateHostAppServices row sets the
      // services passed on here. The cast gives null if the module is of another type, and then
      // nothing is set.
      runGuarded(Plan::kDgnUnderlayLabel, [this]() {
        // The underlay module reads its files through the host services.
        if (m_modules.LoadApp(OdString(Plan::kDgnUnderlay)))
          if (auto* underlay = dynamic_cast<OdUnderlayModule*>(m_modules.LastModule()))
            underlay->setHostAppServices(m_pHostAppServices);
      });
      // Only now, because the step above still reads LastModule.
      m_modules.ReleaseLast();
    }
  }
  // Counted also after a failed start, so that the shutdown takes down what did start.
  ++m_nInitCount;
}

// Works through the start table from top to bottom. The order of the rows matters: hub actions
// create objects that later rows use, and a load row can depend on modules loaded before it.
void CVySystemServicesImpl::OnDWGDirectInitialized()
{
  // Shared by the load rows and the hub actions. It is only ever set, never cleared, so one
  // essential failure is remembered until StartReportModuleFailure looks at it.
  bool failed = false;
  for (const Plan::StartRow& row : Plan::Start()) {
    switch (row.kind) {
    case Plan::RowKind::Hub:
      runHubAction(row.action, failed);
      break;
    case Plan::RowKind::Area:
      runAreaStep(row.areaStep);
      break;
    case Plan::RowKind::Load:
      // A row whose condition does not hold is passed over silently; even an essential module then
      // counts as no failure.
      if (holds(row.when)) {
        // Asks whether the modules this one relies on are loaded. If A failed and B needs A, B is
        // not tried at all but reported as "it needs A, which is not loaded", which names the real
        // cause.
        if (const wchar_t* needs = Plan::MissingDependency(
              row.name, [](const wchar_t* name) { return CVyModuleLoader::IsLoaded(OdString(name)); })) {
          moduleLoadFailed(QString::fromWCharArray(row.name), row.essential,
                           QCoreApplication::translate("CVySystemServicesImpl", "it needs %1, which is not loaded")
                             .arg(QString::fromWCharArray(needs)));
          if (row.essential)
            failed = true;
          // Leaves the switch, not the loop: the next row is still handled.
          break;
        }
        const bool loaded = row.how == Plan::How::File ? m_modules.LoadModuleFile(OdString(row.name))
                                                       : m_modules.LoadApp(OdString(row.name));
        if (!loaded)
          moduleLoadFailed(QString::fromWCharArray(row.name), row.essential, m_modules.LastFailure());
        // The loop goes on after an essential failure too, so the message box can list every
        // essential module that failed and not just the first.
        if (!loaded && row.essential)
          failed = true;
      }
      break;
    case Plan::RowKind::Unload:
      break;
    }
  }
  m_modules.ReleaseLast();
}

// Carries out one hub row. The failed flag goes both ways: StartLoadExtraModule sets it and
// StartReportModuleFailure reads it.
void CVySystemServicesImpl::runHubAction(CVyHubAction action, bool& failed)
{
  switch (action) {
  case CVyHubAction::StartDisableMTextFragmentMerge:
    oddbSetEnableMergeMTextFragments(false);
    break;
  case CVyHubAction::StartInstallAssertHandler:
    odSetAssertFunc(&AssertFunc);
    break;
  case CVyHubAction::StartCreateHostAppServices:
    // The underlay, graphics cache and thread pool steps use this pointer, so the row has to come
    // before them.
    m_pHostAppServices = m_host->CreateHostAppServices();
    break;
  case CVyHubAction::StartEnableOverruling:
    OdRxOverrule::setIsOverruling(true);
    break;
  case CVyHubAction::StartRegisterEditorClasses:
    // Must precede StartInstallEditor, which creates a CVyEditor: a runtime class has to be
    // registered before objects are created through it.
    CVyEditorReactor::rxInit();
    CVyEditorReactor_private::rxInit();
    CVyEditor::rxInit();
    break;
  case CVyHubAction::StartInstallEditor: {
    // From here on every SDK editor event goes through the application's editor, which takes
    // over the SDK editor's reactors.
    m_pEditor = CVyEditor::createObject();
    // Fetched before the registry entry is replaced below, since odedEditor() looks the editor up
    // there and would afterwards return the application's own. The member keeps hold of the SDK
    // editor.
    m_pSdkEditor = OdEditorImpl::cast(odedEditor().get());
    m_pEditor->CopyFrom(m_pSdkEditor.get());
    OdRxDictionaryPtr registry = odrxSysRegistry();
    // The same object goes under both names, so a lookup by either one reaches the application's
    // editor.
    registry->putAt(OdString(ODED_EDITOR_OBJECT), m_pEditor.get());
    registry->putAt(OdString(L"OdRxEvent"), m_pEditor.get());
    break;
  }
  case CVyHubAction::StartTellResourcesActiveX:
    if (CVyResources* resources = GetVyResources())
      resources->SetActiveX(isActiveX());
    break;
  case CVyHubAction::StartCreateSetVarValidator:
    CVySetVarValidator::CreateValidator();
    break;
  case CVyHubAction::StartStartProfileManager:
    if (!IsApplicationExiting()) {
      writeLog(QStringLiteral("Initialize Profile Manager"));
      runAreaStep(CVyHubStep::ProfileManagerInitialized);
    }
    break;
  case CVyHubAction::StartLoadAddInRegistrations: {
    std::vector<QString> refusals;
    // Registrations that cannot be accepted are collected in the list instead of ending the loop,
    // and are passed to the host after the accepted ones.
    for (const CVyAddInRegistration& registration : ReadAddInRegistrations(&refusals))
      m_host->AddAppInfo(registration);
    for (const QString& refusal : refusals)
      m_host->AddInRefused(refusal);
    break;
  }
  case CVyHubAction::StartAnnounceLanguage:
    fireEditorVariableEvents(OdString(L"LANGUAGE"), true);
    break;
  case CVyHubAction::StartAttachAutoModuleLoader:
    if (m_pAutoModuleLoader && odrxDynamicLinker())
      odrxDynamicLinker()->addReactor(m_pAutoModuleLoader);
    break;
  case CVyHubAction::StartLoadExtraModule: {
    // Cleared first, so the name stays empty when no extra module is configured or its file is
    // missing, and the shutdown has no name to unload.
    m_extraModuleName = OdString();
    const CVyResources* resources = GetVyResources();
    if (!resources || resources->GetExtraModule().isEmpty())
      break;
    const CVyString file = extraModuleFile();
    // A configured module is essential. The file is checked before loading so that the user reads
    // "is missing" and not a general loader error.
    if (!QFileInfo(file.toQString()).isFile()) {
      writeLog(QStringLiteral("Extra module %1 is missing").arg(file.toQString()));
      moduleLoadFailed(resources->GetExtraModule().toQString(), true,
                       QCoreApplication::translate("CVySystemServicesImpl", "%1 is missing").arg(file.toQString()));
      failed = true;
      break;
    }
    // Loaded as the very file found beside the program; the shutdown unloads that name.
    m_extraModuleName = file.toOdString();
    if (!m_modules.LoadApp(m_extraModuleName)) {
      moduleLoadFailed(resources->GetExtraModule().toQString(), true, m_modules.LastFailure());
      failed = true;
    }
    break;
  }
  case CVyHubAction::StartRecordColorTheme:
    if (CVyCIPVariableRecorder* recorder = CVyCIPVariableRecorder::GetRecorder())
      recorder->Record(CVyString(L"COLORTHEME"));
    break;
  case CVyHubAction::StartDefaultScaleList: {
    CVyProfileManager* profiles = m_host->GetProfileManager();
    if (IsApplicationExiting() || !profiles)
      break;
    const QString sep = QDir::separator();
    // Builds the path from the user data folder, the version and Support: with version 5 it ends
    // in 5/Support/scalelist.xml. cleanPath removes doubled separators before the native ones are
    // put back.
    const QString path = QDir::toNativeSeparators(QDir::cleanPath(
      CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, false, false, false).toQString() + sep +
      profiles->GetUserVersion().toQString() + sep + QLatin1String("Support") + sep +
      QLatin1String("scalelist.xml")));
    // A list the user has is never overwritten.
    if (!QFileInfo::exists(path))
      m_host->SaveScaleList(CVyString(path));
    break;
  }
  case CVyHubAction::StartTellResourcesModulesLoaded:
    if (CVyResources* resources = GetVyResources())
      resources->OnModulesLoaded();
    break;
  case CVyHubAction::StartLoadCharacterMap: {
    // The Fonts folder lies beside the program's folder: /opt/app/bin gives
    // /opt/app/Fonts/charmap.bin once cleanPath has resolved the "..".
    const QString path =
      QDir::cleanPath(CVyUtils::applicationDirPath() + QLatin1String("/../Fonts/charmap.bin"));
    const OdString file(path.toStdWString());
    OdRxSystemServices* services = odrxSystemServices();
    // The map is optional: if the file cannot be accessed the step does nothing and reports no
    // failure.
    if (services && services->accessFile(file, static_cast<int>(0x80000000u)))
      OdCharMapper::initialize(file);
    break;
  }
  case CVyHubAction::StartSystemFilesInitialized:
    CVySystemFilesImpl::OnDWGDirectInitialized();
    break;
  case CVyHubAction::StartRegisterCOM:
    if (g_pRegisterCOM)
      g_pRegisterCOM();
    break;
  case CVyHubAction::StartGraphicsCacheSwapping: {
    const CVyResources* resources = GetVyResources();
    // Without host services the value is 0, so the bit tested below counts as clear. A value of
    // 0x10000001 has the bit set and keeps the reactor from being attached; a value of 1 does not.
    const int debugMode2 = m_pHostAppServices ? m_pHostAppServices->getDEBUGMODE2() : 0;
    if (!IsApplicationExiting() && !(resources && resources->NoGraphicsCacheSwapping()) &&
        !(debugMode2 & 0x10000000) && !isAutomation())
      runAreaStep(CVyHubStep::AttachGsDataSerializeReactor);
    break;
  }
  case CVyHubAction::StartReportModuleFailure:
    // Start-up goes on to its end; the application then closes because the hub is exiting.
    if (failed) {
      showModulesFailure();
      ExitApplication(0);
    }
    break;
  case CVyHubAction::StartLoadFontConfiguration:
    // A failure here only brings a warning: the failed flag stays as it is and the start goes on.
    if (!m_host->LoadFontConfig()) {
      const QString text =
        QCoreApplication::translate("CVySystemServicesImpl", "Failed to load the \"fontconfig\" module.") +
        QLatin1Char('\n') +
        QCoreApplication::translate("CVySystemServicesImpl",
                                    "The consequence is that some fonts are not available.") +
        QLatin1Char('\n');
      CVyMessageBox::warning(QApplication::activeWindow(), QCoreApplication::applicationName(), text,
                             QMessageBox::Ok);
    }
    break;
  case CVyHubAction::StartLoadThreadPool:
    // Only the lowest bit of the mode counts: 3 loads the module, 2 does not. The tests run from
    // left to right, so with the bit clear no load is attempted.
    if (m_pHostAppServices && (m_pHostAppServices->getMtMode() & 1) &&
        m_modules.LoadModuleFile(OdString(L"ThreadPool"))) {
      // LastModule is the module just loaded, so no other load may come between. The cast gives
      // null if it does not offer the thread pool service.
      OdSmartPtr<OdRxThreadPoolService> pool = OdRxThreadPoolService::cast(m_modules.LastModule());
      if (!pool.isNull())
        pool->ready();
    }
    break;
  case CVyHubAction::StartPrintConfigurationImport: {
    const CVyStartupSwitches* switches = m_host->GetStartupSwitches();
    // The import runs only if the switch asks for it, and the application exits only if
    // RunPrintConfigImport returns true; otherwise the start continues normally.
    if (switches && switches->IsPrintConfigImport() && m_host->RunPrintConfigImport())
      ExitApplication(0);
    break;
  }
  default:
    // Actions not listed above go to runStopAction, which is not given the failed flag and so
    // cannot mark the start as failed through it.
    runStopAction(action);
    break;
  }
}
