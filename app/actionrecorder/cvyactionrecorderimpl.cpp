/*
 * Collects what a user does in a document as a tree of action records. Notifications about
 * commands, controls and drawing objects build records, and AddAction files each under the
 * innermost open command, or in the recording's top list when no command is open. An open command,
 * prompt or selection waits on a stack of raw pointers until its end pops it and passes its
 * reference on. StartRecording registers the listeners; StopRecording removes them and hands the
 * list over. In between, Pause and Resume detach and reattach the input, editor and database
 * listeners as the document loses and regains activation.
 */
#include "actionrecorder/cvyactionrecorderimpl.h"

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbObject.h"
#include "EdCommandStack.h"
#include "Editor.h"
#include "RxObjectImpl.h"
#include "actionrecorder/cvyactionmacroimpl.h"
#include "actionrecorder/cvyactionrecordsimpl.h"
#include "cvycommandcontext.h"
#include "cvycommandtoken.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyinputpointmanagerimpl.h"
#include "userinput/cvyuserioimpl.h"
#include "cvysystemservices.h"
#include "cvyaccessors.h"
#include "cvyproperties.h"

namespace
{
// Null both for a missing document and for an input object of another class, so callers need a
// single test.
CVyInputPointManagerImpl* inputOf(CVyDocument* document)
{
  return document ? dynamic_cast<CVyInputPointManagerImpl*>(document->GetVyUserIO()) : nullptr;
}

CVyDocumentManager* documentManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? hub->GetVyDocumentManager() : nullptr;
}

// The command that stands for the layer control's operations.
OdEdCommandPtr layerCommand()
{
  OdEdCommandStackPtr commands = odedRegCmds();
  if (commands.isNull())
    return OdEdCommandPtr();
  OdEdCommandPtr command = commands->lookupCmd(OdString(L"_-LAYER"), OdEdCommandStack::kGlobal, OdString());
  // The stack keeps global names without the underscore that asks for them.
  if (command.isNull())
    command = commands->lookupCmd(OdString(L"-LAYER"), OdEdCommandStack::kGlobal, OdString());
  return command;
}

// A set-variable token's text without what only tells the parser how to run it.
CVyString bareVariableName(const CVyString& token)
{
  // Trailing spaces go before trailing newlines, and the prefix characters go in the order listed:
  // "'_.OSMODE\n " loses the space, the newline, then ', _ and ., which leaves "OSMODE".
  QString text = token.toQString();
  while (text.endsWith(QLatin1Char(' ')))
    text.chop(1);
  while (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  for (const QChar c : {QLatin1Char('\''), QLatin1Char('_'), QLatin1Char('.')})
    while (text.startsWith(c))
      text.remove(0, 1);
  return CVyString(text);
}
} // namespace

CVyActionRecorderImpl::CVyActionRecorderImpl() = default;

// Stopping takes this object out of the reactor lists that would otherwise keep a pointer to it.
// The stacks are cleared again because records can be pushed while no recording runs.
CVyActionRecorderImpl::~CVyActionRecorderImpl()
{
  if (m_recording)
    StopRecording();
  clearStacks();
}

OdDbDatabase* CVyActionRecorderImpl::database() const
{
  return m_document ? m_document->GetVyDatabase() : nullptr;
}

void CVyActionRecorderImpl::clearStacks()
{
  // The recorder holds the one reference of every open record.
  for (CVyUserCommandImpl* record : m_commands)
    if (record)
      record->release();
  for (CVyUserInteractionImpl* record : m_interactions)
    if (record)
      record->release();
  for (CVyUserSelectionImpl* record : m_selections)
    if (record)
      record->release();
  m_commands.clear();
  m_interactions.clear();
  m_selections.clear();
  m_controlOperations.clear();
  // With the remembered variable forgotten, the first change in a new recording is never taken for
  // a repeat of one from the last.
  m_lastVariable.clear();
  m_lastVariableValue.release();
}

// Does nothing when already attached, so StartRecording and Resume may both call it without
// registering a listener twice.
void CVyActionRecorderImpl::attachInputAndEditor()
{
  if (m_inputAttached)
    return;
  if (CVyInputPointManagerImpl* input = inputOf(m_document))
    input->AddInputContextReactor(this);
  if (OdEditorPtr editor = odedEditor(); !editor.isNull())
    editor->addReactor(static_cast<CVyEditorReactor*>(this));
  // The database is remembered so that detaching removes the reactor from the very object it was
  // added to, whatever the document returns by then.
  m_listenedDatabase = database();
  if (m_listenedDatabase)
    m_listenedDatabase->addReactor(this);
  m_inputAttached = true;
}

