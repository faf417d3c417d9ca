#include "cvyrefeditundo.h"

#include <vector>

#include <QtCore/QLoggingCategory>

#include "DbBlockReference.h"
#include "DbDatabaseReactor.h"
#include "DbFiler.h"
#include "DbObject.h"
#include "cvyrefeditsettings.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "cvydisplaydevice.h"
#include "cvygsmodelimpl.h"
#include "cvypreferences.h"
#include "cvyprofilemanager.h"
#include "documents/cvydocumentimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "cvydatabasehistory.h"
#include "cvydocumentmanager.h"
#include "cvysystemservices.h"
#include "documents/cvydatabaseimpl.h"
#include "documents/cvyhistorystacks.h"

Q_LOGGING_CATEGORY(lcRefEditUndo, "noru.documents.refeditundo")

// The changes of the drawing that an open edit learns: every change during an in-place reference
// edit; during a block-editor edit only the mark that its space changed.
class CVyRefEditHistory::Watcher : public OdDbDatabaseReactor
{
public:
  Watcher(CVyRefEditHistory& stack, OdDbDatabase* database) : m_stack(stack), m_database(database)
  {
    m_database->addReactor(this);
  }
  ~Watcher() override { m_database->removeReactor(this); }
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }

  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override
  {
    if (CVyRefEditSettings* edit = refEdit())
      edit->AppendObject(object->objectId(), true);
    else
      markBlockEdit(object);
  }
  void objectReAppended(const OdDbDatabase*, const OdDbObject* object) override
  {
    if (CVyRefEditSettings* edit = refEdit())
      edit->AppendObject(object->objectId(), true);
  }
  void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override
  {
    if (CVyRefEditSettings* edit = refEdit())
      edit->ObjectUnAppended(object->objectId());
  }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erasing) override
  {
    if (CVyRefEditSettings* edit = refEdit())
      edit->ObjectErased(object->objectId(), erasing);
    else
      markBlockEdit(object);
  }
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override
  {
    if (CVyRefEditSettings* edit = refEdit())
      edit->ObjectModified(object->objectId());
    else
      markBlockEdit(object);
  }

private:
  CVyRefEditSettings* top() const { return dynamic_cast<CVyRefEditSettings*>(m_stack.Top()); }
  // The top edit while a reference edit is open; null otherwise (and while no edit is held).
  CVyRefEditSettings* refEdit() const { return m_stack.GetREFEDITNAME().isEmpty() ? nullptr : top(); }
  void markBlockEdit(const OdDbObject* object) const
  {
    if (!m_stack.GetREFEDITNAME().isEmpty() || m_stack.GetBEDITNAME().isEmpty())
      return;
    CVyRefEditSettings* edit = top();
    if (edit && object && isRelatedToBlock(edit->GetSpace(), object))
      edit->SetBEditModified(true);
  }
  // The space itself and everything it owns, directly or through other owners.
  static bool isRelatedToBlock(const OdDbObjectId& space, const OdDbObject* object)
  {
    if (space.isNull())
      return false;
    OdDbObjectId id = object->objectId();
    OdDbObjectId owner = object->ownerId();
    // Bounded: an ownership loop in a damaged drawing must not hang the editor.
    for (int depth = 0; depth < 64; ++depth) {
      if (id == space)
        return true;
      OdDbObjectPtr next = owner.openObject(OdDb::kForRead, true);
      if (next.isNull())
        return false;
      id = owner;
      owner = next->ownerId();
    }
    return false;
  }

  CVyRefEditHistory& m_stack;
  OdDbDatabase* m_database;
};

CVyRefEditHistory::CVyRefEditHistory(CVyDatabase* database) : CVyDrawingHistoryStack(database)
{
  if (database)
    m_watcher = std::make_unique<Watcher>(*this, database);
}

CVyRefEditHistory::~CVyRefEditHistory() = default;

void CVyRefEditHistory::SetREFEDITNAME(const CVyString& name)
{
  m_refEditName = name;
  if (auto* top = dynamic_cast<CVyRefEditSettings*>(Top()))
    top->LockXRef(!name.isEmpty());
}

