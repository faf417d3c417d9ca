/*
 * Keeps a tree of settings in memory and moves it to and from an XML file. A load fills m_storage
 * from the file and takes a snapshot of the parsed map with the file's size and time; the typed
 * reads and writes then work on m_storage alone, so a change reaches the disk only through
 * SyncWrite. A save compares the tree with the snapshot, does nothing if both tree and file are
 * unchanged, and otherwise merges in what another process wrote before it replaces the file. A
 * load that fails sets m_loadFailed, and saves are refused until a later SyncRead succeeds.
 */
#include "preferences/cvysettingsimpl.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "OdError.h"
#include "cvyaccessors.h"
#include "cvylogging.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "services/cvysystemfilesimpl.h"
#include "cvysystemservices.h"
#include "cvyutils.h"
#include "vysafefileqt.h"

// InvalidFormat doubles as the mark for "not registered yet", which OnCreate tests.
QSettings::Format CVySettingsImpl::s_XmlFormat = QSettings::InvalidFormat;

namespace
{
// The resbuf code of a 32-bit integer.
constexpr int kRtLong = 5010;

// Shared by the whole process and asked only in the constructor: a rule set later does not change
// the file name of a store that already exists.
CVySettingsImpl::FileNameRule g_fileNameRule = nullptr;

void logLine(const QString& line) { VyLogging::CVyLogging::instance()->WriteToLog(line); }

// A settings file the user's work lives in that does not read: in the log and on the command line
// (held there until the window shows prompts), not in the log alone.
void sayLine(const QString& line)
{
  logLine(line);
  // Without a services object the line goes to the log alone.
  if (CVySystemServices* hub = GetVySystemServices())
    hub->WriteLine(CVyString(line));
}

// An empty part adds no separator: "a" with an empty key gives "a", not "a/". Two empty parts give
// an empty path, which RemoveKey takes as the whole tree.
QString joinPath(const CVyString& group, const CVyString& key)
{
  const QString g = group.toQString();
  const QString k = key.toQString();
  if (g.isEmpty())
    return k;
  if (k.isEmpty())
    return g;
  return g + QLatin1Char('/') + k;
}

std::vector<CVyString> toVector(const QStringList& list)
{
  std::vector<CVyString> result;
  result.reserve(static_cast<size_t>(list.size()));
  for (const QString& item : list)
    result.emplace_back(item);
  return result;
}

// A variant that holds a variant stands for the inner one.
QVariant unwrapped(const QVariant& value)
{
  // Takes off one layer only; a variant nested deeper comes back still wrapped.
  if (value.userType() == QMetaType::QVariant)
    return value.value<QVariant>();
  return value;
}

// The value kinds of the kernel interface, by stored variant type: integers that fit 32 bits
// (bool too) are kind 1, wider ones kind 2.
CVySettings::ValueType kindOf(const QVariant& value)
{
  // The stored type decides, not the size of the number: a long long that holds 5 is still kInt64.
  switch (value.userType()) {
  case QMetaType::Bool:
  case QMetaType::Char:
  case QMetaType::SChar:
  case QMetaType::UChar:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Int:
    return CVySettings::kInt32;
  // An unsigned int can exceed the signed 32-bit range: 3000000000 would turn negative in an int,
  // so the type counts as 64-bit.
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::ULong:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
    return CVySettings::kInt64;
  case QMetaType::Float:
  case QMetaType::Double:
    return CVySettings::kReal;
  case QMetaType::QString:
    return CVySettings::kText;
  case QMetaType::QByteArray:
    return CVySettings::kBytes;
  // Lists, invalid variants and other types end here, and the buffer form of Read then answers
  // with a zero value.
  default:
    return CVySettings::kNone;
  }
}

// Every text value is stored with the machine's known folders folded into placeholders.
QString expanded(const QString& text)
{
  CVyString converted(text);
  CVySystemFilesImpl::ConvertToFullPath(converted);
  return converted.toQString();
}

// The inverse of expanded: Write<QString> folds and Read<QString> expands, so callers work with
// full paths while the tree holds the placeholders.
QString folded(const QString& text)
{
  CVyString converted(text);
  CVySystemFilesImpl::ConvertFromFullPath(converted);
  return converted.toQString();
}

// "x,y" or "x,y,z" in plain decimals.
bool parsePoint(const QString& text, OdGePoint2d& point)
{
  // Empty parts are kept by split, so "1,,2" has three parts and fails on its empty y instead of
  // passing as the point 1,2.
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 2 && parts.size() != 3)
    return false;
  bool okX = false;
  bool okY = false;
  const double x = parts.at(0).trimmed().toDouble(&okX);
  const double y = parts.at(1).trimmed().toDouble(&okY);
  if (!okX || !okY)
    return false;
  // A third number has to be valid but is then dropped: "1,2,3" gives (1, 2), while "1,2,x" is
  // refused.
  if (parts.size() == 3) {
    bool okZ = false;
    parts.at(2).trimmed().toDouble(&okZ);
    if (!okZ)
      return false;
  }
  // The point is set only after every part has parsed, so on failure the caller's value stays.
  // Read<OdGePoint2d> relies on this for its default.
  point.set(x, y);
  return true;
}
} // namespace