void CVyActionRecorderImpl::detachInputAndEditor()
{
  if (!m_inputAttached)
    return;
  if (CVyInputPointManagerImpl* input = inputOf(m_document))
    input->RemoveInputContextReactor(this);
  if (OdEditorPtr editor = odedEditor(); !editor.isNull())
    editor->removeReactor(static_cast<CVyEditorReactor*>(this));
  if (m_listenedDatabase)
    m_listenedDatabase->removeReactor(this);
  m_listenedDatabase = nullptr;
  m_inputAttached = false;
}

void CVyActionRecorderImpl::StartRecording(bool detailed, int type)
{
  // A start during a running recording begins anew: the listeners are detached so that the attach
  // below binds them afresh, and the records gathered so far are dropped.
  if (m_recording)
    detachInputAndEditor();
  m_type = type;
  m_recording = true;
  m_detailed = detailed;
  m_capturePolylines = true;
  m_captureSheets = true;
  m_records.clear();
  // Records left open by an earlier recording (its stop command, say) belong to no recording.
  clearStacks();
  // This field is compared with the string result type when a prompt ends; resetting it keeps an
  // earlier prompt's value from reaching the first prompt of this recording.
  m_primaryResult = 5100;
  attachInputAndEditor();
  // The document manager's listener has its own flag because it must outlive Pause: it delivers
  // the activation that leads to Resume. Only StopRecording removes it.
  if (!m_managerAttached)
    if (CVyDocumentManager* manager = documentManager()) {
      manager->AddReactor(this);
      m_managerAttached = true;
    }
  if (!m_trackedInput)
    if (CVyInputPointManagerImpl* input = inputOf(m_document)) {
      input->AddTracker(&m_tracker, true);
      // Kept so that the tracker is later removed from the input object it was added to, and so
      // that a restart does not add it twice.
      m_trackedInput = input;
    }
}

// Ends the recording and moves its records into the caller's array; whatever that array held
// before is dropped. It also works when no recording runs, and then returns an empty array.
void CVyActionRecorderImpl::StopRecording(CVyActionRecordArray& records)
{
  if (m_trackedInput) {
    m_trackedInput->RemoveTracker(&m_tracker);
    m_trackedInput = nullptr;
  }
  m_recording = false;
  m_detailed = false;
  detachInputAndEditor();
  if (m_managerAttached) {
    if (CVyDocumentManager* manager = documentManager())
      manager->RemoveReactor(this);
    m_managerAttached = false;
  }
  // Emptying the target first means the swap leaves m_records empty as well.
  records.clear();
  records.swap(m_records);
  m_type = 0;
  // The command that stops the recording never ends inside it.
  clearStacks();
}

void CVyActionRecorderImpl::StopRecording()
{
  // The records land in a local array and lose the array's references when it goes out of scope.
  CVyActionRecordArray dropped;
  StopRecording(dropped);
}

// Only the listeners go. The recording flag, the collected records and the open stacks stay as
// they are, so Resume carries on in the same recording.
void CVyActionRecorderImpl::Pause()
{
  if (m_recording)
    detachInputAndEditor();
}

void CVyActionRecorderImpl::Resume()
{
  if (m_recording)
    attachInputAndEditor();
}

void CVyActionRecorderImpl::DocumentToBeDeactivated(CVyDocument* document)
{
  if (document && document == m_document)
    Pause();
}

void CVyActionRecorderImpl::DocumentActivated(CVyDocument* document)
{
  if (document && document == m_document)
    Resume();
}

void CVyActionRecorderImpl::DocumentToBeDestroyed(CVyDocument* document)
{
  // The recording is stopped while the document still exists, since detaching has to reach its
  // input object. The collected records are discarded.
  if (document && document == m_document && m_recording)
    StopRecording();
}

// Takes over the caller's reference, so the caller must neither release the record afterwards nor
// file it twice. A command record has to be popped before it is filed, or it would become its own
// nested action.
void CVyActionRecorderImpl::AddAction(CVyActionRecord* record)
{
  if (!record)
    return;
  // The caller's reference becomes the list's.
  CVyActionRecordPtr held(record, kOdRxObjAttach);
  if (CVyUserCommandImpl* command = GetActiveUserCommand())
    command->GetNestedActions().push_back(held);
  else
    m_records.push_back(held);
}

// Takes the record off the stack without releasing it. The caller must fetch the pointer first and
// then either file it with AddAction or release it; the other two pop methods work the same way.
void CVyActionRecorderImpl::PopUserCommand()
{
  if (!m_commands.empty())
    m_commands.pop_back();
}

void CVyActionRecorderImpl::PopUserInteraction()
{
  if (!m_interactions.empty())
    m_interactions.pop_back();
}

void CVyActionRecorderImpl::PopSelection()
{
  if (!m_selections.empty())
    m_selections.pop_back();
}

// ---- Commands ----------------------------------------------------------------------------------

void CVyActionRecorderImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext* context)
{
  if (!command)
    return;
  CVyString global, local;
  auto* own = dynamic_cast<CVyCommandContext*>(context);
  const CVyCommandToken* token = own ? own->GetActiveCommandToken() : nullptr;
  // A variable set by typing its name runs through a shared command, so the token supplies the
  // name to record. Typing '_OSMODE is stored as OSMODE, for the global and the local name alike.
  if (token && token->IsSetVarCommand()) {
    global = local = bareVariableName(token->GetToken());
  } else {
    global = CVyString(command->globalName());
    local = CVyString(command->localName());
  }
  // Commands whose group is the macros' own group are marked, so their record can be told from
  // that of an ordinary command.
  const bool macro = CVyString(command->groupName()).toQString() == CVyActionMacro::GroupName().toQString();
  auto* record = new OdRxObjectImpl<CVyUserCommandImpl>(global, local, macro);
  PushUserCommand(record);
}

// Closes the innermost command record. With keep it is filed under the command around it or in the
// top list; otherwise it is released together with the actions nested in it.
void CVyActionRecorderImpl::endCommand(OdEdCommand* command, bool keep)
{
  CVyUserCommandImpl* record = GetActiveUserCommand();
  if (m_commands.empty())
    return;
  // The pop comes before AddAction so that the enclosing command, not this one, is the active
  // command when the record is filed.
  PopUserCommand();
  if (!record)
    return;
  // Commands with flag 0x1000 leave no record.
  if (keep && command && !(command->flags() & 0x1000))
    AddAction(record);
  else
    record->release();
}

void CVyActionRecorderImpl::commandEnded(OdEdCommand* command, OdEdCommandContext*) { endCommand(command, true); }

void CVyActionRecorderImpl::commandCancelled(OdEdCommand* command, OdEdCommandContext*)
{
  // A cancelled command is kept like a finished one, with the answers given up to then; a failed
  // one is dropped.
  endCommand(command, true);
}

void CVyActionRecorderImpl::commandFailed(OdEdCommand* command, OdEdCommandContext*) { endCommand(command, false); }

// ---- Layer control, property palette, custom actions ------------------------------------------

void CVyActionRecorderImpl::OnLayerControlWillStart(const CVyString& layerName, const CVyString& keyword)
{
  OdEdCommandPtr command = layerCommand();
  if (command.isNull())
    return;
  // The control's change is replayed through the recorder's own handlers as if it had been typed:
  // the command starts, a keyword answer follows, then the layer name as a string answer. The
  // command stays open until OnLayerControlEnded.
  commandWillStart(command.get(), m_document ? m_document->GetCommandContext() : nullptr);
  CVyUserIO* io = m_document ? m_document->GetVyUserIO() : nullptr;
  BeginGetKeyword(io);
  EndGetKeyword(5100, io, keyword);
  BeginGetString(io);
  EndGetString(5100, io, layerName);
}

void CVyActionRecorderImpl::OnLayerControlEnded(const CVyString&, const CVyString&)
{
  OdEdCommandPtr command = layerCommand();
  if (command.isNull())
    return;
  CVyUserIO* io = m_document ? m_document->GetVyUserIO() : nullptr;
  // One last keyword answer is added while the command is still open, so it is nested there before
  // commandEnded files the whole.
  BeginGetKeyword(io);
  EndGetKeyword(-5005, io, CVyString());
  commandEnded(command.get(), m_document ? m_document->GetCommandContext() : nullptr);
}

void CVyActionRecorderImpl::OnPropertyChanged(OdRxObject* object, const CVyPropertyDescription* description,
                                              const CVyVariant& value, const CVyVariant& tag)
{
  std::pair<CVyString, CVyString> key;
  const bool named = description != nullptr;
  if (named) {
    key.first = description->GetCategory();
    key.second = description->GetName();
  }
  // Without a description the record gets a null key instead of a pair of empty names.
  AddAction(new OdRxObjectImpl<CVyPropertyChangedImpl>(object, named ? &key : nullptr, value, tag));
}

void CVyActionRecorderImpl::OnCustomAction(int code, const std::vector<CVyCustomActionData>& data)
{
  // Custom actions of dialogs belong to a detailed recording only.
  if (!m_recording || !m_detailed)
    return;
  AddAction(new OdRxObjectImpl<CVyCustomActionImpl>(code, data));
}

// ---- The drawing -------------------------------------------------------------------------------

