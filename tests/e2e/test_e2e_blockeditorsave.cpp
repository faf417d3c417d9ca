// A customizable block made by a user in batch runs of the program (no test module): a plain
// block Door of three lines edited in the block editor, an element and a stretch activity
// added, saved into Door and the editor closed; a second run places Door by name. The saved
// drawings are read back by ezdxf: Door with its graph, no session copy, no stray reference.
#include <gtest/gtest.h>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include <QFile>
#include <QRegularExpression>
#include "doorblock.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

const char* const kAuthor = kDoorAuthoring;

class BlockEditorSaveRunTest : public DrawingRunTest
{
protected:
  void SetUp() override
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::createObject();
    door->setName(L"Door");
    table->add(door);
    const double ends[3][4] = {{0, 0, 10, 0}, {0, 5, 10, 5}, {10, 0, 10, 5}};
    for (const auto& e : ends) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setDatabaseDefaults(db);
      line->setStartPoint(OdGePoint3d(e[0], e[1], 0));
      line->setEndPoint(OdGePoint3d(e[2], e[3], 0));
      door->appendOdDbEntity(line);
    }
    save(db, QStringLiteral("door.dxf"));
  }
  RunResult runScript(const QByteArray& script)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("door.dxf"))},
               bounded());
  }
  QStringList facts(const QString& name = QStringLiteral("door.dxf"))
  {
    return runEzdxf(kDoorFacts, {file(name)});
  }
  static QString said(const RunResult& result) { return result.out + result.err; }
  // The drawing holds no session copy and no reference in model space but those named.
  static void expectNoSessionLeft(const QStringList& read, const QStringList& inserts = {})
  {
    for (const QString& line : read) {
      EXPECT_FALSE(line.startsWith(QStringLiteral("block *U"))) << read.join('\n').toStdString();
      EXPECT_FALSE(line.startsWith(QStringLiteral("graph *U")) || line == QStringLiteral("graph None"))
        << read.join('\n').toStdString();
      if (line.startsWith(QStringLiteral("insert ")))
        EXPECT_TRUE(inserts.contains(line)) << read.join('\n').toStdString();
    }
  }
  static bool hasLine(const QStringList& read, const char* prefix)
  {
    for (const QString& line : read)
      if (line.startsWith(QString::fromLatin1(prefix)))
        return true;
    return false;
  }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" << said(result).toStdString()

