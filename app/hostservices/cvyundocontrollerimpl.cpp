#include "cvyundocontrollerimpl.h"
#include "hostservices/cvyundocontrollers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "DbDatabase.h"
#include "DbExtension.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "RxInit.h"
#include "RxObjectImpl.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvysystemservices.h"

ODRX_DEFINE_MEMBERS(CVyUndoControllerImpl, CVyUndoController)
ODRX_DEFINE_MEMBERS(CKqUndoControllerImpl, CVyUndoController)
ODRX_DEFINE_MEMBERS(CVyUndoControllerRecord, OdDbUndoControllerRecord)
ODRX_DEFINE_MEMBERS(CVyUndoControllerIterator, OdRxIterator)

namespace
{
// options (4 bytes, little-endian) and size bytes of the stream from its position. Throws what
// the stream throws when it holds fewer bytes.
std::vector<OdUInt8> readRecord(OdStreamBuf* stream, OdUInt32 size, OdUInt32 options)
{
  if (!stream)
    throw OdError(eNullPtr);
  std::vector<OdUInt8> record(static_cast<std::size_t>(size) + 4);
  for (int i = 0; i < 4; ++i)
    record[i] = static_cast<OdUInt8>((options >> (8 * i)) & 0xFFu);
  // Read straight into the record (one per command): a stream shorter than promised reads
  // nothing and raises end of file.
  if (size > 0)
    stream->getBytes(record.data() + 4, size);
  return record;
}

OdUInt32 optionsOf(const std::vector<OdUInt8>& record)
{
  OdUInt32 options = 0;
  for (int i = 0; i < 4; ++i)
    options |= static_cast<OdUInt32>(record[i]) << (8 * i);
  return options;
}

[[noreturn]] void endOfFile() { throw OdError(OdString(L"Unexpected end of file"), eEndOfFile); }

// Writes the record's data to the stream and answers its options.
OdUInt32 giveBack(const std::vector<OdUInt8>& record, OdStreamBuf* stream)
{
  if (record.size() < 4)
    endOfFile();
  if (!stream)
    throw OdError(eNullPtr);
  if (record.size() > 4)
    stream->putBytes(record.data() + 4, static_cast<OdUInt32>(record.size() - 4));
  return optionsOf(record);
}

QByteArray bytesOf(const std::vector<OdUInt8>& record)
{
  return QByteArray(reinterpret_cast<const char*>(record.data()), static_cast<int>(record.size()));
}

void forwardPermanentUndo(bool enable)
{
  if (CVyDbExtension* extension = GetVyDbExtension())
    extension->EnablePermanentUndo(enable);
}

bool permanentUndo()
{
  CVyDbExtension* extension = GetVyDbExtension();
  return extension && extension->IsPermanentUndoEnabled();
}

QString recordPath(const QString& folder, std::size_t number)
{
  return folder + QDir::separator() + QString::number(number) + QStringLiteral(".und");
}
} // namespace

// CVyUndoControllerImpl ----------------------------------------------------------------------

// A drawing's undo records, one per command, are left to the process's end where it ends.
CVyUndoControllerImpl::~CVyUndoControllerImpl() { odrxLeaveToProcessEnd(m_records); }

void CVyUndoControllerImpl::pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options)
{
  // Sizes near the 32-bit limit would wrap in size + 4: the test below runs on 64 bits.
  if (static_cast<OdUInt64>(size) + 4 >= m_memoryLimit)
    return;
  std::vector<OdUInt8> record;
  try {
    record = readRecord(pStream, size, options);
  } catch (const OdError&) {
    return; // a stream shorter than promised: nothing stored, nothing given up
  }
  if (makeRoom(std::move(record)))
    m_options.push_back(options);
}

