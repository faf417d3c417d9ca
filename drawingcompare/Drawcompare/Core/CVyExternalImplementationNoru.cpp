#include "CVyExternalImplementationNoru.h"

#include <exception>
#include <string>

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include "CDrawcompareTask.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "MemoryStream.h"
#include "OdError.h"
#include "cvyaccessors.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvyfiledata.h"
#include "cvypreferences.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvyrenderbasegateimpl.h"
#include "cvysystemservices.h"
#include "vysafefile.h"
#include "vythreadutils.h"
#include "Drawcomparecore/Core/DrawcomparecoreUtils.h"
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"

namespace
{
QString qs(const OdString& text) { return QString::fromWCharArray(text.c_str()); }
OdString od(const QString& text) { return OdString(text.toStdWString().c_str()); }

// The texts the engine shows or writes into drawings, in English (their keys).
const char* const kTexts[] = {
  "Failed to compare the current drawing.",
  "Failed to load \"%1\" drawing",
  "The following entities in your drawings cannot be compared \n and are not displayed in the results.\n",
  "Failed to export comparison results.",
  "Failed to compare drawings",
  "Loading drawing...",
  "Simplifying...",
  "Comparing...",
  "Analyzing results...",
  "Revision cloud...",
  "Saving drawing...",
  "Cloud preview...",
  "No difference preview...",
  "Difference preview...",
  "Clouds",
  "No difference",
  "(current)",
  "(reference)",
  "Current",
  "Reference",
  "OLE entities",
  "Proxy entities (Camera)",
  "Geographic data",
  "PDF Underlay",
  "DGN Underlay",
  "Raster Image",
  "File Missing Xref",
};

CDrawcompareProcessor* Cache()
{
  CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get();
  return engine ? engine->GetCache() : nullptr;
}

OdDbHostAppServices* HostServices()
{
  CVySystemServices* services = GetVySystemServices();
  return services ? services->GetHostAppServices() : nullptr;
}

CVyDocument* DocumentOf(OdDbDatabase* database)
{
  CVySystemServices* services = GetVySystemServices();
  CVyDocumentManager* documents = services ? services->GetVyDocumentManager() : nullptr;
  return documents && database ? documents->GetVyDocument(database) : nullptr;
}

CVyView* ActiveViewOf(OdDbDatabase* database)
{
  CVyDocument* document = DocumentOf(database);
  return document ? document->GetActiveVyView() : nullptr;
}

// The model-space background of the current profile, which hides what is drawn in it.
OdUInt32 BackgroundColor()
{
  CVySystemServices* services = GetVySystemServices();
  CVyProfileManager* profiles = services ? services->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVyPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
  CVyPreferencesDisplay* display = preferences ? preferences->Display() : nullptr;
  return display ? display->GetGraphicsWinModelBackgrndColor() & 0xffffffu : 0u;
}

void RedrawDocumentOf(OdDbDatabase* database) { CVyRenderBaseGateImpl::RequestRepaint(DocumentOf(database)); }

// The drawing's view in one colour, or back in its own colours. The device keeps its picture
// until it is told that it is stale: a repaint alone would show the old colours.
void SetSingleColor(OdDbDatabase* database, bool on, unsigned int color)
{
  CVyDocument* document = DocumentOf(database);
  CVyView* view = document ? document->GetActiveVyView() : nullptr;
  if (!view)
    return;
  CVyRenderBaseGateImpl::SetViewSingleColorMode(view, on, color);
  if (auto* device = dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()))
    device->invalidate();
}

// Runs the call on the main thread and passes back what it threw. The task's calls give up
// when the run is aborted, so an abort never waits on them.
template <class F>
void OnMainThread(CVyExternalImplementation& host, F call)
{
  std::exception_ptr failure;
  bool ran = false;
  host.ExecuteInMainThread(
    [&] {
      ran = true;
      try {
        call();
      } catch (...) {
        failure = std::current_exception();
      }
    },
    true);
  if (failure)
    std::rethrow_exception(failure);
  if (!ran)
    throw OdError(eInvalidContextOfExecution);
}
} // namespace

CVyExternalImplementationNoru::CVyExternalImplementationNoru()
{
  for (const char* key : kTexts)
    m_translations.emplace(od(QString::fromUtf8(key)),
                           od(QCoreApplication::translate("CVyExternalImplementationNoru", key)));
}

// The preview goes; the drawing's display is left to the cache's invalidation.
CVyExternalImplementationNoru::~CVyExternalImplementationNoru() = default;

CDrawcompareTask* CVyExternalImplementationNoru::Task() { return CDrawcompareTask::Get(); }

void CVyExternalImplementationNoru::Run(bool, bool wait)
{
  // The stages always go to the pool: the kernel's first flag would otherwise run them here.
  CDrawcompareTask* task = Task();
  if (!task || !task->Run(true, wait)) {
    // No task, or one still busy: the engine hears that this run was given up.
    if (CDrawcomparecoreUtils* engine = CDrawcomparecoreUtils::Get())
      engine->OnAborted();
  }
}

