// Undo of a step in which some value records fail: each failing record is skipped, the rest of
// the step is undone, and the step ends with one message naming every value left as it was.
#include <QTemporaryDir>

#include "DbFiler.h"
#include "OdError.h"
#include "support/sysvars/changetestsupport.h"
#include "cvyresbufvariant.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// A record of the drawing's class written by hand, as a damaged history might hold it.
void writeRecord(OdDbDatabase* db, OdInt16 id, const CVyResBufVariant& value)
{
  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  ASSERT_NE(filer, nullptr);
  filer->wrClassTag(OdDbDatabase::desc());
  filer->wrInt16(id);
  value.Write(filer);
}

// A record whose value is cut off after the id.
void writeCutRecord(OdDbDatabase* db, OdInt16 id)
{
  db->assertWriteEnabled(false, true);
  OdDbDwgFiler* filer = db->undoFiler();
  ASSERT_NE(filer, nullptr);
  filer->wrClassTag(OdDbDatabase::desc());
  filer->wrInt16(id);
}
} // namespace

namespace noru::test::sysvars
{
// The drawing tests' start-up with a plain drawing (the spy drawing reads each record itself).
class UndoReportTest : public ChangeTest
{
protected:
  CVyDatabaseImplPtr freshDrawing()
  {
    CVyDatabaseImplPtr db = newDrawing();
    db->clearUndo();
    return db;
  }
};
} // namespace noru::test::sysvars

TEST_F(UndoReportTest, FailedRecordsOfAStepAreNamedInOneMessage)
{
  QTemporaryDir logs;
  QTemporaryDir saves;
  QTemporaryDir later;
  CVyDatabaseImplPtr db = freshDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  host->setLOGFILEPATH(CVyString(logs.path()).toOdString());
  host->setSAVEFILEPATH(CVyString(saves.path()).toOdString());
  db->startUndoRecord();
  host->set3DMSENSITIVITY(50);
  host->setLOGFILEPATH(CVyString(later.path()).toOdString());
  host->setSAVEFILEPATH(CVyString(later.path()).toOdString());
  ASSERT_TRUE(db->setCIRCLERAD(2.0));
  // CIRCLERAD's old value as a text, and a cut-off record of it: neither restores.
  writeRecord(db.get(), 4098, CVyResBufVariant(OdString(L"not a number")));
  writeCutRecord(db.get(), 4098);
  logs.remove();
  saves.remove();

  EXPECT_EQ(refusedName([&] { db->undo(); }), "");
  EXPECT_EQ(
    recordingHub.written,
    (std::vector<CVyString>{L"\nThe values of CIRCLERAD, SAVEFILEPATH, LOGFILEPATH could not be restored."}));
  // What could be restored was.
  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_EQ(host->getLOGFILEPATH(), CVyString(later.path()).toOdString());

  // Redo brings back what the undo restored, without a message.
  recordingHub.written.clear();
  EXPECT_EQ(refusedName([&] { db->redo(); }), "");
  EXPECT_TRUE(recordingHub.written.empty());
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
  EXPECT_EQ(db->getCIRCLERAD(), 2.0);
}

// Each step reports its own failures once; a step without any writes nothing.
TEST_F(UndoReportTest, EachStepReportsOnlyItsOwnFailures)
{
  CVyDatabaseImplPtr db = freshDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  ASSERT_TRUE(db->setCIRCLERAD(1.0));
  db->startUndoRecord();
  writeCutRecord(db.get(), 4098);

  db->undo();
  EXPECT_EQ(recordingHub.written,
            (std::vector<CVyString>{L"\nThe value of CIRCLERAD could not be restored."}));
  recordingHub.written.clear();
  db->undo();
  EXPECT_TRUE(recordingHub.written.empty());
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
}
