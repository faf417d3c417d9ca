/*
 * Holds what is known about one drawing file (name, shown path, type, versions, flags, properties)
 * in a private struct, together with a ticket for the lock taken on that file. Create makes an
 * instance and fills it from a name or from another instance. Lock(true) trades the file name for
 * a ticket at the process-wide lock manager; Lock(false) and the destructor give the ticket back.
 */
#include "cvyfiledata.h"

#include <atomic>

#include <QDir>
#include <QFileInfo>

#include "RxObjectImpl.h"
#include "cvyfilelockmanager.h"

// Assign copies this struct whole, so a field added here travels with each copy. The lock ticket
// is kept outside it: a copied ticket would be released by two objects.
struct CVyFileData::Data
{
  CVyString fileName;
  CVyString displayPath;
  int fileType = kNew;
  OdDb::DwgVersion dwgVersion = OdDb::kDHL_CURRENT;
  ZazVersion zazVersion = 0;
  bool readOnly = false;
  bool saveAs = false;
  QVariantMap properties;
  bool cloud = false;
  bool notYetStored = false;
};

CVyFileData::CVyFileData() : d(new Data) {}

CVyFileData::~CVyFileData()
{
  Lock(false);
  delete d;
}

CVyFileDataPtr CVyFileData::Create(const CVyString& name)
{
  CVyFileDataPtr data = OdRxObjectImpl<CVyFileDataImpl, CVyFileData>::createObject();
  data->SetFileName(name);
  return data;
}

CVyFileDataPtr CVyFileData::Create(const CVyFileData& source)
{
  CVyFileDataPtr data = Create();
  data->Assign(source);
  return data;
}

// The counter is shared by the whole process and starts at "Drawing1.dwg"; being atomic, it gives
// two threads different numbers. The disk is not consulted.
CVyString CVyFileData::GetAutoName()
{
  static std::atomic<int> counter{0};
  return CVyString(QStringLiteral("Drawing%1.dwg").arg(++counter));
}

// The target keeps its own lock ticket, which still stands for the name it was taken under.
void CVyFileData::Assign(const CVyFileData& source)
{
  if (&source != this)
    *d = *source.d;
}

CVyString CVyFileData::GetFileName() const { return d->fileName; }

void CVyFileData::SetFileName(const CVyString& name) { d->fileName = name; }

CVyString CVyFileData::GetDisplayPath() const
{
  if (!d->displayPath.isEmpty())
    return d->displayPath;
  // Where "/" is the native separator already, the name is shown as it is, without a round trip
  // through QString (the tabs ask after every command).
  if (QDir::separator() == QLatin1Char('/'))
    return d->fileName;
  return CVyString(QDir::toNativeSeparators(d->fileName.toQString()));
}

// Null when the path needs converting, since there is then no stored string to point at;
// GetDisplayPath builds that one. The pointer refers to a field of this object and must not
// outlive it.
const CVyString* CVyFileData::DisplayPathInPlace() const
{
  if (!d->displayPath.isEmpty())
    return &d->displayPath;
  return QDir::separator() == QLatin1Char('/') ? &d->fileName : nullptr;
}

void CVyFileData::SetDisplayPath(const CVyString& path) { d->displayPath = path; }

int CVyFileData::GetFileType() const { return d->fileType; }

void CVyFileData::SetFileType(int type) { d->fileType = type; }

OdDb::DwgVersion CVyFileData::GetDwgVersion() const { return d->dwgVersion; }

void CVyFileData::SetDwgVersion(OdDb::DwgVersion version) { d->dwgVersion = version; }

CVyFileData::ZazVersion CVyFileData::GetZazVersion() const { return d->zazVersion; }

void CVyFileData::SetZazVersion(ZazVersion version) { d->zazVersion = version; }

bool CVyFileData::IsReadOnly() const { return d->readOnly; }

void CVyFileData::SetReadOnly(bool readOnly) { d->readOnly = readOnly; }

bool CVyFileData::IsSaveAs() const { return d->saveAs; }

void CVyFileData::SetSaveAs(bool saveAs) { d->saveAs = saveAs; }

void CVyFileData::SetPropertyMap(const QVariantMap& properties) { d->properties = properties; }

QVariantMap CVyFileData::GetPropertyMap() const { return d->properties; }

bool CVyFileData::IsCloud() const { return d->cloud; }

void CVyFileData::SetCloud(bool cloud) { d->cloud = cloud; }

bool CVyFileData::IsNotYetStored() const { return d->notYetStored; }

void CVyFileData::SetNotYetStored(bool notYetStored) { d->notYetStored = notYetStored; }

bool CVyFileData::IsNew() const { return d->fileType == kNew; }

bool CVyFileData::Lock(bool lock)
{
  CVyFileLockManager* locks = CVyFileLockManager::Get();
  if (!lock) {
    if (m_lockTicket)
      locks->Unlock(m_lockTicket);
    m_lockTicket = 0;
    return true;
  }
  // Checked before asking the manager, which would create a lock-info file even beside a drawing
  // that does not exist.
  if (d->readOnly || !QFileInfo(d->fileName.toQString()).isFile())
    return false;
  // A second ticket for the same file before the old one goes, so the lock never lapses.
  const unsigned long long ticket = locks->Lock(d->fileName.toQString());
  // An earlier ticket survives a failed attempt.
  if (!ticket)
    return false;
  if (m_lockTicket)
    locks->Unlock(m_lockTicket);
  m_lockTicket = ticket;
  return true;
}

// A nonzero ticket is not enough: the manager forgets its tickets when it releases everything in
// Uninit.
bool CVyFileData::IsLocked() const { return m_lockTicket && CVyFileLockManager::Get()->IsHeld(m_lockTicket); }

bool CVyFileData::IsLockedElsewhere() const
{
  return CVyFileLockManager::Get()->IsLockedElsewhere(d->fileName.toQString());
}

void CVyFileDataImpl::Assign(const CVyFileData& source)
{
  CVyFileData::Assign(source);
  // A source of the plain base type has no template name, so the target then keeps its own.
  if (const auto* impl = dynamic_cast<const CVyFileDataImpl*>(&source))
    m_templateFileName = impl->m_templateFileName;
}

void CVyFileDataImpl::SetTemplateFileName(const CVyString& name) { m_templateFileName = name; }

CVyString CVyFileDataImpl::GetTemplateFileName() const { return m_templateFileName; }
