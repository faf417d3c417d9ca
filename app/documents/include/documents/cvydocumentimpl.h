#pragma once

#include <QImage>
#include <QTextDocument>

#include <map>
#include <memory>
#include <stack>
#include <typeinfo>

#include "DbObjectId.h"
#include "RxObjectImpl.h"
#include <QPointer>

#include "actionrecorder/cvyactionrecorderimpl.h"
#include "commands/cvycommandcontextimpl.h"
#include "commands/cvylispkernelimpl.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvydocument.h"
#include "devapi/cvyapiimpl.h"
#include "documents/cvycommandshistoryimpl.h"
#include "userinput/cvyinputselectionhelpers.h"
#include "userinput/cvymainselectionset.h"
#include "userinput/cvymaintracker.h"
#include "userinput/cvyuserioimpl.h"

class OdDbObject;
class OdDbDatabase;
class OdString;

// One open drawing: its database, its user input and output, its action recorder and, while a
// drawing is attached, its display device. Made counted (OdRxObjectImpl) and held by the document
// manager while it is open.
//
// The document hears its drawing, the layout manager and its display device: the drawing and
// layout reactors are members that hand every notification to the reaction of the same name
// below (the counted document cannot be a second counted object); the device reactor is a base.
// The command context is the second base: both bases are SDK objects, so the object operations
// are answered here once, for both, by the document.
class CVyDocumentImpl : public CVyDocument, public CVyCommandContextImpl, public CVyDeviceReactor
{
public:
  CVyDocumentImpl();
  // Detaches a drawing still attached.
  ~CVyDocumentImpl() override;
  CVyDocumentImpl(const CVyDocumentImpl&) = delete;
  CVyDocumentImpl& operator=(const CVyDocumentImpl&) = delete;

