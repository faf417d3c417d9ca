#include "vyblockeditorcommands.h"

#include "DbBlockTable.h"
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "EdUserIO.h"
#include "Editor.h"
#include "OdError.h"
#include "ResBuf.h"
#include "StaticRxObject.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvydatabase.h"
#include "cvydocument.h"
#include "cvyhostappservices.h"
#include "cvyeditedblock.h"
#include "cvypickaperture.h"
#include "cvyselectionsetimplprivate.h"
#include "cvysystemservices.h"
#include "cvyuserio.h"
#include "cvyview.h"
#include "vycommandsupport.h"

#include <QByteArray>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace vycommands
{
namespace
{
// The copy each document's session shows, with the drawing it belongs to: a document closed
// during a session leaves an entry that a later document at the same address must not take.
struct Session
{
  OdDbDatabase* database;
  OdDbObjectId current;
  // The reference through which the view shows what is edited.
  OdDbObjectId shown;
  OdDbObjectId original;
  QString name;
  // What the session held when it began or was last saved; a difference is a change to ask about.
  QByteArray saved;
  // Set aside while the drawing is written.
  bool aside = false;
  // How modified the drawing was when the session began, and whether the session saved into it:
  // a session that changed nothing leaves the drawing as modified as it found it.
  short dbmod = 0;
  bool modified = false;
  bool savedInto = false;
};
std::map<CVyDocument*, Session>& sessions()
{
  static std::map<CVyDocument*, Session> map;
  return map;
}

// The document's session, stale entries dropped; null when there is none.
Session* sessionOf(CVyDocument* document, OdDbDatabase* db)
{
  auto it = sessions().find(document);
  if (it == sessions().end())
    return nullptr;
  if (it->second.database != db || it->second.current.database() != db) {
    sessions().erase(it);
    return nullptr;
  }
  return &it->second;
}

bool isAuthoringEntity(const OdDbObject* object)
{
  for (OdRxClass* cls = object ? object->isA() : nullptr; cls; cls = cls->myParent())
    if (cls->name() == L"VyDbCustBlockEntity")
      return true;
  return false;
}

// The customizable-block service's authoring entities in the block (by their class family).
int authoringEntities(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  if (block.isNull())
    return 0;
  int count = 0;
  for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (isAuthoringEntity(it->objectId().openObject().get()))
      ++count;
  return count;
}

// Files objects and, through their hard ownership, what they own.
class SnapshotFiler : public OdDbMemoryFiler
{
public:
  std::vector<OdDbObjectId> owned;
  void wrHardOwnershipId(const OdDbObjectId& id) override
  {
    OdDbMemoryFiler::wrHardOwnershipId(id);
    owned.push_back(id);
  }
};

// The session's block and the drawing's customization data as bytes: the entities of the copy
// and everything the customizable-block storage owns (graphs, values).
QByteArray snapshot(const Session& session)
{
  OdStaticRxObject<SnapshotFiler> filer;
  filer.setDatabase(session.database);
  std::vector<OdDbObjectId> queue;
  if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(session.current.openObject().get()))
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      queue.push_back(it->objectId());
  if (OdDbDictionaryPtr nod =
        OdDbDictionary::cast(session.database->getNamedObjectsDictionaryId().openObject().get()))
    queue.push_back(nod->getAt(L"VY_CUST_BLOCK_DATA"));
  std::set<OdDbObjectId> seen;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const OdDbObjectId id = queue[i];
    if (id.isNull() || !seen.insert(id).second)
      continue;
    OdDbObjectPtr object = id.openObject();
    if (object.isNull())
      continue;
    filer.wrClassName(object->isA()->name());
    filer.owned.clear();
    object->dwgOutFields(&filer);
    queue.insert(queue.end(), filer.owned.begin(), filer.owned.end());
  }
  const OdUInt64 size = filer.tell();
  QByteArray bytes(int(size), '\0');
  filer.seek(0);
  if (size)
    filer.rdBytes(bytes.data(), OdUInt32(size));
  return bytes;
}

bool changedSinceSaved(const Session& session) { return snapshot(session) != session.saved; }

// Erases the block's entities and erases or keeps the block itself.
void eraseBlock(const OdDbObjectId& blockId)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite).get());
  if (block.isNull())
    return;
  OdDbObjectIdArray entities;
  for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step())
    entities.append(e->objectId());
  for (const OdDbObjectId& id : entities)
    if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite))
      entity->erase();
  block->erase();
}

