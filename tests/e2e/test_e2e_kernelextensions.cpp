// The program's extensions of the drawing libraries as a user reaches them: a drawing whose
// external references run in a circle opens and saves in a batch run with the circle reported
// once and nothing lost, a reference nothing inserts is detached as the drawing opens, PURGE
// keeps what the program and the drawing keep, AUDIT repairs MText font switches, a command that
// fails is written to the session's exception log only while DEBUGMODE has bit 0x40. Every saved
// drawing is read back by ezdxf.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

#include "DbBlockReference.h"
#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLayerTable.h"
#include "DbLayerTableRecord.h"
#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbXrefGraph.h"
#include "support/program/drawingrun.h"

namespace
{
using namespace noru::test;

// Builds small drawings in the test process with the drawing library, runs the program on them in
// a batch run, and compares what ezdxf reads from the file before and after. The helpers fill a
// database, save() writes it to the test folder, runScript() has the program open it, and facts()
// turns a saved file into lines to search. The scripts save over the same file, so anything to be
// compared with the starting state has to be read before the run. The last test looks at the
// session folder instead and does not need ezdxf.
class KernelExtensionsRunTest : public DrawingRunTest
{
protected:
  // Setting the database defaults puts the current layer on the entity, so a caller that wants
  // another layer must set it after this call.
  static void append(OdDbDatabase* db, const OdDbObjectId& space, OdDbEntity* entity)
  {
    entity->setDatabaseDefaults(db);
    OdDbBlockTableRecordPtr owner = space.safeOpenObject(OdDb::kForWrite);
    owner->appendOdDbEntity(entity);
  }
  static void insert(OdDbDatabase* db, const OdDbObjectId& block)
  {
    OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
    ref->setBlockTableRecord(block);
    append(db, db->getModelSpaceId(), ref);
  }
  // The path written is the full one in the test folder. With inserted false only the block
  // definition is added, which leaves a reference that nothing uses. The false passed to the
  // library asks for an attachment, not an overlay.
  void reference(OdDbDatabase* db, const QString& name, const wchar_t* blockName, bool inserted = true)
  {
    const OdDbObjectId block =
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(file(name).toUtf8().constData()), blockName, false);
    if (inserted)
      insert(db, block);
  }
  static OdDbObjectId layer(OdDbDatabase* db, const wchar_t* name)
  {
    OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(name);
    return layers->add(record);
  }
  static OdDbObjectId block(OdDbDatabase* db, const wchar_t* name)
  {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    // The block has to be in the table before its line is added, because append() opens the owner
    // through its id.
    const OdDbObjectId id = blocks->add(record);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    append(db, id, line);
    return id;
  }
  static void line(OdDbDatabase* db, const OdDbObjectId& onLayer)
  {
    OdDbLinePtr l = OdDbLine::createObject();
    l->setEndPoint(OdGePoint3d(5, 5, 0));
    l->setDatabaseDefaults(db);
    // Set after the defaults, which would otherwise put the current layer back.
    l->setLayer(onLayer);
    OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    ms->appendOdDbEntity(l);
  }
  static void mtext(OdDbDatabase* db, const wchar_t* contents)
  {
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setContents(contents);
    append(db, db->getModelSpaceId(), text);
  }
  // The lines have the form "layer Walls" or "insert Door". If the checker script cannot be
  // opened, the one line returned shows up in the message of the failed expectation.
  QStringList facts(const QString& name)
  {
    QFile checker(QStringLiteral(NORU_KERNELEXTENSIONS_CHECKER));
    if (!checker.open(QIODevice::ReadOnly))
      return {QStringLiteral("no checker")};
    return runEzdxf(checker.readAll().constData(), {file(name)});
  }
  RunResult runScript(const QByteArray& script, const QString& drawing)
  {
    write(QStringLiteral("run.scr"), script);
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), file(drawing)},
               bounded());
  }
  // Both streams are joined, so a test does not depend on which one a message went to.
  static QString said(const RunResult& result) { return result.out + result.err; }
};

