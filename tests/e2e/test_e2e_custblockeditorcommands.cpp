// The block editor's element, activity, visibility and action-bar commands in batch runs of the
// program with its customizable-blocks module, inside a _BEDIT session, answered by the script;
// what they made is read back from the saved drawing by ezdxf.
#include <gtest/gtest.h>

#include "custblocksrun.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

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

// "line BLOCK invisible|visible" for each line of a block (model space left out) and
// "transparent BLOCK TYPE" for every entity anywhere that carries a transparency of its own.
const char kLooks[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
for block in doc.blocks:
    for e in block:
        if e.dxf.hasattr('transparency'):
            print('transparent', block.name, e.dxftype())
        if e.dxftype() == 'LINE' and not block.name.startswith('*Model'):
            print('line', block.name, 'invisible' if e.dxf.get('invisible', 0) else 'visible')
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
                                     "CBACTIVITY\n10,10\nMove\n10,10\n5,0\n\nNORUTESTSTEP\n_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Specify grip count [0/1/2] <2>"));
  EXPECT_SAID(result, QStringLiteral("Specify activity type [pattErn/Move/Scale/sTretch]"));
  // The point request shows its default as typed, not taken for mark-up.
  EXPECT_SAID(result,
              QStringLiteral("Specify element point to associate with activity [sTart point/Second point] <Second>: "));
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
  // The drawing keeps the elements; the authoring entities stay in the editor.
  EXPECT_EQ(saved.value(QStringLiteral("entities moveaction")), 0);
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
                                       row.answers + "_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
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
  // The element came with its first state; the new one is listed after it as the active one.
  EXPECT_TRUE(out.mid(listed).startsWith(
    QStringLiteral("Defined Visibility States:\n  \"VisibilityState0\"\n  \"Closed\" (active)")))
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
                                     "NORUTESTSTEP\n_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  for (const char* name : {"CBRENAMEACTIVITY", "CBREMOVEACTIVITY"})
    EXPECT_SAID(result, QStringLiteral("%1 command is not available when activity icons are displayed. This feature is "
                                       "available in the shortcut menu.")
                          .arg(QLatin1String(name)));
}

// CBHIDE and CBSHOW in the current state with real picks: the hidden line is revealed at half
// transparency only while CBSHOW asks, and the drawing saved afterwards carries no transparency;
// a second run on it lists the same states.
TEST_F(CustBlockEditorCommandsRunTest, HideAndShowLeaveNoTransparencyAndTheStatesSurviveASecondRun)
{
  const RunResult hidden = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nCBHIDE\n\nW\n-1,-1\n21,1\n\n_CBSAVE\n_QSAVE\n_BCLOSE\n"
                                     "_EXIT\n_No\n");
  ASSERT_FALSE(hidden.timedOut) << said(hidden).toStdString();
  EXPECT_SAID(hidden, QStringLiteral("Specify affected visibility states [Current/All] <Current>"));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QStringList looks = runEzdxf(kLooks, {file(QStringLiteral("edit.dxf"))});
  EXPECT_TRUE(looks.filter(QRegularExpression(QStringLiteral("^line Window invisible$"))).size() == 1)
    << looks.join('\n').toStdString() << said(hidden).toStdString();
  EXPECT_TRUE(looks.filter(QStringLiteral("transparent")).isEmpty()) << looks.join('\n').toStdString();

  const RunResult shown = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nCBHIDE\n\nW\n-1,-1\n21,1\n\n"
                                    "CBSHOW\n\nW\n-1,-1\n21,1\n\n_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(shown.timedOut) << said(shown).toStdString();
  looks = runEzdxf(kLooks, {file(QStringLiteral("edit.dxf"))});
  EXPECT_TRUE(looks.filter(QRegularExpression(QStringLiteral("^line Window invisible$"))).isEmpty())
    << looks.join('\n').toStdString() << said(shown).toStdString();
  EXPECT_TRUE(looks.filter(QStringLiteral("transparent")).isEmpty()) << looks.join('\n').toStdString();

  const RunResult again = CustBlocksModuleRunTest::runScript("_BEDIT\nWindow\n-CBVISIBILITY\nSet\n?\nA\n_BCLOSE\n_EXIT\n_No\n",
                                                             QStringLiteral("edit.dxf"));
  ASSERT_FALSE(again.timedOut) << said(again).toStdString();
  EXPECT_SAID(again, QStringLiteral("Defined Visibility States:\n  \"A\""));
  EXPECT_SAID(again, QStringLiteral("\"B\""));
}