bool CVyUndoControllerImpl::makeRoom(std::vector<OdUInt8>&& record)
{
  const OdUInt64 n = record.size();
  if (m_memoryLimit <= n)
    return false;
  if (static_cast<OdUInt64>(m_records.size()) + 1 <= m_countLimit &&
      static_cast<OdUInt64>(m_memoryInUse) + n <= m_memoryLimit) {
    m_records.push_back(std::move(record));
    m_memoryInUse += static_cast<OdUInt32>(n + kRecordOverhead);
    return true;
  }
  if (m_records.empty())
    return false;
  while (static_cast<OdInt64>(m_memoryInUse) + static_cast<OdInt64>(n) - kRecordOverhead -
           static_cast<OdInt64>(m_records.front().size()) >
         static_cast<OdInt64>(m_memoryLimit)) {
    dropOldestWithReport();
    if (m_records.empty())
      return false;
  }
  // The oldest record gives its place to the new one without a report.
  m_memoryInUse -= static_cast<OdUInt32>(m_records.front().size());
  m_records.pop_front();
  m_options.pop_front();
  m_records.push_back(std::move(record));
  m_memoryInUse += static_cast<OdUInt32>(n);
  return true;
}

void CVyUndoControllerImpl::dropOldestWithReport()
{
  OdDbDatabase* database = nullptr;
  bool wasDisabled = false;
  if (CVyDocument* document = ACTIVE_DOCUMENT())
    database = document->GetVyDatabase();
  if (database) {
    wasDisabled = database->isUndoRecordingDisabled();
    database->disableUndoRecording(true);
  }
  try {
    if (CVySystemServices* hub = GetVySystemServices())
      hub->WriteLine(CVyString(QCoreApplication::translate("CVyDatabase", "Undo truncated")), nullptr, false);
  } catch (...) {
    if (database)
      database->disableUndoRecording(wasDisabled);
    throw;
  }
  if (database)
    database->disableUndoRecording(wasDisabled);
  m_memoryInUse -= static_cast<OdUInt32>(m_records.front().size() + kRecordOverhead);
  m_records.pop_front();
  m_options.pop_front();
}

bool CVyUndoControllerImpl::hasData() const { return !m_records.empty(); }

OdUInt32 CVyUndoControllerImpl::popData(OdStreamBuf* pStream)
{
  if (m_records.empty())
    endOfFile();
  const OdUInt32 options = giveBack(m_records.back(), pStream);
  m_memoryInUse -= static_cast<OdUInt32>(m_records.back().size() + kRecordOverhead);
  m_records.pop_back();
  m_options.pop_back();
  return options;
}

OdRxIteratorPtr CVyUndoControllerImpl::newRecordStackIterator() const
{
  OdSmartPtr<CVyUndoControllerIterator> iterator = OdRxObjectImpl<CVyUndoControllerIterator>::createObject();
  iterator->attach(this);
  return OdRxIteratorPtr(iterator.get());
}

void CVyUndoControllerImpl::clearData()
{
  m_records.clear();
  m_options.clear();
  m_memoryInUse = kEmptyMemory;
}

void CVyUndoControllerImpl::EnablePermanentUndo(bool enable) { forwardPermanentUndo(enable); }
bool CVyUndoControllerImpl::IsPermanentUndoEnabled() const { return permanentUndo(); }
void CVyUndoControllerImpl::StoreData(const CVyString&, OdDbDatabase*) {}
void CVyUndoControllerImpl::LoadData(const CVyString&, OdDbDatabase*) {}

QByteArray CVyUndoControllerImpl::GetRecordData(OdUInt32 index) const
{
  if (index >= m_records.size())
    return QByteArray();
  return bytesOf(m_records[m_records.size() - 1 - index]);
}

OdUInt32 CVyUndoControllerImpl::GetRecordCount() const { return static_cast<OdUInt32>(m_records.size()); }

void CVyUndoControllerImpl::setLimits(OdUInt32 countLimit, OdUInt32 memoryLimit)
{
  m_countLimit = countLimit;
  m_memoryLimit = memoryLimit;
  freeExtra();
}

void CVyUndoControllerImpl::freeExtra()
{
  while (!m_records.empty() && (m_memoryInUse > m_memoryLimit || m_records.size() > m_countLimit))
    dropOldestWithReport();
}

// CVyUndoControllerIterator ------------------------------------------------------------------

void CVyUndoControllerIterator::attach(const CVyUndoControllerImpl* controller)
{
  m_controller = const_cast<CVyUndoControllerImpl*>(controller);
  m_step = 0;
}

bool CVyUndoControllerIterator::done() const
{
  return m_controller.isNull() || m_step >= m_controller->optionsList().size();
}

