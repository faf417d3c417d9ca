#include "documents/cvyeditorreactorimpl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>
#include <QtWidgets/QWidget>
#include <string_view>

#include "EdCommand.h"
#include "DbHostAppServices.h"
#include "RxObjectImpl.h"
#include "cvycommand.h"
#include "cvyaccessors.h"
#include "cvycustomosnapmanager.h"
#include "cvygsmodelimpl.h"
#include "cvyviewimpl.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvydrawingvariableimpl.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvycustomevent.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyhostappservices.h"
#include "cvylanguagemanager.h"
#include "cvymainframe.h"
#include "cvydocumentwindow.h"
#include "cvyfiledata.h"
#include "cvyplotsettingsmanager.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyselectionsetimplprivate.h"
#include "cvyprofilemanager.h"
#include "cvypropertieswindow.h"
#include "preferences/cvyprofileimpl.h"
#include "cvystatusbar.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "cvyui.h"
#include "cvyutils.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyundorecordname.h"
#include "startup/cvyapplication.h"
#include "startup/vycustomevents.h"
#include "userinput/cvyuserioimpl.h"
#include "cvyrunlongreactor.h"
#include "cvycachedcast.h"

namespace
{
// The command does not open an undo record of its own.
constexpr OdInt32 kNoUndoRecord = 0x01000000;
// The command takes the pick-first set, or leaves it as it is.
constexpr OdInt32 kUsesPickfirstSet = 0x00000002;
constexpr OdInt32 kKeepsPickfirstSet = 0x04000000;

CVySystemServices* hub() { return GetVySystemServices(); }

CVyHostAppServices* hostServices()
{
  CVySystemServices* services = hub();
  return services ? VyCachedCast<CVyHostAppServices>(services->GetHostAppServices()) : nullptr;
}

bool lispOrScriptActive(CVyDocument* document)
{
  CVyCommandContext* context = document->GetCommandContext();
  // The script is asked first: it is the cheaper question, and a script's commands end here
  // one after the other.
  return context && (context->IsScriptActive() || context->IsLISPActive());
}

// Events of the document's input point manager go through the main window's widget, whose event
// filter hands them on while the document is still open.
void postToDocument(int type, CVyDocument* document)
{
  CVySystemServices* services = hub();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QWidget* widget = frame ? frame->GetVyWidget() : nullptr;
  if (widget)
    QCoreApplication::postEvent(widget, new CVyCustomEvent(type, document));
}

CVyInputPointManagerImpl* inputPointManager(CVyDocument* document)
{
  return document ? dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()) : nullptr;
}

CVyDisplayDevice* displayDevice(CVyDocument* document)
{
  CVyDocumentImpl* impl = VyDocumentImplOf(document);
  return impl ? VyCachedCast<CVyDisplayDevice>(impl->GetVyDisplayDevice()) : nullptr;
}

// Nothing in the main window yet: the variables change the drawings and the engines only.
bool hasMainWindow()
{
  CVySystemServices* services = hub();
  return services && services->GetMainFrame();
}

// The toggles are touched only once the main window and its status bar exist.
CVyStatusBar* statusBar()
{
  CVySystemServices* services = hub();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? frame->GetStatusBar() : nullptr;
}

// The main window first, then the UI manager's toolbars, which it reaches without one too.
void onLOCKUIChanged()
{
  CVySystemServices* services = hub();
  if (!services)
    return;
  if (CVyMainFrame* frame = services->GetMainFrame())
    frame->OnLOCKUIChanged();
  if (CVyUI* ui = services->GetVyUI())
    ui->OnLOCKUIChanged();
}

// PICKADD decides how picks add to the selection, so the properties palette shows it afresh.
void onPICKADDChanged()
{
  CVySystemServices* services = hub();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (CVyPropertiesWindow* properties = frame ? frame->GetPropertiesWindow() : nullptr)
    properties->On_PICKADD_Changed();
}
} // namespace