// The element dialogue's options before the first point (a name another element has is refused,
// Enter at a point asks again), a grip count of 0, and activities chosen kind first: Scale refuses
// a Point element with the kinds it takes, a pattern refuses a zero column distance.
TEST_F(CustBlockEditorCommandsRunTest, ElementOptionsAndActivitiesChosenKindFirst)
{
  const RunResult result = runScript(
    "NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\nCBELEMENT\nLinear\nName\nLinear1\n\n\nName\nWidth\nLabel\nBreadth\n"
    "Value\nIncrement\n1\n\n0.5\nBase\nMidpoint\n0,10\n10,10\n5,12\n0\n"
    "CBELEMENT\npOint\n30,0\n32,2\n\n"
    "CBELEMENT\nLinear\nChain\nYes\nDescription\nDoor width\nPalette\nNo\nValue\nList\n2,x,4\n0,20\n10,20\n5,22\n1\n"
    "CBACTIVITYTOOL\nScale\n30,0\n10,10\nW\n-1,-1\n11,1\n\n"
    "CBACTIVITYTOOL\nArray\n10,10\nW\n-1,-1\n11,1\n\n0\n4\n"
    "_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Linear1 element already exists."));
  EXPECT_SAID(result, QStringLiteral("Point or option keyword required."));
  EXPECT_SAID(result, QStringLiteral("Specify value set type (Distance) [None/List/Increment] <None>"));
  EXPECT_SAID(result, QStringLiteral("Specify base point for element [Startpoint/Midpoint] <Startpoint>"));
  EXPECT_SAID(result, QStringLiteral("Evaluate associated activities after element is edited by another activity? [Yes/No] <No>"));
  EXPECT_SAID(result, QStringLiteral("Specify property description (Distance)"));
  EXPECT_SAID(result, QStringLiteral("Display property in Properties palette? [Yes/No] <Yes>"));
  EXPECT_SAID(result, QStringLiteral("Specify comma separated list of values"));
  EXPECT_SAID(result, QStringLiteral("Invalid selection. Activity requires Linear, Polar or XY element."));
  EXPECT_SAID(result, QStringLiteral("Specify a value greater than zero."));
  EXPECT_FALSE(said(result).contains(QStringLiteral("failed"))) << said(result).toStdString();

  QFile drawing(file(QStringLiteral("edit.dxf")));
  ASSERT_TRUE(drawing.open(QIODevice::ReadOnly));
  const QByteArray text = drawing.readAll();
  // The name and the label the options gave (the label in the graph's UTF-16 record).
  EXPECT_TRUE(text.contains("\nWidth\n"));
  EXPECT_TRUE(text.contains("4200720065006100640074006800"));
  EXPECT_TRUE(text.contains("44006F006F0072002000770069006400740068"));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QMap<QString, int> saved = counts(QStringLiteral("*"));
  EXPECT_EQ(saved.value(QStringLiteral("graph linearparameter")), 3);
  EXPECT_EQ(saved.value(QStringLiteral("graph lineargrip")), 1);
  EXPECT_EQ(saved.value(QStringLiteral("graph pointparameter")), 1);
  EXPECT_EQ(saved.value(QStringLiteral("graph scaleaction")), 1);
  EXPECT_EQ(saved.value(QStringLiteral("graph arrayaction")), 1);
  EXPECT_EQ(saved.value(QStringLiteral("entities arrayaction")), 0);
}
} // namespace

// An element drawn along one of the block's lines is picked at a point the line shares: the pick
// lands on the line first, and the element under it is taken.
TEST_F(CustBlockEditorCommandsRunTest, AnElementOnTheBlocksLineIsPickedWhereTheLineLies)
{
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\nCBELEMENT\nLinear\n0,0\n10,0\n5,2\n2\n"
                                     "CBACTIVITY\n10,0\nMove\n10,0\nW\n-1,-1\n11,1\n\nNORUTESTSTEP\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("No valid element found"))) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Specify activity type [pattErn/Move/Scale/sTretch]"));
  EXPECT_SAID(result, QStringLiteral("Specify selection set for activity"));
  EXPECT_FALSE(said(result).contains(QStringLiteral("failed"))) << said(result).toStdString();
}

