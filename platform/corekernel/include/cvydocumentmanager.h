#pragma once

#include "RxObject.h"
#include "OdCodePage.h"
#include "SmartPtr.h"
#include "corekernel_export.h"
#include "cvystring.h"

class CVyDocument;
class OdDbDatabase;

// Document events, in this slot order; every slot does nothing unless overridden.
class COREKERNEL_EXPORT CVyDocumentManagerReactor : public OdRxObject
{
public:
  ~CVyDocumentManagerReactor() override;
  virtual void DocumentCreateStarted(CVyDocument* document);
  virtual void DocumentCreated(CVyDocument* document);
  virtual void DocumentToBeDestroyed(CVyDocument* document);
  virtual void DocumentDestroyed(CVyDocument* document, const CVyString& fileName);
  virtual void DatabaseAttached(CVyDocument* document);
  virtual void DatabaseDetached(CVyDocument* document);
  virtual void DocumentToBeActivated(CVyDocument* document);
  virtual void DocumentToBeDeactivated(CVyDocument* document);
  virtual void DocumentActivated(CVyDocument* document);
  virtual void DocumentCreateCanceled(CVyDocument* document);
  virtual void DocumentBecameCurrent(CVyDocument* document);
  virtual void Unused1();
  virtual void Unused2();
};

// Walks the open documents.
class COREKERNEL_EXPORT CVyDocumentIterator : public OdRxObject
{
public:
  ~CVyDocumentIterator() override;
  virtual bool Done() const = 0;
  virtual void Step() = 0;
  virtual CVyDocument* Document() = 0;
  virtual bool Seek(CVyDocument* document) = 0;
  virtual void Start() = 0;
};
using CVyDocumentIteratorPtr = OdSmartPtr<CVyDocumentIterator>;

// The open documents; the documents area implements it.
class COREKERNEL_EXPORT CVyDocumentManager
{
public:
  virtual ~CVyDocumentManager();
  virtual CVyDocument* NewDocument(const CVyString& templateName) = 0;
  virtual CVyDocument* OpenDocument(const CVyString& path, OdCodePageId* codePage, int options,
                                    const CVyString& password) = 0;
  virtual void SetActiveDocument(CVyDocument* document) = 0;
  virtual CVyDocument* GetActiveDocument() = 0;
  virtual bool CloseDocument(CVyDocument* document) = 0;
  virtual CVyDocument* GetVyDocument(const OdDbDatabase* database) = 0;
  virtual int GetDocumentCount() const = 0;
  virtual void AddReactor(CVyDocumentManagerReactor* reactor) = 0;
  virtual void RemoveReactor(CVyDocumentManagerReactor* reactor) = 0;
  virtual CVyDocumentIteratorPtr NewIterator() = 0;
};
