// The block editor's element, activity, visibility and action-bar commands in batch runs of the
// program with its customizable-blocks module, inside a _BEDIT session, answered by the script;
// what they made is read back from the saved drawing by ezdxf.
#include <gtest/gtest.h>

#include "custblocksrun.h"

#include <QMap>

namespace
{
using namespace noru::test;

// "graph KIND N" for the edited block's parameter, grip and action nodes and "entities KIND N"
// for its authoring entities, kinds written alike ("linearparameter", "moveaction").
const char kCounts[] = R"(
import sys, collections, re
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
names = {r.dxf.handle: r.dxf.name for r in doc.block_records}
def kind(text):
    text = re.sub(r'^(CVyCustBlock|CUSTBLOCK|VY_BLOCK_)', '', text)
    return re.sub(r'(_?ENTITY)$', '', text).replace('_', '').lower()
for o in doc.objects:
    if o.dxftype() != 'VY_BLOCK_GRAPH':
        continue
    subclasses = o.xtags.subclasses
    block = names.get(next((t.value for t in subclasses[1] if t.code == 330), None))
    if sys.argv[2] != '*' and block != sys.argv[2]:
        continue
    print('block', block)
    nodes = collections.Counter()
    for sc in subclasses[2:]:
        name = sc[0].value
        if name.startswith('CVyCustBlock') and re.search(r'(Parameter|Grip|Action)$', name):
            nodes[kind(name)] += 1
    for k, n in sorted(nodes.items()):
        print('graph', k, n)
    entities = collections.Counter()
    for e in doc.blocks.get(block):
        if e.dxftype().startswith(('CUSTBLOCK', 'VY_BLOCK_')):
            entities[kind(e.dxftype())] += 1
    for k, n in sorted(entities.items()):
        print('entities', k, n)
)";

class CustBlockEditorCommandsRunTest : public CustBlocksModuleRunTest
{
protected:
  RunResult runScript(const QByteArray& script)
  {
    OdDbDatabasePtr db = newDrawing();
    save(db, QStringLiteral("edit.dxf"));
    return CustBlocksModuleRunTest::runScript(script, QStringLiteral("edit.dxf"));
  }
  // The counts of the saved drawing's block.
  QMap<QString, int> counts(const QString& block)
  {
    QMap<QString, int> found;
    for (const QString& line : runEzdxf(kCounts, {file(QStringLiteral("edit.dxf")), block})) {
      const QStringList words = line.split(' ');
      if (words.size() == 3)
        found[words[0] + ' ' + words[1]] = words[2].toInt();
    }
    return found;
  }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" << said(result).toStdString()

// A Linear element from its points with "2" at the grip count, then a Move activity on it picked
// by a point, following its second point and moving the block's line.
TEST_F(CustBlockEditorCommandsRunTest, ElementThenActivityByAPickAreAddedToTheEditedBlock)
{
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\nCBELEMENT\nLinear\n0,10\n10,10\n5,12\n2\n"
                                     "CBACTIVITY\n10,10\nMove\n10,10\n5,0\n\nNORUTESTSTEP\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Specify grip count [0/1/2] <2>"));
  EXPECT_SAID(result, QStringLiteral("Specify activity type [pattErn/Move/Scale/sTretch]"));
  EXPECT_SAID(result, QStringLiteral("node 2 LinearParameter 0.000,10.000"));
  EXPECT_SAID(result, QStringLiteral("LinearGrip 10.000,10.000"));
  EXPECT_SAID(result, QStringLiteral("LinearGrip 0.000,10.000"));
  EXPECT_FALSE(said(result).contains(QStringLiteral("failed"))) << said(result).toStdString();
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QMap<QString, int> saved = counts(QStringLiteral("*"));
  EXPECT_EQ(saved.value(QStringLiteral("graph linearparameter")), 2);
  EXPECT_EQ(saved.value(QStringLiteral("graph lineargrip")), 2);
  EXPECT_EQ(saved.value(QStringLiteral("graph moveaction")), 1);
  EXPECT_EQ(saved.value(QStringLiteral("entities moveaction")), 1);
}

