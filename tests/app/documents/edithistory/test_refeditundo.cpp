// The undo records of reference editing: the reference edit record enters and, through its
// mirror, leaves the edit, its objects becoming and ceasing to be the document's working
// selection; records whose stack is empty or whose drawing is closed are skipped without a
// mirror.

#include "DbMemoryFiler.h"
#include "cvydatabasehistory.h"
#include "cvyrefeditsettings.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyhistorystacks.h"
#include "support/documents/drawingtestsupport.h"
#include "../../../../app/documents/cvyrefeditundo.h"

using namespace noru::test::documents;

namespace
{
// Holds the two stacks a reference edit record works on. REFEDIT keeps the running edits and
// REFEDITUNDO the entries waiting to be entered again; applying a record moves an entry from one
// to the other.
class RefEditUndoTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
    edits = dynamic_cast<CVyRefEditHistory*>(db->GetDatabaseHistory()->Get(CVyString(L"REFEDIT")));
    undone = db->GetDatabaseHistory()->Get(CVyString(L"REFEDITUNDO"));
    // The cast gives null if the stack is missing or of another type, and the tests use both
    // pointers unchecked after this.
    ASSERT_TRUE(edits && undone);
  }
  static OdSmartPtr<OdDbMemoryFiler> filer() { return OdDbMemoryFiler::createNew(); }
  // Skips the mirror's class tag and id and answers the id.
  static int rewindMirror(OdDbMemoryFiler* mirror)
  {
    // Writing leaves the filer at its end, so it is rewound first. After the tag and the id it
    // stands at the body, which is where Apply starts to read.
    mirror->seek(0);
    mirror->rdClassTag();
    return mirror->rdInt16();
  }

  CVyDatabaseImplPtr db;
  CVyRefEditHistory* edits = nullptr;
  CVyHistoryStack* undone = nullptr;
};

TEST_F(RefEditUndoTest, RefEditRecordEntersAndItsMirrorLeaves)
{
  CVyRefEditSettings entry;
  entry.SetBaseTranslation(OdGeVector3d(1, 2, 3));
  // Entering takes its entry from REFEDITUNDO, so one has to wait there. The translation (1, 2, 3)
  // makes it recognisable after the move.
  undone->Push(entry);

  auto record = filer();
  // The filer has no field names, so the order of writing is the format: two flags, two names, the
  // count, then that many ids. The record id is not in the body; Apply gets it as an argument.
  record->wrBool(true);  // toggle
  record->wrBool(false); // stack
  record->wrString(OdString(L"Door"));
  record->wrString(OdString(L"Blk"));
  record->wrInt32(2);
  record->wrSoftPointerId(OdDbObjectId::fromUInt64(0x20, db.get()));
  record->wrSoftPointerId(OdDbObjectId::fromUInt64(0x21, db.get()));
  // Without rewinding, Apply would start reading behind the last id.
  record->seek(0);

  auto mirror = filer();
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, record.get(), mirror.get());
  // Toggle true with stack false enters the edit: the entry leaves REFEDITUNDO, REFEDIT grows from
  // 0 to 1 and the names come from the record.
  EXPECT_TRUE(undone->IsEmpty());
  ASSERT_EQ(edits->GetStackDepth(), 1);
  EXPECT_EQ(edits->GetREFEDITNAME(), CVyString(L"Door"));
  EXPECT_EQ(edits->GetBEDITNAME(), CVyString(L"Blk"));
  auto* top = dynamic_cast<CVyRefEditSettings*>(edits->Top());
  ASSERT_TRUE(top);
  // Taking over the name Door also locks the reference on the top entry.
  EXPECT_TRUE(top->IsXRefLocked());
  EXPECT_EQ(top->GetBaseTranslation(), OdGeVector3d(1, 2, 3));

  ASSERT_EQ(rewindMirror(mirror.get()), CVyRefEditUndo::kRefEditRecord);
  auto again = filer();
  // The mirror is itself a full record, so applying it goes the other way and writes a mirror of
  // its own into the third filer.
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, mirror.get(), again.get());
  EXPECT_TRUE(edits->IsEmpty());
  EXPECT_EQ(undone->GetStackDepth(), 1);
  EXPECT_TRUE(edits->GetREFEDITNAME().isEmpty());
  EXPECT_TRUE(edits->GetBEDITNAME().isEmpty());

  // The mirror's mirror enters again with the same names and ids.
  ASSERT_EQ(rewindMirror(again.get()), CVyRefEditUndo::kRefEditRecord);
  // The fields have to be read in the order they were written, as each read moves the position on.
  EXPECT_TRUE(again->rdBool());
  EXPECT_FALSE(again->rdBool());
  EXPECT_EQ(again->rdString(), OdString(L"Door"));
  EXPECT_EQ(again->rdString(), OdString(L"Blk"));
  EXPECT_EQ(again->rdInt32(), 2);
  EXPECT_EQ(again->rdSoftPointerId().asUInt64(), 0x20u);
}