// A reference selected before EDITBLOCK (or BEDIT) proposes its customizable block, not the
// instance block it shows, and Enter opens that; the instance block typed by name is refused
// with the master's name.
TEST_F(CustBlockEditorCommandsRunTest, ASelectedReferenceProposesItsMasterAndInstanceBlocksAreRefused)
{
  for (const char* command : {"_EDITBLOCK", "_BEDIT"}) {
    const RunResult result = runScript(QByteArray("NORUTESTCUSTBLOCK\nDoor\n_MAINSELECT\n5,0\n") + command +
                                       "\n\n_BCLOSE\n_EXIT\n_No\n");
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_SAID(result, QStringLiteral("Block to edit <Door>:"));
    EXPECT_SAID(result, QStringLiteral("Editing block Door: "));
  }

  const RunResult listed = runScript("NORUTESTCUSTBLOCK\nDoor\nNORUTESTCUSTINFO\n_QSAVE\n_EXIT\n_No\n");
  ASSERT_FALSE(listed.timedOut) << said(listed).toStdString();
  const QRegularExpressionMatch instance =
    QRegularExpression(QStringLiteral("block (\\*U\\d+) custom yes master Door")).match(said(listed));
  ASSERT_TRUE(instance.hasMatch()) << said(listed).toStdString();
  const RunResult refused = CustBlocksModuleRunTest::runScript(
    "_EDITBLOCK\n" + instance.captured(1).toUtf8() + "\n_EXIT\n_No\n", QStringLiteral("edit.dxf"));
  ASSERT_FALSE(refused.timedOut) << said(refused).toStdString();
  EXPECT_SAID(refused, QStringLiteral("%1 is an instance of the customizable block Door; edit Door instead.")
                         .arg(instance.captured(1)));
  EXPECT_FALSE(said(refused).contains(QStringLiteral("Editing block"))) << said(refused).toStdString();
  // Nothing selected: nothing proposed.
  EXPECT_SAID(refused, QStringLiteral("Block to edit: *U"));
}

// The small refusals of an element's value set: a negative increment is said and asked again, a
// piece of a list that is no number is said and left out.
TEST_F(CustBlockEditorCommandsRunTest, ANegativeIncrementAndAnUnreadableListPieceAreSaid)
{
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\n"
                                     "CBELEMENT\nLinear\nValue\nIncrement\n1\n\n-2\n0.5\n0,10\n10,10\n5,12\n0\n"
                                     "CBELEMENT\nLinear\nValue\nList\n2,x,1e300,4\n0,20\n10,20\n5,22\n0\n"
                                     "_CBSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("The value increment cannot be negative."));
  EXPECT_EQ(said(result).count(QStringLiteral("Specify value increment")), 2) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("x is not a value the list can take; it is left out."));
  EXPECT_SAID(result, QStringLiteral("1e300 is not a value the list can take; it is left out."));
  EXPECT_FALSE(said(result).contains(QStringLiteral("failed"))) << said(result).toStdString();
}

// A minimum or increment past the bound of coordinates is said and asked again; the element is
// made with the values given after.
TEST_F(CustBlockEditorCommandsRunTest, AValueSetValuePastTheBoundIsSaidAndAskedAgain)
{
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\n"
                                     "CBELEMENT\nLinear\nValue\nIncrement\n1e300\n1\n\n1e300\n0.5\n"
                                     "0,10\n10,10\n5,12\n0\n"
                                     "_CBSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("The value must be a finite number from -1e10 to 1e10.")), 2)
    << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("Specify minimum value")), 2) << said(result).toStdString();
  EXPECT_EQ(said(result).count(QStringLiteral("Specify value increment")), 2) << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("failed"))) << said(result).toStdString();
}

// A pattern distance at which the pattern would need more copies than it lays out is said and
// asked again, instead of filling the element to the cap without a word.
TEST_F(CustBlockEditorCommandsRunTest, APatternDistancePastTheCopyCapIsSaidAndAskedAgain)
{
  const RunResult result =
    runScript("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\nCBELEMENT\nLinear\n0,10\n10,10\n5,12\n2\n"
              "CBACTIVITY\n10,10\npattErn\nALL\n\n1e-9\n2\n"
              "_CBSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(
    result,
    QStringLiteral("At this distance the pattern would need more than 1000 copies; specify at least 0.01."));
  EXPECT_EQ(said(result).count(QStringLiteral("Specify the distance between columns")), 2)
    << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("failed"))) << said(result).toStdString();
}

// A session opened and closed without a change leaves the drawing unmodified: leaving asks
// nothing; one that saved a change into the block leaves it modified.
TEST_F(CustBlockEditorCommandsRunTest, ASessionWithoutChangeLeavesTheDrawingUnmodified)
{
  const struct
  {
    const char* session;
    bool asks;
  } rows[] = {
    {"", false},
    {"CBELEMENT\npOint\n30,0\n32,2\n\n_CBSAVE\n", true},
  };
  for (const auto& row : rows) {
    const RunResult made = runScript("NORUTESTCUSTBLOCK\nDoor\n_QSAVE\n_EXIT\n");
    ASSERT_FALSE(made.timedOut) << said(made).toStdString();
    const RunResult result = CustBlocksModuleRunTest::runScript(
      QByteArray("_BEDIT\nDoor\n") + row.session + "_BCLOSE\n_EXIT\n_No\n", QStringLiteral("edit.dxf"));
    ASSERT_FALSE(result.timedOut) << said(result).toStdString();
    EXPECT_SAID(result, QStringLiteral("Editing block Door"));
    EXPECT_EQ(said(result).contains(QStringLiteral("Save changes to")), row.asks) << said(result).toStdString();
  }
}