CVyDocument* CVyEditorReactorImpl::DocumentOf(OdEdCommandContext* context)
{
  // The program's own documents are known by their type alone (see VyDocumentImplOf); any other
  // context that is a document is found by the full cast.
  if (context && IsVyDocumentObject(*context))
    return static_cast<CVyDocumentImpl*>(context);
  if (auto* document = dynamic_cast<CVyDocument*>(context))
    return document;
  return ACTIVE_DOCUMENT();
}

void CVyEditorReactorImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  CVyDocument* document = DocumentOf(context);
  if (!document || !command)
    return;
  CVyDatabase* database = document->GetVyDatabase();
  CVyCommandContext* commands = document->GetCommandContext();
  const CVyCommandToken* token = commands ? commands->GetActiveCommandToken() : nullptr;
  if (!(command->flags() & kNoUndoRecord) && database &&
      !(commands && commands->IsTransparentCommandActive())) {
    // The active token holds the command's local name already.
    if (token && token->IsSetVarCommand())
      database->StartUndoRecord(VySetVarUndoRecordName(token->GetToken()));
    else if (token && token->GetCommand() == command)
      database->StartUndoRecord(token->GetCommandName());
    else
      database->StartUndoRecord(CVyString(OdString(command->localName())));
  }
  ClearPickfirstAtStart(document, command, commands, token);
}

// A top-level command that does not take the pick-first set starts with it empty.
void CVyEditorReactorImpl::ClearPickfirstAtStart(CVyDocument* document, OdEdCommand* command,
                                                 CVyCommandContext* commands, const CVyCommandToken* token)
{
  if (!commands || !token || !token->IsSelectionSetModificationAllowed())
    return;
  const unsigned int depth = commands->GetCommandStackDepth();
  if (depth != 1 && !(depth == 3 && commands->IsLISPActive()))
    return;
  if (command->flags() & (kUsesPickfirstSet | kKeepsPickfirstSet))
    return;
  // Asked at every top-level command: the cast is remembered for the selection set's class.
  auto* selection = VyCachedCast<CVySelectionSetImplPrivate>(document->GetVyMainSelectionSet());
  if (!selection)
    return;
  const bool wasEmpty = selection->IsEmpty();
  selection->Clear();
  // Only a set that held something changes what the palette shows.
  if (wasEmpty)
    return;
  CVySystemServices* services = hub();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (CVyPropertiesWindow* properties = frame ? frame->GetPropertiesWindow() : nullptr)
    properties->UpdateProperties();
}

void CVyEditorReactorImpl::AfterCommand(CVyDocument* document, bool invalidateTrackers)
{
  CVyDisplayDevice* device = displayDevice(document);
  if (device && invalidateTrackers)
    device->InvalidateStaticTrackersPicture();
  if (!lispOrScriptActive(document))
    postToDocument(VyCustomEvents::CommandEnded, document);
  if (device)
    device->invalidate();
}

void CVyEditorReactorImpl::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  CVyDocument* document = DocumentOf(context);
  if (!document)
    return;
  // Looked for in place: most names are shorter than the one looked for and need no search.
  static constexpr std::wstring_view kMainSelect = L"_MAINSELECT";
  OdString scratch;
  const std::wstring_view name =
    command ? std::wstring_view(VyGlobalNameOf(command, scratch).str()) : std::wstring_view();
  const bool mainSelect = name.size() >= kMainSelect.size() && name.find(kMainSelect) != name.npos;
  AfterCommand(document, !mainSelect);
}

void CVyEditorReactorImpl::commandCancelled(OdEdCommand*, OdEdCommandContext* context)
{
  CVyDocument* document = DocumentOf(context);
  if (document && !lispOrScriptActive(document))
    postToDocument(VyCustomEvents::CommandCancelled, document);
}

void CVyEditorReactorImpl::commandFailed(OdEdCommand*, OdEdCommandContext*)
{
  if (CVySystemServices* services = hub())
    services->WriteLine(CVyString(CVyUtils::getBaseString(3)), nullptr, false);
}