void CVyRefEditHistory::SetBEDITNAME(const CVyString& name)
{
  m_bEditName = name;
  if (auto* top = dynamic_cast<CVyRefEditSettings*>(Top()))
    top->LockXRef(!name.isEmpty());
}

namespace
{
CVyHistoryStack* stack(CVyDatabaseImpl* db, const wchar_t* name)
{
  CVyDatabaseHistory* history = db->GetDatabaseHistory();
  return history ? history->Get(CVyString(name)) : nullptr;
}

CVyRefEditSettings* top(CVyHistoryStack* s)
{
  return s ? dynamic_cast<CVyRefEditSettings*>(s->Top()) : nullptr;
}

// Pushes the source's top onto the target and pops the source.
void moveTop(CVyHistoryStack* source, CVyHistoryStack* target)
{
  if (!source || !target || source->IsEmpty())
    return;
  target->Push(*source->Top());
  source->Pop();
}

void writeHead(OdDbDwgFiler* mirror, int id)
{
  mirror->wrClassTag(OdDbDatabase::desc());
  mirror->wrInt16(static_cast<OdInt16>(id));
}

// The document of the drawing, when it has one.
CVyDocument* documentOf(CVyDatabaseImpl* db)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager ? manager->GetVyDocument(db) : nullptr;
}

// The window's colour outside an edit (the model or the layout background) and during one.
void applyBackground(CVyDatabaseImpl* db, bool editing)
{
  auto* document = dynamic_cast<CVyDocumentImpl*>(documentOf(db));
  auto* device = document ? dynamic_cast<CVyDisplayDevice*>(document->GetVyDisplayDevice()) : nullptr;
  CVyPreferencesDisplay* display = GetVyCurrentDisplayPreferences();
  if (!device || !display)
    return;
  const unsigned int colour = editing                     ? display->GetRefeditBackgrndColor()
                              : db->IsModelLayoutActive() ? display->GetGraphicsWinModelBackgrndColor()
                                                          : display->GetGraphicsWinLayoutBackgrndColor();
  device->SetBackgroundColor(static_cast<ODCOLORREF>(colour));
}

// The per-object update of the drawing's graphics model with a pair of flag words.
void updateObjects(OdDbDatabase* db, const std::vector<OdDbObjectId>& ids, int oldFlags, int newFlags)
{
  auto* drawing = dynamic_cast<CVyDatabase*>(db);
  auto* model = drawing ? dynamic_cast<CVyGsModelImpl*>(drawing->GetVyGsModel()) : nullptr;
  if (!model)
    return;
  for (const OdDbObjectId& id : ids)
    model->OnModified(id, oldFlags, newFlags);
}

// The block an edit shows: a dynamic block's is the one its reference uses.
OdDbObjectId editedBlock(const CVyRefEditSettings& entry, bool dynamicBlockStep)
{
  if (dynamicBlockStep && entry.IsDynBlock()) {
    OdDbObjectPtr object = entry.GetBlockReferenceId().openObject(OdDb::kForRead);
    if (auto* reference = OdDbBlockReference::cast(object.get()).get())
      return reference->blockTableRecord();
  }
  return entry.GetBlockId();
}

