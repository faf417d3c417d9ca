// A block-editing session reaches only its block: in batch runs of the program, selections of
// every kind (all, window, fence, previous, LISP's ssget) typed in a session of the plain block
// Door take Door's lines alone, never model space's lines, circle and reference; the developer
// API's walk and its access by handle stay inside the block too. After the close without saving
// ezdxf reads model space and Door as they were; a save says what the block then holds. A point
// at the block prompt picks a reference's block.
#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

// "ms TYPE" per model space entity and "block NAME COUNT" per block of the user's.
const char kFacts[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    print('ms', e.dxftype())
for b in doc.blocks:
    if not b.name.lower().startswith(('*model', '*paper')):
        print('block', b.name, len(b))
        for e in b:
            if e.dxftype() in ('LINE', 'CIRCLE'):
                p = e.dxf.start if e.dxftype() == 'LINE' else e.dxf.center
                print('in', b.name, e.dxftype(), round(p.x), round(p.y))
)";

class BlockEditorScopeTest : public DrawingRunTest
{
protected:
  QString m_modelLine;

  void SetUp() override
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(L"Door");
    const OdDbObjectId doorId = table->add(door);
    const double ends[3][4] = {{0, 0, 10, 0}, {0, 5, 10, 5}, {10, 0, 10, 5}};
    for (const auto& e : ends)
      door->appendOdDbEntity(line(db, e[0], e[1], e[2], e[3]));
    // Model space beside Door: two lines, a circle the fence crosses and a reference of Door.
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId first = model->appendOdDbEntity(line(db, 20, 0, 30, 0));
    model->appendOdDbEntity(line(db, 20, 5, 30, 5));
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setDatabaseDefaults(db);
    circle->setCenter(OdGePoint3d(50, 2, 0));
    circle->setRadius(3);
    model->appendOdDbEntity(circle);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setDatabaseDefaults(db);
    reference->setBlockTableRecord(doorId);
    reference->setPosition(OdGePoint3d(0, 20, 0));
    model->appendOdDbEntity(reference);
    m_modelLine = QString::fromStdWString(first.getHandle().ascii().c_str());
    save(db, QStringLiteral("scope.dxf"));
  }
  static OdDbLinePtr line(OdDbDatabase* db, double x1, double y1, double x2, double y2)
  {
    OdDbLinePtr made = OdDbLine::createObject();
    made->setDatabaseDefaults(db);
    made->setStartPoint(OdGePoint3d(x1, y1, 0));
    made->setEndPoint(OdGePoint3d(x2, y2, 0));
    return made;
  }
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("scope.dxf"))},
               bounded());
  }
  static QString said(const RunResult& result) { return result.out + result.err; }
  QStringList facts() { return runEzdxf(kFacts, {file(QStringLiteral("scope.dxf"))}); }
  static void expectModelAndDoorAsTheyWere(const QStringList& read, const char* what)
  {
    EXPECT_EQ(read.count(QStringLiteral("ms LINE")), 2) << what << "\n" << read.join('\n').toStdString();
    EXPECT_EQ(read.count(QStringLiteral("ms CIRCLE")), 1) << what << "\n" << read.join('\n').toStdString();
    EXPECT_EQ(read.count(QStringLiteral("ms INSERT")), 1) << what << "\n" << read.join('\n').toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("block Door 3"))) << what << "\n" << read.join('\n').toStdString();
  }
};