TEST_F(RefEditUndoTest, TheEditsObjectsAreTheDocumentsWorkingSelectionWhileItLasts)
{
  OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  // Apply is handed a drawing and no document, so the document is listed with the manager and
  // attached to the drawing before the record runs.
  hub.manager.documents.push_back(document.get());
  document->AttachDatabase(db);
  CVyWorkingSelectionSet* working = document->GetVyWorkingSelectionSet();
  ASSERT_NE(nullptr, working);
  // An id from before the edit: had entering added to the selection instead of replacing it, 0x30
  // would still be among the handles.
  working->SetIdArray({OdDbObjectId::fromUInt64(0x30, db.get())});
  undone->Push(CVyRefEditSettings());

  auto record = filer();
  record->wrBool(true);
  record->wrBool(false);
  record->wrString(OdString(L"Door"));
  record->wrString(OdString(L"Blk"));
  record->wrInt32(2);
  record->wrSoftPointerId(OdDbObjectId::fromUInt64(0x20, db.get()));
  record->wrSoftPointerId(OdDbObjectId::fromUInt64(0x21, db.get()));
  record->seek(0);
  auto mirror = filer();
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, record.get(), mirror.get());
  std::vector<OdUInt64> handles;
  for (const OdDbObjectId& id : working->GetIds())
    handles.push_back(id.asUInt64());
  EXPECT_EQ((std::vector<OdUInt64>{0x20, 0x21}), handles) << "entering replaces the content";

  rewindMirror(mirror.get());
  // The mirror may be null: the record is applied all the same and nothing is written for going
  // back.
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, mirror.get(), nullptr);
  EXPECT_TRUE(working->IsEmpty()) << "leaving empties it";
  hub.manager.documents.clear();
}

TEST_F(RefEditUndoTest, StackFlagMovesNoEntry)
{
  CVyRefEditSettings entry;
  edits->Push(entry);
  auto record = filer();
  record->wrBool(true);
  // The second flag is the only one that differs from an entering record. With it set no entry
  // changes stacks, and the name Door is not taken over either.
  record->wrBool(true);
  record->wrString(OdString(L"Door"));
  record->wrString(OdString());
  record->wrInt32(0);
  record->seek(0);
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, record.get(), nullptr);
  // Equal flags leave the edit: names cleared, the entry stays where it is.
  EXPECT_EQ(edits->GetStackDepth(), 1);
  EXPECT_TRUE(undone->IsEmpty());
  EXPECT_TRUE(edits->GetREFEDITNAME().isEmpty());
}

