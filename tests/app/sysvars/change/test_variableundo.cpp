#include <QTemporaryDir>

#include "DbFiler.h"
#include "OdError.h"
#include "support/sysvars/changetestsupport.h"
#include "cvyresbufvariant.h"
#include "sysvars/cvyvariableundo.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// Writes a record of the drawing's class by hand, as a writer of another version might have.
void writeRecord(OdDbDatabase* db, OdInt16 id, const CVyResBufVariant& value)
{
  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  ASSERT_NE(filer, nullptr);
  filer->wrClassTag(OdDbDatabase::desc());
  filer->wrInt16(id);
  value.Write(filer);
}
} // namespace

// One record per change, with the id and the replaced value, in the active drawing; undo and
// redo go back and forth through the same record.
TEST_F(ChangeTest, ApplicationVariableUndoAndRedo)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  db->setSysVar(L"3DMSENSITIVITY", rbOf(CVyResBufVariant(short(50))));
  EXPECT_THROW(db->setSysVar(L"3DMSENSITIVITY", rbOf(CVyResBufVariant(short(101)))),
               OdError_InvalidSysvarValue);
  host->set3DMSENSITIVITY(50); // equal: no second record

  recorder().events.clear();
  db->undo();
  ASSERT_EQ(db->seen.size(), 1u);
  EXPECT_EQ(db->seen[0].cls, OdDbDatabase::desc());
  EXPECT_EQ(db->seen[0].id, 4149);
  EXPECT_EQ(db->seen[0].value->getInt16(), 60);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
  // The restore is a change like any other.
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:3DMSENSITIVITY", L"changed:3DMSENSITIVITY"}));

  db->redo();
  ASSERT_EQ(db->seen.size(), 2u);
  EXPECT_EQ(db->seen[1].value->getInt16(), 50);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
  db->undo();
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
}

// Without a document, or while the drawing records no undo, nothing is recorded; with two
// drawings only the active one gets the record.
TEST_F(ChangeTest, RecordGoesToTheActiveDrawingOnly)
{
  SpyDatabasePtr a = newSpyDrawing();
  SpyDatabasePtr b = newSpyDrawing();
  a->startUndoRecord();
  b->startUndoRecord();
  host->set3DMVELOCITY(20); // no document yet
  EXPECT_FALSE(a->hasUndo());
  EXPECT_FALSE(b->hasUndo());

  openDocument(b.get(), false);
  openDocument(a.get(), true);
  host->set3DMVELOCITY(30);
  b->undo();
  EXPECT_EQ(host->get3DMVELOCITY(), 30);
  a->undo();
  EXPECT_EQ(host->get3DMVELOCITY(), 20);
  EXPECT_EQ(idsOf(a->seen), (std::vector<int>{4150}));
  EXPECT_TRUE(b->seen.empty());

  // Recording off: the drawing is still asked for write access (and so marked modified).
  a->startUndoRecord();
  a->disableUndoRecording(true);
  a->setModified(false);
  host->set3DMVELOCITY(40);
  a->disableUndoRecording(false);
  EXPECT_TRUE(a->isModified());
  EXPECT_EQ(host->get3DMVELOCITY(), 40);
  EXPECT_FALSE(a->hasUndo());
}

// The registry variables: the one unsigned 16-bit value travels as an integer, and the three
// that the SDK keeps without virtual dispatch come back with a record for the way back.
TEST_F(ChangeTest, RegistryVariablesUndoBothWays)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  ASSERT_EQ(host->getPLOTTRANSPARENCYOVERRIDE(), 1);
  ASSERT_FALSE(host->getPersistentUndoMode());
  host->setPLOTTRANSPARENCYOVERRIDE(2);
  host->setPersistentUndoMode(true);
  host->setPDFIMPORTIMAGEPATH(OdString(L"/images"));
  EXPECT_TRUE(host->OdDbHostAppServices::getPersistentUndoMode());

  db->undo();
  EXPECT_EQ(host->getPLOTTRANSPARENCYOVERRIDE(), 1);
  EXPECT_EQ(host->OdDbHostAppServices::getPLOTTRANSPARENCYOVERRIDE(), 1);
  EXPECT_FALSE(host->getPersistentUndoMode());
  EXPECT_FALSE(host->OdDbHostAppServices::getPersistentUndoMode());
  EXPECT_EQ(host->getPDFIMPORTIMAGEPATH(), OdString());
  EXPECT_EQ(idsOf(db->seen), (std::vector<int>{4675, 4676, 4592}));
  EXPECT_EQ(db->seen[2].value->restype(), OdResBuf::kRtInt32);

  db->redo();
  EXPECT_EQ(host->getPLOTTRANSPARENCYOVERRIDE(), 2);
  EXPECT_TRUE(host->getPersistentUndoMode());
  EXPECT_TRUE(host->OdDbHostAppServices::getPersistentUndoMode());
  EXPECT_EQ(host->OdDbHostAppServices::getPDFIMPORTIMAGEPATH(), OdString(L"/images"));
}