void CVyEditorReactorImpl::modelessOperationWillStart(const OdString&)
{
  if (CVyDocument* document = ACTIVE_DOCUMENT())
    document->SetInsideModelessOperation(true);
}

void CVyEditorReactorImpl::modelessOperationEnded(const OdString&)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document)
    return;
  document->SetInsideModelessOperation(false);
  AfterCommand(document, true);
}

void CVyEditorReactorImpl::beginAttach(OdDbDatabase* toDb, const OdString&, OdDbDatabase*)
{
  if (m_attachDepth == 0)
    m_xrefRoot = dynamic_cast<CVyDatabase*>(toDb);
  ++m_attachDepth;
}

void CVyEditorReactorImpl::abortAttach(OdDbDatabase*)
{
  // An end without a begin leaves the count at rest rather than below it.
  if (m_attachDepth > 0)
    --m_attachDepth;
  if (m_attachDepth == 0)
    m_xrefRoot = nullptr;
}

void CVyEditorReactorImpl::endAttach(OdDbDatabase* toDb) { abortAttach(toDb); }

void CVyEditorReactorImpl::sysVarChanged(OdDbDatabase* db, const OdString& name)
{
  const CVyString variable(name);
  if (variable == L"ORTHOMODE")
    OnORTHOMODEChanged(db);
  else if (variable == L"DYNASNAP")
    OnDYNASNAPChanged();
  else if (variable == L"LANGUAGE")
    OnLANGUAGEChanged();
  else if (variable == L"LOCKUI")
    onLOCKUIChanged();
  else if (variable == L"PICKADD")
    onPICKADDChanged();
  else if (variable == L"OSMODE")
    OnOSMODEChanged();
  else if (variable == L"DYNMODE") {
    CVyHostAppServices* host = hostServices();
    if (CVyStatusBar* status = statusBar())
      status->OnDYNChanged(host && host->getDYNMODE() > 0);
  } else if (variable == L"FIELDDISPLAY")
    OnFIELDDISPLAYChanged();
  else if (variable == L"TRANSPARENCYDISPLAY" || variable == L"LAYLOCKFADECTL" || variable == L"OLEHIDE" ||
           variable == L"XFADECTL" || variable == L"XDWGFADECTL")
    InvalidateAllViewports(db);
  // The grid the windows show under the drawing.
  else if (variable == L"GRIDMODE" || variable == L"GRIDUNIT" || variable == L"GRIDMAJOR" ||
           variable == L"GRIDDISPLAY" || variable == L"LIMMIN" || variable == L"LIMMAX" || variable == L"SNAPUNIT")
    InvalidateAllViewports(db);
  if (CVyStatusBar* status = statusBar())
    status->sysVarChanged(db, name);
}

void CVyEditorReactorImpl::dwgFileOpened(OdDbDatabase* db, const OdString&)
{
  CVyDrawingVariableImpl::SetVariablesDefault(dynamic_cast<CVyDatabaseImpl*>(db));
}

void CVyEditorReactorImpl::databaseToBeDestroyed(OdDbDatabase* db)
{
  if (CVyPlotSettingsManager* plotSettings = CVyPlotSettingsManager::GetManager())
    plotSettings->DatabaseToBeDestroyed(db);
}

namespace
{
// The temporary-file extension of the current profile; empty without a profile.
QString temporaryFileExtension()
{
  CVySystemServices* services = hub();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  auto* profile = profiles ? dynamic_cast<CVyProfileImpl*>(profiles->ProfileGetCurrent()) : nullptr;
  return profile ? profile->GetPreferences()->OpenSave()->GetTempFileExtension().toQString() : QString();
}
} // namespace