void CVyExternalImplementationNoru::ExecuteInMainThread(std::function<void()> function, bool wait)
{
  if (!function)
    throw std::bad_function_call();
  CDrawcompareTask* task = Task();
  if (task && VyThreadUtils::Task::GetCurrentTask() == task)
    task->ExecuteInMainThread(function, wait);
  else
    VyThreadUtils::Task::StaticExecuteInMainThread(function, wait);
}

bool CVyExternalImplementationNoru::IsAborted() const
{
  CDrawcompareTask* task = Task();
  return task && task->IsAborted();
}

void CVyExternalImplementationNoru::Abort(bool wait)
{
  if (CDrawcompareTask* task = Task())
    task->Abort(wait);
}

void CVyExternalImplementationNoru::ProgressorSetDefaultProgressLabel(const OdString& label)
{
  if (CDrawcompareTask* task = Task())
    task->GetProgressor()->SetDefaultProgressLabel(CVyString(label));
}

void CVyExternalImplementationNoru::ProgressorSetInterval(int from, int to)
{
  if (CDrawcompareTask* task = Task())
    task->GetProgressor()->SetInterval(from, to);
}

void CVyExternalImplementationNoru::ProgressorBeginNestedObject(int count)
{
  if (CDrawcompareTask* task = Task())
    task->GetProgressor()->BeginNestedObject(count);
}

void CVyExternalImplementationNoru::ProgressorMeter()
{
  if (CDrawcompareTask* task = Task())
    task->GetProgressor()->Meter();
}

void CVyExternalImplementationNoru::ProgressorEndNestedObject()
{
  if (CDrawcompareTask* task = Task())
    task->GetProgressor()->EndNestedObject();
}

void CVyExternalImplementationNoru::ShowMessageBox(const OdString& text, int flags)
{
  // The hub shows nothing away from the main thread; the engine shows its messages from there.
  CVySystemServices* services = GetVySystemServices();
  if (!services || !VyThreadUtils::IsMainThread())
    return;
  OdDbHostAppServices* host = services->GetHostAppServices();
  services->MessageBox(CVyString(text), host ? CVyString(host->program()) : CVyString(),
                       static_cast<unsigned>(flags));
}

void CVyExternalImplementationNoru::PostProcess()
{
  CDrawcompareProcessor* cache = Cache();
  if (!cache || cache->previewDatabase.isNull())
    return;
  std::vector<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr space = cache->previewDatabase->getModelSpaceId().openObject();
  if (!space.isNull())
    for (OdDbObjectIteratorPtr it = space->newIterator(true, true); !it->done(); it->step())
      if (!it->entity().isNull())
        ids.push_back(it->objectId());

  OdDbDatabase* current = cache->options.database;
  if (m_preview.isNull() && current) {
    cache->savedThreadMode = current->multiThreadedMode();
    current->setMultiThreadedMode(1);
  }
  // Drawn plain: the result keeps its own colours, not the highlight of a drag.
  m_preview = CVyEntityDraggingPreview::Create(ids, ACTIVE_DOCUMENT(), 0, false);
  if (!m_preview.isNull()) {
    m_preview->Prepare();
    m_preview->Modify(ids, 1.0);
    m_preview->SetShownOverDocument(true);
  }

  // The drawing under the preview in one colour: the common colour, or the background's, which
  // hides what both drawings share.
  SetSingleColor(current, true, cache->options.showCommon ? cache->options.commonColor : BackgroundColor());
  RedrawDocumentOf(current);
}

void CVyExternalImplementationNoru::InvalidatePreviewActive(bool restoreView)
{
  // A failed or aborted stage discards its results on the task's thread and comes here from
  // there; the preview is an overlay the drawing window paints, and the window and the view's
  // colours belong to the main thread. The task waits: an abort on the main thread serves it.
  if (!VyThreadUtils::IsMainThread()) {
    ExecuteInMainThread([this, restoreView] { InvalidatePreviewActive(restoreView); }, true);
    return;
  }
  CDrawcompareProcessor* cache = Cache();
  OdDbDatabase* current = cache ? cache->options.database : nullptr;
  if (!m_preview.isNull()) {
    m_preview->SetShownOverDocument(false);
    m_preview.release();
    if (current)
      current->setMultiThreadedMode(cache->savedThreadMode);
  }
  if (restoreView)
    SetSingleColor(current, false, 0);
  RedrawDocumentOf(current);
}