// Element sets: a Rotation takes only Rotate, which follows no point, so no count is asked and
// one activity is made; a Linear with Move asks Single/Pair and Pair puts one Move on each grip.
TEST_F(CustBlockEditorCommandsRunTest, ElementSetsMakeOneActivityPerGrip)
{
  const struct
  {
    const char* answers;
    const char* action;
    int actions;
    bool asksCount;
  } rows[] = {
    {"Rotation\n30,30\n2\n90\n\n", "graph rotateaction", 1, false},
    {"Linear\nMove\nPair\n0,10\n10,10\n5,12\n", "graph moveaction", 2, true},
    {"Linear\nMove\nSingle\n0,10\n10,10\n5,12\n", "graph moveaction", 1, true},
  };
  for (const auto& row : rows) {
    const RunResult result = runScript(QByteArray("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\nCBELEMENTSET\n") +
                                       row.answers + "_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_EQ(said(result).contains(QStringLiteral("Specify number of activities to create [Single/Pair]")),
              row.asksCount)
      << row.answers << said(result).toStdString();
    EXPECT_FALSE(said(result).contains(QStringLiteral("/Box]"))) << said(result).toStdString();
    if (!haveEzdxf())
      continue;
    const QMap<QString, int> saved = counts(QStringLiteral("*"));
    EXPECT_EQ(saved.value(QString::fromLatin1(row.action)), row.actions) << row.answers;
  }
}

// -CBVISIBILITY: a new state shown for everything becomes the current one and is listed as
// active; bad names are refused and asked again; the current state cannot be deleted, another
// can.
TEST_F(CustBlockEditorCommandsRunTest, VisibilityStatesOnTheCommandLine)
{
  const RunResult result = runScript(
    "NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\n-CBVISIBILITY\nCBELEMENT\nVisibility\n40,40\n\n"
    "-CBVISIBILITY\nNew\nClosed\n_Show\n-CBVISIBILITY\nSet\n?\nClosed\n"
    "-CBVISIBILITY\nNew\n   \nclosed\nOpen\n_Current\n-CBVISIBILITY\nSet\nAjar\n?\nClosed\n"
    "-CBVISIBILITY\nDelete\nClosed\n-CBVISIBILITY\nDelete\nOpen\n-CBVISIBILITY\nSet\n?\nClosed\n"
    "CBELEMENT\nVisibility\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  const QString out = said(result);
  EXPECT_SAID(result, QStringLiteral("No visibility parameter found"));
  const int listed = out.indexOf(QStringLiteral("Defined Visibility States:"));
  ASSERT_GE(listed, 0) << out.toStdString();
  EXPECT_TRUE(out.mid(listed).startsWith(QStringLiteral("Defined Visibility States:\n  \"Closed\" (active)")))
    << out.toStdString();
  EXPECT_SAID(result, QStringLiteral("Name must not be empty."));
  EXPECT_SAID(result, QStringLiteral("Visibility state closed already exists."));
  EXPECT_SAID(result, QStringLiteral("The visibility state Ajar does not exist."));
  // Open is current once made; Set makes Closed current again, so Delete of Closed is refused and
  // Open goes.
  EXPECT_SAID(result, QStringLiteral("\"Closed\"\n  \"Open\" (active)"));
  EXPECT_SAID(result, QStringLiteral("Cannot delete the active visibility state."));
  const int last = out.lastIndexOf(QStringLiteral("Defined Visibility States:"));
  EXPECT_FALSE(out.mid(last).contains(QStringLiteral("\"Open\""))) << out.toStdString();
  // The visibility element is unique in a block.
  EXPECT_SAID(result, QStringLiteral("Visibility parameter already exists in block definition."));
}

// The action-bar commands that work on an icon's activity only explain themselves when typed.
TEST_F(CustBlockEditorCommandsRunTest, ActivityIconCommandsTypedWriteTheShortcutMenuMessage)
{
  const RunResult result = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nCBRENAMEACTIVITY\nCBREMOVEACTIVITY\n"
                                     "NORUTESTSTEP\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  for (const char* name : {"CBRENAMEACTIVITY", "CBREMOVEACTIVITY"})
    EXPECT_SAID(result, QStringLiteral("%1 command is not available when activity icons are displayed. This feature is "
                                       "available in the shortcut menu.")
                          .arg(QLatin1String(name)));
}
} // namespace
