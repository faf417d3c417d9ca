#pragma once

#include <QString>

#include <vector>

#include "OdPlatform.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"

class CVyDocumentImpl;
class QWidget;

// The open documents of the program, in the order they were opened, and which one is active.
// The hub holds it. Opening and creating run in two passes: the first makes (or, with SDI, reuses)
// the document object and runs the hidden command DOCINIT in it; DOCINIT calls back with an
// argument block naming that document, and the second pass gives it its drawing. Documents made
// elsewhere can still be taken in with AdoptDocument.
class CVyDocumentManagerImpl : public CVyDocumentManager
{
public:
  CVyDocumentManagerImpl();
  // Releases the documents from the last to the first; tells nobody.
  ~CVyDocumentManagerImpl() override;
  CVyDocumentManagerImpl(const CVyDocumentManagerImpl&) = delete;
  CVyDocumentManagerImpl& operator=(const CVyDocumentManagerImpl&) = delete;

  // modeOrArgs: a mode below 4, else the address of a VyOpenDocumentArgs. The first pass answers
  // the document when it is active afterwards; the second pass (mode 43) when it has a drawing.
  CVyDocument* OpenDocument(const CVyString& path, OdCodePageId* codePage, unsigned long modeOrArgs,
                            const OdString& password) override;
  // modeOrArgs: a mode whose lower 32 bits are below 2, else the address of a VyNewDocumentArgs.
  CVyDocument* NewDocument(const CVyString& templateName, unsigned long modeOrArgs, const OdString& text,
                           const CVyString& drawingName) override;
  // A new drawing from the template (empty: the metric defaults), as start-up asks for one.
  CVyDocument* NewDocument(const CVyString& templateName) override;
  // options: the open flags (1 recover, 2 read-only).
  CVyDocument* OpenDocument(const CVyString& path, OdCodePageId* codePage, int options,
                            const CVyString& password) override;
  // False for a null document, one not open, or a close that an editor reactor vetoed.
  bool CloseDocument(CVyDocument* document) override;
  // Closes every document, the last first; a vetoed one stays and the walk goes on.
  void Destroy();

  void SetActiveDocument(CVyDocument* document) override;
  void SetActiveDocument(QWidget* window);
  CVyDocument* GetActiveDocument() override;
  // Activation by document; answers the document active before (a document that is not open, the
  // active one, or activation switched off change nothing).
  CVyDocument* SetActiveDocumentImpl(CVyDocument* document);
  // Activation by window: no DocumentActivationModified. Null while activation is off.
  CVyDocument* SetActiveDocumentImpl(QWidget* window);
  // The first open document whose database is this one, or null.
  CVyDocument* GetVyDocument(const OdDbDatabase* database) override;
  int GetDocumentCount() const override;
  // Null when the index is not below the count.
  CVyDocument* GetDocumentByIndex(OdUInt16 index);
  // The first open document of that number, or null.
  CVyDocument* GetDocumentByVyNumber(OdUInt16 number);
  // The first document whose drawing is that file: canonical paths compared with case (two files
  // that differ in case are two files here); a name that does not exist is compared as given.
  CVyDocument* GetDocumentByFileName(const CVyString& fileName);
  // The same among the documents that may be saved over their file (not opened read-only).
  CVyDocument* GetWritableDocumentByFileName(const CVyString& fileName);
  // The lowest number no open document has.
  short GetFreeVyNumber() const;
  // Calls OnIdle of nothing yet: documents have no idle work.
  void OnIdle() {}

  // A reactor is added once; removal leaves an empty entry until the next outermost delivery, so
  // that a delivery under way is not disturbed.
  void AddReactor(CVyDocumentManagerReactor* reactor) override;
  void RemoveReactor(CVyDocumentManagerReactor* reactor) override;
  // Walks the live list of open documents.
  CVyDocumentIteratorPtr NewIterator() override;

