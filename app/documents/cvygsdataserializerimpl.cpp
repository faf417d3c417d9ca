/*
 * Moves the display data of documents out of memory while they are not in use. When a document is
 * deactivated, the reactor has the serializer write its graphics cache to a temporary file, and
 * the cache is read back before the document is activated or destroyed. If memory is low at
 * deactivation, the open documents also enter a queue from which a timer later discards their
 * caches. The serializer's file map and the queue are both keyed by raw document pointers, so the
 * reactor has to clear them before a document goes away. Without a successful init, nothing is
 * swapped.
 */
#include "documents/cvygsdataserializerimpl.h"

#include "cvylogging.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QTemporaryFile>
#include <QTimer>

#include "cvyaccessors.h"
#include "cvyarxengine.h"
#include "cvycommandcontext.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyeventprocessor.h"
#include "cvygsmodelimpl.h"
#include "cvyhostappservices.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "documents/cvydocumentimpl.h"

namespace
{
constexpr int kReleaseDelayMs = 5000;
// DEBUGMODE2: report the release of display data; never release it.
constexpr int kReportRelease = 0x4000;
// Stops only the queued release: by the time this bit is tested, the document has already been
// swapped to its file.
constexpr int kKeepDisplayData = 0x20000000;

CVyDatabase* databaseOf(CVyDocument* document) { return document ? document->GetVyDatabase() : nullptr; }

CVyGsModelImpl* modelOf(CVyDocument* document)
{
  CVyDatabase* db = databaseOf(document);
  return db ? dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel()) : nullptr;
}

// An address is meaningful only within the running process, which is enough here because init
// deletes the files of earlier runs.
qint64 identity(const void* object) { return static_cast<qint64>(reinterpret_cast<quintptr>(object)); }

CVyDocumentManager* hubManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

int debugMode2()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host ? host->getDEBUGMODE2() : 0;
}

// Drops the document's cached display data and, when it shows a view, repaints it.
void rebuild(CVyDocument* document, bool refreshView)
{
  CVyDatabase* db = databaseOf(document);
  if (CVyGsModelImpl* model = modelOf(document))
    model->DiscardCache(db);
  if (!refreshView || !document->GetActiveVyView())
    return;
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
    if (CVyDisplayDevice* device = impl->GetVyPaintingDevice()) {
      device->InvalidateAllViewports();
      device->Update();
    }
}
} // namespace

// Release queue --------------------------------------------------------------------------------

void CVyGsModelDataCleanerOnTimer::Enqueue(CVyDocument* document)
{
  // Each entry gets its own single-shot timer, and each shot pops one entry. Three documents
  // queued together are therefore handled by three separate callbacks, about 5000 ms later.
  // Passing this as the context object cancels pending shots if the cleaner is destroyed.
  m_queue.push_back(document);
  QTimer::singleShot(kReleaseDelayMs, this, [this] { onTimer(); });
}

// Entries are nulled, not erased, to keep one entry per pending timer. With A, B, C queued,
// clearing B leaves A, null, C: the second shot pops the null and does nothing, and C still waits
// for its own shot. Duplicates of the document are nulled too.
void CVyGsModelDataCleanerOnTimer::Clear(CVyDocument* document)
{
  for (CVyDocument*& entry : m_queue)
    if (entry == document)
      entry = nullptr;
}

void CVyGsModelDataCleanerOnTimer::onTimer()
{
  if (m_queue.empty())
    return;
  CVyDocument* document = m_queue.front();
  // Popped before the checks, so a skipped entry is not tried again.
  m_queue.pop_front();
  CVyDocumentManager* manager = hubManager();
  CVyDocument* active = manager ? manager->GetActiveDocument() : nullptr;
  // The active document keeps its cache, and with no active document nothing is released.
  if (!document || !active || active == document)
    return;
  if (CVyGsModelImpl* model = modelOf(document))
    model->DiscardCache(databaseOf(document));
}

// Serializer -----------------------------------------------------------------------------------

CVyGsDataSerializerImpl::CVyGsDataSerializerImpl() = default;

CVyGsDataSerializerImpl::~CVyGsDataSerializerImpl() = default;

void CVyGsDataSerializerImpl::init()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  init(files ? files->GetTempPath() : CVyString());
}

void CVyGsDataSerializerImpl::init(const CVyString& tempFolder)
{
  const QString folder = tempFolder.toQString();
  // Without a temporary folder the documents simply stay in memory.
  if (folder.isEmpty())
    return;
  // The slash is needed because Serialize joins folder, prefix and pattern without a separator.
  m_folder = QDir::cleanPath(folder) + QLatin1Char('/');
  // An application named "Editor" gives the prefix "Editfiledump". The six wildcards below must
  // match the six X characters in the template used by Serialize.
  m_prefix = QCoreApplication::applicationName().left(4) + QStringLiteral("filedump");
  // Swap files left by an earlier run; only names of exactly that form, never links.
  QDir dir(m_folder);
  const QStringList stale =
    dir.entryList(QStringList{m_prefix + QStringLiteral("??????.tmp")}, QDir::Files | QDir::NoSymLinks, QDir::Unsorted);
  for (const QString& name : stale)
    dir.remove(name);
  m_initialized = true;
}

bool CVyGsDataSerializerImpl::IsSerialized(CVyDocument* document) const
{
  return m_swapped.count(document) != 0;
}

QString CVyGsDataSerializerImpl::GetSwapFileName(CVyDocument* document) const
{
  const auto found = m_swapped.find(document);
  return found == m_swapped.end() ? QString() : found->second->fileName();
}

