#pragma once

#include "corekernel_export.h"
#include "cvydocumentmanager.h"

// A document-manager reactor that keeps per-document developer-API functions registered: while
// initialised, every open document and every one created later gets RegisterQPXFunctions, and a
// document about to go (or every document, when uninitialised) UnregisterQPXFunctions.
class COREKERNEL_EXPORT CVyQPXFuncRegistrator : public CVyDocumentManagerReactor
{
public:
  explicit CVyQPXFuncRegistrator(bool registerExisting);
  ~CVyQPXFuncRegistrator() override;

  void InitializeRegistrator();
  void UnInitializeRegistrator();
  bool IsRegistratorInitialized() const { return m_initialized; }

  virtual void RegisterQPXFunctions(CVyDocument* document) = 0;
  virtual void UnregisterQPXFunctions(CVyDocument* document) = 0;

  void DocumentCreated(CVyDocument* document) override;
  void DocumentToBeDestroyed(CVyDocument* document) override;

private:
  template <typename F>
  void forEachDocument(F f);

  bool m_registerExisting;
  bool m_initialized = false;
  CVyDocumentManager* m_manager = nullptr;
};