  // Takes a document made elsewhere into the list (a reference is kept) with the lowest free
  // number; a null document or one already open changes nothing. It does not become active.
  void AdoptDocument(CVyDocumentImpl* document);
  // The active document with a new reference, taken under the lock that guards every change of
  // it; any thread. Null without an active document.
  static CVyDocumentPtr ActiveDocumentReference();
  // Tells DocumentCreateCanceled and closes the document quietly (no destroy notifications).
  void CancelDocumentCreation(CVyDocumentImpl* document, CVyDocument* unused = nullptr);

  // While off, activation, NewDocument and OpenDocument do nothing.
  void DocumentActiveEnable(bool enable) { m_activationEnabled = enable; }
  bool IsDocumentActiveEnabled() const { return m_activationEnabled; }

  // The format of a file by its first bytes: "dwg", "dxf", "dwf" or "zaz"; false (and format
  // empty) when none is recognised or the file cannot be read.
  static bool guessFormat(const QString& path, QString& format);

  // Has the kernel's ACTIVE_DOCUMENT() and ACTIVE_DOCUMENTIMPL() answer with the active document of
  // the manager that the hub hands out.
  static void InstallActiveDocumentProviders();
  // Has the kernel's CVyDatabase::LoadFile and RecoverFile read through the hub's host services.
  static void InstallLoadFunctions();

  // The parser data DOCINIT runs under: hidden commands allowed, and kept out of the command
  // history (the chain may carry a password).
  static CVySystemServices::CVyExpressionParserData DocInitParserData();

  void Fire_DocumentCreateStarted(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentCreateStarted, d); }
  void Fire_DocumentCreated(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentCreated, d); }
  void Fire_DocumentToBeDestroyed(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentToBeDestroyed, d); }
  void Fire_DocumentCreateCanceled(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentCreateCanceled, d); }
  void Fire_DatabaseAttached(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DatabaseAttached, d); }
  void Fire_DatabaseDetached(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DatabaseDetached, d); }
  void Fire_DocumentToBeActivated(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentToBeActivated, d); }
  void Fire_DocumentToBeDeactivated(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentToBeDeactivated, d); }
  void Fire_DocumentActivated(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentActivated, d); }
  void Fire_DocumentBecameCurrent(CVyDocument* d) { Fire(&CVyDocumentManagerReactor::DocumentBecameCurrent, d); }
  void Fire_DocumentActivationModified(bool activated);
  void Fire_DocumentPreOpen(CVyDocument* d, const CVyString& fileName, int codePage, int flags);
  void Fire_DocumentDestroyed(CVyDocument* d, const CVyString& fileName);

private:
  using Notification = void (CVyDocumentManagerReactor::*)(CVyDocument*);
  void Fire(Notification notification, CVyDocument* document);
  template <class Call>
  void Deliver(const Call& call);
  bool IsOpen(const CVyDocument* document) const;

  // The shared steps of both first passes.
  CVyDocumentImpl* CreateDocumentObject(bool& created);
  CVyDocument* RunDocInit(CVyDocument* document, const OdResBufPtr& chain, bool created);
  // The second passes.
  CVyDocument* LoadIntoDocument(CVyDocumentImpl* document, const CVyString& path, OdCodePageId* codePage,
                                const OdString& password, int flags, bool placeholder);
  CVyDocument* NewIntoDocument(CVyDocumentImpl* document, const CVyString& templateName,
                               const CVyString& drawingName, int measurement);
  CVyDatabasePtr RecoverByFormat(CVyDocumentImpl* document, const CVyString& path, const OdString& password,
                                 int flags);
  // The SDI reuse of the active document, and whether there is one.
  bool ReusesActiveDocument() const;
  // Every change of the active document goes under the lock that worker threads take to hold it.
  void setActive(CVyDocument* document);

  std::vector<OdSmartPtr<CVyDocument>> m_documents;
  std::vector<CVyDocumentManagerReactor*> m_reactors;
  int m_deliveryDepth = 0;
  bool m_xrefReported = false;
  // Once an open: says that external references of the drawing could not be loaded.
  void CheckAndReportXrefFileNotFound(CVyDatabase* database);
  CVyDocument* m_active = nullptr;
  bool m_cancelingCreation = false;
  bool m_activationEnabled = true;
};
