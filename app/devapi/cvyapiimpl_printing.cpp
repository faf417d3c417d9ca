// The current profile's support path, folders added and removed in a clean form, and single
// values of its settings store.
#include <cstring>
#include <string>

#include <QDir>
#include <QString>

#include "OdArray.h"
#include "ResBuf.h"
#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysettings.h"
#include "cvystring.h"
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

// ---- Preferences -------------------------------------------------------------------------------

namespace
{
// The current profile's settings while a document with its input is active; null otherwise.
CVySettings* preferenceStore()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocument* document = hub ? ACTIVE_DOCUMENT() : nullptr;
  if (!document || !document->GetVyUserIO())
    return nullptr;
  CVyProfileManager* profiles = hub->GetVyProfileManager();
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  return profile ? profile->GetSettings() : nullptr;
}

// The node type of a stored type; 0 for a type this interface does not handle.
int nodeTypeOf(CVySettings::ValueType type)
{
  switch (type) {
  case CVySettings::kInt32:
    return QPX_T_LONG;
  case CVySettings::kReal:
    return QPX_T_REAL;
  case CVySettings::kText:
    return QPX_T_STRING;
  case CVySettings::kBytes:
    return QPX_T_BINARY;
  default:
    return 0;
  }
}
} // namespace

int CVyAPIImpl::qpx_getpreferenceW(const wchar_t* group, const wchar_t* key, qpx_resbufW** value)
{
  ResetVCERRNO();
  if (!group || !key || !value)
    return QPX_ERROR;
  CVySettings* store = preferenceStore();
  const CVyString groupName(group), keyName(key);
  if (!store || !store->HasGroup(groupName) || !store->HasKey(groupName, keyName))
    return QPX_ERROR;
  const CVySettings::ValueType type = store->GetType(groupName, keyName);
  const int nodeType = nodeTypeOf(type);
  if (!nodeType)
    return QPX_ERROR;
  OdResBufPtr stored = store->Read(groupName, keyName, type);
  if (stored.isNull())
    return QPX_ERROR;
  qpx_resbufW* node = nullptr;
  int added = -1;
  switch (nodeType) {
  case QPX_T_LONG: {
    const std::int32_t number = stored->getInt32();
    added = qpxi_resbuf_addW(node, nodeType, &number);
    break;
  }
  case QPX_T_REAL: {
    const double number = stored->getDouble();
    added = qpxi_resbuf_addW(node, nodeType, &number);
    break;
  }
  case QPX_T_STRING: {
    const std::wstring text(stored->getString().c_str());
    added = qpxi_resbuf_addW(node, nodeType, text.c_str());
    break;
  }
  case QPX_T_BINARY: {
    const OdBinaryData& bytes = stored->getBinaryChunk();
    // The node's length field holds 16 bits: a longer chunk cannot be handed out whole.
    if (bytes.size() > 32767)
      return QPX_ERROR;
    node = qpx_newrbW(QPX_T_BINARY);
    if (!node)
      return QPX_NOMEM;
    auto* data = static_cast<char*>(qpx_malloc(static_cast<std::uint32_t>(bytes.size() + 1)));
    if (!data) {
      qpx_relrbW(node);
      return QPX_NOMEM;
    }
    if (!bytes.empty())
      std::memcpy(data, bytes.asArrayPtr(), bytes.size());
    data[bytes.size()] = 0;
    node->value.binary.data = data;
    node->value.binary.length = static_cast<std::int16_t>(bytes.size());
    added = 0;
    break;
  }
  }
  if (added != 0) {
    qpx_relrbW(node);
    return QPX_NOMEM;
  }
  *value = node;
  return QPX_OK;
}

int CVyAPIImpl::qpx_getpreferenceA(const char* group, const char* key, qpx_resbufA** value)
{
  if (!group || !key || !value)
    return QPX_ERROR;
  qpx_resbufW* wide = nullptr;
  const int result = qpx_getpreferenceW(VyWideFromNarrow(group).c_str(), VyWideFromNarrow(key).c_str(), &wide);
  if (result == QPX_OK) {
    *value = ConvertToA(wide, 0);
    qpx_relrbW(wide);
    return *value ? QPX_OK : QPX_NOMEM;
  }
  qpx_relrbW(wide);
  return result;
}

int CVyAPIImpl::qpx_setpreferenceW(const wchar_t* group, const wchar_t* key, const qpx_resbufW* value)
{
  ResetVCERRNO();
  if (!group || !key || !value)
    return QPX_ERROR;
  CVySettings* store = preferenceStore();
  const CVyString groupName(group), keyName(key);
  if (!store || !store->HasGroup(groupName) || !store->HasKey(groupName, keyName))
    return QPX_ERROR;
  // The store is never extended nor changed in kind through this interface.
  if (nodeTypeOf(store->GetType(groupName, keyName)) != value->type)
    return QPX_ERROR;
  OdResBufPtr written;
  switch (value->type) {
  case QPX_T_REAL:
    written = OdResBuf::newRb(OdResBuf::kRtDouble);
    written->setDouble(value->value.real);
    break;
  case QPX_T_STRING:
    written = OdResBuf::newRb(OdResBuf::kRtString);
    written->setString(OdString(value->value.string ? value->value.string : L""));
    break;
  case QPX_T_LONG:
    written = OdResBuf::newRb(OdResBuf::kRtInt32);
    written->setInt32(value->value.longValue);
    break;
  case QPX_T_BINARY: {
    written = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    OdBinaryData bytes;
    const int length = value->value.binary.length;
    if (length < 0 || (length > 0 && !value->value.binary.data))
      return QPX_ERROR;
    bytes.resize(static_cast<unsigned>(length));
    if (length > 0)
      std::memcpy(bytes.asArrayPtr(), value->value.binary.data, static_cast<size_t>(length));
    written->setBinaryChunk(bytes);
    break;
  }
  default:
    return QPX_ERROR;
  }
  return store->Write(groupName, keyName, written) ? QPX_OK : QPX_ERROR;
}

int CVyAPIImpl::qpx_setpreferenceA(const char* group, const char* key, const qpx_resbufA* value)
{
  if (!group || !key || !value)
    return QPX_ERROR;
  const std::wstring g = VyWideFromNarrow(group), k = VyWideFromNarrow(key);
  return VyApiOnWide(*this, value, [&](qpx_resbufW* wide) { return qpx_setpreferenceW(g.c_str(), k.c_str(), wide); });
}
