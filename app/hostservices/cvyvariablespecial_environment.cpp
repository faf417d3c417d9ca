// Variables read from the program's environment rather than their value object: folders, the
// current profile, the system, the program and the current drawing's sheet set; four of them are
// also written, into the current profile's system files. Such a write is no ordinary change: it
// is not compared, announced or recorded for undo, and the value object keeps its old value.
// ANNOAUTOSCALE lives in the current profile's drafting preferences.

#include <unistd.h>

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <limits>

#include "cvyaccessors.h"
#include "cvyallocatedmemory.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyenvironmentunix.h"
#include "cvyfiledata.h"
#include "preferences/cvypreferencesdraftingimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "cvyprofilemanager.h"
#include "cvyresources.h"
#include "cvysheetgroupinterface.h"
#include "services/cvysystemfilesimpl.h"
#include "cvysystemservices.h"
#include "cvyvariablespecial.h"

namespace
{
// Everything below answers null while the hub, the profile manager or a current profile is
// missing (early start-up, shut-down, headless tools); the callers then give an empty value.
CVyProfile* currentProfile()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* manager = hub ? hub->GetVyProfileManager() : nullptr;
  return manager ? manager->ProfileGetCurrent() : nullptr;
}

CVySystemFilesImpl* currentSystemFiles()
{
  CVyProfile* profile = currentProfile();
  return profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

CVyPreferencesDraftingImpl* currentDrafting()
{
  CVyProfileImpl* profile = dynamic_cast<CVyProfileImpl*>(currentProfile());
  return profile ? profile->GetPreferences()->Drafting() : nullptr;
}

CVyDatabase* activeDrawing()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  return document ? document->GetVyDatabase() : nullptr;
}

OdString systemFilesText(CVyString (CVySystemFilesImpl::*getter)() const)
{
  CVySystemFilesImpl* files = currentSystemFiles();
  return files ? (files->*getter)().toOdString() : OdString();
}

bool setSystemFilesText(void (CVySystemFilesImpl::*setter)(const CVyString&), const OdString& value)
{
  CVySystemFilesImpl* files = currentSystemFiles();
  if (!files)
    return false;
  (files->*setter)(CVyString(value));
  return true;
}

OdString programName()
{
  CVyResources* resources = GetVyResources();
  return resources ? resources->GetProductName().toOdString() : OdString();
}
} // namespace

// ACADPREFIX: the support folders, then the driver folders, that exist, each with its trailing
// separator, joined with ";".
template <>
OdString
CVyVariableImpl::get<kAppVar_ACADPREFIX, OdString>(const CVySysVariable<kAppVar_ACADPREFIX, OdString>&)
{
  CVySystemFilesImpl* files = currentSystemFiles();
  if (!files)
    return OdString();
  CVyString prefix;
  for (const CVySystemFilesImpl::PathList& list : {files->GetSupportPath(), files->GetDriversPath()}) {
    for (const CVyString& folder : list) {
      if (!folder.isEmpty() && QDir(folder.toQString()).exists())
        prefix += folder + CVyString(L";");
    }
  }
  prefix.trimRightW(L";");
  return prefix.toOdString();
}

// ROAMABLEROOTPREFIX: the user-data folder of this version with a separator; the separator alone
// when that folder does not exist.
template <>
OdString CVyVariableImpl::get<kAppVar_ROAMABLEROOTPREFIX, OdString>(
  const CVySysVariable<kAppVar_ROAMABLEROOTPREFIX, OdString>&)
{
  const QString folder =
    CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, false).toQString();
  return CVyString(QDir::toNativeSeparators(folder + QDir::separator())).toOdString();
}

// TEMPPREFIX
template <>
OdString
CVyVariableImpl::get<kAppVar_TEMPPREFIX, OdString>(const CVySysVariable<kAppVar_TEMPPREFIX, OdString>&)
{
  CVySystemFilesImpl* files = currentSystemFiles();
  return files ? files->GetTempPath().toOdString() : OdString();
}

// MYDOCUMENTSPREFIX: as Qt reports it, without an added separator.
template <>
OdString CVyVariableImpl::get<kAppVar_MYDOCUMENTSPREFIX, OdString>(
  const CVySysVariable<kAppVar_MYDOCUMENTSPREFIX, OdString>&)
{
  const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
  return locations.isEmpty() ? OdString() : CVyString(locations.first()).toOdString();
}

// CPROFILE
template <>
OdString CVyVariableImpl::get<kAppVar_CPROFILE, OdString>(const CVySysVariable<kAppVar_CPROFILE, OdString>&)
{
  CVyProfile* profile = currentProfile();
  return profile ? profile->GetName().toOdString() : OdString();
}

// LOCALE
template <>
OdString CVyVariableImpl::get<kAppVar_LOCALE, OdString>(const CVySysVariable<kAppVar_LOCALE, OdString>&)
{
  return CVyString(QLocale::system().name()).toOdString();
}

// PLATFORM
template <>
OdString CVyVariableImpl::get<kAppVar_PLATFORM, OdString>(const CVySysVariable<kAppVar_PLATFORM, OdString>&)
{
  return CVyEnvironmentUnix::getMacOSVersion().toOdString();
}

