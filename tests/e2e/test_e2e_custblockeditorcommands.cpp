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

TEST_F(CustBlockEditorCommandsRunTest, Probe)
{
  const RunResult result = runScript("NORUTESTCUSTBLOCK\nDoor\n_BEDIT\nDoor\nCBELEMENT\nLinear\n0,10\n10,10\n5,12\n2\n"
                                     "NORUTESTSTEP\n_QSAVE\n_BCLOSE\n_EXIT\n_No\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  std::cerr << said(result).toStdString();
  for (auto it : counts(QStringLiteral("*")).toStdMap())
    std::cerr << it.first.toStdString() << " " << it.second << "\n";
}
} // namespace
