// Customizable blocks in the running program. A test module loaded with "-ld" does what the
// customizable-blocks module does at its start (the classes, the block service, the clone
// reactor) and makes a master with an instance block shown by one reference. COPY and WBLOCK are
// the program's own commands; the drawings they leave are read back by ezdxf.
#include <gtest/gtest.h>

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "custblocksrun.h"

namespace
{
using namespace noru::test;

// Blocks, references and the storage's entries ("entry BLOCK master MASTER graph owned|shared").
const char kCustomBlocks[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
names = {r.dxf.handle: r.dxf.name for r in doc.block_records}
for b in doc.blocks:
    if not b.name.lower().startswith("*model") and not b.name.lower().startswith("*paper"):
        print("block", b.name)
for e in doc.modelspace():
    if e.dxftype() == "INSERT":
        print("insert", e.dxf.name)
print("stored", "VY_CUST_BLOCK_DATA" in doc.rootdict)
graphs = 0
for o in doc.objects:
    if o.dxftype() == "VY_BLOCK_GRAPH":
        graphs += 1
    if o.dxftype() != "VY_BLOCK_STORAGE":
        continue
    tags = [t for sub in o.xtags.subclasses[1:] for t in sub]
    values = [t for t in tags if t.code in (330, 360, 90)]
    count = values[2].value
    rest = values[3:]
    for i in range(count):
        block, master, graph = rest[i * 4], rest[i * 4 + 1], rest[i * 4 + 2]
        print("entry", names.get(block.value, "?"), "master", names.get(master.value, "?"),
              "graph", "owned" if graph.code == 360 else "shared")
print("graphs", graphs)
)";

class CustBlocksRunTest : public CustBlocksModuleRunTest
{
protected:
  // A drawing with plain blocks of the given names.
  void drawingWith(const QString& name, const QStringList& blocks)
  {
    OdDbDatabasePtr db = newDrawing();
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    for (const QString& block : blocks) {
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
      record->setName(OdString(block.toStdWString().c_str()));
      table->add(record);
    }
    table.release();
    save(db, name);
  }
  static QStringList facts(const QString& path)
  {
    return runEzdxf(kCustomBlocks, {path});
  }
  static QString instanceName(const RunResult& result)
  {
    const QString out = said(result);
    const int at = out.indexOf(QStringLiteral(" instance "));
    if (at < 0)
      return QString();
    return out.mid(at + 10).section(QLatin1Char('\n'), 0, 0).trimmed();
  }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" << said(result).toStdString()
#define EXPECT_FACT(list, text) \
  EXPECT_TRUE((list).contains(text)) << QString(text).toStdString() << " in\n" << (list).join('\n').toStdString()

TEST_F(CustBlocksRunTest, ACopiedReferenceKeepsItsInstanceBlockAndGraph)
{
  drawingWith(QStringLiteral("copy.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\n_COPY\n_L\n\n0,0\n20,0\n40,0\n\n"
                                     "NORUTESTCUSTINFO\n_QSAVE\n_EXIT\n",
                                     QStringLiteral("copy.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  const QString instance = instanceName(result);
  ASSERT_TRUE(instance.startsWith(QLatin1Char('*'))) << said(result).toStdString();
  for (int n = 1; n <= 3; ++n)
    EXPECT_SAID(result, QStringLiteral("reference %1 block %2 custom yes master Window").arg(n).arg(instance));
  EXPECT_FALSE(said(result).contains(QStringLiteral("reference 4"))) << said(result).toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts(file(QStringLiteral("copy.dxf")));
  EXPECT_EQ(read.count(QStringLiteral("insert %1").arg(instance)), 3) << read.join('\n').toStdString();
  EXPECT_FACT(read, QStringLiteral("stored True"));
  EXPECT_FACT(read, QStringLiteral("entry Window master Window graph owned"));
  EXPECT_FACT(read, QStringLiteral("entry %1 master Window graph shared").arg(instance));
  EXPECT_FACT(read, QStringLiteral("graphs 1"));
}

TEST_F(CustBlocksRunTest, AWrittenBlockReferenceBringsMasterInstanceAndGraph)
{
  drawingWith(QStringLiteral("source.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\n_WBLOCK\npart.dxf\n\n5,5\n_L\n\n\n_QSAVE\n_EXIT\n",
                                     QStringLiteral("source.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Written to"));

  // The new drawing, opened by the program with the module loaded: the reference is customizable.
  // (A drawing named on the command line opens before the modules of -ld load.)
  write(QStringLiteral("info.scr"),
        "_OPEN\n" + file(QStringLiteral("part.dxf")).toUtf8() + "\nNORUTESTCUSTINFO\n_EXIT\n");
  const RunResult reopened =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
         QStringLiteral("-b"), QStringLiteral("info.scr")},
        bounded());
  ASSERT_FALSE(reopened.timedOut) << said(reopened).toStdString();
  EXPECT_SAID(reopened, QStringLiteral("reference 1 block *"));
  EXPECT_SAID(reopened, QStringLiteral("custom yes master Window"));

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts(file(QStringLiteral("part.dxf")));
  EXPECT_FACT(read, QStringLiteral("block Window"));
  EXPECT_FACT(read, QStringLiteral("stored True"));
  EXPECT_FACT(read, QStringLiteral("entry Window master Window graph owned"));
  EXPECT_FACT(read, QStringLiteral("graphs 1"));
  QString instance;
  for (const QString& line : read)
    if (line.startsWith(QStringLiteral("insert ")))
      instance = line.mid(7);
  ASSERT_TRUE(instance.startsWith(QLatin1Char('*'))) << read.join('\n').toStdString();
  EXPECT_FACT(read, QStringLiteral("entry %1 master Window graph shared").arg(instance));
}

TEST_F(CustBlocksRunTest, AnInstanceLeavesItsFamilyUnderItsMastersNextFreeName)
{
  struct Case
  {
    const char* master;
    QStringList taken;
    const char* expected;
  };
  const Case cases[] = {
    {"Window", {}, "Window1"},
    {"Window", {QStringLiteral("Window1"), QStringLiteral("Window2")}, "Window3"},
    {"7", {}, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    drawingWith(QStringLiteral("strip.dxf"), c.taken);
    const RunResult result =
      runScript(QByteArray("NORUTESTCUSTBLOCK\n") + c.master + "\nNORUTESTSTRIPINSTANCES\nNORUTESTCUSTINFO\n_QSAVE\n_EXIT\n",
                QStringLiteral("strip.dxf"));
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
    EXPECT_SAID(result, QStringLiteral(" as %1 ok").arg(QLatin1String(c.expected)));
    EXPECT_SAID(result, QStringLiteral("reference 1 block %1 custom no master -").arg(QLatin1String(c.expected)));
    if (!haveEzdxf())
      continue;
    const QStringList read = facts(file(QStringLiteral("strip.dxf")));
    EXPECT_FACT(read, QStringLiteral("insert %1").arg(QLatin1String(c.expected)));
    EXPECT_FACT(read, QStringLiteral("block %1").arg(QLatin1String(c.expected)));
    EXPECT_FACT(read, QStringLiteral("entry %1 master %1 graph owned").arg(QLatin1String(c.master)));
    EXPECT_EQ(read.filter(QStringLiteral("entry ")).size(), 1) << read.join('\n').toStdString();
  }
}
} // namespace

namespace
{
// The test block window of a block-editing session: a second drawing, active while it is shown,
// holding one reference of the edited block under the block's name, customizable as the edited
// block is, left unmodified; closing it
// makes the edited drawing active again.
TEST_F(CustBlocksRunTest, TheTestBlockWindowShowsTheEditedBlockInADrawingOfItsOwn)
{
  drawingWith(QStringLiteral("edited.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\nNORUTESTBEDIT\nWindow\nNORUTESTTESTWINDOW\n"
                                     "NORUTESTCUSTINFO\nNORUTESTCLOSEWINDOW\nNORUTESTCUSTINFO\n_EXIT\nN\n",
                                     QStringLiteral("edited.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("editing yes"));
  EXPECT_SAID(result, QStringLiteral("test window 2 documents, shown: yes"));
  const QString out = said(result);
  const int shown = out.indexOf(QStringLiteral("shown: yes"));
  const int closed = out.indexOf(QStringLiteral("closed test window"));
  ASSERT_GT(closed, shown) << out.toStdString();
  const QString inWindow = out.mid(shown, closed - shown);
  // The clone reactor carries the block's customization into the window's drawing.
  EXPECT_TRUE(inWindow.contains(QStringLiteral("reference 1 block Window custom yes master Window")))
    << out.toStdString();
  EXPECT_FALSE(inWindow.contains(QStringLiteral("reference 2"))) << out.toStdString();
  const QString after = out.mid(closed);
  EXPECT_TRUE(after.contains(QStringLiteral("reference 1 block *"))) << "the edited drawing is active again\n"
                                                                      << out.toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("custom yes master Window"))) << out.toStdString();
  // Only the edited drawing has changes to save; the test window's drawing has none.
  EXPECT_EQ(out.count(QStringLiteral("Save changes to")), 1) << out.toStdString();
}
} // namespace

namespace
{
// A property of a copied reference set through the reference's property: that reference alone
// gets a block of its own with the value, which the saved drawing keeps when it is opened again.
TEST_F(CustBlocksRunTest, AReferencePropertySetInTheProgramStaysWithThatReference)
{
  drawingWith(QStringLiteral("props.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\n_COPY\n_L\n\n0,0\n20,0\n\n"
                                     "NORUTESTPROPERTIES\n25\nNORUTESTCUSTINFO\n_QSAVE\n_EXIT\n",
                                     QStringLiteral("props.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("type 5001 units 2 value 10"));
  EXPECT_SAID(result, QStringLiteral("set yes now 25"));
  const QString out = said(result);
  const QString first = out.section(QStringLiteral("reference 1 block "), 1).section(QLatin1Char(' '), 0, 0);
  const QString second = out.section(QStringLiteral("reference 2 block "), 1).section(QLatin1Char(' '), 0, 0);
  ASSERT_TRUE(first.startsWith(QLatin1Char('*')) && second.startsWith(QLatin1Char('*'))) << out.toStdString();
  EXPECT_NE(first, second) << "the changed reference has a block of its own";

  write(QStringLiteral("again.scr"),
        "_OPEN\n" + file(QStringLiteral("props.dxf")).toUtf8() + "\nNORUTESTPROPERTIES\n25\n_EXIT\nN\n");
  const RunResult again =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
         QStringLiteral("-b"), QStringLiteral("again.scr")},
        bounded());
  ASSERT_FALSE(again.timedOut) << said(again).toStdString();
  EXPECT_SAID(again, QStringLiteral("type 5001 units 2 value 25"));

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = facts(file(QStringLiteral("props.dxf")));
  EXPECT_FACT(read, QStringLiteral("entry %1 master Window graph shared").arg(first));
  EXPECT_FACT(read, QStringLiteral("entry %1 master Window graph shared").arg(second));
}

// The developer API's property set refuses distances past the coordinate bound either way: the
// reference keeps its value.
TEST_F(CustBlocksRunTest, AReferencePropertyPastTheCoordinateBoundIsRefused)
{
  for (const char* huge : {"1e300", "-1e300", "2e10"}) {
    drawingWith(QStringLiteral("huge.dxf"), {});
    const RunResult result = runScript(QByteArray("NORUTESTCUSTBLOCK\nWindow\nNORUTESTPROPERTIES\n") + huge +
                                         "\nNORUTESTPROPERTIES\n12\n_QSAVE\n_EXIT\n",
                                       QStringLiteral("huge.dxf"));
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_SAID(result, QStringLiteral("set no now 10"));
    // A sound value is still taken afterwards.
    EXPECT_SAID(result, QStringLiteral("set yes now 12"));
  }
}
} // namespace

namespace
{
QString lineWith(const QString& out, const QString& start)
{
  const int at = out.indexOf(start);
  return at < 0 ? QString() : out.mid(at).section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The test block window is titled after the block and shows the reference-edit background of the
// profile; its close, asked for inside the script, is done before the script's next line and the
// run ends by itself at the script's end.
TEST_F(CustBlocksRunTest, TheTestBlockWindowIsTitledAfterTheBlockAndClosesWithinTheScript)
{
  drawingWith(QStringLiteral("edited.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\nNORUTESTBEDIT\nWindow\nNORUTESTTESTWINDOW\n"
                                     "NORUTESTWINDOWLOOK\nNORUTESTCLOSEWINDOW\nNORUTESTCUSTINFO\n_QSAVE\n",
                                     QStringLiteral("edited.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  const QString out = said(result);
  const QString look = lineWith(out, QStringLiteral("window title "));
  ASSERT_FALSE(look.isEmpty()) << out.toStdString();
  EXPECT_TRUE(look.startsWith(QStringLiteral("window title Test Block Window - Window background "))) << look.toStdString();
  const QString background = look.section(QStringLiteral(" background "), 1).section(QLatin1Char(' '), 0, 0);
  const QString refedit = look.section(QStringLiteral(" refedit "), 1).section(QLatin1Char(' '), 0, 0);
  const QString model = look.section(QStringLiteral(" model "), 1).section(QLatin1Char(' '), 0, 0);
  EXPECT_EQ(background, refedit) << look.toStdString();
  EXPECT_NE(background, model) << "the profile's colours differ, so the window's is the reference edit's";
  const QString after = out.mid(out.indexOf(QStringLiteral("closed test window")));
  EXPECT_TRUE(after.contains(QStringLiteral("documents 1"))) << "the window is closed before the next line\n"
                                                             << out.toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("reference 1 block *"))) << out.toStdString();
}

// An anonymous block (an instance block) has no usable name: the window takes the name the block
// editor shows (BEDITNAME). Detached, it stays an ordinary drawing with the model background.
TEST_F(CustBlocksRunTest, ATestWindowOfAnAnonymousBlockTakesTheEditorsNameAndDetachedTheModelBackground)
{
  drawingWith(QStringLiteral("edited.dxf"), {});
  const RunResult result =
    runScript("NORUTESTCUSTBLOCK\nWindow\nNORUTESTEDITORNAME\nDoor\nNORUTESTBEDIT\n.\nNORUTESTTESTWINDOW\n"
              "NORUTESTWINDOWLOOK\nNORUTESTDETACHWINDOW\nNORUTESTWINDOWLOOK\nNORUTESTCUSTINFO\n",
              QStringLiteral("edited.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  const QString out = said(result);
  EXPECT_SAID(result, QStringLiteral("test window 2 documents, shown: yes"));
  const QString shown = lineWith(out, QStringLiteral("window title "));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("window title Test Block Window - Door background "))) << out.toStdString();
  // The block keeps its own name in the window's drawing, as the window is titled.
  const QString detached = lineWith(out.mid(out.indexOf(QStringLiteral("detached test window"))),
                                    QStringLiteral("window title "));
  ASSERT_FALSE(detached.isEmpty()) << out.toStdString();
  const QString background = detached.section(QStringLiteral(" background "), 1).section(QLatin1Char(' '), 0, 0);
  const QString model = detached.section(QStringLiteral(" model "), 1).section(QLatin1Char(' '), 0, 0);
  EXPECT_EQ(background, model) << detached.toStdString();
  // The detached window is still open, the active drawing, holding its one reference.
  const QString info = out.mid(out.indexOf(QStringLiteral("detached test window")));
  EXPECT_TRUE(info.contains(QStringLiteral("documents 2"))) << out.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("reference 1 block Door custom yes"))) << out.toStdString();
}

// Switching the shown block's visibility state empties the main selection.
TEST_F(CustBlocksRunTest, SwitchingTheVisibilityStateEmptiesTheMainSelection)
{
  drawingWith(QStringLiteral("states.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\nNORUTESTSTATES\nNORUTESTVISIBILITY\n1\n"
                                     "NORUTESTVISIBILITY\n0\n",
                                     QStringLiteral("states.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("states made"));
  EXPECT_SAID(result, QStringLiteral("state 1 of 2, picked 1, left 0"));
  EXPECT_SAID(result, QStringLiteral("state 0 of 2, picked 1, left 0"));
}

// WBLOCK told to delete what it wrote: the reference leaves the drawing once the new drawing,
// with master and instance, is written.
TEST_F(CustBlocksRunTest, AWrittenReferenceToldToGoLeavesTheDrawingAndLivesInTheNewOne)
{
  drawingWith(QStringLiteral("source.dxf"), {});
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nWindow\n_WBLOCK\npart.dxf\n\n5,5\n_L\n\n_Delete\n"
                                     "NORUTESTCUSTINFO\n_QSAVE\n",
                                     QStringLiteral("source.dxf"));
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Written to"));
  EXPECT_FALSE(said(result).contains(QStringLiteral("reference 1 block"))) << said(result).toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList left = facts(file(QStringLiteral("source.dxf")));
  EXPECT_TRUE(left.filter(QStringLiteral("insert ")).isEmpty()) << left.join('\n').toStdString();
  const QStringList written = facts(file(QStringLiteral("part.dxf")));
  EXPECT_EQ(written.filter(QStringLiteral("insert *")).size(), 1) << written.join('\n').toStdString();
  EXPECT_FACT(written, QStringLiteral("entry Window master Window graph owned"));
}
} // namespace