TEST_F(RefEditUndoTest, RecordsWithoutTheirEditOrDrawingAreSkipped)
{
  // An empty REFEDITUNDO: nothing to enter, no mirror.
  auto record = filer();
  record->wrBool(true);
  record->wrBool(false);
  record->wrString(OdString(L"Door"));
  record->wrString(OdString());
  record->wrInt32(0);
  record->seek(0);
  auto mirror = filer();
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, record.get(), mirror.get());
  // Position 0 means that not even the class tag was written, so there is nothing to replay in the
  // other direction.
  EXPECT_EQ(mirror->tell(), 0u);
  EXPECT_TRUE(edits->GetREFEDITNAME().isEmpty());

  // The object flag record of a closed drawing, and one of an open drawing.
  CVyDatabaseImplPtr closed = newDrawing();
  // The address is taken from the OdDbDatabase base, as in the record of the open drawing. A void
  // pointer made from the derived class could differ from it under multiple inheritance.
  const void* closedAddress = static_cast<OdDbDatabase*>(closed.get());
  openDocument(db.get());
  struct Case
  {
    const void* address;
    bool mirrored;
  };
  // This drawing exists but was not opened as a document, which is enough to skip its record. A
  // null address is skipped as well; only the opened drawing gives a mirror.
  const Case cases[] = {{closedAddress, false}, {nullptr, false}, {static_cast<OdDbDatabase*>(db.get()), true}};
  for (const Case& c : cases) {
    auto flags = filer();
    // The object flag body is the flag, the count, the address of the drawing and then the ids.
    flags->wrBool(true);
    flags->wrInt32(1);
    flags->wrAddress(c.address);
    flags->wrSoftPointerId(OdDbObjectId::fromUInt64(0x30, db.get()));
    flags->seek(0);
    auto out = filer();
    CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kObjectFlagRecord, flags.get(), out.get());
    EXPECT_EQ(out->tell() > 0, c.mirrored);
  }

  // Set and translation records without an open edit.
  for (int id : {CVyRefEditUndo::kRefSetRecord, CVyRefEditUndo::kRefTranslationRecord}) {
    // The two records have different bodies: a flag and a count of ids for the set, a single
    // vector for the translation. Both need a top entry to work on, and REFEDIT is empty here.
    auto body = filer();
    if (id == CVyRefEditUndo::kRefSetRecord) {
      body->wrBool(true);
      body->wrInt32(0);
    } else {
      body->wrVector3d(OdGeVector3d(1, 0, 0));
    }
    body->seek(0);
    auto out = filer();
    CVyRefEditUndo::Apply(db.get(), id, body.get(), out.get());
    EXPECT_EQ(out->tell(), 0u);
  }
}

TEST_F(RefEditUndoTest, ClearingTheNameUnlocksTheReference)
{
  CVyRefEditSettings entry;
  edits->Push(entry);
  edits->SetREFEDITNAME(CVyString(L"Door"));
  // The name belongs to the stack but the lock to its top entry, so setting the name has to reach
  // through to the entry. An empty name takes the lock off again.
  EXPECT_TRUE(dynamic_cast<CVyRefEditSettings*>(edits->Top())->IsXRefLocked());
  edits->SetREFEDITNAME(CVyString());
  EXPECT_FALSE(dynamic_cast<CVyRefEditSettings*>(edits->Top())->IsXRefLocked());
}
} // namespace

// The edit stacks watch their drawing.
#include "DbBlockTableRecord.h"
#include "DbLine.h"