// A fact must equal a whole line, so "layer 0" is not met by a longer layer name. The facts
// argument is evaluated again when the check fails: a call to facts() passed here then runs the
// checker twice.
#define EXPECT_FACT(facts, fact) \
  EXPECT_TRUE((facts).contains(fact)) << (fact).toStdString() << " in\n" << (facts).join('\n').toStdString()
// This also holds for an empty list, so pair it with a fact that must be present, such as "errors
// 0".
#define EXPECT_NO_FACT(facts, fact) \
  EXPECT_FALSE((facts).contains(fact)) << (fact).toStdString() << " in\n" << (facts).join('\n').toStdString()

TEST_F(KernelExtensionsRunTest, ACircleOfReferencesIsReportedOnceAndTheDrawingKeepsEverything)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // A.dxf references B.dxf, which references A.dxf again; the plan inserts A, and holds a
  // reference to part.dxf that nothing inserts.
  OdDbDatabasePtr b = newDrawing();
  // A.dxf is not saved yet at this point. In a circle one of the two files has to name the other
  // before it exists.
  reference(b, QStringLiteral("A.dxf"), L"A");
  save(b, QStringLiteral("B.dxf"));
  OdDbDatabasePtr a = newDrawing();
  reference(a, QStringLiteral("B.dxf"), L"B");
  save(a, QStringLiteral("A.dxf"));
  // part.dxf is a real file, so its reference goes because nothing inserts it and not because its
  // target is missing.
  OdDbDatabasePtr part = newDrawing();
  save(part, QStringLiteral("part.dxf"));
  OdDbDatabasePtr plan = newDrawing();
  reference(plan, QStringLiteral("A.dxf"), L"A");
  reference(plan, QStringLiteral("part.dxf"), L"Unused", false);
  line(plan, layer(plan, L"Walls"));
  save(plan, QStringLiteral("plan.dxf"));
  // Shows that the reference was in the file before the run; without this its absence at the end
  // would prove nothing.
  EXPECT_FACT(facts(QStringLiteral("plan.dxf")), QStringLiteral("block Unused ") + file(QStringLiteral("part.dxf")));

  const RunResult result = runScript("_QSAVE\n_EXIT\n", QStringLiteral("plan.dxf"));
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_FALSE(result.timedOut);
  // The way round is plan, A, B and A again. Exactly one message is wanted over both streams, so a
  // repeat on meeting A again would fail here.
  EXPECT_EQ(said(result).count(QStringLiteral("Error: Xref \"A\" contains circular reference")), 1)
    << said(result).toStdString();
  const QStringList got = facts(QStringLiteral("plan.dxf"));
  EXPECT_FACT(got, QStringLiteral("errors 0"));
  EXPECT_FACT(got, QStringLiteral("block A ") + file(QStringLiteral("A.dxf")));
  EXPECT_FACT(got, QStringLiteral("insert A"));
  EXPECT_FACT(got, QStringLiteral("line Walls"));
  // The reference that nothing inserts was detached as the drawing opened.
  EXPECT_NO_FACT(got, QStringLiteral("block Unused ") + file(QStringLiteral("part.dxf")));
}

