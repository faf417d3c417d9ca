/*
 * Editor event hub and its reactors. CVyEditor keeps the SDK's reactor list and, beside it, a list
 * of the kernel's own reactors; adding, removing, copying in and clearing update both. A
 * CVyEditorReactor also serves as a command-stack reactor through an inner face object, which
 * forwards events and reference counts to its owner. A veto takes two steps: AllowVeto opens the
 * round, and IsVeto collects the answer and closes it.
 */
#include "cvyeditor.h"

// The reactor's class members are written out: its queryX also answers the command-stack face.
OdRxClass* CVyEditorReactor::g_pDesc = nullptr;
OdRxClass* CVyEditorReactor::desc() { return g_pDesc; }
OdRxClass* CVyEditorReactor::isA() const { return g_pDesc; }
// The pointer returned carries a reference that the caller must release, hence the addRef before a
// bare pointer is handed out. The command-stack class gets the inner face, this class the reactor
// itself; protocol extensions come next and the base class last.
OdRxObject* CVyEditorReactor::queryX(const OdRxClass* protocolClass) const
{
  if (protocolClass && protocolClass == OdEdCommandStackReactor::desc()) {
    CVyEditorReactor* self = const_cast<CVyEditorReactor*>(this);
    self->m_stackFace.addRef();
    return &self->m_stackFace;
  }
  if (protocolClass && protocolClass == g_pDesc) {
    CVyEditorReactor* self = const_cast<CVyEditorReactor*>(this);
    self->addRef();
    return self;
  }
  if (protocolClass && g_pDesc) {
    // detach hands over the smart pointer's own reference, so no addRef is needed here.
    if (OdRxObject* extension = g_pDesc->getX(protocolClass).detach())
      return extension;
  }
  return OdEditorReactor::queryX(protocolClass);
}
OdRxObjectPtr CVyEditorReactor::pseudoConstructor() { return OdRxObjectPtr(); }
ODRX_DEFINE_INIT_MEMBERS(CVyEditorReactor, OdEditorReactor, "CVyEditorReactor", nullptr, OdDb::kDHL_CURRENT,
                         0, 0, "", "", 0)

ODRX_NO_CONS_DEFINE_MEMBERS(CVyEditorReactor_private, CVyEditorReactor)
ODRX_DEFINE_MEMBERS(CVyEditor, OdEditorImpl)

CVyEditorReactor::CVyEditorReactor() = default;
CVyEditorReactor::~CVyEditorReactor() = default;

// Takes effect only while kVetoAllowed is set, which AllowVeto does and IsVeto undoes; at other
// times the call is ignored.
void CVyEditorReactor::veto()
{
  if (m_vetoBits & kVetoAllowed)
    m_vetoBits |= kVetoed;
}

// The face lives inside the reactor and has no count of its own, so a smart pointer to the face
// keeps the whole reactor alive.
void CVyEditorReactor::StackFace::addRef() { m_owner.addRef(); }
void CVyEditorReactor::StackFace::release() { m_owner.release(); }
long CVyEditorReactor::StackFace::numRefs() const { return m_owner.numRefs(); }
const OdRxObject* CVyEditorReactor::StackFace::faceOwner() const { return &m_owner; }

// The face answers for the command-stack class itself and leaves the rest to its owner, so a
// caller holding the face can get back to the reactor.
OdRxObject* CVyEditorReactor::StackFace::queryX(const OdRxClass* protocolClass) const
{
  if (protocolClass && protocolClass == OdEdCommandStackReactor::desc()) {
    const_cast<StackFace*>(this)->addRef();
    return const_cast<StackFace*>(this);
  }
  return m_owner.queryX(protocolClass);
}

