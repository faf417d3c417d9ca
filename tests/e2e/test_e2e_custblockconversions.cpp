// The elements' utility extensions in a block-editing session of the running program: the session
// makes the authoring entities from the graph, an entity appended to the edited block becomes an
// element with its grips, and a moved entity moves its element. The drawing saved during the
// session and saved into the edited block is read back by ezdxf: the block's graph holds the kinds
// the session's graph held, the new linear parameter and its two grips among them, and the
// drawing holds no authoring entities.
#include <gtest/gtest.h>

#include <QMap>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

// Per graph of a named block: "graph BLOCK KIND N" for its parameter, grip
// and action nodes and "entities BLOCK KIND N" for the block's authoring entities, kinds written
// alike ("pointparameter", "basegrip", "moveaction").
const char kInStep[] = R"(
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
    head = [t for t in subclasses[1]]
    block = names.get(next((t.value for t in head if t.code == 330), None))
    nodes = collections.Counter()
    for sc in subclasses[2:]:
        name = sc[0].value
        if name.startswith('CVyCustBlock') and re.search(r'(Parameter|Grip|Action)$', name):
            nodes[kind(name)] += 1
    entities = collections.Counter()
    if block is not None:
        for e in doc.blocks.get(block):
            if e.dxftype().startswith(('CUSTBLOCK', 'VY_BLOCK_')):
                entities[kind(e.dxftype())] += 1
    if block is None or block.startswith('*'):
        continue
    for k, n in sorted(nodes.items()):
        print('graph', block, k, n)
    for k, n in sorted(entities.items()):
        print('entities', block, k, n)
)";

using CustBlockConversionsRunTest = CustBlocksModuleRunTest;

// "node ID KIND x,y" and "entity ID KIND x,y" lines of one NORUTESTSTEP report, by id.
QMap<QString, QString> reportOf(const QString& said, const QString& what, int report)
{
  QMap<QString, QString> found;
  const QStringList parts = said.split(QStringLiteral("Command: NORUTESTSTEP"));
  if (parts.size() <= report)
    return found;
  for (const QString& line : parts[report].split('\n')) {
    const QStringList words = line.trimmed().split(' ');
    if (words.size() == 4 && words[0] == what)
      found[words[1]] = words[2] + ' ' + words[3];
  }
  return found;
}

TEST_F(CustBlockConversionsRunTest, OpenAppendAndModifyKeepGraphAndEntitiesInStepAndTheSavedDrawingShowsIt)
{
  OdDbDatabasePtr db = newDrawing();
  save(db, QStringLiteral("edit.dxf"));
  const RunResult run =
    runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\nNORUTESTSTEP\nNORUTESTAPPENDLINEAR\n"
              "NORUTESTMOVEPOINT\nNORUTESTSTEP\n_CBSAVE\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n",
              QStringLiteral("edit.dxf"));
  const QString out = said(run);
  ASSERT_FALSE(run.timedOut) << out.toStdString();
  EXPECT_EQ(run.exitCode, 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("appended linear element"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("grips 2"))) << out.toStdString();

  // Opening: every parameter and grip has its entity at the element's place (the point's grip at
  // the line's end, the flip grip at (10,5)), none at the origin by default.
  const QMap<QString, QString> openNodes = reportOf(out, QStringLiteral("node"), 1);
  const QMap<QString, QString> openEntities = reportOf(out, QStringLiteral("entity"), 1);
  ASSERT_FALSE(openNodes.isEmpty()) << out.toStdString();
  EXPECT_EQ(openEntities, openNodes) << out.toStdString();
  EXPECT_TRUE(openEntities.values().contains(QStringLiteral("BaseGrip 20.000,0.000"))) << out.toStdString();
  EXPECT_TRUE(openEntities.values().contains(QStringLiteral("FlipGrip 10.000,5.000"))) << out.toStdString();

  // Appended and modified: the new parameter and its grips are elements, the moved point moved
  // its element and took its grip along.
  const QMap<QString, QString> nodes = reportOf(out, QStringLiteral("node"), 2);
  const QMap<QString, QString> entities = reportOf(out, QStringLiteral("entity"), 2);
  EXPECT_EQ(entities, nodes) << out.toStdString();
  EXPECT_EQ(nodes.size(), openNodes.size() + 3) << out.toStdString();
  for (const char* line :
       {"PointParameter 25.000,5.000", "BaseGrip 25.000,5.000", "LinearParameter 0.000,10.000",
        "LinearGrip 10.000,10.000", "LinearGrip 0.000,10.000"})
    EXPECT_TRUE(nodes.values().contains(QString::fromUtf8(line))) << line << "\n" << out.toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList saved = runEzdxf(kInStep, {file(QStringLiteral("edit.dxf"))});
  QMap<QString, QString> graph;
  QMap<QString, QString> kept;
  for (const QString& line : saved) {
    const QStringList words = line.split(' ');
    if (words.size() != 4)
      continue;
    (words[0] == QStringLiteral("graph") ? graph : kept)[words[1] + ' ' + words[2]] = words[3];
  }
  // The session's graph as its last report gave it, kinds written as the reader writes them.
  QMap<QString, QString> session;
  {
    QMap<QString, int> n;
    for (const QString& value : nodes.values()) {
      const QString kind = value.split(' ').first();
      if (kind.endsWith(QStringLiteral("Parameter")) || kind.endsWith(QStringLiteral("Grip")) ||
          kind.endsWith(QStringLiteral("Action")))
        ++n[QStringLiteral("Window ") + kind.toLower()];
    }
    for (auto it = n.begin(); it != n.end(); ++it)
      session[it.key()] = QString::number(it.value());
  }
  ASSERT_FALSE(graph.isEmpty()) << saved.join('\n').toStdString();
  // The report lists parameters and grips.
  QMap<QString, QString> elements = graph;
  for (const QString& key : graph.keys())
    if (key.endsWith(QStringLiteral("action")))
      elements.remove(key);
  EXPECT_EQ(elements, session) << saved.join('\n').toStdString();
  EXPECT_TRUE(kept.isEmpty()) << saved.join('\n').toStdString();
  bool linear = false;
  for (auto it = graph.begin(); it != graph.end(); ++it) {
    if (it.key().endsWith(QStringLiteral(" linearparameter")))
      linear = it.value() == QStringLiteral("1");
    if (it.key().endsWith(QStringLiteral(" lineargrip")))
      EXPECT_EQ(it.value(), QStringLiteral("2"));
  }
  EXPECT_TRUE(linear) << saved.join('\n').toStdString();
}
} // namespace