void CVyEditorReactorImpl::saveComplete(OdDbDatabase* db, const OdString& fileName)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  if (!database || static_cast<OdDbDatabase*>(database) != db)
    return;
  const QString saved = CVyString(fileName).toQString();
  // Exact and case-sensitive: only the temporary copy itself leaves the title alone.
  if (QFileInfo(saved).suffix() == temporaryFileExtension())
    return;
  auto* window = dynamic_cast<CVyDocumentWindow*>(document->GetVyDocumentWindow());
  CVyFileData* file = database->GetFileData();
  if (window)
    window->setCurrentFile(saved, file && file->IsReadOnly());
}

void CVyEditorReactorImpl::OnOSMODEChanged()
{
  CVySystemServices* services = hub();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  if (!host)
    return;
  OdUInt16 osmode = static_cast<OdUInt16>(host->getOSMODE());
  if (CVyStatusBar* status = statusBar())
    status->OnOSNAPChanged(osmode != 0 && !(osmode & 0x4000));
  // Active custom snap modes count as a snap mode of their own.
  if (CVyCustomOsnapManager* custom = GetVyCustomOsnapManager()) {
    for (CVyCustomOsnapMode* mode : custom->getAllModes()) {
      if (custom->isActiveOsnapMode(mode)) {
        osmode |= 0x8000;
        break;
      }
    }
  }
  if (CVyInputPointManagerImpl* manager = inputPointManager(ACTIVE_DOCUMENT()))
    manager->SetCurrentOSMODE(osmode);
}

namespace
{
// The active document's display device, when its drawing has a graphics model.
CVyDisplayDevice* activeDeviceWithModel(CVyGsModelImpl** model)
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  CVyDisplayDevice* device = displayDevice(document);
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  CVyGsModelImpl* gsModel = database ? dynamic_cast<CVyGsModelImpl*>(database->GetVyGsModel()) : nullptr;
  if (!device || !gsModel)
    return nullptr;
  if (model)
    *model = gsModel;
  return device;
}
} // namespace

void CVyEditorReactorImpl::OnFIELDDISPLAYChanged()
{
  CVyGsModelImpl* model = nullptr;
  CVyDisplayDevice* device = activeDeviceWithModel(&model);
  if (!device)
    return;
  model->ApplyFIELDDISPLAYChanges(device->GetActiveView());
  device->InvalidateAllViewports();
}

void CVyEditorReactorImpl::InvalidateAllViewports(OdDbDatabase*)
{
  // Every device repaints: the painter device keeps no graphics model, and needs none for it.
  if (CVyDisplayDevice* device = displayDevice(ACTIVE_DOCUMENT()))
    device->InvalidateAllViewports();
}

namespace
{
OdStaticRxObject<CVyEditorReactorImpl>& theReactor()
{
  static OdStaticRxObject<CVyEditorReactorImpl> reactor;
  return reactor;
}
bool g_attached = false;
} // namespace

CVyEditorReactorImpl& VyEditorReactor() { return theReactor(); }

bool VyAttachEditorReactor(OdEditor* editor)
{
  return VyAttachRunLongReactor(editor, &theReactor(), g_attached);
}

void VyDetachEditorReactor(OdEditor* editor) { VyDetachRunLongReactor(editor, &theReactor(), g_attached); }

void CVyEditorReactorImpl::OnORTHOMODEChanged(OdDbDatabase* db)
{
  if (!db)
    return;
  const bool ortho = db->getORTHOMODE();
  if (CVyStatusBar* status = statusBar())
    status->OnORTHOChanged(ortho);
  CVyHostAppServices* host = hostServices();
  // Ortho switches polar tracking off.
  if (ortho && host)
    host->setDYNASNAP(static_cast<short>(host->getDYNASNAP() & ~0x0008));
  if (CVyInputPointManagerImpl* manager = inputPointManager(ACTIVE_DOCUMENT()))
    manager->EnableOrthoCalculation(ortho);
  CVySystemServices* services = hub();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  if (services && services->GetMainFrame() && documents)
    postToDocument(VyCustomEvents::TrackersChanged, documents->GetVyDocument(db));
}