  // The run-time class "CVyDocumentImpl" of application "VYARX", registered between rxInit and
  // rxUninit (when the SDK starts and stops); it makes no objects. While it is not registered a
  // document answers as a plain kernel document.
  static OdRxClass* desc();
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* protocolClass) const override;
  // The counting comes from OdRxObjectImpl; the rest as a plain document.
  void addRef() override = 0;
  void release() override = 0;
  long numRefs() const override { return CVyDocument::numRefs(); }
  OdRxObjectPtr x(const OdRxClass* protocolClass) const override { return CVyDocument::x(protocolClass); }
  OdRxObjectPtr clone() const override { return CVyDocument::clone(); }
  void copyFrom(const OdRxObject* source) override { CVyDocument::copyFrom(source); }
  int comparedTo(const OdRxObject* other) const override { return CVyDocument::comparedTo(other); }
  bool isEqualTo(const OdRxObject* other) const override { return CVyDocument::isEqualTo(other); }
  bool isKindOf(const OdRxClass* cls) const { return CVyDocument::isKindOf(cls); }
  static void rxInit();
  static void rxUninit();

  // The drawing of the document; null until one is attached.
  CVyDatabase* GetVyDatabase() override;
  const CVyDatabase* GetVyDatabase() const;
  // Detaches the drawing attached before, then binds this one and builds what shows and edits
  // it: the reactor registrations, the main and working selection sets (the input engine gets
  // the main one; the editor's reactors hear of both), the display device and its first
  // layout. A fresh drawing gets a text height when it has none, and counts as not modified
  // (DBMOD 0). Null only detaches.
  void AttachDatabase(const OdSmartPtr<CVyDatabase>& database);
  // Takes all of that down again; the selection sets go in any case.
  void DetachDatabase();

  // The document itself, as its second base.
  CVyCommandContext* GetCommandContext() override;
  // The command context's view of the document: the drawing library's prompts answered by the
  // document's input engine; the drawing is the document's.
  OdEdUserIO* userIO() override;
  OdRxObject* baseDatabase() override;
  CVyDocument* GetVyDocument() override { return this; }
  const CVyDocument* GetVyDocument() const override { return this; }
  // Never null.
  CVyUserIO* GetVyUserIO() override;
  // The input engine behind GetVyUserIO.
  CVyUserIOImpl& GetUserIOEngine() { return m_userIO; }
  // The pickfirst set, which the input engine uses too; null while no drawing is attached.
  CVySelectionSet* GetVyMainSelectionSet() override;
  CVyMainSelectionSet* GetMainSelectionSet() { return m_mainSelection.get(); }
  // The set that reference editing and the block editor work on; null without a drawing.
  CVyWorkingSelectionSet* GetVyWorkingSelectionSet() { return m_workingSelection.get(); }
  // The input engine's default tracker from OnCreate to OnDestroy.
  CVyMainTracker& GetMainTracker() { return m_mainTracker; }
  // The display device's active view; null without a device.
  CVyView* GetActiveVyView() override;
  QWidget* GetVyDocumentWindow() override;
  CVyAPI* GetVyAPI() override;
  CQPXWrapper* GetQPXWrapper() { return &m_api; }
  // The document's LISP kernel, a member for the document's life; it runs an engine from the
  // first attach of a drawing on.
  CVyLISPKernel* GetLISPProcessor() override { return &m_lisp; }
  CVyLISPKernelImpl& GetLISPKernel() { return m_lisp; }
  CVyLISP* GetVyLISP() { return m_lisp.GetVyLisp(); }

  // The number the document manager gave it; distinct among the open documents.
  short GetVyNumber() const override;
  void SetVyNumber(short number);

  bool IsValid() const override;
  // The manager has numbered and listed the document: its main tracker becomes the input
  // engine's default tracker and it starts hearing the layout manager.
  void OnCreate();
  // The manager closes the document: the main tracker stops, it stops hearing the layout
  // manager, detaches its drawing and is no longer valid; references may remain.
  void OnDestroy();
  bool IsInsideModelessOperation() const override;
  void SetInsideModelessOperation(bool inside) override;
  // Whether a reference or a block is being edited in place in the drawing.
  bool IsRefeditActive() const override;
  bool IsBEditActive() const override;

  // The display device that shows the drawing, or null. The document owns it; a new one
  // replaces (and deletes) the old one.
  CVyDisplayDeviceBase* GetVyDisplayDevice() override;
  void SetVyDisplayDevice(std::unique_ptr<CVyDisplayDeviceBase> device);
  // The same device when it paints (every device the document makes itself does); else null.
  CVyDisplayDevice* GetVyPaintingDevice() const;
  // Nothing without a display device.
  void Redraw();
  void ShrinkMemory();

  // Never null: a member for the document's life.
  CVyActionRecorderImpl* GetActionRecorder() override;
  bool GetScreenPicture(QImage& picture) override;
  bool AttachVyDatabase(CVyDatabase* database) override
  {
    AttachDatabase(OdSmartPtr<CVyDatabase>(database));
    return true;
  }
  // Whether a script runs in the document; scripts come with the script engine (none yet: false).
  bool IsScriptActive() const override;

  // The command-line output of the document; it keeps the configured number of lines.
  QTextDocument* GetOutputContent() { return &m_output; }
  const QTextDocument* GetOutputContent() const { return &m_output; }
  CVyString GetCommandWindowHistory() const;
  // The command-line text not yet run.
  CVyString& GetExecutionString() { return m_executionString; }
  const CVyString& GetExecutionString() const { return m_executionString; }
  // Commands push whether they may be interrupted; the modal input loop reads the top.
  std::stack<bool>& GetCommandInterruptStack() { return m_interrupts; }
  // What the user did at the command line: the command records, the command names and the
  // answers per kind of prompt. Hears the document's input engine for the whole document life.
  CVyCommandsHistoryImpl& GetCommandsHistory() { return *m_history; }
  // The top-level command records, oldest first.
  const std::vector<std::unique_ptr<CVyHistoryCommand>>& GetHistory() const
  {
    return m_history->GetHistoryImpl();
  }

  // Reactions to the drawing. An object opened for a change or a header value about to change
  // come before the change.
  void drawingWillChange(const OdDbDatabase* db);
  void objectAppended(const OdDbDatabase* db, const OdDbObject* object);
  void objectUnAppended(const OdDbDatabase* db, const OdDbObject* object);
  void objectReAppended(const OdDbDatabase* db, const OdDbObject* object);
  void objectModified(const OdDbDatabase* db, const OdDbObject* object);
  void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased);
  void headerSysVarChanged(const OdDbDatabase* db, const OdString& name);
  void headerSysVar_TILEMODE_Changed(const OdDbDatabase* db);
  // Reactions to the layout manager, which reports the layouts of every open drawing.
  void layoutToBeDeactivated(const OdString& name, const OdDbObjectId& layoutId);
  void layoutSwitched(const OdString& name, const OdDbObjectId& layoutId);
  void layoutRenamed(const OdString& oldName, const OdString& newName, const OdDbObjectId& layoutId);
  // Reactions to the display device: none.
  void OnUpdateStarted() override {}
  void OnUpdateFinished() override {}

  // Renders the layout's preview from the screen picture, when UPDATETHUMBNAIL allows it for
  // that kind of layout, and keeps it for the layout.
  void UpdateThumbNail(const OdDbObjectId& layoutId);
  // The last preview rendered for the layout; a null image when none was.
  QImage GetThumbNail(const OdDbObjectId& layoutId) const;

