#include "preferences/cvyrecentfilesimpl.h"

#include <QFileInfo>

#include "Editor.h"
#include "RxInit.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyfiledata.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyresources.h"
#include "cvysystemservices.h"
#include "preferences/cvysettingsimpl.h"

namespace
{
// Process-wide, so that whoever shows the list may pin entries between two loads.
QMap<QString, bool>& pinnedMap()
{
  static QMap<QString, bool> pins;
  return pins;
}

CVyString pinnedGroupName() { return CVyString(CVyRecentFilesImpl::RecentFilesGroupName().toQString() + QStringLiteral("/Pinned")); }

bool limitOn()
{
  CVyResources* resources = GetVyResources();
  return !resources || resources->IsRecentFileLimited();
}

bool cloudOn()
{
  CVyResources* resources = GetVyResources();
  return resources && resources->IsCloudEnabled();
}
} // namespace

CVyRecentFilesImpl::CVyRecentFilesImpl()
{
  m_documentReactor.list = this;
  m_saveReactor.list = this;
}

CVyRecentFilesImpl::~CVyRecentFilesImpl() { Detach(nullptr); }

CVyString CVyRecentFilesImpl::RecentFilesGroupName() { return CVyString(L"Recent Files"); }

CVyString CVyRecentFilesImpl::RecentFileName(int n) { return CVyString(QStringLiteral("File %1").arg(n)); }

// The cloud browser names its documents with this prefix and the document's identifier.
CVyString CVyRecentFilesImpl::CloudIdPrefix() { return CVyString(L"cloud://"); }

bool CVyRecentFilesImpl::IsCloudEntry(const QString& entry)
{
  return entry.startsWith(CloudIdPrefix().toQString(), Qt::CaseSensitive);
}

QMap<QString, bool> CVyRecentFilesImpl::GetPinnedList() { return pinnedMap(); }

void CVyRecentFilesImpl::SetPinnedList(const QMap<QString, bool>& pins) { pinnedMap() = pins; }

void CVyRecentFilesImpl::clearPinnedList() { pinnedMap().clear(); }

CVyString CVyRecentFilesImpl::ToNativeSeparator(const CVyString& text)
{
  QString path = text.toQString();
  const QString prefix = CloudIdPrefix().toQString();
  if (path.startsWith(prefix)) {
    path.remove(prefix);
    return CVyString(prefix + path.replace(QLatin1Char('\\'), QLatin1Char('/')));
  }
  return CVyString(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

void CVyRecentFilesImpl::Clear()
{
  m_list.clear();
  clearPinnedList();
}

int CVyRecentFilesImpl::countCloud() const
{
  int count = 0;
  for (const QString& entry : m_list)
    count += IsCloudEntry(entry) ? 1 : 0;
  return count;
}

int CVyRecentFilesImpl::GetBackLocalIndex() const
{
  for (int i = m_list.size() - 1; i >= 0; --i)
    if (!IsCloudEntry(m_list.at(i)))
      return i;
  return -1;
}

void CVyRecentFilesImpl::Add(const CVyString& path)
{
  const QString entry = ToNativeSeparator(path).toQString();
  if (entry.isEmpty())
    return;
  const bool cloud = IsCloudEntry(entry);
  if (!cloud && !QFileInfo(entry).isFile())
    return;
  const bool limited = limitOn();
  QMap<QString, bool> pins = pinnedMap();
  const bool pinned = pins.value(entry, false);
  const int listed = m_list.indexOf(entry);
  if (listed >= 0)
    m_list.removeAt(listed);
  const bool cloudSwitch = cloudOn();
  bool add = true;

  // A full list makes room by dropping its oldest local entry that is not pinned.
  if (limited && m_list.size() >= kMaxEntries && countCloud() < kMaxEntriesPerKind) {
    add = false;
    for (int i = GetBackLocalIndex(); i >= 0; --i) {
      const QString candidate = m_list.at(i);
      if (IsCloudEntry(candidate) || pins.value(candidate, false))
        continue;
      SetPinnedList(pins);
      Remove(CVyString(candidate));
      pins.remove(candidate);
      add = true;
      break;
    }
    add = add || listed >= 0;
  }
  if (add && limited) {
    const int clouds = countCloud();
    const int locals = m_list.size() - clouds;
    if (!cloudSwitch) {
      while (m_list.size() >= kMaxEntries)
        m_list.removeLast();
    } else if (cloud && clouds >= kMaxEntriesPerKind) {
      for (int i = m_list.size() - 1; i >= 0; --i) {
        if (IsCloudEntry(m_list.at(i))) {
          m_list.removeAll(m_list.at(i));
          break;
        }
      }
    } else if (!cloud && locals >= kMaxEntriesPerKind) {
      m_list.removeAt(GetBackLocalIndex());
    }
  }
  if (add) {
    m_list.prepend(entry);
    pins[entry] = pinned;
  }
  SetPinnedList(pins);
}

void CVyRecentFilesImpl::Remove(const CVyString& path)
{
  const QString entry = ToNativeSeparator(path).toQString();
  m_list.removeAll(entry);
  QMap<QString, bool> pins = pinnedMap();
  pins.remove(entry);
  SetPinnedList(pins);
}

std::vector<CVyString> CVyRecentFilesImpl::GetFileNames() const
{
  std::vector<CVyString> names;
  for (const QString& entry : m_list)
    if (!IsCloudEntry(entry))
      names.emplace_back(entry);
  for (const QString& entry : m_list)
    if (IsCloudEntry(entry))
      names.emplace_back(entry);
  return names;
}

std::vector<CVyString> CVyRecentFilesImpl::GetFileNamesUnsorted() const
{
  std::vector<CVyString> names;
  for (const QString& entry : m_list)
    names.emplace_back(entry);
  return names;
}

void CVyRecentFilesImpl::DocumentCreated(CVyDocument* document)
{
  CVyDatabase* database = document ? document->GetVyDatabase() : nullptr;
  CVyFileData* data = database ? database->GetFileData() : nullptr;
  // A drawing never saved has no file to offer again.
  if (!data || data->IsCloud() || data->IsNotYetStored() || data->IsNew())
    return;
  Add(data->GetFilePath());
}

void CVyRecentFilesImpl::saveComplete(OdDbDatabase* database, const OdString& fileName)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* documents = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!documents || !documents->GetVyDocument(database))
    return;
  const QString name = CVyString(fileName).toQString();
  // An automatic save writes under the temporary extension: that file is not the user's drawing.
  CVyProfileManager* profiles = hub->GetVyProfileManager();
  CVyProfile* current = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = current ? current->GetPreferences() : nullptr;
  if (preferences && preferences->OpenSave()) {
    const QString temporary = preferences->OpenSave()->GetTempFileExtension().toQString();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot + 1) == temporary)
      return;
  }
  Add(CVyString(name));
}

