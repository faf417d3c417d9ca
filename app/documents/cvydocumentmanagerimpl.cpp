#include "cvydocumentmanagerimpl.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <typeinfo>

#include "RxObjectImpl.h"
#include "cvydwlfilemanager.h"
#include "cvyeditor.h"
#include "cvyfiledata.h"
#include "cvyhostappservices.h"
#include "DbDatabase.h"
#include "Editor.h"
#include <QFileInfo>
#include "cvyaccessors.h"
#include "documents/cvydocumentimpl.h"
#include "cvysystemservices.h"

namespace
{
// Walks the manager's own list: documents opened or closed meanwhile are seen.
class CVyDocumentIteratorImpl : public CVyDocumentIterator
{
public:
  explicit CVyDocumentIteratorImpl(const std::vector<OdSmartPtr<CVyDocument>>* documents)
    : m_documents(documents)
  {}

  bool Done() const override { return m_position >= m_documents->size(); }
  void Step() override
  {
    if (!Done())
      ++m_position;
  }
  CVyDocument* Document() override { return Done() ? nullptr : (*m_documents)[m_position].get(); }
  bool Seek(CVyDocument* document) override
  {
    for (size_t i = 0; i < m_documents->size(); ++i) {
      if ((*m_documents)[i].get() == document) {
        m_position = i;
        return true;
      }
    }
    return false;
  }
  void Start() override { m_position = 0; }

private:
  size_t m_position = 0;
  const std::vector<OdSmartPtr<CVyDocument>>* m_documents;
};

CVyDocumentManagerImpl* hubManager()
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  if (!manager)
    return nullptr;
  // The hub's manager is of exactly this class, known by its type alone (asked several times by
  // every command); any other goes through the full cast.
  if (typeid(*manager) == typeid(CVyDocumentManagerImpl))
    return static_cast<CVyDocumentManagerImpl*>(manager);
  return dynamic_cast<CVyDocumentManagerImpl*>(manager);
}

CVyDocument* activeDocument()
{
  CVyDocumentManagerImpl* manager = hubManager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

CVyDocumentImpl* activeDocumentImpl() { return dynamic_cast<CVyDocumentImpl*>(activeDocument()); }
} // namespace

namespace
{
// The manager whose active document worker threads may take, and the lock of that hand-off: a
// document is the active one only while the manager still holds it, so a reference taken under
// the lock is never to a document being destroyed.
std::mutex g_activeLock;
CVyDocumentManagerImpl* g_liveManager = nullptr;
} // namespace

// The kernel's loader reads through the host services from the moment there is a manager to open
// drawings with.
CVyDocumentManagerImpl::CVyDocumentManagerImpl()
{
  InstallLoadFunctions();
  std::lock_guard<std::mutex> lock(g_activeLock);
  g_liveManager = this;
}

CVyDocumentManagerImpl::~CVyDocumentManagerImpl()
{
  {
    std::lock_guard<std::mutex> lock(g_activeLock);
    if (g_liveManager == this)
      g_liveManager = nullptr;
  }
  setActive(nullptr);
  while (!m_documents.empty())
    m_documents.pop_back();
}

void CVyDocumentManagerImpl::SetActiveDocument(CVyDocument* document) { SetActiveDocumentImpl(document); }

void CVyDocumentManagerImpl::SetActiveDocument(QWidget* window) { SetActiveDocumentImpl(window); }

CVyDocument* CVyDocumentManagerImpl::SetActiveDocumentImpl(CVyDocument* document)
{
  if (!m_activationEnabled || (m_active && m_active == document) || !IsOpen(document))
    return m_active;
  CVyDocument* old = m_active;
  if (old) {
    Fire_DocumentToBeDeactivated(old);
    Fire_DocumentActivationModified(false);
  }
  Fire_DocumentToBeActivated(document);
  setActive(document);
  Fire_DocumentActivationModified(true);
  Fire_DocumentActivated(document);
  Fire_DocumentBecameCurrent(document);
  return old;
}

CVyDocument* CVyDocumentManagerImpl::SetActiveDocumentImpl(QWidget* window)
{
  if (!m_activationEnabled)
    return nullptr;
  if (m_active && window && m_active->GetVyDocumentWindow() == window)
    return m_active;
  CVyDocument* found = nullptr;
  for (const OdSmartPtr<CVyDocument>& document : m_documents) {
    if (window && document->GetVyDocumentWindow() == window) {
      found = document.get();
      break;
    }
  }
  if (!found || found == m_active)
    return m_active;
  CVyDocument* old = m_active;
  if (old)
    Fire_DocumentToBeDeactivated(old);
  Fire_DocumentToBeActivated(found);
  setActive(found);
  Fire_DocumentActivated(found);
  Fire_DocumentBecameCurrent(found);
  return old;
}