void applyRefEdit(CVyDatabaseImpl* db, OdDbDwgFiler* reader, OdDbDwgFiler* mirror)
{
  const bool toggle = reader->rdBool();
  const bool onStack = reader->rdBool();
  const OdString refName = reader->rdString();
  const OdString blockName = reader->rdString();
  const OdInt32 count = reader->rdInt32();
  std::vector<OdDbObjectId> ids;
  for (OdInt32 i = 0; i < count; ++i)
    ids.push_back(reader->rdSoftPointerId());

  auto* edits = dynamic_cast<CVyRefEditHistory*>(stack(db, L"REFEDIT"));
  CVyHistoryStack* undone = stack(db, L"REFEDITUNDO");
  CVyRefEditSettings* entry = (toggle && !onStack) ? top(undone) : top(edits);
  if (!edits || !undone || !entry) {
    qCWarning(lcRefEditUndo) << "reference edit record skipped: no edit to restore";
    return;
  }
  const OdDbObjectId block = editedBlock(*entry, true);
  const bool entering = toggle != onStack;
  if (entering) {
    if (!onStack)
      moveTop(undone, edits);
    edits->SetREFEDITNAME(CVyString(refName));
    edits->SetBEDITNAME(CVyString(blockName));
  } else {
    edits->SetREFEDITNAME(CVyString());
    edits->SetBEDITNAME(CVyString());
    if (!onStack)
      moveTop(edits, undone);
  }
  // The edit works on the record's objects; leaving it, nothing stays selected for it.
  auto* document = dynamic_cast<CVyDocumentImpl*>(documentOf(db));
  if (CVyWorkingSelectionSet* working = document ? document->GetVyWorkingSelectionSet() : nullptr) {
    if (entering)
      working->SetIdArray(ids);
    else
      working->Clear();
  }
  applyBackground(db, entering);
  updateObjects(db, {block}, entering ? 8 : 0, entering ? 0 : 8);
  if (mirror) {
    writeHead(mirror, CVyRefEditUndo::kRefEditRecord);
    mirror->wrBool(!toggle);
    mirror->wrBool(onStack);
    mirror->wrString(refName);
    mirror->wrString(blockName);
    mirror->wrInt32(count);
    for (const OdDbObjectId& id : ids)
      mirror->wrSoftPointerId(id);
  }
}

void applyRefSet(CVyDatabaseImpl* db, OdDbDwgFiler* reader, OdDbDwgFiler* mirror)
{
  const bool remove = reader->rdBool();
  const OdInt32 count = reader->rdInt32();
  std::vector<OdDbObjectId> ids;
  for (OdInt32 i = 0; i < count; ++i)
    ids.push_back(reader->rdSoftPointerId());
  CVyRefEditSettings* entry = top(stack(db, L"REFEDIT"));
  if (!entry) {
    qCWarning(lcRefEditUndo) << "reference set record skipped: no reference edit is open";
    return;
  }
  for (const OdDbObjectId& id : ids) {
    if (remove)
      entry->RemoveObject(id);
    else if (!id.isErased())
      entry->AppendObject(id, false);
  }
  if (mirror) {
    writeHead(mirror, CVyRefEditUndo::kRefSetRecord);
    mirror->wrBool(!remove);
    mirror->wrInt32(count);
    for (const OdDbObjectId& id : ids)
      mirror->wrSoftPointerId(id);
  }
}

void applyTranslation(CVyDatabaseImpl* db, OdDbDwgFiler* reader, OdDbDwgFiler* mirror)
{
  const OdGeVector3d replaced = reader->rdVector3d();
  CVyRefEditSettings* entry = top(stack(db, L"REFEDIT"));
  if (!entry) {
    qCWarning(lcRefEditUndo) << "reference translation record skipped: no reference edit is open";
    return;
  }
  const OdGeVector3d current = entry->GetBaseTranslation();
  entry->SetBaseTranslation(replaced);
  if (mirror) {
    writeHead(mirror, CVyRefEditUndo::kRefTranslationRecord);
    mirror->wrVector3d(current);
  }
}

// The record names its drawing by address: only an address that is one of the open drawings is
// taken, never dereferenced otherwise.
bool isOpenDrawing(const void* address)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyDocumentManager* manager = hub ? hub->GetVyDocumentManager() : nullptr;
  return manager && manager->GetVyDocument(static_cast<const OdDbDatabase*>(address)) != nullptr;
}