void CVyRecentFilesImpl::Load(CVySettingsImpl* store)
{
  Clear();
  if (!store)
    return;
  const CVyString group = RecentFilesGroupName();
  const CVyString pinnedGroup = pinnedGroupName();
  const bool hasPins = store->HasGroup(pinnedGroup);
  QMap<QString, bool> pins;
  for (int n = 1; n <= kMaxEntries; ++n) {
    const QString entry = store->Read<QString>(group, RecentFileName(n));
    if (entry.isEmpty())
      break;
    m_list.append(entry);
    if (hasPins && store->Read<bool>(pinnedGroup, RecentFileName(n)))
      pins[entry] = true;
  }
  SetPinnedList(pins);
}

void CVyRecentFilesImpl::Save(CVySettingsImpl* store) const
{
  if (!store)
    return;
  const CVyString group = RecentFilesGroupName();
  const CVyString pinnedGroup = pinnedGroupName();
  if (store->HasGroup(group)) {
    store->RemoveGroup(group);
    store->RemoveGroup(pinnedGroup);
  }
  const QMap<QString, bool> pins = pinnedMap();
  for (int i = 0; i < m_list.size() && i < kMaxEntries; ++i) {
    store->Write<QString>(group, RecentFileName(i + 1), m_list.at(i));
    store->Write<bool>(pinnedGroup, RecentFileName(i + 1), pins.value(m_list.at(i), false));
  }
}

void CVyRecentFilesImpl::Attach(CVyDocumentManager* documents)
{
  if (documents && documents != m_documents) {
    if (m_documents)
      m_documents->RemoveReactor(&m_documentReactor);
    documents->AddReactor(&m_documentReactor);
    m_documents = documents;
  }
  if (!m_editorAttached && odIsInitialized()) {
    if (OdEditorPtr editor = odedEditor()) {
      editor->addReactor(&m_saveReactor);
      m_editorAttached = true;
    }
  }
}

void CVyRecentFilesImpl::Detach(CVyDocumentManager* documents)
{
  if (m_documents && m_documents == documents)
    m_documents->RemoveReactor(&m_documentReactor);
  m_documents = nullptr;
  if (m_editorAttached && odIsInitialized()) {
    if (OdEditorPtr editor = odedEditor())
      editor->removeReactor(&m_saveReactor);
  }
  m_editorAttached = false;
}