CVyDocument* CVyDocumentManagerImpl::GetActiveDocument() { return m_active; }

void CVyDocumentManagerImpl::setActive(CVyDocument* document)
{
  std::lock_guard<std::mutex> lock(g_activeLock);
  m_active = document;
}

CVyDocumentPtr CVyDocumentManagerImpl::ActiveDocumentReference()
{
  std::lock_guard<std::mutex> lock(g_activeLock);
  return g_liveManager && g_liveManager->m_active ? CVyDocumentPtr(g_liveManager->m_active)
                                                  : CVyDocumentPtr();
}

bool CVyDocumentManagerImpl::CloseDocument(CVyDocument* document)
{
  if (!IsOpen(document))
    return false;
  CVyDatabase* database = document->GetVyDatabase();
  if (document == m_active) {
    CVyEditor* editor = dynamic_cast<CVyEditor*>(odedEditor().get());
    if (editor && database) {
      editor->AllowVeto();
      editor->fire_beginClose(database);
      if (editor->IsVeto()) {
        editor->FireVyReactors([database](CVyEditorReactor* reactor) { reactor->closeVetoed(database); });
        return false;
      }
    }
    Fire_DocumentToBeDeactivated(document);
  }
  // Only the lock this instance holds is given back: a drawing opened read-only, or one another
  // instance has locked, keeps its lock file.
  if (database) {
    CVyFileData* data = database->GetFileData();
    if (data && !data->IsReadOnly() && !data->IsNew() && data->IsLocked()) {
      const CVyString name = data->GetFileName();
      database->LockFile(false);
      CVyDwlFileManager::DeleteDwlFile(name);
    }
  }
  // The tab bar's neighbour comes with the main window's drawing tabs; without them the last
  // document follows.
  CVyDocument* candidate = nullptr;
  if (!m_cancelingCreation)
    Fire_DocumentToBeDestroyed(document);
  CVyString fileName;
  if (database && database->GetFileData())
    fileName = database->GetFileData()->GetFileName();

  OdSmartPtr<CVyDocument> keep(document);
  const bool wasActive = document == m_active;
  if (auto* impl = dynamic_cast<CVyDocumentImpl*>(document))
    impl->OnDestroy();
  m_documents.erase(std::find_if(m_documents.begin(), m_documents.end(),
                                 [document](const OdSmartPtr<CVyDocument>& entry) { return entry.get() == document; }));
  CVyDocument* next = nullptr;
  if (wasActive) {
    next = candidate ? candidate : (m_documents.empty() ? nullptr : m_documents.back().get());
    setActive(next);
  }
  if (!m_cancelingCreation)
    Fire_DocumentDestroyed(document, fileName);
  if (next) {
    Fire_DocumentToBeActivated(next);
    Fire_DocumentActivated(next);
    Fire_DocumentBecameCurrent(next);
  }
  return true;
}

void CVyDocumentManagerImpl::Destroy()
{
  for (size_t position = m_documents.size(); position-- > 0;) {
    if (position < m_documents.size())
      CloseDocument(m_documents[position].get());
  }
}