// ---- Construction ----

CVySettingsImpl::CVySettingsImpl(QSettings::Scope scope, const CVyString& profileFileName, bool backupCopy)
  : m_scope(scope), m_profileFileName(profileFileName), m_backupCopy(backupCopy)
{
  QString name = profileFileName.toQString();
  // The name of an existing file is taken as it is. Otherwise the rule is asked, and if there is
  // no rule or its answer is empty, the given name stays, even though no such file exists yet.
  if (name.isEmpty() || !QFileInfo::exists(name)) {
    const CVyString ruled = g_fileNameRule ? g_fileNameRule(scope, profileFileName, backupCopy) : CVyString();
    if (!ruled.isEmpty())
      name = ruled.toQString();
  }
  // A relative name would land in whatever folder the program runs in.
  if (!name.isEmpty() && QFileInfo(name).isRelative()) {
    logLine(
      QStringLiteral("Settings: \"%1\" is no absolute file path; the store keeps its values in memory only.")
        .arg(name));
    // With an empty name SyncRead succeeds with an empty tree and SyncWrite returns false.
    name.clear();
  }
  m_fileName = name;
}

// Does not save: changes made since the last EndSave do not reach the file.
CVySettingsImpl::~CVySettingsImpl() = default;

void CVySettingsImpl::OnCreate()
{
  // Qt has room for only sixteen custom formats in a process.
  if (s_XmlFormat != QSettings::InvalidFormat)
    return;
  // SyncRead and SyncWrite call the same two functions directly, so loading and saving here do not
  // depend on this registration.
  s_XmlFormat = QSettings::registerFormat(QStringLiteral("xml"), &CVySettingsImpl::ReadXmlFile,
                                          &CVySettingsImpl::WriteXmlFile, Qt::CaseInsensitive);
}

void CVySettingsImpl::OnDestroy() {}

void CVySettingsImpl::SetFileNameRule(FileNameRule rule) { g_fileNameRule = rule; }

// ---- Loading and saving ----

bool CVySettingsImpl::BeginLoad() { return SyncRead(); }

bool CVySettingsImpl::EndSave() { return SyncWrite(); }