// Without the customizable-block service the copy's entities simply replace the block's.
bool copyEntitiesBack(const Session& session)
{
  OdDbBlockTableRecordPtr original =
    OdDbBlockTableRecord::cast(session.original.openObject(OdDb::kForWrite).get());
  OdDbBlockTableRecordPtr current = OdDbBlockTableRecord::cast(session.current.openObject().get());
  if (original.isNull() || current.isNull())
    return false;
  OdDbObjectIdArray old, kept;
  for (OdDbObjectIteratorPtr e = original->newIterator(); !e->done(); e->step())
    old.append(e->objectId());
  for (OdDbObjectIteratorPtr e = current->newIterator(); !e->done(); e->step())
    if (!isAuthoringEntity(e->objectId().openObject().get()))
      kept.append(e->objectId());
  original.release();
  current.release();
  for (const OdDbObjectId& id : old)
    if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite))
      entity->erase();
  if (!kept.isEmpty()) {
    OdStaticRxObject<OdDbIdMapping> mapping;
    session.database->deepCloneObjects(kept, session.original, mapping);
  }
  return true;
}

// Writes the session's block into the original one; false, said, when it could not.
bool saveSession(OdEdUserIO* io, CVyDocument* document, Session& session)
{
  // What the session drew may hold the block itself (a reference made by LISP, say): saved, the
  // block would hold itself without end.
  if (VyEditedBlock::Holds(session.current, session.original)) {
    say(io, QStringLiteral("Block %1 cannot hold a reference of itself; erase it before saving.")
              .arg(session.name));
    return false;
  }
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  bool saved = false;
  try {
    if (service) {
      service->BeforeBSAVE(document);
      saved = service->CopyCurrentToOriginal(document);
      service->AfterBSAVE(document);
    } else {
      saved = copyEntitiesBack(session);
    }
  } catch (const OdError&) {
    saved = false;
  }
  if (!saved) {
    say(io, QStringLiteral("Block %1 could not be saved.").arg(session.name));
    return false;
  }
  session.saved = snapshot(session);
  session.savedInto = true;
  say(io, QStringLiteral("Block %1 saved.").arg(session.name));
  // What the block holds now, so that a save of a block emptied by mistake is seen as one.
  int entities = 0;
  if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(session.original.openObject().get()))
    for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step())
      ++entities;
  say(io, QStringLiteral("%1 holds %2 entities and %3 authoring elements.")
            .arg(session.name)
            .arg(entities)
            .arg(authoringEntities(session.current)));
  return true;
}

// BEDITNAME names the session's block while it runs: what hides or shows itself in the block
// editor (the compare panel, the editor's toolbars, grips of patterns) reads it.
void nameSession(const QString& name)
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  if (!host)
    return;
  try {
    host->setBEDITNAME(OdString(name.toStdWString().c_str()));
  } catch (const OdError&) {
    // No drawing history to hold it: nothing reads it either.
  }
}

// While a session runs, a pick without a command takes the edited block's own entities (its
// authoring entities and geometry, which stand where the session shows them), as the editor's
// space would; the session's end gives the drawing's spaces back.
void pickInSessionBlock(CVyDocument* document, const OdDbObjectId& block)
{
  auto* selection =
    document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
  if (!selection)
    return;
  selection->Clear();
  selection->SetSpaceId(block);
}

// Ends the session: the service first, then the copy and the reference that showed it go.
void endSession(OdEdUserIO* io, CVyDocument* document, const QString& what)
{
  auto it = sessions().find(document);
  if (it == sessions().end())
    return;
  const Session session = it->second;
  sessions().erase(it);
  VyEditedBlock::Set(session.database, OdDbObjectId());
  pickInSessionBlock(document, OdDbObjectId());
  nameSession(QString());
  if (OdDbObjectPtr reference =
        session.shown.isNull() ? OdDbObjectPtr() : session.shown.openObject(OdDb::kForWrite))
    reference->erase();
  if (CVyCustBlockUtils* service = CVyCustBlockUtils::Get())
    service->BeforeBEDITEnded(document, true);
  const int left = authoringEntities(session.current);
  eraseBlock(session.current);
  say(io, what);
  say(io, QStringLiteral("Block editor closed: %1 authoring entities left.").arg(left));
}

enum class Answer
{
  Save,
  Discard,
  Cancel,
  None
};

// "Save / Discard / Cancel" for a session with changes; None when nobody could answer.
Answer askAboutChanges(OdEdUserIO* io, const Session& session)
{
  if (!io)
    return Answer::None;
  const OdString prompt =
    CVyString(QStringLiteral("Save changes to block %1? [Save/Discard/Cancel] <Save>: ").arg(session.name))
      .toOdString();
  try {
    switch (io->getKeyword(prompt, L"Save Discard Cancel", 0)) {
    case 0:
      return Answer::Save;
    case 1:
      return Answer::Discard;
    default:
      return Answer::Cancel;
    }
  } catch (const OdError&) {
  } catch (...) {
  }
  // A cancelled question: while the program ends nobody is there to answer any more.
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->IsApplicationExiting() ? Answer::None : Answer::Cancel;
}

