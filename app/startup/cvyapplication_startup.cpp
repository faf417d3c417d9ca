// The application's part around the main window: its creation and destruction, idle time and the
// start-up step that opens the drawings of the command line.
#include <cstdio>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "EdEditorImpl.h"
#include "OdError.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysheetgroupinterface.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "services/cvysystemfilesimpl.h"
#include "startup/cvyapplication.h"
#include "startup/vygraphicssettings.h"

namespace
{
void writeLog(const QString& line)
{
  VyLogging::CVyLogging::instance()->WriteToLog(line, QString::fromLatin1(VyLogging::kSystemLogChannel));
}

template <class Fn>
void forEachEditorReactor(Fn&& fn)
{
  OdSmartPtr<OdRxEventImpl> editor = OdSmartPtr<OdRxEventImpl>::cast(odedEditor());
  if (editor.isNull())
    return;
  editor->fireReactorsOf<CVyEditorReactor>(fn);
}

QString translated(const char* text) { return QCoreApplication::translate("CVyStartupSwitches", text); }

// The template of a new drawing at start: the one named on the command line, else the profile's
// smart-new template when that file exists.
QString startupTemplate(const CVyStartupSwitches& switches, CVySystemServices& hub)
{
  const QString named = switches.GetTemplate().toQString();
  if (!named.isEmpty()) {
    const QFileInfo info(named);
    return QDir::toNativeSeparators(info.absolutePath() + QDir::separator() + info.fileName());
  }
  CVyProfileManager* profiles = hub.GetVyProfileManager();
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  auto* files = profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
  if (!files)
    return QString();
  const QFileInfo smart(files->GetSmartNewTemplateFile().toQString());
  if (smart.fileName().isEmpty() || !smart.exists())
    return QString();
  return QDir::toNativeSeparators(smart.absolutePath() + QDir::separator() + smart.fileName());
}

// Why a drawing that exists did not open: the reader's own words.
QString openFailure(CVySystemServices& hub, const CVyString& path)
{
  OdDbHostAppServices* host = hub.GetHostAppServices();
  if (host) {
    try {
      // The library's own reader says why; the program's may ask questions or recover instead.
      OdDbDatabasePtr read = host->OdDbHostAppServices::readFile(path.toOdString());
      // A drawing the library reads failed in its window (the display, say), not as a file.
      if (!read.isNull())
        return translated(
          "The drawing was read, but could not be opened in a window (see the messages before).");
    } catch (const OdError& error) {
      return CVyString(error.description()).toQString();
    }
  }
  return translated("The file is not a drawing this program can read.");
}

// A batch run without a display: nobody sees a message box, and the script must not go on in
// another drawing than the one it was given.
bool isHeadlessBatch(const CVyStartupSwitches& switches)
{
  if (switches.GetScriptAsGiven().isEmpty())
    return false;
  return !CVyTestUtils::IsGUIEnabled() || QGuiApplication::platformName() == QLatin1String("offscreen");
}

void reportStartupFailure(CVySystemServices& hub, const QString& text, bool batch)
{
  if (batch) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    return;
  }
  hub.MessageBox(CVyString(text), CVyString(translated("Error")), 0);
}
} // namespace

void CVyApplication::MainWindowCreated(QWidget* window)
{
  CVySystemServices* hub = GetVySystemServices();
  writeLog(QStringLiteral("Initialize System Services"));
  if (hub)
    hub->OnMainFrameCreated();
  // The sheet groups read their start-up switches when told the main window exists.
  CVySheetGroupInterface::StartupSwitches sheetGroups;
  sheetGroups.noPalette = GetStartupSwitches().IsNoSSM();
  sheetGroups.hidden = GetStartupSwitches().IsHidden();
  sheetGroups.sheetSetFile = GetStartupSwitches().GetSheetSet().toQString();
  CVySheetGroupInterface::SetSheetGroupStartupSwitches(sheetGroups);
  writeLog(QStringLiteral("Fire MainFrameCreated"));
  forEachEditorReactor([window](CVyEditorReactor* reactor) { reactor->mainFrameCreated(window); });
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CVyApplication::OnAboutToBlock,
            Qt::UniqueConnection);
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, &CVyApplication::OnAwake,
            Qt::UniqueConnection);
  }
}