// The file is read and written here rather than through a QSettings object: QSettings keeps a
// process-wide cache of files it has parsed, which can hide a file that failed to parse and
// merge stale keys into a write.
bool CVySettingsImpl::SyncRead()
{
  // All state is reset before the file is looked at, so a load drops unsaved changes, and a failed
  // one leaves an empty tree rather than the previous values.
  m_loadFailed = false;
  m_syncedKnown = false;
  m_storage.clear();
  // A missing file is a successful load of an empty tree. No snapshot is taken, so the next save
  // cannot be skipped as unchanged.
  if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
    return true;

  QFile file(m_fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    // This flag makes SyncWrite refuse; without it the empty tree would replace a file that may
    // only be unreadable for the moment.
    m_loadFailed = true;
    sayLine(QStringLiteral("Settings: cannot read %1: %2. It is left unchanged.")
              .arg(m_fileName, file.errorString()));
    return false;
  }
  QByteArray content = file.readAll();
  file.close();
  // An empty or blank file holds nothing that a save could lose.
  if (content.trimmed().isEmpty())
    return true;

  // ReadXmlFile sees a buffer here and logs its position errors under "(stream)"; the line said
  // below is the one that names the file.
  QBuffer buffer(&content);
  buffer.open(QIODevice::ReadOnly);
  QSettings::SettingsMap map;
  if (!ReadXmlFile(buffer, map)) {
    m_loadFailed = true;
    sayLine(QStringLiteral("Settings: %1 is damaged; the defaults are used and the file is not overwritten.")
              .arg(m_fileName));
    return false;
  }
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    m_storage.setValue(it.key(), it.value());
  remember(map);
  return true;
}

// Map, size and time have to describe the same state of the file, so this is called only right
// after a complete load or a successful write.
void CVySettingsImpl::remember(const QSettings::SettingsMap& map)
{
  const QFileInfo info(m_fileName);
  m_synced = map;
  m_syncedSize = info.size();
  m_syncedTime = info.lastModified();
  m_syncedKnown = true;
}

bool CVySettingsImpl::fileChangedSinceSync() const
{
  const QFileInfo info(m_fileName);
  // With no file on disk there is nothing to merge, and the save writes the whole tree.
  if (!info.exists())
    return false;
  // Without a snapshot an existing file counts as changed, for example one that appeared after a
  // load that found none.
  return !m_syncedKnown || info.size() != m_syncedSize || info.lastModified() != m_syncedTime;
}