OdSmartPtr<OdDbDatabase> CVyExternalImplementationNoru::readFile(const OdString& path)
{
  CDrawcompareProcessor* cache = Cache();
  OdDbDatabasePtr read;
  // The host services belong to the main thread: the task reads there.
  OnMainThread(*this, [&] {
    OdDbHostAppServices* host = HostServices();
    if (!host)
      throw OdError(eNoDatabase);
    // The reference is only read, never opened for the user: no recovery question, no boxes;
    // a file that does not read fails with the reader's reason.
    read = host->OdDbHostAppServices::readFile(path, false, false, Oda::kShareDenyNo, OdPassword());
    if (cache && cache->fullCopy && !read.isNull())
      read = read->wblock();
  });
  return read;
}

OdSmartPtr<OdDbDatabase> CVyExternalImplementationNoru::createDatabase()
{
  OdDbDatabasePtr made;
  OnMainThread(*this, [&] {
    OdDbHostAppServices* host = HostServices();
    if (!host)
      throw OdError(eNoDatabase);
    made = host->createDatabase(true, OdDb::kEnglish);
  });
  return made;
}

bool CVyExternalImplementationNoru::ReadSourceDatabase()
{
  CDrawcompareProcessor* cache = Cache();
  if (!cache || !cache->options.database)
    return false;
  OdDbDatabase* current = cache->options.database;
  cache->fullCopy = false;
  cache->sourceDatabase.release();
  try {
    cache->sourceDatabase = current->wblock(current->getModelSpaceId());
  } catch (const OdError&) {
    cache->sourceDatabase.release();
    try {
      cache->sourceDatabase = current->wblock();
      cache->fullCopy = true;
    } catch (const OdError&) {
      cache->sourceDatabase.release();
      return false;
    }
  }
  auto* copy = dynamic_cast<CVyDatabase*>(cache->sourceDatabase.get());
  auto* original = dynamic_cast<CVyDatabase*>(current);
  if (copy && original && original->GetFileData()) {
    const CVyFileData* own = copy->GetFileData();
    CVyFileDataPtr record = own ? CVyFileData::Create(*own) : CVyFileData::Create();
    record->SetFilePath(original->GetFileData()->GetFilePath());
    copy->SetFileData(*record);
  }
  return true;
}

OdString CVyExternalImplementationNoru::getResultFileName(OdSmartPtr<OdDbDatabase> database)
{
  auto* drawing = dynamic_cast<CVyDatabase*>(database.get());
  if (!drawing)
    return OdString();
  CDrawcompareProcessor* cache = Cache();
  QString name = drawing->GetFileData() ? drawing->GetFileData()->GetFileName().toQString() : QString();
  if (name.isEmpty() && cache) {
    if (database.get() == cache->sourceDatabase.get()) {
      OdDbDatabase* current = cache->options.database;
      OnMainThread(*this, [&] {
        auto* original = dynamic_cast<CVyDatabase*>(current);
        if (original && original->GetFileData())
          name = original->GetFileData()->GetFileName().toQString();
      });
    } else {
      name = qs(cache->options.referenceFile.GetString(false));
    }
  }
  name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
  name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
  return od(name);
}

bool CVyExternalImplementationNoru::ExportDrawing(OdSmartPtr<OdDbDatabase> database)
{
  CDrawcompareProcessor* cache = Cache();
  if (database.isNull() || !cache)
    return false;
  const QString target = qs(cache->options.exportFileName);
  if (target.isEmpty())
    return false;
  // The whole drawing is made in memory first; the file is replaced only once all of it was
  // written (an old file of that name stays as it was on failure).
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  database->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC32, false, 16);
  std::string bytes(static_cast<size_t>(stream->length()), '\0');
  stream->rewind();
  if (!bytes.empty())
    stream->getBytes(&bytes[0], static_cast<OdUInt32>(bytes.size()));
  std::string error;
  if (!VySafeFile::writeFile(QFileInfo(target).absoluteFilePath().toStdString(), bytes, &error)) {
    VySafeFile::reportFailure("Cannot write " + target.toStdString() + ": " + error);
    throw OdError(od(QStringLiteral("Cannot write %1: %2").arg(target, QString::fromStdString(error))),
                  eFileAccessErr);
  }
  return true;
}

bool CVyExternalImplementationNoru::IsXRefMissing(OdDbDatabase* database)
{
  if (!database)
    return false;
  if (!dynamic_cast<CVyDatabase*>(database))
    throw OdError(eNotThatKindOfClass);
  OdDbBlockTablePtr blocks = database->getBlockTableId().openObject();
  if (blocks.isNull())
    return false;
  // An external reference whose file cannot be found beside the drawing or where it names.
  const QString folder = QFileInfo(qs(database->getFilename())).absolutePath();
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
    if (block.isNull() || !block->isFromExternalReference())
      continue;
    const QString path = qs(block->pathName());
    const QFileInfo named(path);
    if (!named.exists() && !QFileInfo(folder + QLatin1Char('/') + named.fileName()).exists())
      return true;
  }
  return false;
}

OdString CVyExternalImplementationNoru::getTranslate(const OdString& text)
{
  const auto it = m_translations.find(text);
  return it == m_translations.end() ? text : it->second;
}