// Closes the document's session, asking first when it changed; false when it stays open.
bool closeSession(OdEdUserIO* io, CVyDocument* document, Session& session)
{
  if (!changedSinceSaved(session)) {
    const Session unchanged = session;
    endSession(io, document, QStringLiteral("Block %1 has no changes to save.").arg(session.name));
    if (!unchanged.savedInto) {
      if (CVyDatabase* drawing = dynamic_cast<CVyDatabase*>(unchanged.database))
        drawing->setDBMOD(unchanged.dbmod);
      unchanged.database->setModified(unchanged.modified);
    }
    return true;
  }
  switch (askAboutChanges(io, session)) {
  case Answer::Save:
    if (!saveSession(io, document, session))
      return false; // the changes stay in the editor
    endSession(io, document, QStringLiteral("The changes to block %1 were saved.").arg(session.name));
    return true;
  case Answer::Discard:
    endSession(io, document, QStringLiteral("The changes to block %1 were discarded.").arg(session.name));
    return true;
  case Answer::None:
    endSession(io, document,
               QStringLiteral("No answer: the changes to block %1 were discarded.").arg(session.name));
    return true;
  case Answer::Cancel:
    break;
  }
  say(io, QStringLiteral("The block editor stays open."));
  return false;
}

// Told when the program ends: a session still open (a batch run whose script ended in it) says
// what became of its changes, since nobody was asked. And told of every save of a drawing, also
// those no command of this module makes (the developer API's, emergency copies): a session is
// set aside while its drawing is written.
class SessionReactor : public OdStaticRxObject<OdEditorReactor>
{
public:
  void beginSave(OdDbDatabase* db, const OdString&) override
  {
    if (db && !m_saving.count(db))
      m_saving.emplace(db, std::make_unique<BlockEditorSetAside>(db));
  }
  void saveComplete(OdDbDatabase* db, const OdString&) override { m_saving.erase(db); }
  void abortSave(OdDbDatabase* db) override { m_saving.erase(db); }
  void quitWillStart() override
  {
    for (auto& entry : sessions()) {
      Session& session = entry.second;
      if (session.current.database() != session.database || session.current.isErased())
        continue;
      if (!changedSinceSaved(session))
        continue;
      if (CVySystemServices* hub = GetVySystemServices())
        hub->WriteLine(CVyString(QStringLiteral("The program ends with the block editor open: the changes to "
                                                "block %1 were not saved into it.")
                                   .arg(session.name)),
                       nullptr, false);
    }
  }

private:
  std::map<OdDbDatabase*, std::unique_ptr<BlockEditorSetAside>> m_saving;
};
SessionReactor& sessionReactor()
{
  static SessionReactor reactor;
  return reactor;
}
} // namespace

void startBlockEditor()
{
  if (OdEditorPtr editor = odedEditor())
    editor->addReactor(&sessionReactor());
}

void stopBlockEditor()
{
  if (OdEditorPtr editor = odedEditor())
    editor->removeReactor(&sessionReactor());
}

namespace
{
// The master block's name when the block is an instance block of a customizable one, else empty.
QString masterNameOf(CVyCustBlockUtils* service, const OdDbObjectId& block)
{
  const OdDbObjectId master = service && !block.isNull() ? service->GetMasterBlock(block) : OdDbObjectId();
  if (master.isNull() || master == block)
    return QString();
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(master.openObject().get());
  return record.isNull() ? QString() : QString::fromStdWString(record->getName().c_str());
}

// The block a reference shows, its master for an instance block; empty for none.
QString blockOfReference(const OdDbObjectId& id, CVyCustBlockUtils* service)
{
  OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject().get());
  if (reference.isNull())
    return QString();
  const OdDbObjectId block = reference->blockTableRecord();
  const QString master = masterNameOf(service, block);
  if (!master.isEmpty())
    return master;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject().get());
  if (record.isNull() || record->isLayout() || record->isFromExternalReference())
    return QString();
  return QString::fromStdWString(record->getName().c_str());
}

// The block of the one reference selected before the command; empty when the selection holds
// anything else.
QString proposedBlock(CVyDocument* document, CVyCustBlockUtils* service)
{
  auto* selection =
    document ? dynamic_cast<CVySelectionSetImplPrivate*>(document->GetVyMainSelectionSet()) : nullptr;
  if (!selection || selection->Length() != 1)
    return QString();
  return blockOfReference(selection->GetAt(0), service);
}

