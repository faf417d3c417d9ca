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
OdString CVyVariableImpl::get<4430, OdString>(const CVySysVariable<4430, OdString>&)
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
OdString CVyVariableImpl::get<4456, OdString>(const CVySysVariable<4456, OdString>&)
{
  const QString folder =
    CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, true, false, false).toQString();
  return CVyString(QDir::toNativeSeparators(folder + QDir::separator())).toOdString();
}

// TEMPPREFIX
template <>
OdString CVyVariableImpl::get<4464, OdString>(const CVySysVariable<4464, OdString>&)
{
  CVySystemFilesImpl* files = currentSystemFiles();
  return files ? files->GetTempPath().toOdString() : OdString();
}

// MYDOCUMENTSPREFIX: as Qt reports it, without an added separator.
template <>
OdString CVyVariableImpl::get<4446, OdString>(const CVySysVariable<4446, OdString>&)
{
  const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
  return locations.isEmpty() ? OdString() : CVyString(locations.first()).toOdString();
}

// CPROFILE
template <>
OdString CVyVariableImpl::get<4435, OdString>(const CVySysVariable<4435, OdString>&)
{
  CVyProfile* profile = currentProfile();
  return profile ? profile->GetName().toOdString() : OdString();
}

// LOCALE
template <>
OdString CVyVariableImpl::get<4444, OdString>(const CVySysVariable<4444, OdString>&)
{
  return CVyString(QLocale::system().name()).toOdString();
}

// PLATFORM
template <>
OdString CVyVariableImpl::get<4452, OdString>(const CVySysVariable<4452, OdString>&)
{
  return CVyEnvironmentUnix::getMacOSVersion().toOdString();
}

// PRODUCT and PROGRAM: the same program name.
template <>
OdString CVyVariableImpl::get<4476, OdString>(const CVySysVariable<4476, OdString>&)
{
  return programName();
}

template <>
OdString CVyVariableImpl::get<4477, OdString>(const CVySysVariable<4477, OdString>&)
{
  return programName();
}

// BUILDVERSION
template <>
OdString CVyVariableImpl::get<4488, OdString>(const CVySysVariable<4488, OdString>&)
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVersion().toOdString() : OdString();
}

// MEMORYSIZE: the resident memory of this process in KiB, held at the largest int.
template <>
int CVyVariableImpl::get<4445, int>(const CVySysVariable<4445, int>&)
{
  const long long kib = GetAllocatedMemory(static_cast<long long>(getpid()));
  return static_cast<int>(std::min<long long>(kib, std::numeric_limits<int>::max()));
}

// SSFOUND: the open sheet set that holds the active drawing.
template <>
OdString CVyVariableImpl::get<4463, OdString>(const CVySysVariable<4463, OdString>&)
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
OdString CVyVariableImpl::get<4197, OdString>(const CVySysVariable<4197, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetCustomDictionary);
}

template <>
bool CVyVariableImpl::set<4197, OdString>(CVySysVariable<4197, OdString>*, OdString value, const CVyString&,
                                          bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetCustomDictionary, value);
}

template <>
OdString CVyVariableImpl::get<4198, OdString>(const CVySysVariable<4198, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetMainDictionary);
}

template <>
bool CVyVariableImpl::set<4198, OdString>(CVySysVariable<4198, OdString>*, OdString value, const CVyString&,
                                          bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetMainDictionary, value);
}

template <>
OdString CVyVariableImpl::get<4229, OdString>(const CVySysVariable<4229, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetFontFileMap);
}

template <>
bool CVyVariableImpl::set<4229, OdString>(CVySysVariable<4229, OdString>*, OdString value, const CVyString&,
                                          bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetFontFileMap, value);
}

template <>
OdString CVyVariableImpl::get<4276, OdString>(const CVySysVariable<4276, OdString>&)
{
  return systemFilesText(&CVySystemFilesImpl::GetTextEditor);
}

template <>
bool CVyVariableImpl::set<4276, OdString>(CVySysVariable<4276, OdString>*, OdString value, const CVyString&,
                                          bool, OdString*)
{
  return setSystemFilesText(&CVySystemFilesImpl::SetTextEditor, value);
}

// ANNOAUTOSCALE: the model value of the current profile's drafting preferences, or the sheet
// value while the active drawing shows a layout; the default value without a current profile.
template <>
short CVyVariableImpl::get<4156, short>(const CVySysVariable<4156, short>&)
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
bool CVyVariableImpl::set<4156, short>(CVySysVariable<4156, short>*, short value, const CVyString&,
                                       bool valid, short*)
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
