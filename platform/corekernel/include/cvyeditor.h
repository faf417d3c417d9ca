#pragma once

#include <QtCore/qnamespace.h>

#include "EdCommandStack.h"
#include "EdEditorImpl.h"
#include "corekernel_export.h"

class CVySelectionSet;
class QWidget;

// The program's editor reactor: the SDK's editor events, the command-stack events (the command
// stack tells editor reactors through commandStackReactor(), which queryX of
// OdEdCommandStackReactor answers), LISP events, and the application's own events below. A
// reactor may veto a save or a close while a veto is allowed (CVyEditor::AllowVeto).
class COREKERNEL_EXPORT CVyEditorReactor : public OdEditorReactor
{
  ODRX_DECLARE_MEMBERS(CVyEditorReactor);

public:
  // Veto bits.
  enum
  {
    kVetoed = 1,
    kVetoAllowed = 2
  };

  CVyEditorReactor();
  ~CVyEditorReactor() override;

  // Command-stack events.
  virtual void commandAdded(OdEdCommand* command) {}
  virtual void commandWillBeRemoved(OdEdCommand* command) {}
  virtual void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual void commandEnded(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual void commandFailed(OdEdCommand* command, OdEdCommandContext* context) {}
  virtual OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext* context)
  {
    return OdEdCommandPtr();
  }

  // The application's events.
  virtual void mainFrameCreated(QWidget* mainFrame) {}
  virtual void mainFrameDestroyed(QWidget* mainFrame) {}
  virtual void mainFrameMovedOrResized(long windowHandle, bool moved) {}
  virtual void mainFrameBlocked() {}
  virtual void mainFrameUnblocked() {}
  // isMainFrame: the main window (true) or a document window (false).
  virtual void mainFrameStateChanged(bool isMainFrame, Qt::WindowStates states) {}
  virtual void applicationActivated() {}
  virtual void applicationDeactivated() {}
  // kind: the file type of the save (CVyFileData); version: the version it is written in.
  virtual void beginSaveEx(OdDbDatabase* db, const OdString& fileName, int kind, int version) {}
  virtual void closeVetoed(OdDbDatabase* db) {}
  virtual void cancelDwgOpen(const OdString& fileName) {}
  virtual void selectionSetCreated(CVySelectionSet* selectionSet) {}

  // Vetoes the save or close being announced; ignored unless a veto is allowed.
  void veto();
  int GetVetoBits() const { return m_vetoBits; }
  void SetVetoBits(int bits) { m_vetoBits = bits; }

  // The command-stack face of this reactor; it shares the reactor's reference count.
  OdEdCommandStackReactor* commandStackReactor() { return &m_stackFace; }

private:
  // Counts its references with the reactor, so that reactor lists keep it as the reactor's answer.
  class COREKERNEL_EXPORT StackFace : public OdEdCommandStackReactor, public OdEdReactorFace
  {
  public:
    explicit StackFace(CVyEditorReactor& owner) : m_owner(owner) {}
    const OdRxObject* faceOwner() const override;
    void addRef() override;
    void release() override;
    long numRefs() const override;
    OdRxObject* queryX(const OdRxClass* protocolClass) const override;
    void commandAdded(OdEdCommand* command) override;
    void commandWillBeRemoved(OdEdCommand* command) override;
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandCancelled(OdEdCommand* command, OdEdCommandContext* context) override;
    void commandFailed(OdEdCommand* command, OdEdCommandContext* context) override;
    OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext* context) override;

  private:
    CVyEditorReactor& m_owner;
  };

  StackFace m_stackFace{*this};
  int m_vetoBits = 0;
};

using CVyEditorReactorPtr = OdSmartPtr<CVyEditorReactor>;

// The program's own reactors that only the program registers.
class COREKERNEL_EXPORT CVyEditorReactor_private : public CVyEditorReactor
{
  ODRX_DECLARE_MEMBERS(CVyEditorReactor_private);
};

// The program's editor: the SDK's editor (one object, registered as "OdEditor" and "OdRxEvent")
// with the kernel's list of CVyEditorReactors beside the SDK's reactor list. A CVyEditorReactor
// added to the editor is in both lists.
class COREKERNEL_EXPORT CVyEditor : public OdEditorImpl
{
  ODRX_DECLARE_MEMBERS(CVyEditor);

public:
  CVyEditor();
  ~CVyEditor() override;

  void addReactor(OdRxEventReactor* reactor) override;
  void removeReactor(OdRxEventReactor* reactor) override;

  // Takes over the reactors of the SDK's editor (replacing its own), and gives them back.
  void CopyFrom(const OdRxEventImpl* source);
  void CopyTo(OdRxEventImpl* target) const;
  // Lets go of every reactor.
  void Clear();

  // Allows every kernel reactor to veto; true.
  bool AllowVeto();
  // Whether a kernel reactor vetoed since AllowVeto; clears the veto bits of all of them.
  bool IsVeto();

  static bool isNull(const OdRxObject* entry) { return entry == nullptr; }
  template <class T>
  static bool isNull(const OdSmartPtr<T>& entry)
  {
    return entry.isNull();
  }

  // The kernel reactors in order (empty entries of a running firing only when asked for).
  OdArray<CVyEditorReactorPtr> GetVyReactors(bool withEmptyEntries = false) const;
  // Calls fn(CVyEditorReactor*) for every kernel reactor; empty entries are skipped.
  template <class Fn>
  void FireVyReactors(Fn&& fn)
  {
    m_vyReactors.fire(fn);
  }

private:
  void rebuildVyReactors();

  OdEdReactorList<CVyEditorReactor> m_vyReactors;
};

using CVyEditorPtr = OdSmartPtr<CVyEditor>;