// The block of the reference picked at the point, in the drawing's current space; empty when no
// reference lies there.
QString pickedBlock(CVyDocument* document, OdDbDatabase* db, const OdGePoint3d& point,
                    CVyCustBlockUtils* service)
{
  CVySelectionSetImplPrivate under(document, false, false);
  under.SetDatabase(db);
  under.SetSpaceId(db->getActiveLayoutBTRId());
  under.AddObjectFilter(
    [](const OdDbEntity* entity) { return OdDbBlockReference::cast(entity).get() != nullptr; });
  if (under.SelectByPoint(point, VyPickAperture(document->GetActiveVyView())) <= 0)
    return QString();
  return blockOfReference(under.GetAt(0), service);
}

enum class BlockAnswer
{
  Name,
  Picked,
  Cancelled
};

// "Block to edit": a name typed, or a reference picked (clicked or its point typed); the name
// empty for Enter.
BlockAnswer askBlock(OdEdUserIO* io, CVyDocument* document, const std::wstring& prompt, QString& answer,
                     OdGePoint3d& picked)
{
  // The document's own input takes a point or any text at one request.
  if (CVyUserIO* own = document->GetVyUserIO()) {
    own->InitgetKeywords(128, CVyKeywordArray());
    const int code = own->AskPoint(CVyString(prompt.c_str()).EncodePrompt(), nullptr, nullptr, true, picked);
    if (code == 5100)
      return BlockAnswer::Picked;
    if (code == -5005) {
      answer = own->GetUserInput().toQString().trimmed();
      return BlockAnswer::Name;
    }
    if (code != -5001)
      return BlockAnswer::Cancelled;
  }
  answer = QString::fromStdWString(io->getString(prompt.c_str(), 1).c_str());
  return BlockAnswer::Name;
}
} // namespace

int BEdit(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  OdDbDatabase* db = databaseOf(context);
  if (!io || !document || !db)
    return RTERROR;
  CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
  if (sessionOf(document, db) || (service && service->IsBEDITActive(document))) {
    say(io, QStringLiteral("The block editor is open already."));
    return RTERROR;
  }
  // A reference selected first proposes its block, a customizable one's master block.
  const QString proposed = proposedBlock(document, service);
  const std::wstring prompt = proposed.isEmpty()
                                ? std::wstring(L"Block to edit: ")
                                : QStringLiteral("Block to edit <%1>: ").arg(proposed).toStdWString();
  QString answer;
  OdGePoint3d at;
  switch (askBlock(io, document, prompt, answer, at)) {
  case BlockAnswer::Cancelled:
    return RTCAN;
  case BlockAnswer::Picked:
    answer = pickedBlock(document, db, at, service);
    if (answer.isEmpty()) {
      say(io, QStringLiteral("No block reference at that point."));
      return RTERROR;
    }
    break;
  case BlockAnswer::Name:
    if (answer.isEmpty())
      answer = proposed;
    break;
  }
  OdString name(answer.toStdWString().c_str());
  OdDbObjectId original;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    original = name.isEmpty() ? OdDbObjectId() : table->getAt(name);
  }
  OdDbBlockTableRecordPtr check = OdDbBlockTableRecord::cast(original.openObject().get());
  if (check.isNull() || check->isLayout() || check->objectId() == db->getModelSpaceId()) {
    say(io, QStringLiteral("No block named \"%1\".").arg(QString::fromStdWString(name.c_str())));
    return RTERROR;
  }
  // An instance block holds one reference's values; its definition is the master's.
  const QString master = masterNameOf(service, original);
  if (!master.isEmpty()) {
    say(io, QStringLiteral("%1 is an instance of the customizable block %2; edit %2 instead.")
              .arg(QString::fromStdWString(name.c_str()), master));
    return RTERROR;
  }
  const QString blockName = QString::fromStdWString(check->getName().c_str());
  check.release();
  const CVyDatabase* drawing = dynamic_cast<const CVyDatabase*>(db);
  const short dbmod = drawing ? drawing->getDBMOD() : 0;
  const bool modified = db->isModified();
  // The editor shows a copy; the customizable-block clone reactor gives the copy its graph.
  OdStaticRxObject<OdDbIdMapping> mapping;
  OdDbObjectIdArray ids;
  ids.append(original);
  OdDbIdPair pair(original);
  try {
    db->deepCloneObjects(ids, db->getBlockTableId(), mapping);
  } catch (const OdError&) {
    pair.setValue(OdDbObjectId());
  }
  if (!mapping.compute(pair) || pair.value().isNull()) {
    say(io, QStringLiteral("The block could not be opened for editing."));
    return RTERROR;
  }
  const OdDbObjectId current = pair.value();
  {
    // An anonymous name of its own: the copy is the session's, no block of the user's.
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    OdString anonymous;
    for (int n = 1; anonymous.isEmpty() || table->has(anonymous); ++n)
      anonymous = OdString(QStringLiteral("*U%1").arg(n).toStdWString().c_str());
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(current.openObject(OdDb::kForWrite).get());
    if (!copy.isNull())
      copy->setName(anonymous);
  }
  if (service)
    service->AfterBEDITStarted(document, current, original, false);
  // The block's contents are shown where they stand, as the editor's space would show them.
  OdDbObjectId shown;
  {
    OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
    if (!model.isNull()) {
      OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
      reference->setDatabaseDefaults(db);
      // On layer 0, by layer: the block's own layer-0 and by-block entities show as themselves,
      // not in the current layer's colours.
      reference->setLayer(db->getLayerZeroId());
      reference->setColorIndex(256);
      reference->setLinetype(OdString(L"ByLayer"));
      reference->setBlockTableRecord(current);
      shown = model->appendOdDbEntity(reference);
    }
  }
  Session& session = sessions()[document] = Session{db, current, shown, original, blockName, QByteArray()};
  session.dbmod = dbmod;
  session.modified = modified;
  session.saved = snapshot(session);
  // From here on the session's selections, entity walks and changes by name reach only its block.
  VyEditedBlock::Set(db, current, original);
  pickInSessionBlock(document, current);
  nameSession(blockName);
  say(io, QStringLiteral("Editing block %1: %2 authoring entities.")
            .arg(blockName)
            .arg(authoringEntities(current)));
  return RTNORM;
}