private:
  struct Reactors;

  // The engine lets go of the main set before both sets are deleted.
  void dropSelectionSets();
  // A changed entity is painted anew at the device's next update.
  void invalidatePictureFor(const OdDbObject* object);

  OdSmartPtr<CVyDatabase> m_database;
  std::unique_ptr<CVyDisplayDeviceBase> m_displayDevice;
  std::unique_ptr<CVyMainSelectionSet> m_mainSelection;
  std::unique_ptr<CVyWorkingSelectionSet> m_workingSelection;
  CVyUserIOImpl m_userIO;
  CVyLISPKernelImpl m_lisp{this};
  // The document's developer API object, bound to it from construction to destruction.
  CQPXWrapper m_api;
  CVyMainTracker m_mainTracker;
  QTextDocument m_output;
  CVyString m_executionString;
  CVyActionRecorderImpl m_actionRecorder;
  std::stack<bool> m_interrupts;
  std::unique_ptr<OdStaticRxObject<CVyCommandsHistoryImpl>> m_history;
  std::unique_ptr<Reactors> m_reactors;
  std::map<OdDbObjectId, QImage> m_thumbnails;
  short m_number = 0;
  bool m_destroyed = false;
  bool m_insideModeless = false;
  bool m_layoutReactorAdded = false;
  bool m_lispInitialized = false;
  QPointer<QWidget> m_window;
};

using CVyDocumentImplPtr = OdSmartPtr<CVyDocumentImpl>;

// The display device type for a RENDERENGINE value: 0 (OpenGL) for 2 and 5, else 1
// (painter-based); in test mode a driver blacklist that asks for the painter gives 1 too.
int VyChooseDisplayDeviceType(int renderEngine, bool testMode, bool blacklistWantsPainter);
// The number of lines the command-line output keeps: the configured count within 25 to 4096,
// 100 when the profile configures none.
int VyOutputLineLimit(const int* configured);
// The picture scaled to fit 256 by 256 pixels, its aspect ratio kept.
QImage VyScalePreview(const QImage& picture);
// True when the object is a layout whose block is the model space of its drawing; false for
// anything else, also when it cannot be opened.
bool IsModelSpaceLayout(const OdDbObjectId& layoutId);
// The picture laid on a background (0x00BBGGRR, red in the lowest byte), as 32-bit RGB.
QImage VyLayOnBackground(const QImage& picture, ODCOLORREF background);
// The picture laid on the layout's background: the model-space colour for the model layout,
// else the display device's background.
QImage ProcessImage(CVyDocumentImpl* document, const QImage& picture, const OdDbObjectId& layoutId);
// The command history of a document of this program; null for null or any other document.
CVyCommandsHistoryImpl* VyCommandsHistoryOf(CVyDocument* document);

// Whether the object is one of the documents the program makes (counted documents of exactly
// this class), known by its type alone: every command and request asks several times, and a full
// dynamic_cast costs.
template <class Base>
bool IsVyDocumentObject(const Base& object)
{
  const std::type_info& type = typeid(object);
  return type == typeid(OdRxObjectImpl<CVyDocumentImpl>) || type == typeid(CVyDocumentImpl);
}

// The program's document behind a document or command context; null for null or any other kind.
template <class Base>
CVyDocumentImpl* VyDocumentImplOf(Base* object)
{
  if (!object)
    return nullptr;
  if (IsVyDocumentObject(*object))
    return static_cast<CVyDocumentImpl*>(object);
  return dynamic_cast<CVyDocumentImpl*>(object);
}