void applyObjectFlag(CVyDatabaseImpl* db, OdDbDwgFiler* reader, OdDbDwgFiler* mirror)
{
  const bool toggle = reader->rdBool();
  const OdInt32 count = reader->rdInt32();
  void* address = reader->rdAddress();
  if (!address)
    return;
  if (!isOpenDrawing(address)) {
    qCWarning(lcRefEditUndo) << "object flag record skipped: its drawing is no longer open";
    return;
  }
  std::vector<OdDbObjectId> ids;
  for (OdInt32 i = 0; i < count; ++i)
    ids.push_back(reader->rdSoftPointerId());
  updateObjects(static_cast<OdDbDatabase*>(address), ids, toggle ? 0 : 32, toggle ? 32 : 0);
  if (mirror) {
    writeHead(mirror, CVyRefEditUndo::kObjectFlagRecord);
    mirror->wrBool(!toggle);
    mirror->wrInt32(count);
    mirror->wrAddress(address);
    for (const OdDbObjectId& id : ids)
      mirror->wrSoftPointerId(id);
  }
}
void applyBlockEdit(CVyDatabaseImpl* db, OdDbDwgFiler* reader, OdDbDwgFiler* mirror)
{
  const bool toggle = reader->rdBool();
  const bool onStack = reader->rdBool();
  const bool switched = reader->rdBool();
  const OdString name = reader->rdString();
  OdString mirrorName = name;

  auto* blocks = dynamic_cast<CVyRefEditHistory*>(stack(db, L"BEDIT"));
  CVyHistoryStack* undone = stack(db, L"BEDITUNDO");
  if (!blocks || !undone) {
    qCWarning(lcRefEditUndo) << "block editor record skipped: the drawing has no block editor history";
    return;
  }
  if (switched) {
    // The edited block changes inside the block editor.
    const CVyString current = blocks->GetBEDITNAME();
    if (toggle) {
      moveTop(undone, blocks);
    } else {
      if (!undone->IsEmpty())
        undone->Pop();
      moveTop(blocks, undone);
    }
    if (current != CVyString(name)) {
      if (CVyCustBlockUtils* service = CVyCustBlockUtils::Get()) {
        CVyRefEditSettings* now = top(blocks);
        service->OnBEDITBlockChanged(documentOf(db), now ? now->GetBlockId() : OdDbObjectId());
      }
      blocks->SetBEDITNAME(CVyString(name));
      mirrorName = current.toOdString();
    }
  } else {
    CVyRefEditSettings* entry = (toggle && !onStack) ? top(undone) : top(blocks);
    if (!entry) {
      qCWarning(lcRefEditUndo) << "block editor record skipped: no edit to restore";
      return;
    }
    const OdDbObjectId block = editedBlock(*entry, false);
    CVyCustBlockUtils* service = CVyCustBlockUtils::Get();
    const bool entering = toggle != onStack;
    if (entering) {
      if (!onStack)
        moveTop(undone, blocks);
      blocks->SetBEDITNAME(CVyString(name));
      if (service)
        service->AfterBEDITStarted(documentOf(db), db->getModelSpaceId(), block, true);
    } else {
      if (service)
        service->BeforeBEDITEnded(documentOf(db), false);
      blocks->SetBEDITNAME(CVyString());
      if (!onStack)
        moveTop(blocks, undone);
    }
    applyBackground(db, entering);
  }
  if (mirror) {
    writeHead(mirror, CVyRefEditUndo::kBlockEditRecord);
    mirror->wrBool(!toggle);
    mirror->wrBool(onStack);
    mirror->wrBool(switched);
    mirror->wrString(mirrorName);
  }
}
} // namespace

void CVyRefEditUndo::Apply(CVyDatabaseImpl* db, int id, OdDbDwgFiler* reader)
{
  db->assertWriteEnabled(false, true);
  Apply(db, id, reader, db->undoFiler());
}

void CVyRefEditUndo::Apply(CVyDatabaseImpl* db, int id, OdDbDwgFiler* reader, OdDbDwgFiler* mirror)
{
  switch (id) {
  case kRefEditRecord:
    applyRefEdit(db, reader, mirror);
    break;
  case kRefSetRecord:
    applyRefSet(db, reader, mirror);
    break;
  case kRefTranslationRecord:
    applyTranslation(db, reader, mirror);
    break;
  case kObjectFlagRecord:
    applyObjectFlag(db, reader, mirror);
    break;
  case kBlockEditRecord:
    applyBlockEdit(db, reader, mirror);
    break;
  default:
    break;
  }
}
