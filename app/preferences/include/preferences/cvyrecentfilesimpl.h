#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

#include "cvydocumentmanager.h"
#include "RxEvent.h"
#include "RxObjectImpl.h"
#include "cvystring.h"

class CVyDocument;
class CVySettingsImpl;
class OdDbDatabase;

// The recently used drawings, newest first, with a pin per entry. Entries are local paths or
// cloud identifiers (texts that begin with the cloud prefix). The fixed profile holds the one
// list of the program; it enters a drawing when a document opens it and whenever it is saved.
// Main thread only.
class CVyRecentFilesImpl
{
public:
  // Written and read back: the same bound both ways, so what a save keeps the next load finds.
  static constexpr int kMaxEntries = 10;
  // With cloud files on, local and cloud entries have half the list each.
  static constexpr int kMaxEntriesPerKind = 5;

  CVyRecentFilesImpl();
  ~CVyRecentFilesImpl();
  CVyRecentFilesImpl(const CVyRecentFilesImpl&) = delete;
  CVyRecentFilesImpl& operator=(const CVyRecentFilesImpl&) = delete;

  // Empties the list and the pins.
  void Clear();
  // Puts the entry first; a local path that names no file is not listed.
  void Add(const CVyString& path);
  // Every entry of that path goes, and its pin.
  void Remove(const CVyString& path);
  // The local entries first, then the cloud ones, each in list order.
  std::vector<CVyString> GetFileNames() const;
  std::vector<CVyString> GetFileNamesUnsorted() const;
  // The oldest local entry, or -1.
  int GetBackLocalIndex() const;

  void DocumentCreated(CVyDocument* document);
  void saveComplete(OdDbDatabase* database, const OdString& fileName);

  void Load(CVySettingsImpl* store);
  void Save(CVySettingsImpl* store) const;

  // Listens to the document manager and the editor; Detach stops it, given the manager that is
  // still there (null when it is gone). Both may be called again.
  void Attach(CVyDocumentManager* documents);
  void Detach(CVyDocumentManager* documents);

  static CVyString ToNativeSeparator(const CVyString& text);
  static CVyString RecentFilesGroupName();
  static CVyString RecentFileName(int n);
  static CVyString CloudIdPrefix();
  static bool IsCloudEntry(const QString& entry);

  // The pins of the whole program, shared with whoever shows the list.
  static QMap<QString, bool> GetPinnedList();
  static void SetPinnedList(const QMap<QString, bool>& pins);
  static void clearPinnedList();

private:
  struct DocumentReactor : CVyDocumentManagerReactor
  {
    CVyRecentFilesImpl* list = nullptr;
    void DocumentCreated(CVyDocument* document) override { list->DocumentCreated(document); }
  };
  struct SaveReactor : OdRxEventReactor
  {
    CVyRecentFilesImpl* list = nullptr;
    void saveComplete(OdDbDatabase* database, const OdString& fileName) override
    {
      list->saveComplete(database, fileName);
    }
  };

  int countCloud() const;

  QStringList m_list;
  OdStaticRxObject<DocumentReactor> m_documentReactor;
  OdStaticRxObject<SaveReactor> m_saveReactor;
  CVyDocumentManager* m_documents = nullptr;
  bool m_editorAttached = false;
};