namespace
{
// Works with real lines, because the stacks learn of changes from the drawing's own notifications
// and not from calls made by the test.
class RefEditWatchTest : public RefEditUndoTest
{
protected:
  OdDbObjectId append(const OdDbObjectId& spaceId)
  {
    // The space is closed again when the pointer goes out of scope on return, so that the next
    // append can open it for writing.
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(OdDbLine::createObject().get());
  }
  CVyRefEditSettings* topEdit() { return dynamic_cast<CVyRefEditSettings*>(edits->Top()); }
};

TEST_F(RefEditWatchTest, ReferenceEditLearnsAppendsAndErasures)
{
  edits->SetREFEDITNAME(CVyString(L"Door"));
  append(db->getModelSpaceId()); // an empty stack: nothing to tell, nothing breaks

  CVyRefEditSettings entry;
  edits->Push(entry);
  const OdDbObjectId line = append(db->getModelSpaceId());
  // One object, not two: the line appended before there was an entry has not been picked up later.
  ASSERT_EQ(topEdit()->GetObjects().size(), 1u);
  EXPECT_EQ(topEdit()->GetObjects()[0], line);
  // The temporary pointer closes the line at the end of the statement; the next statement opens it
  // anew.
  line.openObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(topEdit()->GetErased().size(), 1u);
  // The second argument lets an erased object be opened, which is refused by default. Unerasing
  // then takes the line off the erased list again.
  line.openObject(OdDb::kForWrite, true)->erase(false);
  EXPECT_TRUE(topEdit()->GetErased().empty());
  EXPECT_FALSE(topEdit()->IsBEditModified());
}

TEST_F(RefEditWatchTest, BlockEditIsMarkedOnlyByChangesOfItsSpace)
{
  auto* blocks = dynamic_cast<CVyRefEditHistory*>(db->GetDatabaseHistory()->Get(CVyString(L"BEDIT")));
  ASSERT_TRUE(blocks);
  CVyRefEditSettings entry;
  // The space decides which changes count: the append to paper space must leave the mark unset,
  // the one to model space must set it.
  entry.SetSpace(db->getModelSpaceId());
  blocks->Push(entry);
  blocks->SetBEDITNAME(CVyString(L"Blk"));
  auto* top = dynamic_cast<CVyRefEditSettings*>(blocks->Top());

  append(db->getPaperSpaceId());
  EXPECT_FALSE(top->IsBEditModified());
  append(db->getModelSpaceId());
  EXPECT_TRUE(top->IsBEditModified());
  EXPECT_TRUE(top->GetObjects().empty()); // a block edit keeps no objects
}
} // namespace

namespace
{
// Adds the two block edit stacks, BEDIT and BEDITUNDO, which work together as the reference edit
// pair does.
class BlockEditUndoTest : public RefEditUndoTest
{
protected:
  void SetUp() override
  {
    RefEditUndoTest::SetUp();
    blocks = dynamic_cast<CVyRefEditHistory*>(db->GetDatabaseHistory()->Get(CVyString(L"BEDIT")));
    blocksUndone = db->GetDatabaseHistory()->Get(CVyString(L"BEDITUNDO"));
    ASSERT_TRUE(blocks && blocksUndone);
  }
  // Builds a block edit record from the flags and the name, or applies the given body and ignores
  // them. A mirror passed as body must already stand behind its tag and id. The answer is the new
  // mirror, which stays empty when the record was skipped.
  OdSmartPtr<OdDbMemoryFiler> apply(bool toggle, bool onStack, bool switched, const wchar_t* name,
                                    OdDbMemoryFiler* body = nullptr)
  {
    OdSmartPtr<OdDbMemoryFiler> record = filer();
    if (!body) {
      record->wrBool(toggle);
      record->wrBool(onStack);
      record->wrBool(switched);
      record->wrString(OdString(name));
      record->seek(0);
      body = record.get();
    }
    OdSmartPtr<OdDbMemoryFiler> mirror = filer();
    CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kBlockEditRecord, body, mirror.get());
    return mirror;
  }
  CVyRefEditHistory* blocks = nullptr;
  CVyHistoryStack* blocksUndone = nullptr;
};

TEST_F(BlockEditUndoTest, EnteringRecordAndItsMirror)
{
  CVyRefEditSettings entry;
  blocksUndone->Push(entry);
  OdSmartPtr<OdDbMemoryFiler> mirror = apply(true, false, false, L"Blk");
  // As with a reference edit, toggle true and stack false bring the entry from BEDITUNDO to BEDIT.
  EXPECT_EQ(blocks->GetStackDepth(), 1);
  EXPECT_TRUE(blocksUndone->IsEmpty());
  EXPECT_EQ(blocks->GetBEDITNAME(), CVyString(L"Blk"));

  ASSERT_EQ(rewindMirror(mirror.get()), CVyRefEditUndo::kBlockEditRecord);
  // The flags and the null name are not looked at here, because the mirror supplies the whole
  // body.
  apply(false, false, false, nullptr, mirror.get());
  EXPECT_TRUE(blocks->IsEmpty());
  EXPECT_EQ(blocksUndone->GetStackDepth(), 1);
  EXPECT_TRUE(blocks->GetBEDITNAME().isEmpty());
}