// A restored value that the variable's check now refuses is skipped with one message; the rest of
// the group is still undone.
TEST_F(ChangeTest, RefusedRestoreSkipsOnlyThatRecord)
{
  QTemporaryDir first;
  QTemporaryDir second;
  const OdString firstPath = CVyString(first.path()).toOdString();
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  host->setLOGFILEPATH(firstPath);
  db->startUndoRecord();
  host->set3DMSENSITIVITY(50);
  host->setLOGFILEPATH(CVyString(second.path()).toOdString());
  first.remove();

  EXPECT_EQ(refusedName([&] { db->undo(); }), "");
  EXPECT_EQ(recordingHub.written,
            (std::vector<CVyString>{L"\nThe value of LOGFILEPATH could not be restored."}));
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
  EXPECT_EQ(host->getLOGFILEPATH(), CVyString(second.path()).toOdString());
  // The way back holds what was undone.
  db->redo();
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
}

// Undo of a command's step writes its name to the command line and leaves the record that redo
// applies; the drawing variable comes back through its setter both ways.
TEST_F(ChangeTest, CommandStepUndoAndRedo)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->setCIRCLERAD(1.0);
  db->StartUndoRecord(CVyString(L"LINE"));
  EXPECT_TRUE(db->setCIRCLERAD(2.5));

  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);
  EXPECT_EQ(recordingHub.written, (std::vector<CVyString>{L"\nUndo LINE"}));
  EXPECT_EQ(idsOf(db->seen), (std::vector<int>{4098, 4097}));
  EXPECT_EQ(db->seen[0].value->getDouble(), 1.0);

  db->redo();
  EXPECT_EQ(db->getCIRCLERAD(), 2.5);
  EXPECT_EQ(recordingHub.written, (std::vector<CVyString>{L"\nUndo LINE", L"\nRedo LINE"}));
  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);
  EXPECT_EQ(recordingHub.written.back(), CVyString(L"\nUndo LINE"));
}

// A drawing variable's record goes into the drawing that holds it, whichever is active; a
// variable the drawing holds for an SDK name it does not know is recorded under its own id.
TEST_F(ChangeTest, DrawingVariableRecordsInItsOwnDrawing)
{
  SpyDatabasePtr a = newSpyDrawing();
  SpyDatabasePtr b = newSpyDrawing();
  openDocument(a.get(), true);
  b->startUndoRecord();
  EXPECT_TRUE(b->setHPNAME(OdString(L"SOLID")));
  EXPECT_TRUE(b->setLASTPOINT(OdGePoint3d(1, 2, 3)));
  EXPECT_FALSE(a->hasUndo());
  b->undo();
  EXPECT_EQ(b->getHPNAME(), OdString(L"ANSI31"));
  EXPECT_EQ(b->getLASTPOINT(), OdGePoint3d::kOrigin);
  EXPECT_EQ(idsOf(b->seen), (std::vector<int>{4109, 4104}));
}

// Records without a case are passed over whole: what follows them still applies.
TEST_F(ChangeTest, RecordsWithoutCaseAreSkipped)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  host->set3DMSENSITIVITY(50);
  const double backz = db->getBACKZ();
  writeRecord(db.get(), 4096, CVyResBufVariant(OdString(L"ignored")));
  writeRecord(db.get(), 4691, CVyResBufVariant(OdGePoint3d(1, 2, 3)));
  writeRecord(db.get(), 4502, CVyResBufVariant(backz + 5.0)); // BACKZ is read-only
  db->undo();
  EXPECT_EQ(idsOf(db->seen), (std::vector<int>{4502, 4691, 4096, 4149}));
  EXPECT_EQ(db->getBACKZ(), backz);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
  // None of them left a record for the way back but the variable's.
  db->seen.clear();
  db->redo();
  EXPECT_EQ(idsOf(db->seen), (std::vector<int>{4149}));
}

// A restore whose value the variable already holds changes nothing and leaves nothing for redo.
TEST_F(ChangeTest, RestoreOfTheCurrentValueLeavesNoMirror)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  host->set3DMSENSITIVITY(50);
  db->disableUndoRecording(true);
  host->set3DMSENSITIVITY(60);
  db->disableUndoRecording(false);
  recorder().events.clear();
  db->undo();
  EXPECT_TRUE(recorder().events.empty());
  db->seen.clear();
  db->redo();
  EXPECT_TRUE(db->seen.empty());
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
}

// The state the program sets for its own display (the last prompt) is no step to undo: its
// change writes no record, so the redo history and the drawing's modified state survive it.
TEST_F(ChangeTest, ProgramStateVariablesLeaveTheUndoHistoryAlone)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  host->set3DMSENSITIVITY(50);
  db->undo();
  ASSERT_TRUE(db->hasRedo());
  db->setModified(false);
  host->setLASTPROMPT(OdString(L"Command:"));
  EXPECT_EQ(host->getLASTPROMPT(), OdString(L"Command:"));
  EXPECT_TRUE(db->hasRedo()) << "a prompt ended the redo history";
  EXPECT_FALSE(db->isModified());
  db->redo();
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
}
