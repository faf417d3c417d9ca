// Out-of-line parts of the interfaces the program implements: destructors, empty reactor slots,
// default parser data and the database loaders the documents area installs.
#include <atomic>

#include "OdAlloc.h"
#include "cvyaccessors.h"
#include "cvyapi.h"
#include "cvyappinfo.h"
#include "cvyvlapihelper.h"
#include "cvyapplications.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyiconhandler.h"
#include "cvyoutputdevice.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyscriptengine.h"
#include "cvysecurity.h"
#include "cvysession.h"
#include "cvysettings.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"

// Stops the build when a flag is added or widened, because code that copies the struct as one
// block counts on twelve one-byte flags with no padding.
static_assert(sizeof(CVySystemServices::CVyExpressionParserData) == 12, "twelve flag bytes, copied whole");

// Every flag starts false except ignoreMacroSymbols, so a caller who wants that one off must clear
// it. A flag added to the struct needs an entry here too, since a plain bool member left out of
// the list starts with an indeterminate value.
CVySystemServices::CVyExpressionParserData::CVyExpressionParserData()
  : suppressSystemOutput(false), suppressCommandOutput(false), suppressCommandNames(false), ignoreLISP(false),
    ignoreMacroSymbols(true), disableHistory(false), prohibitSelectionSetModifications(false),
    ignoreDoubleQuotes(false), hiddenCommandAllowed(false), ucs(false), lispResultWanted(false),
    ignoreWhiteSpace(false)
{}

CVySystemServices::~CVySystemServices() = default;

CVyGeometryClipper::~CVyGeometryClipper() = default;
CVyBagFiler::~CVyBagFiler() = default;

// ---- The operations whose owners a program may lack ----

CVyVectorizeDevice* CVySystemServices::GetVyGDIDevice() { return nullptr; }
// The result is an empty array, so a caller can loop over it without a test; the argument has no
// effect.
OdArray<CVyString> CVySystemServices::GetAvailableFonts(int) { return OdArray<CVyString>(); }
CVyIO* CVySystemServices::GetVyIO() { return nullptr; }
void* CVySystemServices::GetVSTA() { return nullptr; }
bool CVySystemServices::ActivateRibbon(bool) { return false; }
void* CVySystemServices::GetIApplication() { return nullptr; }
// The smart pointer returned is null, so a caller must test it with isNull before using the
// clipper.
OdSmartPtr<CVyGeometryClipper> CVySystemServices::CreateGeometryClipper()
{
  return OdSmartPtr<CVyGeometryClipper>();
}
CVyObjectManager* CVySystemServices::GetObjectManager() { return nullptr; }
// All four arguments are ignored and a null smart pointer comes back.
OdSmartPtr<CVyBagFiler> CVySystemServices::CreateBagFiler(OdDbDatabase*, OdDb::DwgVersion, qpx_resbufW*, bool)
{
  return OdSmartPtr<CVyBagFiler>();
}
void* CVySystemServices::GetInferencePointManager() { return nullptr; }
bool CVySystemServices::DoVerb(OdDbObjectId) const { return false; }
// False goes with an untouched QMimeData: no format has been added to it.
bool CVySystemServices::AddOleDataToClipboard(QMimeData*, OdSmartPtr<CVyDatabase>, int, int) const
{
  return false;
}
CVyGeomUtils* CVySystemServices::GetGeomUtils() const { return nullptr; }
int CVySystemServices::GetModelerManufacture() { return 0; }
// The string is dropped, so GetOEMVersion still answers with an empty string after this call.
void CVySystemServices::SetOEMVersion(const CVyString&) {}
CVyString CVySystemServices::GetOEMVersion() const { return CVyString(); }
CVyString CVySystemServices::GetAppDataVersion() { return CVyString(); }
// The extension carries its leading dot, so it can be appended directly: "plan" becomes
// "plan.dwg".
CVyString CVySystemServices::GetOpenDefaultExtension() { return CVyString(L".dwg"); }
CVyActionMacroManager* CVySystemServices::GetVyActionMacroManager() { return nullptr; }
// Keep this in step with the overload above, or the answer would depend on whether the hub is
// reached through a const pointer.
const CVyActionMacroManager* CVySystemServices::GetVyActionMacroManager() const { return nullptr; }
// Null means that no image was made, so the caller has nothing to free; size, drawables and view
// info are not looked at.
CVyRasterImage* CVySystemServices::CreateDrawablePreview(unsigned int, unsigned int, OdDbDatabase*,
                                                         const OdArray<const OdGiDrawable*>&,
                                                         const CVyViewDrawInfo*)
{
  return nullptr;
}
void CVySystemServices::StopATFBomb() {}
void CVySystemServices::ShowPropertiesWindow(bool) {}
CVyExtendedApi* CVySystemServices::GetVyExtendedApi() { return nullptr; }
CVyMFCUIImpl* CVySystemServices::GetVyMFCUIImpl() { return nullptr; }
CVyLISPModule* CVySystemServices::GetVyLISPModule() { return nullptr; }
CVyApplicationsImpl* CVySystemServices::GetVyApplicationsImpl() { return nullptr; }
void CVySystemServices::OnDWGDirectInitialized() {}
void CVySystemServices::OnDWGDirectUninitialized() {}
void CVySystemServices::OnMainFrameCreated() {}
void CVySystemServices::OnMainFrameAboutToDestroy() {}
void CVySystemServices::OnArxDllInitialized() {}
void CVySystemServices::OnArxDllUninitialized() {}
CVySession::~CVySession() = default;
CVySecurity::~CVySecurity() = default;
CVyScriptEngine::~CVyScriptEngine() = default;
CVyIconHandler::~CVyIconHandler() = default;
CVyOutputDevice::~CVyOutputDevice() = default;
CVySettings::~CVySettings() = default;
CVySystemFiles::~CVySystemFiles() = default;
CVyProfile::~CVyProfile() = default;
CVyProfileManager::~CVyProfileManager() = default;