// Leaves m_storage and the snapshot alone. False means there is nothing to merge, and SyncWrite
// then goes on with its own map.
bool CVySettingsImpl::readFileNow(QSettings::SettingsMap& map) const
{
  QFile file(m_fileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  QByteArray content = file.readAll();
  if (content.trimmed().isEmpty())
    return false;
  QBuffer buffer(&content);
  buffer.open(QIODevice::ReadOnly);
  return ReadXmlFile(buffer, map);
}

CVySettingsImpl::WriteLock::WriteLock(const QString& fileName)
{
  // On the file's folder, which is there for as long as the file: no lock file is left beside it.
  const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
  // The folder must exist by now, which is why SyncWrite calls mkpath first. O_CLOEXEC keeps a
  // program started meanwhile from inheriting the descriptor and holding the lock beyond this
  // save.
  m_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Waits until the current holder lets go; a signal can break off the wait with EINTR, and it is
  // then started again. The lock is advisory: it holds back only writers that take it too.
  if (m_fd >= 0)
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

CVySettingsImpl::WriteLock::~WriteLock()
{
  // Closing the descriptor also releases the lock, so no separate unlock is needed.
  if (m_fd >= 0)
    ::close(m_fd);
}

// True when a save can be skipped because both the tree and the file are as they were at the last
// sync.
bool CVySettingsImpl::holds(const QSettings::SettingsMap& map) const
{
  if (!m_syncedKnown || map != m_synced)
    return false;
  // Another writer may have changed the file since: it gets the whole tree again then.
  const QFileInfo info(m_fileName);
  // A file deleted since the last sync gives false, so the save creates it again even if no value
  // changed.
  return info.exists() && info.size() == m_syncedSize && info.lastModified() == m_syncedTime;
}

bool CVySettingsImpl::SyncWrite()
{
  if (m_fileName.isEmpty())
    return false;
  if (m_loadFailed) {
    logLine(QStringLiteral("Settings: %1 was not saved, so that the unreadable file stays as it is.")
              .arg(m_fileName));
    return false;
  }

  QSettings::SettingsMap map;
  for (const QString& key : m_storage.allKeys())
    map.insert(key, m_storage.value(key));
  // Tested before the folder is created and the lock taken, so an unchanged tree costs no write
  // and no wait.
  if (holds(map))
    return true;

  QDir().mkpath(QFileInfo(m_fileName).absolutePath());
  // Another instance on the same user-data folder may have written the file since it was read:
  // under one lock of the folder's writers, this write takes the file as it is now and puts in
  // only the keys changed here, so that both instances' changes stay.
  const WriteLock lock(m_fileName);
  // Has to be tested with the lock held: another instance may finish its write while this one
  // waits, and an earlier answer would miss it.
  if (fileChangedSinceSync()) {
    QSettings::SettingsMap onDisk;
    if (readFileNow(onDisk)) {
      // The state both sides started from. Without a snapshot it is empty, so every key here
      // counts as changed and none as removed.
      const QSettings::SettingsMap base = m_syncedKnown ? m_synced : QSettings::SettingsMap();
      QSettings::SettingsMap merged = onDisk;
      // Three-way merge. Say the base is a=1, b=2, this tree has a=5 and no b, and the disk has
      // a=1, b=2, c=3. This loop puts in a=5, the next one removes b, and the result is a=5, c=3.
      // If both sides changed the same key, the value from here wins.
      for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (!base.contains(it.key()) || base.value(it.key()) != it.value())
          merged.insert(it.key(), it.value());
      // A key in the base but not in this tree was removed here, so it must not come back from the
      // disk.
      for (auto it = base.cbegin(); it != base.cend(); ++it)
        if (!map.contains(it.key()))
          merged.remove(it.key());
      // Values the other instance added or changed go into memory as well. Otherwise c=3 from the
      // example would be in the snapshot but not in the tree, and the next save would take it for
      // a key removed here and delete it.
      for (auto it = merged.cbegin(); it != merged.cend(); ++it)
        if (!map.contains(it.key()) || map.value(it.key()) != it.value())
          m_storage.setValue(it.key(), it.value());
      map = merged;
    }
  }
  // The XML is built completely in memory first, so a failure in WriteXmlFile returns before the
  // file is touched.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!WriteXmlFile(buffer, map))
      return false;
  }
  // Checked, synced and renamed over the old file, which stays on any failure (a full disk).
  QString why;
  if (!VySafeFile::writeFile(m_fileName, bytes, &why)) {
    logLine(QStringLiteral("Settings: cannot write %1: %2").arg(m_fileName, why));
    VySafeFile::reportFailure(
      QStringLiteral("The settings were not saved: %1").arg(why).toLocal8Bit().toStdString());
    // With the snapshot dropped, holds cannot skip the next save, even if no value changes in
    // between.
    m_syncedKnown = false;
    return false;
  }
  // The lock lasts until the function returns, so no other writer that takes it can slip in
  // between the write and this look at size and time.
  remember(map);
  return true;
}

// ---- Tree access ----

QVariant CVySettingsImpl::storedValue(const CVyString& group, const CVyString& key)
{
  // The open group is state of m_storage itself, so each beginGroup needs its endGroup before
  // returning; a group left open would prefix the path of every later access.
  m_storage.beginGroup(group.toQString());
  const QVariant value = m_storage.value(key.toQString());
  m_storage.endGroup();
  return value;
}

void CVySettingsImpl::storeValue(const CVyString& group, const CVyString& key, const QVariant& value)
{
  m_storage.beginGroup(group.toQString());
  m_storage.setValue(key.toQString(), value);
  m_storage.endGroup();
}

// ---- Typed reads ----

template <>
bool CVySettingsImpl::Read<bool>(const CVyString& group, const CVyString& key)
{
  // The typed reads convert where Qt can, and an invalid variant gives the type's zero value. A
  // caller who must tell a missing key from a stored false or 0 has to ask HasKey.
  return qvariant_cast<bool>(storedValue(group, key));
}

template <>
int CVySettingsImpl::Read<int>(const CVyString& group, const CVyString& key)
{
  return qvariant_cast<int>(storedValue(group, key));
}

template <>
short CVySettingsImpl::Read<short>(const CVyString& group, const CVyString& key)
{
  return qvariant_cast<short>(storedValue(group, key));
}

template <>
signed char CVySettingsImpl::Read<signed char>(const CVyString& group, const CVyString& key)
{
  return qvariant_cast<signed char>(storedValue(group, key));
}

template <>
long long CVySettingsImpl::Read<long long>(const CVyString& group, const CVyString& key)
{
  return qvariant_cast<qlonglong>(storedValue(group, key));
}

template <>
double CVySettingsImpl::Read<double>(const CVyString& group, const CVyString& key)
{
  return qvariant_cast<double>(storedValue(group, key));
}

template <>
QByteArray CVySettingsImpl::Read<QByteArray>(const CVyString& group, const CVyString& key)
{
  return qvariant_cast<QByteArray>(storedValue(group, key));
}

template <>
QString CVySettingsImpl::Read<QString>(const CVyString& group, const CVyString& key)
{
  return expanded(qvariant_cast<QString>(storedValue(group, key)));
}

template <>
OdString CVySettingsImpl::Read<OdString>(const CVyString& group, const CVyString& key)
{
  // Goes through Read<QString> so that placeholders are expanded here too.
  return CVyString(Read<QString>(group, key)).toOdString();
}

template <>
OdGePoint2d CVySettingsImpl::Read<OdGePoint2d>(const CVyString& group, const CVyString& key)
{
  // The origin is the answer for a missing or malformed text, since parsePoint then leaves the
  // point alone.
  OdGePoint2d point(0.0, 0.0);
  parsePoint(Read<QString>(group, key), point);
  return point;
}

template <>
QVariant CVySettingsImpl::Read<QVariant>(const CVyString& group, const CVyString& key)
{
  // Returns the stored value raw: placeholders in a text are not expanded, unlike in
  // Read<QString>.
  return unwrapped(storedValue(group, key));
}

// ---- Typed writes ----

template <>
void CVySettingsImpl::Write<bool>(const CVyString& group, const CVyString& key, const bool& value)
{
  storeValue(group, key, QVariant(value));
}

template <>
void CVySettingsImpl::Write<int>(const CVyString& group, const CVyString& key, const int& value)
{
  storeValue(group, key, QVariant(value));
}

template <>
void CVySettingsImpl::Write<short>(const CVyString& group, const CVyString& key, const short& value)
{
  // A plain QVariant(value) would widen the short to int; fromValue keeps the type, whose name is
  // also written to the file.
  storeValue(group, key, QVariant::fromValue(value));
}

template <>
void CVySettingsImpl::Write<unsigned short>(const CVyString& group, const CVyString& key,
                                            const unsigned short& value)
{
  storeValue(group, key, QVariant::fromValue(value));
}

template <>
void CVySettingsImpl::Write<unsigned int>(const CVyString& group, const CVyString& key,
                                          const unsigned int& value)
{
  // Stored as an unsigned int, so GetType reports kInt64 for it.
  storeValue(group, key, QVariant(value));
}

template <>
void CVySettingsImpl::Write<unsigned long>(const CVyString& group, const CVyString& key,
                                           const unsigned long& value)
{
  // No QVariant constructor takes an unsigned long exactly, so a plain QVariant(value) would be
  // ambiguous.
  storeValue(group, key, QVariant::fromValue(value));
}

template <>
void CVySettingsImpl::Write<long long>(const CVyString& group, const CVyString& key, const long long& value)
{
  storeValue(group, key, QVariant(static_cast<qlonglong>(value)));
}

template <>
void CVySettingsImpl::Write<double>(const CVyString& group, const CVyString& key, const double& value)
{
  storeValue(group, key, QVariant(value));
}

template <>
void CVySettingsImpl::Write<QByteArray>(const CVyString& group, const CVyString& key, const QByteArray& value)
{
  storeValue(group, key, QVariant(value));
}

template <>
void CVySettingsImpl::Write<QString>(const CVyString& group, const CVyString& key, const QString& value)
{
  storeValue(group, key, QVariant(folded(value)));
}

template <>
void CVySettingsImpl::Write<OdString>(const CVyString& group, const CVyString& key, const OdString& value)
{
  Write<QString>(group, key, CVyString(value).toQString());
}

template <>
void CVySettingsImpl::Write<signed char>(const CVyString& group, const CVyString& key,
                                         const signed char& value)
{
  // Kept as an int, so the file holds an ordinary number and GetType reports kInt32; Read<signed
  // char> converts it back.
  Write<int>(group, key, static_cast<int>(value));
}

template <>
void CVySettingsImpl::Write<OdDb::LineWeight>(const CVyString& group, const CVyString& key,
                                              const OdDb::LineWeight& value)
{
  // The file keeps the enumerator's number, so existing files rely on these numbers staying the
  // same.
  Write<int>(group, key, static_cast<int>(value));
}

template <>
void CVySettingsImpl::Write<OdDb::ProxyImage>(const CVyString& group, const CVyString& key,
                                              const OdDb::ProxyImage& value)
{
  Write<int>(group, key, static_cast<int>(value));
}

template <>
void CVySettingsImpl::Write<QVariant>(const CVyString& group, const CVyString& key, const QVariant& value)
{
  // The variant goes in as given; a text passed this way is not folded as in Write<QString>.
  storeValue(group, key, value);
}

// ---- CVySettings ----

bool CVySettingsImpl::HasGroup(const CVyString& group)
{
  return m_storage.hasGroup(CVySettingsTemporaryStorage::processKey(group.toQString()));
}

bool CVySettingsImpl::HasGroup(CVyString group, CVyString subgroup)
{
  m_storage.beginGroup(group.toQString());
  const bool result = m_storage.hasGroup(CVySettingsTemporaryStorage::processKey(subgroup.toQString()));
  m_storage.endGroup();
  return result;
}

bool CVySettingsImpl::HasKey(const CVyString& group, const CVyString& key)
{
  m_storage.beginGroup(group.toQString());
  const bool result = m_storage.contains(key.toQString());
  m_storage.endGroup();
  return result;
}

std::vector<CVyString> CVySettingsImpl::GetGroups(const CVyString& group)
{
  // The names have to be fetched while the group is open, since childGroups answers for the
  // current group.
  m_storage.beginGroup(group.toQString());
  const QStringList groups = m_storage.childGroups();
  m_storage.endGroup();
  return toVector(groups);
}

std::vector<CVyString> CVySettingsImpl::GetKeys(const CVyString& group)
{
  m_storage.beginGroup(group.toQString());
  const QStringList keys = m_storage.childKeys();
  m_storage.endGroup();
  return toVector(keys);
}

CVySettings::ValueType CVySettingsImpl::GetType(const CVyString& group, const CVyString& key)
{
  // The kind follows the stored type, not the content: the text "12" is kText.
  return kindOf(Read<QVariant>(group, key));
}

OdSmartPtr<OdResBuf> CVySettingsImpl::Read(const CVyString& group, const CVyString& key, ValueType type)
{
  const QVariant value = Read<QVariant>(group, key);
  OdResBufPtr rb;
  // What is stored decides the buffer, not the type asked for: a stored 2.5 comes back as a
  // kRtDouble buffer even when kInt32 was requested. Callers should look at the buffer's code
  // before taking its value.
  switch (kindOf(value)) {
  case kInt32:
    if (value.userType() == QMetaType::Bool) {
      rb = OdResBuf::newRb(OdResBuf::kDxfBool);
      rb->setBool(value.toBool());
    } else {
      rb = OdResBuf::newRb(kRtLong);
      rb->setInt32(value.toInt());
    }
    return rb;
  case kInt64:
    rb = OdResBuf::newRb(OdResBuf::kDxfInt64);
    rb->setInt64(value.toLongLong());
    return rb;
  case kReal:
    rb = OdResBuf::newRb(OdResBuf::kRtDouble);
    rb->setDouble(value.toDouble());
    return rb;
  case kText:
    rb = OdResBuf::newRb(OdResBuf::kRtString);
    // Read again as QString because the variant above still holds the folded text.
    rb->setString(CVyString(Read<QString>(group, key)).toOdString());
    return rb;
  case kBytes:
    rb = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    rb->setBinaryChunk(CVyUtils::ConvertToBinaryData(value.toByteArray()));
    return rb;
  case kNone:
    break;
  }

  // Nothing usable stored: the zero value of the kind asked for.
  switch (type) {
  case kInt32:
    rb = OdResBuf::newRb(kRtLong);
    rb->setInt32(0);
    break;
  case kInt64:
    rb = OdResBuf::newRb(OdResBuf::kDxfInt64);
    rb->setInt64(0);
    break;
  case kReal:
    rb = OdResBuf::newRb(OdResBuf::kRtDouble);
    rb->setDouble(0.0);
    break;
  case kText:
    rb = OdResBuf::newRb(OdResBuf::kRtString);
    rb->setString(OdString());
    break;
  case kBytes:
    rb = OdResBuf::newRb(OdResBuf::kDxfBinaryChunk);
    rb->setBinaryChunk(OdBinaryData());
    break;
  // Even here the caller gets a buffer, one of code kRtNone, and not a null pointer.
  default:
    rb = OdResBuf::newRb(OdResBuf::kRtNone);
    break;
  }
  return rb;
}

bool CVySettingsImpl::Write(const CVyString& group, const CVyString& key, OdSmartPtr<OdResBuf> value)
{
  if (value.isNull())
    return false;
  try {
    // The group code is first mapped to its value type, so all codes that carry the same type
    // share one case.
    switch (OdDxfCode::_getType(value->restype())) {
    case OdDxfCode::String:
      Write<QString>(group, key, CVyString(value->getString()).toQString());
      return true;
    case OdDxfCode::Bool:
      // Stored as an int, so a later Read gives a kRtLong buffer with 1 or 0 and not a kDxfBool
      // one.
      Write<int>(group, key, value->getBool() ? 1 : 0);
      return true;
    case OdDxfCode::Integer8:
      Write<int>(group, key, static_cast<int>(value->getInt8()));
      return true;
    case OdDxfCode::Integer16:
      Write<int>(group, key, static_cast<int>(value->getInt16()));
      return true;
    case OdDxfCode::Integer32:
      Write<int>(group, key, static_cast<int>(value->getInt32()));
      return true;
    case OdDxfCode::Double:
    case OdDxfCode::Angle:
      Write<double>(group, key, value->getDouble());
      return true;
    case OdDxfCode::BinaryChunk:
      Write<QByteArray>(group, key, CVyUtils::ConvertToByteArray(value->getBinaryChunk()));
      return true;
    case OdDxfCode::Integer64:
      Write<long long>(group, key, static_cast<long long>(value->getInt64()));
      return true;
    default:
      // Nothing is stored for the remaining value types; a value already under the key stays.
      return false;
    }
  } catch (const OdError& error) {
    // The getters run before the typed Write is entered, so when one throws, the old value is
    // still in place.
    logLine(QStringLiteral("Settings: the value for \"%1\" could not be taken from its buffer (code %2).")
              .arg(joinPath(group, key))
              .arg(static_cast<int>(error.code())));
    return false;
  }
}

bool CVySettingsImpl::RemoveKey(const CVyString& group, const CVyString& key)
{
  const QString path = joinPath(group, key);
  // Empty group and empty key clear the whole tree, and the answer is true even if it held
  // nothing.
  if (path.isEmpty()) {
    m_storage.remove(QString());
    return true;
  }
  // Has to be asked before the removal, as it is the return value.
  const bool existed = m_storage.contains(path);
  m_storage.remove(path);
  return existed;
}

bool CVySettingsImpl::RemoveGroup(const CVyString& group)
{
  return m_storage.removeGroup(CVySettingsTemporaryStorage::processKey(group.toQString()));
}

bool CVySettingsImpl::IsEmpty() { return m_storage.allKeys().isEmpty(); }

// ---- The current profile's store ----

CVySettingsImpl* GetSettingsImpl()
{
  // Any link of this chain can be null, and the cast gives null for a settings object of another
  // class, so callers must check the result. It belongs to the profile that is current at the time
  // of the call; ask again after a profile switch instead of keeping the pointer.
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* manager = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = manager ? manager->ProfileGetCurrent() : nullptr;
  return profile ? dynamic_cast<CVySettingsImpl*>(profile->GetSettings()) : nullptr;
}