TEST_F(BlockEditUndoTest, SwitchedBlockMovesTheTopAndCarriesTheFormerName)
{
  CVyRefEditSettings entry;
  blocks->Push(entry);
  blocks->SetBEDITNAME(CVyString(L"Old"));
  // toggle false on an empty BEDITUNDO pops nothing before moving the top.
  OdSmartPtr<OdDbMemoryFiler> mirror = apply(false, false, true, L"New");
  // The entry has gone from BEDIT to BEDITUNDO, while the name stays with the BEDIT stack and
  // becomes New.
  EXPECT_TRUE(blocks->IsEmpty());
  EXPECT_EQ(blocksUndone->GetStackDepth(), 1);
  EXPECT_EQ(blocks->GetBEDITNAME(), CVyString(L"New"));
  ASSERT_EQ(rewindMirror(mirror.get()), CVyRefEditUndo::kBlockEditRecord);
  // Three flags stand before the name in this record, one more than before the first name of a
  // reference edit record.
  mirror->rdBool();
  mirror->rdBool();
  mirror->rdBool();
  EXPECT_EQ(mirror->rdString(), OdString(L"Old"));

  // The same name moves the entry but keeps the name.
  OdSmartPtr<OdDbMemoryFiler> same = apply(true, false, true, L"New");
  // Toggle true brings the entry back, so BEDIT is at 1 again and BEDITUNDO is empty.
  EXPECT_EQ(blocks->GetStackDepth(), 1);
  EXPECT_EQ(blocks->GetBEDITNAME(), CVyString(L"New"));

  // Nothing to restore: skipped without a mirror.
  blocks->Pop();
  // With the entry popped both stacks are empty, so the record finds nothing to move.
  EXPECT_EQ(apply(false, false, false, L"New")->tell(), 0u);
}
} // namespace

#include "documents/cvyundostep.h"

namespace
{
// Through the drawing's own undo and redo.
TEST_F(RefEditUndoTest, UndoAndRedoOfTheDrawingReplayTheRecordAndItsMirror)
{
  CVyRefEditSettings entry;
  undone->Push(entry);
  // Clears the history after the entry is in place, so the step below is the only thing to undo.
  db->clearUndo();
  {
    // The step lasts as long as this block, and has to be over before the drawing is asked to
    // undo.
    CVyUndoStep step(db.get(), L"REFEDIT");
    // The drawing must be open for writing before its undo filer is used. The first argument turns
    // off the automatic undo record, leaving only the one written by hand.
    db->assertWriteEnabled(false, true);
    OdDbDwgFiler* undo = db->undoFiler();
    ASSERT_TRUE(undo);
    // In the drawing's own undo data a record starts with the class tag and the id, the same two
    // items rewindMirror skips.
    undo->wrClassTag(OdDbDatabase::desc());
    undo->wrInt16(CVyRefEditUndo::kRefEditRecord);
    undo->wrBool(true);
    undo->wrBool(false);
    undo->wrString(OdString(L"Door"));
    undo->wrString(OdString());
    undo->wrInt32(0);
  }
  db->undo();
  // Undo applies the record, which enters the edit. Redo applies the mirror written meanwhile, so
  // the name is cleared and the entry returns to REFEDITUNDO.
  EXPECT_EQ(edits->GetREFEDITNAME(), CVyString(L"Door"));
  EXPECT_EQ(edits->GetStackDepth(), 1);
  db->redo();
  EXPECT_TRUE(edits->GetREFEDITNAME().isEmpty());
  EXPECT_EQ(undone->GetStackDepth(), 1);
}
} // namespace

#include "cvycustblockutils.h"
#include "cvygsmodelimpl.h"

namespace
{
// Keeps what the block editor's records ask of the customizable-block service.
class RecordingCustBlocks : public CVyCustBlockUtils
{
public:
  std::vector<std::string> calls;
  OdDbObjectId lastBlock;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument*, const CVyString&) override { return false; }
  void AfterBEDITStarted(CVyDocument*, const OdDbObjectId&, const OdDbObjectId& block, bool) override
  {
    calls.push_back("started");
    lastBlock = block;
  }
  void OnBEDITBlockChanged(CVyDocument*, const OdDbObjectId& block) override
  {
    calls.push_back("changed");
    lastBlock = block;
  }
  // The ending call brings no block, so lastBlock keeps the one from the call before.
  void BeforeBEDITEnded(CVyDocument*, bool) override { calls.push_back("ending"); }
};

