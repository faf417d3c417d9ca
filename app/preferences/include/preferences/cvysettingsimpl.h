#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QVariant>

#include "DbEnums.h"
#include "Ge/GePoint2d.h"
#include "OdString.h"
#include "cvysettings.h"
#include "preferences/cvysettingstemporarystorage.h"
#include "cvystring.h"

class QDomDocument;
class QDomElement;
class QIODevice;

// The store through which the program persists its options: one per profile file (and one per
// backup copy). The whole content lives in an in-memory tree between BeginLoad and EndSave; the
// file is read whole at BeginLoad and written whole, atomically, at EndSave. Group and key names
// are case-insensitive and kept in lower case. Text values have the machine's known folders
// folded into placeholders when written and expanded again when read. Main thread only.
class CVySettingsImpl : public CVySettings
{
public:
  // The profile manager's file-name rule for a store that is not given an existing file:
  // (scope, profile file name, backup copy) to a file path, empty when it has none.
  using FileNameRule = CVyString (*)(QSettings::Scope scope, const CVyString& profileFileName,
                                     bool backupCopy);

  CVySettingsImpl(QSettings::Scope scope, const CVyString& profileFileName, bool backupCopy);
  ~CVySettingsImpl() override;
  CVySettingsImpl(const CVySettingsImpl&) = delete;
  CVySettingsImpl& operator=(const CVySettingsImpl&) = delete;

  // Registers the "xml" settings format for QSettings; once per process, before the first store.
  static void OnCreate();
  static void OnDestroy();
  static QSettings::Format s_XmlFormat;

  // The settings file format, for code that reads or writes such files without a store. The map
  // holds full "/"-separated key paths. ReadXmlFile fails (and adds nothing) on empty content,
  // content without a root element, and content that is not well-formed XML. WriteXmlFile
  // answers whether the device took the whole file.
  static bool ReadXmlFile(QIODevice& device, QSettings::SettingsMap& map);
  static bool WriteXmlFile(QIODevice& device, const QSettings::SettingsMap& map);
  static void ReadXmlElement(const QDomElement& element, const QString& path, QSettings::SettingsMap& map);
  static void WriteXmlElement(QDomDocument& document, QDomElement& parent, const QString& key,
                              const QVariant& value);

  QSettings::Scope GetScope() const { return m_scope; }
  CVyString GetProfileFileName() const { return m_profileFileName; }
  bool IsBackupCopy() const { return m_backupCopy; }
  // The file this store reads and writes.
  QString GetFileName() const { return m_fileName; }

  // Reads the file into the tree (a missing file gives an empty store). False when the file
  // exists but cannot be read or parsed: the store is then empty, and EndSave leaves that file
  // alone until a later BeginLoad reads it.
  bool BeginLoad();
  void EndLoad() {}
  void BeginSave() {}
  // Writes the whole tree to the file; answers whether the file holds it. A tree the file holds
  // already, unchanged since it was read or written, is not written again.
  bool EndSave();
  // Whether the last BeginLoad met a file it could not read.
  bool HasLoadFailed() const { return m_loadFailed; }

  // Typed access for the program's own code; every specialisation is listed below the class.
  // A missing key or a value that does not convert gives the type's zero value.
  template <class T>
  T Read(const CVyString& group, const CVyString& key);
  template <class T>
  void Write(const CVyString& group, const CVyString& key, const T& value);

  // CVySettings
  bool HasGroup(const CVyString& group) override;
  bool HasKey(const CVyString& group, const CVyString& key) override;
  std::vector<CVyString> GetGroups(const CVyString& group) override;
  std::vector<CVyString> GetKeys(const CVyString& group) override;
  ValueType GetType(const CVyString& group, const CVyString& key) override;
  OdSmartPtr<OdResBuf> Read(const CVyString& group, const CVyString& key, ValueType type) override;
  bool Write(const CVyString& group, const CVyString& key, OdSmartPtr<OdResBuf> value) override;
  bool RemoveKey(const CVyString& group, const CVyString& key) override;
  bool RemoveGroup(const CVyString& group) override;
  bool IsEmpty() override;
  bool HasGroup(CVyString group, CVyString subgroup) override;

  CVySettingsTemporaryStorage& GetStorage() { return m_storage; }

