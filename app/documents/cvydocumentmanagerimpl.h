#pragma once

#include <vector>

#include "OdPlatform.h"
#include "cvydocumentmanager.h"

class CVyDocumentImpl;

// The open documents of the program, in the order they were opened, and which one is active.
// The hub holds it. Creating, opening and closing drawings come with the document commands; until
// then a document made elsewhere is taken in with AdoptDocument.
class CVyDocumentManagerImpl : public CVyDocumentManager
{
public:
  CVyDocumentManagerImpl();
  // Releases the documents from the last to the first; tells nobody.
  ~CVyDocumentManagerImpl() override;
  CVyDocumentManagerImpl(const CVyDocumentManagerImpl&) = delete;
  CVyDocumentManagerImpl& operator=(const CVyDocumentManagerImpl&) = delete;

  // Not built yet: no document is made or opened (null), none is closed (false).
  CVyDocument* NewDocument(const CVyString& templateName) override;
  CVyDocument* OpenDocument(const CVyString& path, OdCodePageId* codePage, int options,
                            const CVyString& password) override;
  bool CloseDocument(CVyDocument* document) override;

  // Activation by document: a document that is not open, or the active one, changes nothing.
  // Otherwise the old one hears DocumentToBeDeactivated, the new one DocumentToBeActivated, it
  // becomes active, then DocumentActivated and DocumentBecameCurrent.
  void SetActiveDocument(CVyDocument* document) override;
  CVyDocument* GetActiveDocument() override;
  // The first open document whose database is this one, or null.
  CVyDocument* GetVyDocument(const OdDbDatabase* database) override;
  int GetDocumentCount() const override;
  // Null when the index is not below the count.
  CVyDocument* GetDocumentByIndex(OdUInt16 index);
  // The first open document of that number, or null.
  CVyDocument* GetDocumentByVyNumber(OdUInt16 number);
  // The lowest number no open document has.
  short GetFreeVyNumber() const;

  // A reactor is added once; removal leaves an empty entry until the next outermost delivery, so
  // that a delivery under way is not disturbed.
  void AddReactor(CVyDocumentManagerReactor* reactor) override;
  void RemoveReactor(CVyDocumentManagerReactor* reactor) override;
  // Walks the live list of open documents.
  CVyDocumentIteratorPtr NewIterator() override;

  // Takes a document made elsewhere into the list (a reference is kept) with the lowest free
  // number; a null document or one already open changes nothing. It does not become active.
  void AdoptDocument(CVyDocumentImpl* document);

  // Has the kernel's ACTIVE_DOCUMENT() and ACTIVE_DOCUMENTIMPL() answer with the active document of
  // the manager that the hub hands out.
  static void InstallActiveDocumentProviders();

  // A document tells the reactors that its drawing was attached or is being detached.
  void Fire_DatabaseAttached(CVyDocument* document) { Fire(&CVyDocumentManagerReactor::DatabaseAttached, document); }
  void Fire_DatabaseDetached(CVyDocument* document) { Fire(&CVyDocumentManagerReactor::DatabaseDetached, document); }

private:
  using Notification = void (CVyDocumentManagerReactor::*)(CVyDocument*);
  void Fire(Notification notification, CVyDocument* document);
  bool IsOpen(const CVyDocument* document) const;

  std::vector<OdSmartPtr<CVyDocument>> m_documents;
  CVyDocument* m_active = nullptr;
  std::vector<CVyDocumentManagerReactor*> m_reactors;
  int m_deliveryDepth = 0;
};
