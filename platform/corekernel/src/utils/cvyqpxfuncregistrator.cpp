#include "cvyqpxfuncregistrator.h"

#include "cvyaccessors.h"
#include "cvysystemservices.h"

CVyQPXFuncRegistrator::CVyQPXFuncRegistrator(bool registerExisting) : m_registerExisting(registerExisting) {}

CVyQPXFuncRegistrator::~CVyQPXFuncRegistrator()
{
  // Only the reactor goes: the functions' own class is gone by now (its destructor unregisters).
  CVySystemServices* services = GetVySystemServices();
  if (m_initialized && m_manager && services && services->GetVyDocumentManager() == m_manager)
    m_manager->RemoveReactor(this);
}

template <typename F>
void CVyQPXFuncRegistrator::forEachDocument(F f)
{
  // Only the hub's manager of now: one that went with its hub is not walked.
  CVySystemServices* services = GetVySystemServices();
  if (!m_manager || !services || services->GetVyDocumentManager() != m_manager)
    return;
  for (CVyDocumentIteratorPtr it = m_manager->NewIterator(); !it.isNull() && !it->Done(); it->Step())
    if (CVyDocument* document = it->Document())
      f(document);
}

void CVyQPXFuncRegistrator::InitializeRegistrator()
{
  if (!m_initialized) {
    CVySystemServices* services = GetVySystemServices();
    m_manager = services ? services->GetVyDocumentManager() : nullptr;
    if (m_manager)
      m_manager->AddReactor(this);
    m_initialized = true;
  }
  // Registering again only renews the functions of the open documents.
  if (m_registerExisting)
    forEachDocument([this](CVyDocument* document) { RegisterQPXFunctions(document); });
}

void CVyQPXFuncRegistrator::UnInitializeRegistrator()
{
  if (!m_initialized)
    return;
  forEachDocument([this](CVyDocument* document) { UnregisterQPXFunctions(document); });
  CVySystemServices* services = GetVySystemServices();
  if (m_manager && services && services->GetVyDocumentManager() == m_manager)
    m_manager->RemoveReactor(this);
  m_manager = nullptr;
  m_initialized = false;
}

void CVyQPXFuncRegistrator::DocumentCreated(CVyDocument* document)
{
  if (m_initialized)
    RegisterQPXFunctions(document);
}

void CVyQPXFuncRegistrator::DocumentToBeDestroyed(CVyDocument* document)
{
  if (m_initialized)
    UnregisterQPXFunctions(document);
}