TEST_F(KernelExtensionsRunTest, PurgeErasesWhatNothingUsesAndKeepsTheDrawingsOwnDictionaries)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  OdDbDatabasePtr db = newDrawing();
  // Each kind comes as a pair, one unused and one used: the layers Unused and Walls, the blocks
  // Lonely and Door.
  layer(db, L"Unused");
  line(db, layer(db, L"Walls"));
  block(db, L"Lonely");
  insert(db, block(db, L"Door"));
  save(db, QStringLiteral("purge.dxf"));
  const QStringList before = facts(QStringLiteral("purge.dxf"));
  EXPECT_FACT(before, QStringLiteral("layer Unused"));
  EXPECT_FACT(before, QStringLiteral("block Lonely"));

  const RunResult result = runScript("_PURGE\n_QSAVE\n_EXIT\n", QStringLiteral("purge.dxf"));
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  // Only the end of the message is matched, so the number of objects a new drawing gives up does
  // not matter.
  EXPECT_TRUE(said(result).contains(QStringLiteral("objects purged."))) << said(result).toStdString();
  const QStringList got = facts(QStringLiteral("purge.dxf"));
  EXPECT_FACT(got, QStringLiteral("errors 0"));
  EXPECT_NO_FACT(got, QStringLiteral("layer Unused"));
  EXPECT_NO_FACT(got, QStringLiteral("block Lonely"));
  EXPECT_FACT(got, QStringLiteral("layer Walls"));
  EXPECT_FACT(got, QStringLiteral("layer 0"));
  EXPECT_FACT(got, QStringLiteral("block Door"));
  EXPECT_FACT(got, QStringLiteral("insert Door"));
  EXPECT_FACT(got, QStringLiteral("line Walls"));
  // The named object dictionary keeps every entry it had.
  for (const QString& fact : before.filter(QRegExp(QStringLiteral("^dictionary "))))
    EXPECT_FACT(got, fact);
  // With no dictionary lines the loop above would pass without checking anything.
  EXPECT_FALSE(before.filter(QRegExp(QStringLiteral("^dictionary "))).isEmpty());
}

// What purging frees is purged in the same run: the block Outer, which nothing inserts, holds the
// only insert of Inner and the only line on the layer Hidden, whose linetype Dashes nothing else
// uses. One PURGE removes the four; what the drawing uses stays.
TEST_F(KernelExtensionsRunTest, OnePurgeRemovesWhatPurgingFrees)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  OdDbDatabasePtr db = newDrawing();
  OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLinetypeTableRecordPtr dashes = OdDbLinetypeTableRecord::createObject();
  dashes->setName(L"Dashes");
  // The number of dashes comes first, since the indexes set next must lie within it. A dash of 0.5
  // and a gap of 0.25 (negative) give the pattern length 0.75.
  dashes->setNumDashes(2);
  dashes->setDashLengthAt(0, 0.5);
  dashes->setDashLengthAt(1, -0.25);
  dashes->setPatternLength(0.75);
  const OdDbObjectId dashesId = linetypes->add(dashes);
  // Closes the table, so it is not held open for writing while the rest is built and saved.
  linetypes.release();
  const OdDbObjectId hidden = layer(db, L"Hidden");
  {
    OdDbLayerTableRecordPtr record = hidden.safeOpenObject(OdDb::kForWrite);
    record->setLinetypeObjectId(dashesId);
  }
  const OdDbObjectId inner = block(db, L"Inner");
  const OdDbObjectId outer = block(db, L"Outer");
  // Made by hand because insert() places references in model space only, and this one belongs
  // inside Outer.
  OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
  nested->setBlockTableRecord(inner);
  append(db, outer, nested);
  OdDbLinePtr onHidden = OdDbLine::createObject();
  onHidden->setEndPoint(OdGePoint3d(2, 0, 0));
  append(db, outer, onHidden);
  // Must follow append(), which resets the layer. Set earlier, it would be lost, and Hidden would
  // be unused from the start instead of being freed by purging Outer.
  onHidden->setLayer(hidden);
  line(db, layer(db, L"Walls"));
  insert(db, block(db, L"Door"));
  save(db, QStringLiteral("chain.dxf"));
  const QStringList before = facts(QStringLiteral("chain.dxf"));
  for (const char* fact : {"block Outer", "block Inner", "layer Hidden", "linetype Dashes"})
    EXPECT_FACT(before, QString::fromLatin1(fact));

  // Purging takes three rounds here: Outer goes first, which frees Inner and Hidden, and only when
  // Hidden is gone is Dashes unused. A single pass would leave some of them in the file.
  const RunResult result = runScript("_PURGE\n_QSAVE\n_EXIT\n", QStringLiteral("chain.dxf"));
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_FALSE(result.timedOut);
  const QStringList got = facts(QStringLiteral("chain.dxf"));
  EXPECT_FACT(got, QStringLiteral("errors 0"));
  for (const char* fact : {"block Outer", "block Inner", "layer Hidden", "linetype Dashes"})
    EXPECT_NO_FACT(got, QString::fromLatin1(fact));
  for (const char* fact : {"layer Walls", "line Walls", "block Door", "insert Door", "layer 0"})
    EXPECT_FACT(got, QString::fromLatin1(fact));
}