bool CVyActionRecorderImpl::IsAnonymous(const OdDbObject* object)
{
  if (!object)
    return false;
  OdDbObjectPtr held;
  // Walks from the object up through its owners and answers true at the first anonymous block. A
  // line inside such a block is found on the second step: the line is no block, but its owner is.
  const OdDbObject* current = object;
  // The limit of 64 steps ends the walk even if the owner links form a circle.
  for (int depth = 0; current && depth < 64; ++depth) {
    if (auto* block = dynamic_cast<const OdDbBlockTableRecord*>(current))
      if (block->isAnonymous())
        return true;
    // The owner's id is read before held is reassigned, because current may point to the object
    // that held keeps alive.
    const OdDbObjectId owner = current->ownerId();
    if (owner.isNull())
      return false;
    try {
      held = owner.openObject(OdDb::kForRead);
    } catch (const OdError&) {
      // An owner that cannot be opened counts as not anonymous, so the change is still recorded.
      return false;
    }
    current = held.get();
  }
  return false;
}

namespace
{
// Runs a notification's work; nothing it meets may travel back into the drawing that notifies.
template <class Fn>
void guarded(Fn&& fn)
{
  try {
    fn();
  } catch (const OdError&) {
  } catch (const std::exception&) {
  }
}

// The object as it can be read now: itself while it is open, else opened again by its id (the
// drawing reports a change when the object closes).
OdDbObjectPtr readable(const OdDbObject* object)
{
  if (!object)
    return OdDbObjectPtr();
  const OdDbObjectId id = object->objectId();
  // An object without an id is not in a database and cannot be reopened, so it is used as it
  // stands.
  if (id.isNull())
    return OdDbObjectPtr(object);
  try {
    return id.openObject(OdDb::kForRead);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}
} // namespace

void CVyActionRecorderImpl::objectAppended(const OdDbDatabase*, const OdDbObject* object)
{
  // StartRecording sets both capture flags; an addition needs both, while an erasure needs only
  // the first.
  if (!m_detailed || !m_capturePolylines || !m_captureSheets || !object)
    return;
  guarded([&] {
    if (!IsAnonymous(object))
      AddAction(new OdRxObjectImpl<CVyObjectAddedImpl>(object));
  });
}

void CVyActionRecorderImpl::objectOpenedForModify(const OdDbDatabase*, const OdDbObject* object)
{
  // New objects are left out here and in objectModified; objectAppended covers their arrival.
  if (!object || object->isNewObject() || !m_detailed)
    return;
  guarded([&] {
    if (IsAnonymous(object))
      return;
    // One change at a time per object: a second opening keeps the first snapshot.
    for (OdDbObjectReactor* reactor : object->getTransientReactors())
      if (dynamic_cast<CVyObjectAttachment*>(reactor))
        return;
    OdSmartPtr<CVyObjectModifiedImpl> record = OdRxObjectImpl<CVyObjectModifiedImpl>::createObject(object);
    // The state before the edit has to be taken now, since objectModified sees only the result.
    record->ModificationStarted(object);
    auto* attachment = new OdStaticRxObject<CVyObjectAttachment>();
    // The attachment travels with the object as a transient reactor and carries the record's
    // reference until objectModified collects it.
    attachment->SetRecord(record.detach());
    const_cast<OdDbObject*>(object)->addReactor(attachment);
  });
}

void CVyActionRecorderImpl::objectModified(const OdDbDatabase*, const OdDbObject* object)
{
  if (!object || object->isNewObject() || !m_detailed)
    return;
  CVyObjectAttachment* attachment = nullptr;
  for (OdDbObjectReactor* reactor : object->getTransientReactors())
    if ((attachment = dynamic_cast<CVyObjectAttachment*>(reactor)))
      break;
  if (!attachment)
    return;
  // The reactor leaves the object before it is deleted, otherwise the object would keep a dangling
  // pointer. From here on this method must file or release the record.
  const_cast<OdDbObject*>(object)->removeReactor(attachment);
  CVyObjectModifiedImpl* record = attachment->GetRecord();
  delete attachment;
  if (!record)
    return;
  guarded([&] {
    OdDbObjectPtr now = readable(object);
    if (now.isNull() || IsAnonymous(now.get())) {
      record->release();
      record = nullptr;
      return;
    }
    record->ModificationEnded(now.get());
    // The member of the pair that the release below tests is cleared before AddAction, which takes
    // the reference at once. If filing then throws, the record is not released a second time.
    CVyObjectModifiedImpl* filed = record;
    record = nullptr;
    AddAction(filed);
  });
  if (record)
    record->release();
}

void CVyActionRecorderImpl::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erasing)
{
  // The notification also comes when an erasure is undone, with erasing false; that case is not
  // recorded.
  if (!m_detailed || !erasing || !m_capturePolylines || !object || object->objectId().isNull())
    return;
  // The data holds the object's handle and its class name as text, so the record does not depend
  // on the erased object.
  const std::vector<CVyCustomActionData> data{
    CVyCustomActionData{CVyString(object->objectId().getHandle().ascii()).toQString()},
    CVyCustomActionData{object->isA() ? CVyString(object->isA()->name()).toQString() : QString()}};
  AddAction(new OdRxObjectImpl<CVyCustomActionImpl>(17, data));
}