// Each selection erases in the session only what it takes of Door; model space outside the block
// is never taken, and the close without saving leaves the drawing as it was.
TEST_F(BlockEditorScopeTest, EverySelectionInASessionTakesOnlyTheEditedBlock)
{
  const struct
  {
    const char* what;
    const char* before;    // typed before the session
    const char* inSession; // what erases in the session
    const char* found;
    const char* close = "_CBCLOSE\nDiscard\n"; // nothing taken: nothing to ask
  } rows[] = {
    {"all", "", "_ERASE\nALL\n\n", "3 found"},
    {"window round everything", "", "_ERASE\nW\n-5,-5\n60,30\n\n", "3 found"},
    {"crossing round everything", "", "_ERASE\nC\n60,30\n-5,-5\n\n", "3 found"},
    {"fence through Door's right line and the circle", "", "_ERASE\nF\n-1,2.5\n60,2.5\n\n\n", "1 found"},
    {"previous: model space selected before the session", "(ssget)\nALL\n\n", "_ERASE\nP\n\n",
     "No previous selection set.", "_CBCLOSE\n"},
    {"LISP ssget X", "",
     "(progn (setq s (ssget \"X\")) (princ (strcat \"ssget took \" (itoa (sslength s)))) (setq i 0) (repeat (sslength s) (entdel (ssname s i)) (setq i (1+ i))) (princ))\n",
     "ssget took 3"},
  };
  for (const auto& row : rows) {
    SetUp();
    const RunResult result = runScript(QByteArray(row.before) + "_EDITBLOCK\nDoor\n" + row.inSession + row.close +
                                       "_QSAVE\n_EXIT\n");
    ASSERT_FALSE(result.timedOut) << row.what << said(result).toStdString();
    EXPECT_EQ(result.exitCode, 0) << row.what << said(result).toStdString();
    const QString text = said(result);
    const int session = text.indexOf(QStringLiteral("Editing block Door"));
    ASSERT_GE(session, 0) << row.what << text.toStdString();
    EXPECT_TRUE(text.mid(session).contains(QString::fromLatin1(row.found)))
      << row.what << ": " << row.found << " in\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("The changes to block Door were discarded.")) ||
                text.contains(QStringLiteral("Block Door has no changes to save.")))
      << row.what << text.toStdString();
    if (!haveEzdxf())
      continue;
    expectModelAndDoorAsTheyWere(facts(), row.what);
  }
}

// The developer API's entity access in a session: the walk (entnext, entlast) goes through
// Door's three lines only, and a model space line named by its handle is out of reach of
// handent and entdel; outside the session the same line is reached again. BEDITNAME names Door
// while the session runs and nothing after it.
TEST_F(BlockEditorScopeTest, TheDeveloperAPIsEntityAccessStaysInsideTheSession)
{
  const QByteArray handle = m_modelLine.toLatin1();
  const QByteArray script =
    "_EDITBLOCK\nDoor\n"
    "(progn (setq n 0 e (entnext)) (while e (setq n (1+ n) e (entnext e))) (princ (strcat \"walked \" (itoa n))) (princ))\n"
    "(princ (if (= (cdr (assoc 0 (entget (entlast)))) \"LINE\") \"last is a line\" \"last is not a line\"))\n"
    "(princ (if (handent \"" + handle + "\") \"in session reached\" \"in session unreached\"))\n"
    "(princ (strcat \"in session named \" (getvar \"BEDITNAME\")))\n"
    "_CBCLOSE\n"
    "(princ (if (handent \"" + handle + "\") \"after session reached\" \"after session unreached\"))\n"
    "(princ (strcat \"after session named [\" (getvar \"BEDITNAME\") \"]\"))\n"
    "_QSAVE\n_EXIT\n";
  const RunResult result = runScript(script);
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  for (const char* text : {"walked 3", "last is a line", "in session unreached", "after session reached",
                           "in session named Door", "after session named []"})
    EXPECT_TRUE(said(result).contains(QString::fromLatin1(text))) << text << " in\n" << said(result).toStdString();
  if (haveEzdxf())
    expectModelAndDoorAsTheyWere(facts(), "entity access");
}

