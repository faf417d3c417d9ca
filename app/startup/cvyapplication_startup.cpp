// The application's part around the main window: its creation and destruction, idle time and the
// start-up step that opens the drawings of the command line.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "EdEditorImpl.h"
#include "RxDynamicLinker.h"
#include "cvyaccessors.h"
#include "cvydocumentmanager.h"
#include "cvyeditor.h"
#include "cvyhostappservices.h"
#include "cvylogging.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemservices.h"
#include "services/cvysystemfilesimpl.h"
#include "startup/cvyapplication.h"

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
} // namespace

void CVyApplication::MainWindowCreated(QWidget* window)
{
  CVySystemServices* hub = GetVySystemServices();
  writeLog(QStringLiteral("Initialize System Services"));
  if (hub)
    hub->OnMainFrameCreated();
  writeLog(QStringLiteral("Fire MainFrameCreated"));
  forEachEditorReactor([window](CVyEditorReactor* reactor) { reactor->mainFrameCreated(window); });
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CVyApplication::OnAboutToBlock,
            Qt::UniqueConnection);
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, &CVyApplication::OnAwake, Qt::UniqueConnection);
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
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!hub || !documents)
    return 0;
  // Looked up only: automation runs never load the sheet groups.
  OdRxDynamicLinker* linker = odrxDynamicLinker();
  const bool sheetGroups = linker && !linker->getModule(OdString(L"Sheetgroups")).isNull();

  bool sheetGroupNamed = false;
  int opened = 0;
  for (const CVyString& name : drawingNames) {
    if (name.isEmpty())
      continue;
    // A name given in a shell names a file of the folder the program was started in; the
    // search paths come after.
    const QFileInfo local(name.toQString());
    const CVyString found =
      local.isFile() ? CVyString(local.absoluteFilePath()) : hub->FindFile(name, false, nullptr, 0);
    if (found.isEmpty()) {
      hub->MessageBox(CVyString(translated("Cannot find drawing %1.").arg(name.toQString())),
                      CVyString(translated("Error")), 0);
      continue;
    }
    const bool sheetGroup = QFileInfo(found.toQString()).suffix().toLower() == QLatin1String("dst");
    sheetGroupNamed = sheetGroupNamed || sheetGroup;
    if (sheetGroups && sheetGroup)
      continue;
    VyOpenDocumentArgs args;
    args.mode = 32;
    if (documents->OpenDocument(name, nullptr, reinterpret_cast<unsigned long>(&args), OdString()))
      ++opened;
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