// The save writes the session's block into Door, leaving the authoring entities out; the close
// after it has nothing to ask; a second run places Door by name at (50,0).
TEST_F(BlockEditorSaveRunTest, ASavedSessionMakesTheBlockCustomizableAndInsertPlacesIt)
{
  const RunResult made = runScript(QByteArray(kAuthor) + "_CBSAVE\n_CBCLOSE\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(made.timedOut) << said(made).toStdString();
  EXPECT_EQ(made.exitCode, 0) << said(made).toStdString();
  // Each point the element asks is asked on the command line of the batch run too.
  EXPECT_SAID(made, QStringLiteral("Specify end point: 10,0"));
  EXPECT_SAID(made, QStringLiteral("Specify label location: 5,-2"));
  EXPECT_SAID(made, QStringLiteral("Block Door saved."));
  EXPECT_SAID(made, QStringLiteral("Block Door has no changes to save."));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QStringList read = facts();
  EXPECT_TRUE(read.contains(QStringLiteral("block Door 3 LINE"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QString::fromLatin1(kDoorGraph)))
    << read.join('\n').toStdString();
  expectNoSessionLeft(read);

  const RunResult placed = runScript("_-INSERT\nDoor\n50,0\n\n\n\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(placed.timedOut) << said(placed).toStdString();
  EXPECT_EQ(placed.exitCode, 0) << said(placed).toStdString();
  EXPECT_SAID(placed, QStringLiteral("Inserted block Door."));
  read = facts();
  EXPECT_TRUE(read.contains(QStringLiteral("insert Door 50.000,0.000"))) << read.join('\n').toStdString();
  EXPECT_TRUE(hasLine(read, "graph Door ")) << read.join('\n').toStdString();
  expectNoSessionLeft(read, {QStringLiteral("insert Door 50.000,0.000")});

  // The reference's distance set to 15 (the test module's property write stands in for the
  // palette or a grip drag): the reference gets an instance block of its own whose lines reach 15.
  write(QStringLiteral("value.scr"), "NORUTESTPROPERTIES\n15\n_QSAVE\n_EXIT\n");
  const RunResult changed = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
                                 QStringLiteral("-b"), QStringLiteral("value.scr"), file(QStringLiteral("door.dxf"))},
                                bounded());
  ASSERT_FALSE(changed.timedOut) << said(changed).toStdString();
  EXPECT_SAID(changed, QStringLiteral("set yes now 15"));
  read = facts();
  QString instance;
  for (const QString& line : read)
    if (line.startsWith(QStringLiteral("insert ")) && line.endsWith(QStringLiteral(" 50.000,0.000")))
      instance = line.section(' ', 1, 1);
  ASSERT_TRUE(instance.startsWith(QStringLiteral("*U"))) << read.join('\n').toStdString();
  for (const char* ends : {"0.000,0.000 15.000,0.000", "0.000,5.000 15.000,5.000", "15.000,0.000 15.000,5.000"})
    EXPECT_TRUE(read.contains(QStringLiteral("line ") + instance + ' ' + QString::fromLatin1(ends)))
      << ends << "\n" << read.join('\n').toStdString();
  EXPECT_FALSE(read.join('\n').contains(QStringLiteral("CUSTBLOCK"))) << "an instance block holds no authoring entities";
  EXPECT_TRUE(read.contains(QStringLiteral("block Door 3 LINE"))) << read.join('\n').toStdString();
}

// A drawing saved while the editor is open holds Door as last saved: no copy, no reference.
// Closing after the change asks; Discard leaves Door as it was and says so.
TEST_F(BlockEditorSaveRunTest, ADrawingSavedDuringASessionHoldsTheBlockAsLastSaved)
{
  const RunResult result =
    runScript(QByteArray(kAuthor) + "_SAVEAS\nDXF\n2018\nduring.dxf\n_BCLOSE\nDiscard\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Save changes to block Door? [Save/Discard/Cancel] <Save>: "));
  EXPECT_SAID(result, QStringLiteral("The changes to block Door were discarded."));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  for (const QString& name : {QStringLiteral("during.dxf"), QStringLiteral("door.dxf")}) {
    const QStringList read = facts(name);
    EXPECT_TRUE(read.contains(QStringLiteral("block Door 3 LINE"))) << name.toStdString() << read.join('\n').toStdString();
    EXPECT_FALSE(hasLine(read, "graph ")) << name.toStdString() << read.join('\n').toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("line Door 10.000,0.000 10.000,5.000"))) << read.join('\n').toStdString();
    expectNoSessionLeft(read);
  }
}

// WBLOCK * during a session writes the drawing as a save does: Door as last saved, before the
// session's save and after it, no session copy and no reference that shows it; the session goes
// on and closes with nothing left to ask.
TEST_F(BlockEditorSaveRunTest, AWholeDrawingWrittenOutDuringASessionHoldsTheBlockAsLastSaved)
{
  const RunResult result = runScript(QByteArray(kAuthor) +
                                     "_WBLOCK\nbefore.dxf\n*\n_CBSAVE\n_WBLOCK\nafter.dxf\n*\n_CBCLOSE\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Block Door has no changes to save."));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const struct
  {
    const char* name;
    bool graph;
  } rows[] = {{"before.dxf", false}, {"after.dxf", true}, {"door.dxf", true}};
  for (const auto& row : rows) {
    const QStringList read = facts(QString::fromLatin1(row.name));
    EXPECT_TRUE(read.contains(QStringLiteral("block Door 3 LINE"))) << row.name << "\n" << read.join('\n').toStdString();
    EXPECT_EQ(read.contains(QString::fromLatin1(kDoorGraph)), row.graph) << row.name << "\n" << read.join('\n').toStdString();
    expectNoSessionLeft(read);
  }
}