void CVyEditorReactorImpl::OnDYNASNAPChanged()
{
  CVyHostAppServices* host = hostServices();
  if (!host)
    return;
  const short dynasnap = host->getDYNASNAP();
  const bool polar = (dynasnap & 0x0008) != 0;
  CVyStatusBar* status = statusBar();
  if (status)
    status->OnPOLARChanged(polar);
  CVySystemServices* services = hub();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  if (polar && documents) {
    if (CVyDocumentIteratorPtr it = documents->NewIterator()) {
      for (it->Start(); !it->Done(); it->Step()) {
        CVyDocument* document = it->Document();
        if (CVyDatabase* database = document ? document->GetVyDatabase() : nullptr)
          database->setORTHOMODE(false);
      }
    }
  }
  if (status)
    status->OnENTTRACKChanged((dynasnap & 0x0010) != 0);
  if (CVyInputPointManagerImpl* manager = inputPointManager(ACTIVE_DOCUMENT())) {
    manager->EnableOtrackCalculation((dynasnap & 0x0010) != 0);
    if (polar)
      manager->EnableOrthoCalculation(false);
  }
}

void CVyEditorReactorImpl::OnLANGUAGEChanged()
{
  // With a main window the running interface keeps its language; the customisation is saved and
  // the menu file forgotten, so that the next start loads the menus of the new language.
  if (hasMainWindow()) {
    CVySystemServices* services = hub();
    if (CVyUI* ui = services->GetVyUI())
      ui->SaveInterface();
    CVyProfileManager* profiles = services->GetVyProfileManager();
    CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
    if (CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr)
      files->SetMenuFile(CVyString());
    return;
  }
  CVyHostAppServices* host = hostServices();
  LoadTranslators(host ? host->getLANGUAGE() : 0);
}

void CVyEditorReactorImpl::LoadTranslators(int language)
{
  LoadTranslatorsFrom(
    CVyUtils::applicationDirPath() + QDir::separator() + QStringLiteral("../Resources/messages/"), language);
}

QString CVyEditorReactorImpl::TranslationsFolder(const QString& messagesFolder, int& language)
{
  CVyLanguageManager* languages = CVyUtils::GetLanguageManager();
  if (language == 0 && languages)
    language = languages->GetSystemLangId();
  CVyLanguageInfo info;
  if (languages)
    languages->GetInfoByLangId(language, info);
  // The default locale follows the language even when no translations are found.
  QLocale::setDefault(QLocale(info.language, QLocale::AnyCountry));

  const QString folder = QDir::toNativeSeparators(messagesFolder + info.folder);
  if (QFileInfo(folder).isDir())
    return folder;
  if (QFileInfo(messagesFolder).isDir())
    return messagesFolder;
  return QString();
}

QList<QTranslator*> CVyEditorReactorImpl::MakeTranslators(const QString& folder)
{
  static const char* const kBaseNames[] = {"kernel",      "commands",   "gui",   "properties", "qt",
                                           "extcommands", "thirdparty", "appUi", "application"};
  QList<QTranslator*> translators;
  for (const char* baseName : kBaseNames) {
    // A file that does not load leaves an empty translator in its place.
    auto* translator = new QTranslator();
    translator->load(QString::fromLatin1(baseName), folder);
    translators.append(translator);
  }
  return translators;
}

bool CVyEditorReactorImpl::LoadTranslatorsFrom(const QString& messagesFolder, int language)
{
  const QString folder = TranslationsFolder(messagesFolder, language);
  if (folder.isEmpty())
    return false;
  QList<QTranslator*> translators = MakeTranslators(folder);
  if (auto* application = qobject_cast<CVyApplication*>(QCoreApplication::instance()))
    application->SetTranslators(translators);
  else
    qDeleteAll(translators);
  if (CVyLanguageManager* languages = CVyUtils::GetLanguageManager())
    languages->ReloadLanguages();
  return true;
}