// A save after everything of the session was erased says that the block is now empty.
TEST_F(BlockEditorScopeTest, ASaveSaysWhatTheBlockHolds)
{
  const RunResult result = runScript("_EDITBLOCK\nDoor\n_ERASE\nALL\n\n_CBSAVE\n_CBCLOSE\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("Door holds 0 entities and 0 authoring elements.")))
    << said(result).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts();
  EXPECT_TRUE(read.contains(QStringLiteral("block Door 0"))) << read.join('\n').toStdString();
  EXPECT_EQ(read.count(QStringLiteral("ms LINE")), 2) << read.join('\n').toStdString();
  EXPECT_EQ(read.count(QStringLiteral("ms INSERT")), 1) << read.join('\n').toStdString();
}
// At "Block to edit" a reference is picked by its point as well as a block named: a point on the
// reference of Door opens Door; a point on nothing is said and opens nothing.
TEST_F(BlockEditorScopeTest, APointAtTheBlockPromptPicksTheReferencesBlock)
{
  const struct
  {
    const char* answer;
    const char* said;
  } rows[] = {
    {"5,20", "Editing block Door"},
    {"500,500", "No block reference at that point."},
  };
  for (const auto& row : rows) {
    SetUp();
    const RunResult result =
      runScript(QByteArray("_EDITBLOCK\n") + row.answer + "\n_CBCLOSE\n_QSAVE\n_EXIT\n");
    ASSERT_FALSE(result.timedOut) << row.answer << said(result).toStdString();
    EXPECT_TRUE(said(result).contains(QString::fromLatin1(row.said)))
      << row.answer << ": " << row.said << " in\n" << said(result).toStdString();
  }
}

// What a session draws lands in the edited block where it was drawn: CBSAVE puts it into Door
// and model space stays as it was; CBCLOSE without saving leaves neither with it.
TEST_F(BlockEditorScopeTest, WhatASessionDrawsGoesIntoTheEditedBlock)
{
  const struct
  {
    const char* what;
    const char* draw;
    const char* made; // as the ezdxf facts name it
  } rows[] = {
    {"typed line", "_LINE\n100,100\n110,100\n\n", "in Door LINE 100 100"},
    {"typed circle", "_CIRCLE\n100,100\n5\n", "in Door CIRCLE 100 100"},
    {"LISP command", "(command \"_LINE\" \"100,100\" \"110,100\" \"\")\n", "in Door LINE 100 100"},
    {"LISP entmake", "(entmake '((0 . \"LINE\") (10 100.0 100.0 0.0) (11 110.0 100.0 0.0)))\n",
     "in Door LINE 100 100"},
  };
  for (const auto& row : rows) {
    for (const bool keep : {true, false}) {
      SetUp();
      const QByteArray close = keep ? "_CBSAVE\n_CBCLOSE\n" : "_CBCLOSE\nDiscard\n";
      const RunResult result =
        runScript(QByteArray("_EDITBLOCK\nDoor\n") + row.draw + close + "_QSAVE\n_EXIT\n");
      const std::string what = std::string(row.what) + (keep ? ", saved" : ", discarded");
      ASSERT_FALSE(result.timedOut) << what << said(result).toStdString();
      EXPECT_EQ(result.exitCode, 0) << what << said(result).toStdString();
      if (keep)
        EXPECT_TRUE(said(result).contains(QStringLiteral("Door holds 4 entities")))
          << what << said(result).toStdString();
      else
        EXPECT_TRUE(said(result).contains(QStringLiteral("The changes to block Door were discarded.")))
          << what << said(result).toStdString();
      if (!haveEzdxf())
        continue;
      const QStringList read = facts();
      const std::string all = what + "\n" + read.join('\n').toStdString();
      EXPECT_EQ(read.count(QStringLiteral("ms LINE")), 2) << all;
      EXPECT_EQ(read.count(QStringLiteral("ms CIRCLE")), 1) << all;
      EXPECT_EQ(read.count(QStringLiteral("ms INSERT")), 1) << all;
      EXPECT_EQ(read.contains(QStringLiteral("block Door 4")), keep) << all;
      EXPECT_EQ(read.contains(QStringLiteral("block Door 3")), !keep) << all;
      EXPECT_EQ(read.contains(QString::fromLatin1(row.made)), keep) << all;
    }
  }
}

// The edited block never comes to hold itself: -INSERT of Door in Door's session is refused at the
// name, and a save of a reference to Door made by LISP is refused; the batch run stops there with
// the refusal said and a failing exit, and the drawing on disk holds Door and model space as they
// were.
TEST_F(BlockEditorScopeTest, TheEditedBlockCannotHoldItself)
{
  const struct
  {
    const char* what;
    const char* draw;
    const char* said;
  } rows[] = {
    {"typed insert", "_-INSERT\nDoor\n", "Block Door cannot be placed in the block being edited"},
    {"LISP entmake", "(entmake '((0 . \"INSERT\") (2 . \"Door\") (10 100.0 100.0 0.0)))\n_CBSAVE\n",
     "Block Door cannot hold a reference of itself"},
  };
  for (const auto& row : rows) {
    SetUp();
    const RunResult result =
      runScript(QByteArray("_EDITBLOCK\nDoor\n") + row.draw + "_CBCLOSE\nDiscard\n_QSAVE\n_EXIT\n");
    ASSERT_FALSE(result.timedOut) << row.what << said(result).toStdString();
    EXPECT_NE(result.exitCode, 0) << row.what << said(result).toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(row.said))) << row.what << said(result).toStdString();
    EXPECT_FALSE(said(result).contains(QStringLiteral("Block Door saved."))) << row.what << said(result).toStdString();
    if (haveEzdxf())
      expectModelAndDoorAsTheyWere(facts(), row.what);
  }
}
} // namespace