void CVyDocumentManagerImpl::CancelDocumentCreation(CVyDocumentImpl* document, CVyDocument*)
{
  const bool saved = m_cancelingCreation;
  m_cancelingCreation = true;
  struct Restore
  {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{m_cancelingCreation, saved};
  if (!ReusesActiveDocument() || document != m_active) {
    Fire_DocumentCreateCanceled(document);
    CloseDocument(document);
  }
}

CVyDocument* CVyDocumentManagerImpl::GetVyDocument(const OdDbDatabase* database)
{
  for (const OdSmartPtr<CVyDocument>& document : m_documents) {
    if (document->GetVyDatabase() == database)
      return document.get();
  }
  return nullptr;
}

int CVyDocumentManagerImpl::GetDocumentCount() const { return static_cast<OdUInt16>(m_documents.size()); }

CVyDocument* CVyDocumentManagerImpl::GetDocumentByIndex(OdUInt16 index)
{
  return index < m_documents.size() ? m_documents[index].get() : nullptr;
}

CVyDocument* CVyDocumentManagerImpl::GetDocumentByVyNumber(OdUInt16 number)
{
  for (const OdSmartPtr<CVyDocument>& document : m_documents) {
    if (static_cast<OdUInt16>(document->GetVyNumber()) == number)
      return document.get();
  }
  return nullptr;
}

namespace
{
QString fileIdentity(const QString& name)
{
  const QString canonical = QFileInfo(name).canonicalFilePath();
  return canonical.isEmpty() ? QFileInfo(name).absoluteFilePath() : canonical;
}

CVyDocument* documentOfFile(const std::vector<OdSmartPtr<CVyDocument>>& documents, const CVyString& fileName,
                            bool writableOnly)
{
  const QString wanted = fileIdentity(fileName.toQString());
  for (const OdSmartPtr<CVyDocument>& document : documents) {
    CVyDatabase* database = document->GetVyDatabase();
    CVyFileData* data = database ? database->GetFileData() : nullptr;
    if (data && (!writableOnly || !data->IsReadOnly()) && fileIdentity(data->GetFileName().toQString()) == wanted)
      return document.get();
  }
  return nullptr;
}
} // namespace

CVyDocument* CVyDocumentManagerImpl::GetDocumentByFileName(const CVyString& fileName)
{
  return documentOfFile(m_documents, fileName, false);
}

CVyDocument* CVyDocumentManagerImpl::GetWritableDocumentByFileName(const CVyString& fileName)
{
  return documentOfFile(m_documents, fileName, true);
}

short CVyDocumentManagerImpl::GetFreeVyNumber() const
{
  std::set<short> used;
  for (const OdSmartPtr<CVyDocument>& document : m_documents)
    used.insert(document->GetVyNumber());
  short free = 0;
  for (short number : used) {
    if (number != free)
      break;
    ++free;
  }
  return free;
}

void CVyDocumentManagerImpl::AddReactor(CVyDocumentManagerReactor* reactor)
{
  if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
    m_reactors.push_back(reactor);
}

void CVyDocumentManagerImpl::RemoveReactor(CVyDocumentManagerReactor* reactor)
{
  auto entry = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (reactor && entry != m_reactors.end())
    *entry = nullptr;
}

CVyDocumentIteratorPtr CVyDocumentManagerImpl::NewIterator()
{
  return OdRxObjectImpl<CVyDocumentIteratorImpl, CVyDocumentIterator>::createObject(&m_documents);
}

void CVyDocumentManagerImpl::AdoptDocument(CVyDocumentImpl* document)
{
  if (!document || IsOpen(document))
    return;
  document->SetVyNumber(GetFreeVyNumber());
  m_documents.emplace_back(static_cast<CVyDocument*>(document));
}

void CVyDocumentManagerImpl::InstallActiveDocumentProviders()
{
  SetActiveDocumentProvider(&activeDocument);
  SetActiveDocumentImplProvider(&activeDocumentImpl);
}

template <class Call>
void CVyDocumentManagerImpl::Deliver(const Call& call)
{
  if (m_deliveryDepth == 0)
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), nullptr), m_reactors.end());
  const size_t count = m_reactors.size();
  struct DepthScope
  {
    int& depth;
    int saved;
    explicit DepthScope(int& d) : depth(d), saved(d) { ++depth; }
    ~DepthScope() { depth = saved; }
  } scope(m_deliveryDepth);
  for (size_t i = 0; i < count && i < m_reactors.size(); ++i) {
    // Read again: a reactor may add or remove reactors while it is told.
    if (CVyDocumentManagerReactor* reactor = m_reactors[i])
      call(reactor);
  }
}

void CVyDocumentManagerImpl::Fire(Notification notification, CVyDocument* document)
{
  Deliver([&](CVyDocumentManagerReactor* reactor) { (reactor->*notification)(document); });
}

void CVyDocumentManagerImpl::Fire_DocumentActivationModified(bool activated)
{
  Deliver([&](CVyDocumentManagerReactor* reactor) { reactor->DocumentActivationModified(activated); });
}

void CVyDocumentManagerImpl::Fire_DocumentPreOpen(CVyDocument* document, const CVyString& fileName, int codePage,
                                                  int flags)
{
  Deliver([&](CVyDocumentManagerReactor* reactor) { reactor->DocumentPreOpen(document, fileName, codePage, flags); });
}

void CVyDocumentManagerImpl::Fire_DocumentDestroyed(CVyDocument* document, const CVyString& fileName)
{
  Deliver([&](CVyDocumentManagerReactor* reactor) { reactor->DocumentDestroyed(document, fileName); });
}

bool CVyDocumentManagerImpl::IsOpen(const CVyDocument* document) const
{
  return document &&
         std::any_of(m_documents.begin(), m_documents.end(),
                     [document](const OdSmartPtr<CVyDocument>& entry) { return entry.get() == document; });
}
