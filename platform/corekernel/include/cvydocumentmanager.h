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
  // Activation by document: false before the old one goes, true once the new one is active.
  virtual void DocumentActivationModified(bool activated);
  // Before a drawing file is read into the document (code page value, open flags).
  virtual void DocumentPreOpen(CVyDocument* document, const CVyString& fileName, int codePage, int flags);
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

// The argument block of an open that names its document; its address goes where the open's mode
// would (a value below 4 is a mode itself).
struct VyOpenDocumentArgs
{
  OdInt32 mode = 0;
  OdInt32 flags = 0; // 1 recover, 2 read-only
  CVyDocument* document = nullptr;
  OdInt32 documentNumber = -1;
  OdInt32 passThrough = 0;
  OdInt8 placeholder = 0;
};

// The argument block of a new drawing that names its document (a value whose lower 32 bits are
// below 2 is a mode itself).
struct VyNewDocumentArgs
{
  OdInt32 mode = 0;
  OdInt32 measurement = 0; // bit 0: imperial
  CVyDocument* document = nullptr;
  OdInt32 documentNumber = -1;
};

// The open documents; the documents area implements it.
class COREKERNEL_EXPORT CVyDocumentManager
{
public:
  virtual ~CVyDocumentManager();
  // The two passes of opening and creating a drawing: modeOrArgs is a mode or the address of a
  // VyOpenDocumentArgs / VyNewDocumentArgs. Null until the documents area answers them.
  virtual CVyDocument* OpenDocument(const CVyString& path, OdCodePageId* codePage, unsigned long modeOrArgs,
                                    const OdString& password)
  {
    return nullptr;
  }
  virtual CVyDocument* NewDocument(const CVyString& templateName, unsigned long modeOrArgs,
                                   const OdString& text, const CVyString& drawingName)
  {
    return nullptr;
  }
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