TEST_F(KernelExtensionsRunTest, AuditRepairsTrueTypeSwitchesToShxFontsWhenAskedTo)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  OdDbDatabasePtr db = newDrawing();
  // In MText \f switches to a TrueType font and \F to an SHX font, so the first text names an SHX
  // file with the wrong switch. The second is a proper TrueType switch and must come through
  // untouched.
  mtext(db, L"\\fArial.shx;abc");
  mtext(db, L"\\fArial|b0;keep");
  save(db, QStringLiteral("audit.dxf"));

  // Without fixing the drawing stays as it was.
  RunResult result = runScript("_AUDIT\nNo\n_QSAVE\n_EXIT\n", QStringLiteral("audit.dxf"));
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  // One of the two texts is counted, so the proper switch is not taken for a fault.
  EXPECT_TRUE(said(result).contains(QStringLiteral("1 MText contents to fix."))) << said(result).toStdString();
  EXPECT_FACT(facts(QStringLiteral("audit.dxf")), QStringLiteral("mtext \\fArial.shx;abc"));

  // Works on the file the first run saved, which still holds the fault because that run was told
  // not to fix.
  result = runScript("_AUDIT\nYes\n_QSAVE\n_EXIT\n", QStringLiteral("audit.dxf"));
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_TRUE(said(result).contains(QStringLiteral("1 MText contents fixed."))) << said(result).toStdString();
  const QStringList got = facts(QStringLiteral("audit.dxf"));
  EXPECT_FACT(got, QStringLiteral("errors 0"));
  // The comparison is case sensitive, and the letter of the switch is the only difference from the
  // text before.
  EXPECT_FACT(got, QStringLiteral("mtext \\FArial.shx;abc"));
  EXPECT_FACT(got, QStringLiteral("mtext \\fArial|b0;keep"));
}
TEST_F(KernelExtensionsRunTest, AFailedCommandIsLoggedInTheSessionOnlyWithTheDiagnosticBit)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("plain.dxf"));
  const QStringList addIn = {QStringLiteral("-ld"), QStringLiteral("NoruTestFailing.tx")};
  // Does what runScript() does, with the add-in's switch put before the script; the add-in
  // supplies the command that fails.
  auto runWith = [&](const QByteArray& script) {
    write(QStringLiteral("run.scr"), script);
    return run(QStringList{QStringLiteral("-nologo")} + addIn +
                 QStringList{QStringLiteral("-b"), QStringLiteral("run.scr"), file(QStringLiteral("plain.dxf"))},
               bounded());
  };
  // Without the bit the failure leaves no log.
  RunResult result = runWith("NORUTESTFAIL\n_EXIT\n");
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  QString session = goodSession();
  // An empty folder name would make the next check look for the log in the root directory, where
  // its absence would pass for success.
  ASSERT_FALSE(session.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(session + QStringLiteral("/noru_exceptions.log")));
  // Clears the first run's session, so the one found next belongs to the second run.
  QDir(sessions()).removeRecursively();

  // 64 is the bit 0x40. It is set in the script ahead of the failing command, so it is on when the
  // failure happens.
  result = runWith("_SETVAR\nDEBUGMODE\n64\nNORUTESTFAIL\n_EXIT\n");
  EXPECT_FALSE(result.timedOut) << said(result).toStdString();
  session = goodSession();
  ASSERT_FALSE(session.isEmpty());
  const QString log = session + QStringLiteral("/noru_exceptions.log");
  ASSERT_TRUE(QFileInfo::exists(log)) << said(result).toStdString();
  // Trimming drops the line end, so this compares the end of the log's last entry: a tab, then the
  // message.
  EXPECT_TRUE(read(log).trimmed().endsWith(QStringLiteral("\tThe test command failed"))) << read(log).toStdString();
  struct stat info;
  ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &info), 0);
  // The mask drops the file type bits. What is left must be read and write for the owner and
  // nothing for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}
} // namespace