// Walks from the hub to the profile manager, the current profile and its preferences, taking each
// step only if the one before gave a non-null pointer. Without a current profile, for example,
// preferences becomes null in turn and the function returns null, so callers must test the result.
CVyPreferencesDisplay* GetVyCurrentDisplayPreferences()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  return preferences ? preferences->Display() : nullptr;
}
CVyAppInfo::~CVyAppInfo() = default;
CVyApplications::~CVyApplications() = default;
CVyDocument::~CVyDocument() = default;
// False means the image was not filled in; it keeps whatever the caller had in it.
bool CVyDocument::GetScreenPicture(QImage&) { return false; }

CVyDocumentIterator::~CVyDocumentIterator() = default;
CVyDocumentManager::~CVyDocumentManager() = default;

CVyProfileManagerReactor::~CVyProfileManagerReactor() = default;
// The bodies from here to profileLoaded are empty: a notification that reaches one has no effect,
// and the settings pointer some of them receive is not touched.
void CVyProfileManagerReactor::currentProfileWillChange(const CVyString&) {}
void CVyProfileManagerReactor::currentProfileChanged(const CVyString&) {}
void CVyProfileManagerReactor::currentProfileWillBeReset(const CVyString&) {}
void CVyProfileManagerReactor::currentProfileReset(const CVyString&) {}
void CVyProfileManagerReactor::currentProfileWillBeSaved(const CVyString&, CVySettings*) {}
void CVyProfileManagerReactor::currentProfileWillBeLoaded(const CVyString&, CVySettings*) {}
void CVyProfileManagerReactor::currentProfileSaved(const CVyString&) {}
void CVyProfileManagerReactor::currentProfileLoaded(const CVyString&) {}
void CVyProfileManagerReactor::profileWillReset(const CVyString&) {}
void CVyProfileManagerReactor::profileReset(const CVyString&) {}
void CVyProfileManagerReactor::profileWillBeSaved(const CVyString&) {}
void CVyProfileManagerReactor::profileWillBeLoaded(const CVyString&, CVySettings*) {}
void CVyProfileManagerReactor::profileSaved(const CVyString&) {}
void CVyProfileManagerReactor::profileLoaded(const CVyString&) {}

CVyDocumentManagerReactor::~CVyDocumentManagerReactor() = default;
// These slots do not store the document pointer, so none of them can hold on to a document after
// it is destroyed.
void CVyDocumentManagerReactor::DocumentCreateStarted(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentCreated(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentToBeDestroyed(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentDestroyed(CVyDocument*, const CVyString&) {}
void CVyDocumentManagerReactor::DatabaseAttached(CVyDocument*) {}
void CVyDocumentManagerReactor::DatabaseDetached(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentToBeActivated(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentToBeDeactivated(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentActivated(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentCreateCanceled(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentBecameCurrent(CVyDocument*) {}
void CVyDocumentManagerReactor::DocumentActivationModified(bool) {}
void CVyDocumentManagerReactor::DocumentPreOpen(CVyDocument*, const CVyString&, int, int) {}

namespace
{
// Both pointers are constant-initialised to null, so they are ready before any dynamic initialiser
// could call SetLoadFunctions.
std::atomic<CVyDatabase::LoadFunction> g_load{nullptr};
std::atomic<CVyDatabase::LoadFunction> g_recover{nullptr};
} // namespace

// Makes two separate atomic stores. LoadFile and RecoverFile each read only their own pointer, so
// neither depends on both changing at the same moment. Passing null takes a function out again.
void CVyDatabase::SetLoadFunctions(LoadFunction load, LoadFunction recover)
{
  g_load = load;
  g_recover = recover;
}

// With no load function installed the result is a null CVyDatabasePtr, not an exception.
CVyDatabasePtr CVyDatabase::LoadFile(const CVyString& name, OdCodePageId* codePage, const CVyString& password)
{
  // Read once into a local, so that the null test and the call see the same function even if
  // another thread installs a different one in between.
  LoadFunction load = g_load.load();
  return load ? load(name, codePage, password) : CVyDatabasePtr();
}

// Does not fall back on the load function: with load set and recover null, LoadFile still works
// while this returns a null pointer.
CVyDatabasePtr CVyDatabase::RecoverFile(const CVyString& name, OdCodePageId* codePage,
                                        const CVyString& password)
{
  LoadFunction recover = g_recover.load();
  return recover ? recover(name, codePage, password) : CVyDatabasePtr();
}

CVyVLAPIHelper::~CVyVLAPIHelper() = default;
#include "Gs/Gs.h"
// The id is ignored and the view pointer is null, so it needs a test before use.
OdGsViewPtr CVyDatabase::GetGsView(const OdDbObjectId&) { return OdGsViewPtr(); }
