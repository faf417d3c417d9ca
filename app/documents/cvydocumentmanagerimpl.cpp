#include "cvydocumentmanagerimpl.h"

#include <algorithm>
#include <set>

#include "RxObjectImpl.h"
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
  return hub ? dynamic_cast<CVyDocumentManagerImpl*>(hub->GetVyDocumentManager()) : nullptr;
}

CVyDocument* activeDocument()
{
  CVyDocumentManagerImpl* manager = hubManager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

CVyDocumentImpl* activeDocumentImpl() { return dynamic_cast<CVyDocumentImpl*>(activeDocument()); }
} // namespace

CVyDocumentManagerImpl::CVyDocumentManagerImpl() = default;

CVyDocumentManagerImpl::~CVyDocumentManagerImpl()
{
  m_active = nullptr;
  while (!m_documents.empty())
    m_documents.pop_back();
}

CVyDocument* CVyDocumentManagerImpl::NewDocument(const CVyString&) { return nullptr; }

CVyDocument* CVyDocumentManagerImpl::OpenDocument(const CVyString&, OdCodePageId*, int, const CVyString&)
{
  return nullptr;
}

bool CVyDocumentManagerImpl::CloseDocument(CVyDocument*) { return false; }

void CVyDocumentManagerImpl::SetActiveDocument(CVyDocument* document)
{
  if ((m_active && m_active == document) || !IsOpen(document))
    return;
  if (m_active)
    Fire(&CVyDocumentManagerReactor::DocumentToBeDeactivated, m_active);
  Fire(&CVyDocumentManagerReactor::DocumentToBeActivated, document);
  m_active = document;
  Fire(&CVyDocumentManagerReactor::DocumentActivated, document);
  Fire(&CVyDocumentManagerReactor::DocumentBecameCurrent, document);
}

CVyDocument* CVyDocumentManagerImpl::GetActiveDocument() { return m_active; }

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

void CVyDocumentManagerImpl::Fire(Notification notification, CVyDocument* document)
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
  for (size_t i = 0; i < count; ++i) {
    // Read again: a reactor may add or remove reactors while it is told.
    if (CVyDocumentManagerReactor* reactor = m_reactors[i])
      (reactor->*notification)(document);
  }
}

bool CVyDocumentManagerImpl::IsOpen(const CVyDocument* document) const
{
  return document &&
         std::any_of(m_documents.begin(), m_documents.end(),
                     [document](const OdSmartPtr<CVyDocument>& entry) { return entry.get() == document; });
}