  // The profile manager installs its file-name rule; null leaves names as given.
  static void SetFileNameRule(FileNameRule rule);

private:
  QVariant storedValue(const CVyString& group, const CVyString& key);
  void storeValue(const CVyString& group, const CVyString& key, const QVariant& value);
  bool SyncRead();
  bool SyncWrite();
  // Takes note that the file now holds the tree of map.
  void remember(const QSettings::SettingsMap& map);
  // Whether the file holds the tree of map, unchanged since it was read or written.
  bool holds(const QSettings::SettingsMap& map) const;
  // Whether the file differs from what it held when last read or written (another writer).
  bool fileChangedSinceSync() const;
  // The tree the file holds now; false when it cannot be read.
  bool readFileNow(QSettings::SettingsMap& map) const;
  // The writers of one settings file, in this and other instances, one at a time.
  class WriteLock
  {
  public:
    explicit WriteLock(const QString& fileName);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

  private:
    int m_fd = -1;
  };

  QSettings::Scope m_scope;
  CVyString m_profileFileName;
  bool m_backupCopy;
  QString m_fileName;
  bool m_loadFailed = false;
  CVySettingsTemporaryStorage m_storage;
  // The tree as the file held it when last read or written, with the file's size and time then:
  // saving the same tree to the unchanged file writes nothing.
  bool m_syncedKnown = false;
  QSettings::SettingsMap m_synced;
  qint64 m_syncedSize = -1;
  QDateTime m_syncedTime;
};

template <>
bool CVySettingsImpl::Read<bool>(const CVyString& group, const CVyString& key);
template <>
int CVySettingsImpl::Read<int>(const CVyString& group, const CVyString& key);
template <>
short CVySettingsImpl::Read<short>(const CVyString& group, const CVyString& key);
template <>
signed char CVySettingsImpl::Read<signed char>(const CVyString& group, const CVyString& key);
template <>
long long CVySettingsImpl::Read<long long>(const CVyString& group, const CVyString& key);
template <>
double CVySettingsImpl::Read<double>(const CVyString& group, const CVyString& key);
template <>
QByteArray CVySettingsImpl::Read<QByteArray>(const CVyString& group, const CVyString& key);
template <>
QString CVySettingsImpl::Read<QString>(const CVyString& group, const CVyString& key);
template <>
OdString CVySettingsImpl::Read<OdString>(const CVyString& group, const CVyString& key);
template <>
OdGePoint2d CVySettingsImpl::Read<OdGePoint2d>(const CVyString& group, const CVyString& key);
template <>
QVariant CVySettingsImpl::Read<QVariant>(const CVyString& group, const CVyString& key);

template <>
void CVySettingsImpl::Write<bool>(const CVyString& group, const CVyString& key, const bool& value);
template <>
void CVySettingsImpl::Write<int>(const CVyString& group, const CVyString& key, const int& value);
template <>
void CVySettingsImpl::Write<short>(const CVyString& group, const CVyString& key, const short& value);
template <>
void CVySettingsImpl::Write<unsigned short>(const CVyString& group, const CVyString& key,
                                            const unsigned short& value);
template <>
void CVySettingsImpl::Write<unsigned int>(const CVyString& group, const CVyString& key,
                                          const unsigned int& value);
template <>
void CVySettingsImpl::Write<unsigned long>(const CVyString& group, const CVyString& key,
                                           const unsigned long& value);
template <>
void CVySettingsImpl::Write<long long>(const CVyString& group, const CVyString& key, const long long& value);
template <>
void CVySettingsImpl::Write<double>(const CVyString& group, const CVyString& key, const double& value);
template <>
void CVySettingsImpl::Write<QByteArray>(const CVyString& group, const CVyString& key,
                                        const QByteArray& value);
template <>
void CVySettingsImpl::Write<QString>(const CVyString& group, const CVyString& key, const QString& value);
template <>
void CVySettingsImpl::Write<OdString>(const CVyString& group, const CVyString& key, const OdString& value);
template <>
void CVySettingsImpl::Write<signed char>(const CVyString& group, const CVyString& key,
                                         const signed char& value);
template <>
void CVySettingsImpl::Write<OdDb::LineWeight>(const CVyString& group, const CVyString& key,
                                              const OdDb::LineWeight& value);
template <>
void CVySettingsImpl::Write<OdDb::ProxyImage>(const CVyString& group, const CVyString& key,
                                              const OdDb::ProxyImage& value);
template <>
void CVySettingsImpl::Write<QVariant>(const CVyString& group, const CVyString& key, const QVariant& value);

// The settings store of the current profile; null while no profile is current.
CVySettingsImpl* GetSettingsImpl();
