// The current profile's support path: folders added and removed in a clean form.
#include <QDir>
#include <QString>

#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvystring.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "devapi/cvyapiimpl.h"
#include "services/cvysystemfilesimpl.h"

namespace
{
CVySystemFilesImpl* currentFiles(bool& haveProfile)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  haveProfile = profile != nullptr;
  return profile ? dynamic_cast<CVySystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
}

// Where in the list a folder stands, compared without regard to case; -1 when it is not there.
int indexOf(const CVySystemFilesImpl::PathList& list, const QString& folder)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (CVyAPIImpl::CleanSupportFolder(list[i].toQString()).compare(folder, Qt::CaseInsensitive) == 0)
      return static_cast<int>(i);
  return -1;
}
} // namespace

QString CVyAPIImpl::CleanSupportFolder(const QString& folder)
{
  return QDir::cleanPath(QDir::toNativeSeparators(folder) + QDir::separator());
}

int CVyAPIImpl::qpx_add_support_pathW(const wchar_t* folder)
{
  ResetVCERRNO();
  bool haveProfile = false;
  CVySystemFilesImpl* files = currentFiles(haveProfile);
  if (!haveProfile)
    return QPX_OK;
  if (!files || !folder || !*folder)
    return QPX_ERROR;
  const QString clean = CleanSupportFolder(QString::fromWCharArray(folder));
  CVySystemFilesImpl::PathList list = files->GetSupportPath();
  if (indexOf(list, clean) >= 0)
    return QPX_ERROR;
  list.emplace_back(clean);
  files->SetSupportPath(list);
  return QPX_OK;
}

int CVyAPIImpl::qpx_add_support_pathA(const char* folder)
{
  return folder ? qpx_add_support_pathW(VyWideFromNarrow(folder).c_str()) : qpx_add_support_pathW(nullptr);
}

int CVyAPIImpl::qpx_remove_support_pathW(const wchar_t* folder)
{
  ResetVCERRNO();
  bool haveProfile = false;
  CVySystemFilesImpl* files = currentFiles(haveProfile);
  if (!haveProfile)
    return QPX_OK;
  if (!files || !folder || !*folder)
    return QPX_ERROR;
  CVySystemFilesImpl::PathList list = files->GetSupportPath();
  const int at = indexOf(list, CleanSupportFolder(QString::fromWCharArray(folder)));
  if (at < 0)
    return QPX_ERROR;
  list.erase(list.begin() + at);
  files->SetSupportPath(list);
  return QPX_OK;
}

int CVyAPIImpl::qpx_remove_support_pathA(const char* folder)
{
  return folder ? qpx_remove_support_pathW(VyWideFromNarrow(folder).c_str()) : qpx_remove_support_pathW(nullptr);
}