void CVyApplication::MainWindowAboutToDestroy(QWidget* window)
{
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
    disconnect(dispatcher, nullptr, this, nullptr);
  forEachEditorReactor([window](CVyEditorReactor* reactor) { reactor->mainFrameDestroyed(window); });
  if (CVySystemServices* hub = GetVySystemServices())
    hub->OnMainFrameAboutToDestroy();
}

void CVyApplication::ArxDllInitialized()
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->OnArxDllInitialized();
}

void CVyApplication::ArxDllUninitialized()
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->OnArxDllUninitialized();
}

void CVyApplication::OnAboutToBlock()
{
  // An idle turn that runs an event loop of its own must not start another idle turn.
  if (m_bInIdle)
    return;
  m_bInIdle = true;
  OnIdle();
  m_bInIdle = false;
}

void CVyApplication::OnAwake() {}

void CVyApplication::OnIdle()
{
  if (CVySystemServices* hub = GetVySystemServices())
    hub->OnIdle();
}

int CVyApplication::Startup(const std::vector<CVyString>& drawingNames)
{
  // Notes of the profile choice go after what opening the drawings said.
  struct Notes
  {
    ~Notes() { sayGraphicsNotes(); }
  } notes;
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!hub || !documents)
    return 0;
  // Looked up only: automation runs never load the sheet groups.
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  const bool sheetGroups = linker && !linker->getModule(OdString(L"Sheetgroups")).isNull();

  const bool batch = isHeadlessBatch(GetStartupSwitches());
  // A run with a script reports through its handler, which ends a run without a display.
  const auto fail = [&](const QString& text) {
    if (!(batch && m_drawingNotFound))
      reportStartupFailure(*hub, text, batch);
    if (m_drawingNotFound)
      m_drawingNotFound(text);
  };
  bool sheetGroupNamed = false;
  int opened = 0;
  for (const CVyString& name : drawingNames) {
    if (name.isEmpty())
      continue;
    // A file of the start folder goes by its absolute path; one the search paths find, by its name.
    const CVyString local = CVyStartupSwitches::StartFolderFile(name);
    const CVyString found = local.isEmpty() ? hub->FindFile(name, false, nullptr, 0) : local;
    if (found.isEmpty()) {
      fail(translated("Cannot find drawing %1.").arg(name.toQString()));
      if (batch)
        return opened;
      continue;
    }
    const bool sheetGroup = QFileInfo(found.toQString()).suffix().toLower() == QLatin1String("dst");
    sheetGroupNamed = sheetGroupNamed || sheetGroup;
    if (sheetGroups && sheetGroup)
      continue;
    VyOpenDocumentArgs args;
    args.mode = 32;
    if (documents->OpenDocument(local.isEmpty() ? name : local, nullptr,
                                reinterpret_cast<unsigned long>(&args), OdString())) {
      ++opened;
      continue;
    }
    const QString failure =
      translated("Cannot open drawing %1: %2").arg(found.toQString(), openFailure(*hub, found));
    fail(failure);
    if (batch)
      return opened;
  }

  if (!sheetGroupNamed) {
    const bool openUnderWay = m_bOpenFileOnStartUp;
    m_bOpenFileOnStartUp = false;
    if (openUnderWay || opened > 0)
      return opened;
  } else if (opened > 0) {
    return opened;
  }

  auto* services = dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices());
  const bool autoNew = services ? services->getAUTONEW() : true;
  const QString templatePath = startupTemplate(GetStartupSwitches(), *hub);
  const CVyString templateName = (!autoNew || templatePath.isEmpty()) ? CVyString() : CVyString(templatePath);
  documents->NewDocument(templateName, 0, OdString(), CVyString());
  return opened;
}