int BEditDrawing(OdEdCommandContext* context)
{
  // The drawing's own model space as the edited block needs the editor's space of its own, which
  // this editor does not have.
  say(context ? context->userIO() : nullptr,
      QStringLiteral("The drawing itself cannot be edited as a block here; insert it and edit the block with "
                     "EDITBLOCK."));
  return RTNONE;
}

int BSave(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  Session* session = io && document ? sessionOf(document, databaseOf(context)) : nullptr;
  if (!session) {
    if (io)
      say(io, QStringLiteral("The block editor is not open."));
    return RTERROR;
  }
  return saveSession(io, document, *session) ? RTNORM : RTERROR;
}

int BClose(OdEdCommandContext* context)
{
  OdEdUserIO* io = context ? context->userIO() : nullptr;
  CVyDocument* document = documentOf(context);
  Session* session = io && document ? sessionOf(document, databaseOf(context)) : nullptr;
  if (!session) {
    if (io)
      say(io, QStringLiteral("The block editor is not open."));
    return RTERROR;
  }
  return closeSession(io, document, *session) ? RTNORM : RTCAN;
}

bool endBlockEditor(OdEdUserIO* io, CVyDocument* document)
{
  Session* session =
    document ? sessionOf(document, static_cast<OdDbDatabase*>(document->GetVyDatabase())) : nullptr;
  return !session || closeSession(io, document, *session);
}

BlockEditorSetAside::BlockEditorSetAside(OdDbDatabase* db)
{
  // A session set aside already (a save inside a save's set-aside) is left to that one.
  for (auto& entry : sessions())
    if (entry.second.database == db && entry.second.current.database() == db && !entry.second.aside) {
      m_document = entry.first;
      break;
    }
  if (!m_document)
    return;
  m_db = db;
  Session& session = sessions()[m_document];
  session.aside = true;
  m_undoWasDisabled = db->isUndoRecordingDisabled();
  db->disableUndoRecording(true);
  // The service stops watching first, so that erasing the copy changes nothing of the session.
  if (CVyCustBlockUtils* service = CVyCustBlockUtils::Get())
    service->SetAsideCurrent(m_document, true);
  for (const OdDbObjectId& id : {session.shown, session.current})
    if (OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite))
      object->erase(true);
}

BlockEditorSetAside::~BlockEditorSetAside()
{
  if (!m_document)
    return;
  auto it = sessions().find(m_document);
  if (it != sessions().end()) {
    it->second.aside = false;
    for (const OdDbObjectId& id : {it->second.current, it->second.shown})
      if (OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForWrite, true))
        object->erase(false);
  }
  if (CVyCustBlockUtils* service = CVyCustBlockUtils::Get())
    service->SetAsideCurrent(m_document, false);
  m_db->disableUndoRecording(m_undoWasDisabled);
}
} // namespace vycommands