// An emergency copy made while a changed session is open (the program ends abnormally after
// the script) holds Door as it was, without the session's copy or its reference.
TEST_F(BlockEditorSaveRunTest, AnEmergencyCopyDuringASessionHoldsTheBlockAsLastSaved)
{
  write(QStringLiteral("run.scr"), kAuthor);
  RunOptions options = bounded();
  options.timeoutMs = 60000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-crashonexit"), QStringLiteral("-b"), QStringLiteral("run.scr"),
         file(QStringLiteral("door.dxf"))},
        options);
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  const QString copied = QStringLiteral("saved as emergency copies: ");
  const int at = result.err.indexOf(copied);
  ASSERT_GE(at, 0) << said(result).toStdString();
  const QString copy = result.err.mid(at + copied.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
  ASSERT_TRUE(QFile::exists(copy)) << copy.toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = runEzdxf(kDoorFacts, {copy});
  EXPECT_TRUE(read.contains(QStringLiteral("block Door 3 LINE"))) << read.join('\n').toStdString();
  EXPECT_FALSE(hasLine(read, "graph ")) << read.join('\n').toStdString();
  expectNoSessionLeft(read);
}

// The close question answered each way; Cancel keeps the session, whose save still works; the
// program's end and the drawing's close with a session open ask the same question first.
TEST_F(BlockEditorSaveRunTest, TheCloseQuestionIsAnsweredByTheScript)
{
  const struct
  {
    const char* tail;
    const char* said;
    bool graph;
  } rows[] = {
    {"_CBCLOSE\nSave\n_QSAVE\n_EXIT\n", "The changes to block Door were saved.", true},
    {"_CBCLOSE\nCancel\n_CBSAVE\n_CBCLOSE\n_QSAVE\n_EXIT\n", "The block editor stays open.", true},
    {"_EXIT\nSave\nYes\n", "The changes to block Door were saved.", true},
    {"_EXIT\nDiscard\nYes\n", "The changes to block Door were discarded.", false},
    {"_CLOSE\nSave\nYes\n_EXIT\n", "The changes to block Door were saved.", true},
    {"_CLOSE\nCancel\n_CBCLOSE\nDiscard\n_QSAVE\n_EXIT\n", "The block editor stays open.", false},
  };
  for (const auto& row : rows) {
    SetUp();
    const RunResult result = runScript(QByteArray(kAuthor) + row.tail);
    ASSERT_FALSE(result.timedOut) << row.tail << said(result).toStdString();
    EXPECT_EQ(result.exitCode, 0) << row.tail << said(result).toStdString();
    EXPECT_SAID(result, QString::fromLatin1(row.said)) << row.tail;
    if (!haveEzdxf())
      continue;
    const QStringList read = facts();
    EXPECT_EQ(hasLine(read, "graph Door "), row.graph) << row.tail << read.join('\n').toStdString();
    expectNoSessionLeft(read);
  }
}
// A batch run whose script ends with a changed session open asks nobody and says what became of
// the changes; the drawing it saved holds the block as it was.
TEST_F(BlockEditorSaveRunTest, AScriptThatEndsInASessionSaysWhatBecameOfItsChanges)
{
  const RunResult result = runScript(QByteArray(kAuthor) + "_QSAVE\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result,
              QStringLiteral("The program ends with the block editor open: the changes to block Door were not saved into it."));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts();
  EXPECT_FALSE(hasLine(read, "graph ")) << read.join('\n').toStdString();
  expectNoSessionLeft(read);
}

// Faults a user meets on the way: CBVISIBILITY on a block without a visibility element says so
// and the script goes on; a value set whose maximum is below its minimum is refused and the
// maximum asked again.
TEST_F(BlockEditorSaveRunTest, AMissingVisibilityElementAndAnInvertedValueSetLetTheScriptGoOn)
{
  const RunResult result = runScript("_EDITBLOCK\nDoor\nCBVISIBILITY\n"
                                     "CBELEMENT\nLinear\nValue\nIncrement\n5\n2\n8\n1\n0,0\n10,0\n5,-2\n2\n"
                                     "_CBCLOSE\nDiscard\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("No visibility element found"));
  EXPECT_SAID(result, QStringLiteral("The maximum value cannot be less than the minimum value."));
  EXPECT_EQ(said(result).count(QStringLiteral("Specify maximum value")), 2) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("The changes to block Door were discarded."));
}
// A damaged graph in a saved drawing: the stretch activity's record promises a longer payload
// than the file holds. Opening and saving the drawing keeps the graph's other elements and the
// damaged record as it came, so the block keeps its customization.
const char kDamage[] = R"(
import sys, re
path = sys.argv[1]
text = open(path, encoding='utf-8', newline='').read()
m = re.search(r'(\r?\n100\r?\nCVyCustBlockStretchAction\r?\n *90\r?\n)(\d+)', text)
if not m:
    print('no stretch record')
    sys.exit(0)
