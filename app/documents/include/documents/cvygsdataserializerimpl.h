#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "cvydocumentmanager.h"
#include "cvystring.h"

class CVyCommandContext;
class CVyDocument;
class QTemporaryFile;

// The queue of documents whose cached display data is dropped under memory pressure, one
// document per timer event. Entries of documents that became active or were closed meanwhile
// are cleared and skipped.
class CVyGsModelDataCleanerOnTimer : public QObject
{
public:
  // Queues the document and starts a single-shot timer of 5 s for it.
  void Enqueue(CVyDocument* document);
  // Clears every pending entry of the document.
  void Clear(CVyDocument* document);
  size_t GetQueueLength() const { return m_queue.size(); }
  // Takes the front entry: its document's display data is dropped when it is not the active
  // document (and there is one).
  void onTimer();

private:
  std::deque<CVyDocument*> m_queue;
};

// Writes the graphics model of a document that stops being active to a temporary file, lets the
// model free that data, and reads it back when the document becomes active again. A file is
// accepted only by the document, drawing and model objects that wrote it; any failed restore
// drops the cached display data and repaints the document's view instead.
class CVyGsDataSerializerImpl
{
public:
  CVyGsDataSerializerImpl();
  // Deletes every remaining swap file.
  ~CVyGsDataSerializerImpl();
  CVyGsDataSerializerImpl(const CVyGsDataSerializerImpl&) = delete;
  CVyGsDataSerializerImpl& operator=(const CVyGsDataSerializerImpl&) = delete;

  // Swap files go to the temporary folder of the current profile's file settings; stale swap
  // files of an earlier run there are deleted. Until init nothing is swapped.
  void init();
  // The same with the given folder.
  void init(const CVyString& tempFolder);
  bool IsInitialized() const { return m_initialized; }
  // "<first four letters of the application name>filedump".
  const QString& GetPrefix() const { return m_prefix; }
  const QString& GetFolder() const { return m_folder; }

  void Serialize(CVyDocument* document);
  void Deserialize(CVyDocument* document);
  bool IsSerialized(CVyDocument* document) const;
  // The swap file of a swapped document; empty otherwise.
  QString GetSwapFileName(CVyDocument* document) const;

  CVyGsModelDataCleanerOnTimer& GetCleaner() { return m_cleaner; }

private:
  std::map<CVyDocument*, std::shared_ptr<QTemporaryFile>> m_swapped;
  CVyGsModelDataCleanerOnTimer m_cleaner;
  bool m_initialized = false;
  QString m_prefix;
  QString m_folder;
};

// Swaps the display data of documents as the document manager activates, deactivates and
// closes them, and queues the inactive ones' data for release when memory runs low.
class CVyGsDataSerializeReactor : public CVyDocumentManagerReactor
{
public:
  // Whether memory runs low for the command context; without a check it never does.
  using LowMemoryCheck = std::function<bool(CVyCommandContext*)>;

  void init() { m_serializer.init(); }
  CVyGsDataSerializerImpl& GetSerializer() { return m_serializer; }
  void SetLowMemoryCheck(LowMemoryCheck check) { m_lowMemory = std::move(check); }

  void DocumentToBeDestroyed(CVyDocument* document) override;
  void DocumentToBeActivated(CVyDocument* document) override;
  void DocumentToBeDeactivated(CVyDocument* document) override;

private:
  CVyGsDataSerializerImpl m_serializer;
  LowMemoryCheck m_lowMemory;
};