bool CVyUndoControllerIterator::next()
{
  if (done())
    return false;
  ++m_step;
  return !done();
}

OdRxObjectPtr CVyUndoControllerIterator::object() const
{
  if (done())
    throw OdError(OdString(L"Iterator done"), eIteratorDone);
  const std::deque<OdUInt32>& options = m_controller->optionsList();
  OdSmartPtr<CVyUndoControllerRecord> record = OdRxObjectImpl<CVyUndoControllerRecord>::createObject();
  record->setOptions(options[options.size() - 1 - m_step]);
  return OdRxObjectPtr(record.get());
}

// CKqUndoControllerImpl ----------------------------------------------------------------------

void CKqUndoControllerImpl::pushData(OdStreamBuf* pStream, OdUInt32 size, OdUInt32 options)
{
  try {
    m_records.push_back(readRecord(pStream, size, options));
  } catch (const OdError&) {
    // a stream shorter than promised stores nothing
  } catch (const std::bad_alloc&) {
  }
}

bool CKqUndoControllerImpl::hasData() const { return !m_records.empty(); }

OdUInt32 CKqUndoControllerImpl::popData(OdStreamBuf* pStream)
{
  if (m_records.empty())
    endOfFile();
  const OdUInt32 options = giveBack(m_records.back(), pStream);
  m_records.pop_back();
  return options;
}

OdRxIteratorPtr CKqUndoControllerImpl::newRecordStackIterator() const { return OdRxIteratorPtr(); }

void CKqUndoControllerImpl::clearData() { m_records.clear(); }

void CKqUndoControllerImpl::EnablePermanentUndo(bool enable) { forwardPermanentUndo(enable); }
bool CKqUndoControllerImpl::IsPermanentUndoEnabled() const { return permanentUndo(); }

void CKqUndoControllerImpl::StoreData(const CVyString& folder, OdDbDatabase*)
{
  const QString path = QDir::cleanPath(QDir::root().absoluteFilePath(folder.toQString()));
  if (folder.isEmpty())
    return;
  QDir dir(path);
  // Earlier record files go (they would load as records of this store); anything else in the
  // folder is the caller's and stays.
  if (dir.exists()) {
    static const QRegularExpression recordName(QStringLiteral("^[0-9]+\\.und$"));
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
      if (recordName.match(entry.fileName()).hasMatch())
        QFile::remove(entry.absoluteFilePath());
    }
  } else if (!QDir::root().mkpath(path)) {
    return;
  } else {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    QFile file(recordPath(path, i + 1));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::vector<OdUInt8>& record = m_records[i];
    const qint64 written =
      file.write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
    file.close();
    if (written != static_cast<qint64>(record.size()))
      return;
  }
}

void CKqUndoControllerImpl::LoadData(const CVyString& folder, OdDbDatabase*)
{
  if (folder.isEmpty())
    return;
  const QString path = QDir::cleanPath(QDir::root().absoluteFilePath(folder.toQString()));
  if (!QFileInfo(path).isDir())
    return;
  for (std::size_t i = 1;; ++i) {
    QFile file(recordPath(path, i));
    if (!file.open(QIODevice::ReadOnly))
      return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
      return;
    m_records.emplace_back(bytes.begin(), bytes.end());
  }
}

QByteArray CKqUndoControllerImpl::GetRecordData(OdUInt32 index) const
{
  if (index >= m_records.size())
    return QByteArray();
  return bytesOf(m_records[m_records.size() - 1 - index]);
}

OdUInt32 CKqUndoControllerImpl::GetRecordCount() const { return static_cast<OdUInt32>(m_records.size()); }

// Registration ---------------------------------------------------------------------------------

void VyRegisterUndoControllerClasses()
{
  CVyUndoController::rxInit();
  CVyUndoControllerImpl::rxInit();
  CKqUndoControllerImpl::rxInit();
}

bool VyUndoControllerClassesRegistered() { return CVyUndoControllerImpl::desc() != nullptr; }

void VyUnregisterUndoControllerClasses()
{
  CKqUndoControllerImpl::rxUninit();
  CVyUndoControllerImpl::rxUninit();
  CVyUndoController::rxUninit();
}