text = text[:m.start(2)] + str(int(m.group(2)) + 4000) + text[m.end(2):]
open(path, 'w', encoding='utf-8', newline='').write(text)
print('damaged', int(m.group(2)) + 4000)
)";

TEST_F(BlockEditorSaveRunTest, ADamagedElementRecordKeepsTheOtherElementsAndIsWrittenBackAsItCame)
{
  const RunResult made = runScript(QByteArray(kAuthor) + "_CBSAVE\n_CBCLOSE\n_QSAVE\n_EXIT\n");
  ASSERT_EQ(made.exitCode, 0) << said(made).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList damaged = runEzdxf(kDamage, {file(QStringLiteral("door.dxf"))});
  ASSERT_EQ(damaged.size(), 1) << damaged.join('\n').toStdString();
  ASSERT_TRUE(damaged[0].startsWith(QStringLiteral("damaged "))) << damaged[0].toStdString();
  const QString size = damaged[0].section(' ', 1);

  const RunResult again = runScript("_QSAVE\n_EXIT\n");
  ASSERT_FALSE(again.timedOut) << said(again).toStdString();
  EXPECT_EQ(again.exitCode, 0) << said(again).toStdString();
  const QStringList read = facts();
  EXPECT_TRUE(read.contains(QString::fromLatin1(kDoorGraph)))
    << read.join('\n').toStdString() << said(again).toStdString();
  QFile saved(file(QStringLiteral("door.dxf")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("\n100\r?\nCVyCustBlockStretchAction\r?\n *90\r?\n") + size +
                                 QStringLiteral("\r?\n"))
                .match(text)
                .hasMatch())
    << "the damaged record keeps its length " << size.toStdString();
}
// Every authoring entity the editor makes is on the current layer, as a line drawn there is: the
// element's, the activity's added to it, and those made anew for the saved elements when the
// block is edited again (the palette's Layer row shows that layer).
TEST_F(BlockEditorSaveRunTest, TheEditorsEntitiesAreOnTheCurrentLayerWhenMadeAndWhenTheBlockIsEditedAgain)
{
  // Prints "TAG KIND on LAYER" for each entity but the block's lines (a line of the script each).
  const QByteArray layers =
    "(defun layers (tag / ss i e) (setq ss (ssget \"_X\") i 0)"
    " (repeat (sslength ss) (setq e (entget (ssname ss i)))"
    " (if (/= (cdr (assoc 0 e)) \"LINE\")"
    " (princ (strcat \"\\n\" tag \" \" (cdr (assoc 0 e)) \" on \" (cdr (assoc 8 e)))))"
    " (setq i (1+ i))) (princ))\n";
  const QByteArray walls =
    "(entmake (list (cons 0 \"LAYER\") (cons 100 \"AcDbSymbolTableRecord\")"
    " (cons 100 \"AcDbLayerTableRecord\") (cons 2 \"Walls\") (cons 70 0) (cons 62 3)"
    " (cons 6 \"Continuous\")))\n(setvar \"CLAYER\" \"Walls\")\n";
  const RunResult result =
    runScript(walls + layers + QByteArray(kAuthor) +
              "(layers \"made\")\n_CBSAVE\n_CBCLOSE\n_EDITBLOCK\nDoor\n(layers \"again\")\n"
              "_CBCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  for (const char* when : {"made", "again"}) {
    QStringList seen;
    for (const QString& line : lines(said(result)))
      if (line.startsWith(QString::fromLatin1(when) + QLatin1Char(' ')))
        seen << line.section(QLatin1Char(' '), 1);
    seen.sort();
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(),
              "CUSTBLOCKLINEARPARAMETERENTITY on Walls|VY_BLOCK_LINEAR_GRIP_ENTITY on Walls|"
              "VY_BLOCK_LINEAR_GRIP_ENTITY on Walls|VY_BLOCK_STRETCH_ACTION_ENTITY on Walls")
      << when << "\n"
      << said(result).toStdString();
  }
}
} // namespace