// PRODUCT and PROGRAM: the same program name.
template <>
OdString CVyVariableImpl::get<kAppVar_PRODUCT, OdString>(const CVySysVariable<kAppVar_PRODUCT, OdString>&)
{
  return programName();
}

template <>
OdString CVyVariableImpl::get<kAppVar_PROGRAM, OdString>(const CVySysVariable<kAppVar_PROGRAM, OdString>&)
{
  return programName();
}

// BUILDVERSION
template <>
OdString
CVyVariableImpl::get<kAppVar_BUILDVERSION, OdString>(const CVySysVariable<kAppVar_BUILDVERSION, OdString>&)
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVersion().toOdString() : OdString();
}

// MEMORYSIZE: the resident memory of this process in KiB, held at the largest int.
template <>
int CVyVariableImpl::get<kAppVar_MEMORYSIZE, int>(const CVySysVariable<kAppVar_MEMORYSIZE, int>&)
{
  const long long kib = GetAllocatedMemory(static_cast<long long>(getpid()));
  return static_cast<int>(std::min<long long>(kib, std::numeric_limits<int>::max()));
}

// SSFOUND: the open sheet set that holds the active drawing.
template <>
OdString CVyVariableImpl::get<kAppVar_SSFOUND, OdString>(const CVySysVariable<kAppVar_SSFOUND, OdString>&)
{
  CVySheetGroupInterface* sheetGroups = GetVySheetSetInterface();
  CVyDatabase* drawing = sheetGroups ? activeDrawing() : nullptr;
  CVyFileData* fileData = drawing ? drawing->GetFileData() : nullptr;
  if (!fileData)
    return OdString();
  const QString path = QDir::toNativeSeparators(fileData->GetFilePath().toQString());
  return sheetGroups->GetCurrentDwgSheetSet(CVyString(path)).toOdString();
}

// DCTCUST, DCTMAIN, FONTMAP, MTEXTED: refused while the current profile has no system files.
template <>
OdString CVyVariableImpl::get<kAppVar_DCTCUST, OdString>(const CVySysVariable<kAppVar_DCTCUST, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetCustomDictionary);
}

template <>
bool CVyVariableImpl::set<kAppVar_DCTCUST, OdString>(CVySysVariable<kAppVar_DCTCUST, OdString>*,
                                                     OdString value, const CVyString&, bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetCustomDictionary, value);
}

template <>
OdString CVyVariableImpl::get<kAppVar_DCTMAIN, OdString>(const CVySysVariable<kAppVar_DCTMAIN, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetMainDictionary);
}

template <>
bool CVyVariableImpl::set<kAppVar_DCTMAIN, OdString>(CVySysVariable<kAppVar_DCTMAIN, OdString>*,
                                                     OdString value, const CVyString&, bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetMainDictionary, value);
}

template <>
OdString CVyVariableImpl::get<kAppVar_FONTMAP, OdString>(const CVySysVariable<kAppVar_FONTMAP, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetFontFileMap);
}

template <>
bool CVyVariableImpl::set<kAppVar_FONTMAP, OdString>(CVySysVariable<kAppVar_FONTMAP, OdString>*,
                                                     OdString value, const CVyString&, bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetFontFileMap, value);
}

template <>
OdString CVyVariableImpl::get<kAppVar_MTEXTED, OdString>(const CVySysVariable<kAppVar_MTEXTED, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetTextEditor);
}

template <>
bool CVyVariableImpl::set<kAppVar_MTEXTED, OdString>(CVySysVariable<kAppVar_MTEXTED, OdString>*,
                                                     OdString value, const CVyString&, bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetTextEditor, value);
}

// ANNOAUTOSCALE: the model value of the current profile's drafting preferences, or the sheet
// value while the active drawing shows a layout; the default value without a current profile.
template <>
short CVyVariableImpl::get<kAppVar_ANNOAUTOSCALE, short>(const CVySysVariable<kAppVar_ANNOAUTOSCALE, short>&)
{
  CVyPreferencesDraftingImpl* drafting = currentDrafting();
  if (!drafting)
    return static_cast<short>(CVyPreferencesDraftingImpl::kDefaultAnnoautoscaleValue);
  CVyDatabase* drawing = activeDrawing();
  const int value = drawing && !drawing->getTILEMODE() ? drafting->GetSheetAnnoautoscaleValue()
                                                       : drafting->GetModelAnnoautoscaleValue();
  return static_cast<short>(value);
}

// Refused when out of range (storing what the variable calls invalid would be a failure reported
// as success), without an active drawing, and without a current profile to keep it.
template <>
bool CVyVariableImpl::set<kAppVar_ANNOAUTOSCALE, short>(CVySysVariable<kAppVar_ANNOAUTOSCALE, short>*,
                                                        short value, const CVyString&, bool valid, short*)
{
  if (!valid)
    return false;
  CVyDatabase* drawing = activeDrawing();
  CVyPreferencesDraftingImpl* drafting = drawing ? currentDrafting() : nullptr;
  if (!drafting)
    return false;
  const int widened = value;
  if (drawing->getTILEMODE())
    drafting->SetModelAnnoautoscaleValue(widened);
  else
    drafting->SetSheetAnnoautoscaleValue(widened);
  return true;
}