void CVyEditorReactor::StackFace::commandAdded(OdEdCommand* command) { m_owner.commandAdded(command); }
void CVyEditorReactor::StackFace::commandWillBeRemoved(OdEdCommand* command)
{
  m_owner.commandWillBeRemoved(command);
}
void CVyEditorReactor::StackFace::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  m_owner.commandWillStart(command, context);
}
void CVyEditorReactor::StackFace::commandEnded(OdEdCommand* command, OdEdCommandContext* context)
{
  m_owner.commandEnded(command, context);
}
void CVyEditorReactor::StackFace::commandCancelled(OdEdCommand* command, OdEdCommandContext* context)
{
  m_owner.commandCancelled(command, context);
}
void CVyEditorReactor::StackFace::commandFailed(OdEdCommand* command, OdEdCommandContext* context)
{
  m_owner.commandFailed(command, context);
}
OdEdCommandPtr CVyEditorReactor::StackFace::unknownCommand(const OdString& name, OdEdCommandContext* context)
{
  return m_owner.unknownCommand(name, context);
}

CVyEditor::CVyEditor() = default;
CVyEditor::~CVyEditor() = default;

// Reactors of other kinds cast to null and go into the SDK's list only.
void CVyEditor::addReactor(OdRxEventReactor* reactor)
{
  OdEditorImpl::addReactor(reactor);
  CVyEditorReactorPtr kernelReactor = CVyEditorReactor::cast(reactor);
  if (!kernelReactor.isNull())
    m_vyReactors.add(kernelReactor.get());
}

void CVyEditor::removeReactor(OdRxEventReactor* reactor)
{
  // This smart pointer holds a reference for the whole call, so a kernel reactor stays alive until
  // both lists have let go of it.
  CVyEditorReactorPtr kernelReactor = CVyEditorReactor::cast(reactor);
  if (!kernelReactor.isNull())
    m_vyReactors.remove(kernelReactor.get());
  OdEditorImpl::removeReactor(reactor);
}

// Replaces the current reactors and does not merge. The kernel list is derived anew from the SDK's
// list, so the two agree afterwards.
void CVyEditor::CopyFrom(const OdRxEventImpl* source)
{
  if (!source || source == this)
    return;
  setReactors(source->reactors());
  rebuildVyReactors();
}

void CVyEditor::CopyTo(OdRxEventImpl* target) const
{
  if (target && target != this)
    target->setReactors(reactors());
}

void CVyEditor::Clear()
{
  m_vyReactors.clear();
  setReactors(OdArray<OdRxEventReactorPtr>());
}

// Adds the permission and keeps the other bits. Call it before the event that may be vetoed, and
// IsVeto after that event.
bool CVyEditor::AllowVeto()
{
  FireVyReactors(
    [](CVyEditorReactor* r) { r->SetVetoBits(r->GetVetoBits() | CVyEditorReactor::kVetoAllowed); });
  return true;
}

// True if at least one reactor vetoed. The bits are reset on the way, so a second call without a
// new round answers false.
bool CVyEditor::IsVeto()
{
  bool vetoed = false;
  // Every reactor is visited, so that all of them start clean next time.
  FireVyReactors([&vetoed](CVyEditorReactor* r) {
    if (!vetoed)
      vetoed = (r->GetVetoBits() & CVyEditorReactor::kVetoed) != 0;
    r->SetVetoBits(0);
  });
  return vetoed;
}

OdArray<CVyEditorReactorPtr> CVyEditor::GetVyReactors(bool withEmptyEntries) const
{
  return m_vyReactors.snapshot(withEmptyEntries);
}

// Walks the SDK's list in order, so the kernel reactors keep their relative order.
void CVyEditor::rebuildVyReactors()
{
  OdArray<CVyEditorReactorPtr> kernelReactors;
  for (const OdRxEventReactorPtr& reactor : reactors()) {
    CVyEditorReactorPtr kernelReactor = CVyEditorReactor::cast(reactor.get());
    if (!kernelReactor.isNull())
      kernelReactors.append(kernelReactor);
  }
  m_vyReactors.assign(kernelReactors);
}