// The cast is dereferenced unchecked, so the drawing must have a CVyGsModelImpl as its model.
CVyGsModelImpl& modelOf(CVyDatabaseImpl* db) { return *dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel()); }

TEST_F(RefEditUndoTest, EnteringAndLeavingUpdateTheEditedBlockAndObjectFlagsTheirObjects)
{
  CVyRefEditSettings entry;
  // The entry names its block, and this is the id entering must queue for an update.
  entry.SetBlockId(db->getModelSpaceId());
  undone->Push(entry);
  auto record = filer();
  record->wrBool(true);
  record->wrBool(false);
  record->wrString(OdString(L"Door"));
  record->wrString(OdString());
  record->wrInt32(0);
  record->seek(0);
  // Empties the queue just before the record runs, so updates queued by the setup do not count.
  modelOf(db.get()).ClearPendingUpdates();
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kRefEditRecord, record.get(), nullptr);
  EXPECT_EQ(modelOf(db.get()).GetPendingUpdates(), (std::vector<OdDbObjectId>{db->getModelSpaceId()}));

  // The object flag record updates its objects in the drawing it names, which must be open.
  openDocument(db.get());
  // Cleared once more, or the block queued by the first half would be found next to the flagged
  // object.
  modelOf(db.get()).ClearPendingUpdates();
  const OdDbObjectId flagged = OdDbObjectId::fromUInt64(0x30, db.get());
  auto flags = filer();
  flags->wrBool(true);
  flags->wrInt32(1);
  flags->wrAddress(static_cast<OdDbDatabase*>(db.get()));
  flags->wrSoftPointerId(flagged);
  flags->seek(0);
  CVyRefEditUndo::Apply(db.get(), CVyRefEditUndo::kObjectFlagRecord, flags.get(), nullptr);
  const std::vector<OdDbObjectId>& pending = modelOf(db.get()).GetPendingUpdates();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].asUInt64(), flagged.asUInt64());
}

TEST_F(BlockEditUndoTest, TheCustomizableBlockServiceHearsEnteringSwitchingAndLeaving)
{
  CVyRefEditSettings entry;
  entry.SetBlockId(db->getModelSpaceId());
  blocksUndone->Push(entry);
  {
    RecordingCustBlocks service;
    // Constructing the service is enough to make it the current one, and its destruction takes it
    // away, as the null check after the block shows.
    ASSERT_EQ(CVyCustBlockUtils::Get(), &service);
    OdSmartPtr<OdDbMemoryFiler> mirror = apply(true, false, false, L"Blk");
    EXPECT_EQ(service.lastBlock, db->getModelSpaceId());
    rewindMirror(mirror.get());
    apply(false, false, false, nullptr, mirror.get());
    // A switch to another block tells the service the new top's block; the same name does not.
    blocks->Push(entry);
    blocks->SetBEDITNAME(CVyString(L"Blk"));
    // The set stack flag keeps the entries where they are and the name is unchanged, so the
    // service hears nothing.
    apply(true, true, true, L"Blk");
    // The mirror had put an entry back on BEDITUNDO; this record moves it to BEDIT, and its block
    // is reported because Other differs from Blk.
    apply(true, false, true, L"Other");
    EXPECT_EQ(service.calls, (std::vector<std::string>{"started", "ending", "changed"}));
  }
  // Without the service the records still apply.
  ASSERT_EQ(CVyCustBlockUtils::Get(), nullptr);
  // Starts from an empty name, so Third can only have come from the record.
  blocks->SetBEDITNAME(CVyString());
  apply(false, true, true, L"Third");
  EXPECT_EQ(blocks->GetBEDITNAME(), CVyString(L"Third"));
}
} // namespace