void CVyGsDataSerializerImpl::Serialize(CVyDocument* document)
{
  CVyDatabase* db = databaseOf(document);
  CVyGsModelImpl* model = modelOf(document);
  if (!m_initialized || !model)
    return;
  // The file deletes itself with its last owner, so each return before it is stored in the map
  // also removes it from disk.
  auto file = std::make_shared<QTemporaryFile>(m_folder + m_prefix + QStringLiteral("XXXXXX.tmp"));
  file->setAutoRemove(true);
  if (!file->open())
    return;
  // Qt may keep a temporary file nameless until its name is asked; the swap file is to be seen
  // in the folder under its name.
  if (file->fileName().isEmpty())
    return;
  QDataStream stream(file.get());
  // Three 64-bit values form the header; Deserialize must read them in the same order.
  stream << identity(document) << identity(db) << identity(db->GetVyGsModel());
  // The flush brings out write errors, such as a full disk, while the cache is still in memory;
  // only then is it freed.
  if (model->Serialize(stream) && stream.status() == QDataStream::Ok && file->flush()) {
    model->CleanUpSerializedData();
    // Must precede the move below, which leaves the local pointer null.
    vyLog(QStringLiteral("Graphics cache swapped to %1").arg(file->fileName()));
    m_swapped[document] = std::move(file);
  } else {
    // Nothing half-written is kept; the display data is built anew when shown.
    model->DiscardCache(db);
  }
}

void CVyGsDataSerializerImpl::Deserialize(CVyDocument* document)
{
  CVyDatabase* db = databaseOf(document);
  CVyGsModelImpl* model = modelOf(document);
  if (!m_initialized || !model || !IsSerialized(document))
    return;
  const auto found = m_swapped.find(document);
  // The file is deleted once read, whatever the outcome.
  std::shared_ptr<QTemporaryFile> file = found->second;
  // Erasing invalidates the iterator; the copied pointer keeps the file alive until the function
  // returns.
  m_swapped.erase(found);
  vyLog(QStringLiteral("Graphics cache read back from %1").arg(file->fileName()));

  bool restored = false;
  // The file is normally still open from Serialize, positioned after the written data, hence the
  // seek to the start.
  if ((file->isOpen() || file->open()) && file->seek(0)) {
    QDataStream stream(file.get());
    qint64 doc = 0, database = 0, gsModel = 0;
    stream >> doc >> database >> gsModel;
    // The header has to name the same document, database and model. Bytes left over after the
    // model has read its part also count as failure.
    if (stream.status() == QDataStream::Ok && doc == identity(document) && database == identity(db) &&
        gsModel == identity(db->GetVyGsModel()))
      restored = model->Deserialize(stream) && stream.atEnd();
  }
  // A file that cannot be read back, or that another object wrote, leaves no display data at
  // all: it was freed when the file was written, so it is rebuilt.
  if (!restored)
    rebuild(document, true);
}

// Reactor --------------------------------------------------------------------------------------

void CVyGsDataSerializeReactor::DocumentToBeDestroyed(CVyDocument* document)
{
  m_serializer.Deserialize(document);
  // Without this, a pending timer could follow a pointer to a destroyed document.
  m_serializer.GetCleaner().Clear(document);
}

void CVyGsDataSerializeReactor::DocumentToBeActivated(CVyDocument* document)
{
  m_serializer.Deserialize(document);
  // Cancels a release queued earlier, which could otherwise discard the cache if the user had
  // switched away again before the timer fired.
  m_serializer.GetCleaner().Clear(document);
}

void CVyGsDataSerializeReactor::DocumentToBeDeactivated(CVyDocument* document)
{
  if (!document)
    return;
  CVyCommandContext* context = document->GetCommandContext();
  if (context) {
    // While closing, a swap would be wasted: DocumentToBeDestroyed would read the file straight
    // back.
    const CVyString command = context->GetActiveCommandName();
    if (command.equalNoCase(CVyString(L"CLOSE")) || command.equalNoCase(CVyString(L"EXIT")))
      return;
    if (CVyEventHelperInfo* events = CVyEventHelperInfo::Get())
      if (events->IsCloseDocumentEvent())
        return;
  }
  // With this engine present, neither the swap nor the release below takes place.
  if (GetVyARXEngine())
    return;
  m_serializer.Serialize(document);

  if (!context)
    return;
  const int debug = debugMode2();
  if (debug & kKeepDisplayData)
    return;
  // An unset callback counts as enough memory.
  if (!m_lowMemory || !m_lowMemory(context))
    return;
  CVyDocumentManager* manager = hubManager();
  if (!manager)
    return;
  const OdUInt16 count = static_cast<OdUInt16>(manager->GetDocumentCount());
  if (debug & kReportRelease) {
    const CVyString text(QStringLiteral("Clearing GS for %1 documents...\n").arg(count));
    if (CVySystemServices* hub = GetVySystemServices())
      hub->Write(text);
    if (CVyUserIO* io = document->GetVyUserIO())
      io->Write(text);
  }
  // The manager's list by index: the kernel's manager interface walks it with an iterator.
  CVyDocumentIteratorPtr it = manager->NewIterator();
  // The document being deactivated and the one about to become active are queued as well; onTimer
  // decides at release time which one to spare.
  for (OdUInt16 i = 0; i < count && !it.isNull() && !it->Done(); ++i, it->Step())
    m_serializer.GetCleaner().Enqueue(it->Document());
}
