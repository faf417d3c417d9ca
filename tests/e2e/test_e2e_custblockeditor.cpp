// The customizable-blocks module as the program loads it at its start: its block-editor commands
// are there, the block editor's stand-in opens a session on a customizable block (the module
// makes the authoring entities) and closes it (the module erases them), BVMODE keeps its value,
// the editor's commands refuse outside a session, and the program ends with the module
// unloaded cleanly. The saved drawing is read back by ezdxf.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "custblocksrun.h"

namespace
{
using namespace noru::test;

// Blocks with their entity counts, and the storage's entries.
const char kBlocks[] = R"(
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
names = {r.dxf.handle: r.dxf.name for r in doc.block_records}
for b in doc.blocks:
    if not b.name.lower().startswith("*model") and not b.name.lower().startswith("*paper"):
        print("block", b.name, len(list(b)))
for o in doc.objects:
    if o.dxftype() == "VY_BLOCK_STORAGE":
        tags = [t for sub in o.xtags.subclasses[1:] for t in sub]
        values = [t for t in tags if t.code in (330, 360, 90)]
        rest = values[3:]
        for i in range(values[2].value):
            print("entry", names.get(rest[i * 4].value, "?"), "master", names.get(rest[i * 4 + 1].value, "?"))
)";

class CustBlockEditorRunTest : public CustBlocksModuleRunTest
{
protected:
  // On a new drawing edit.dxf.
  RunResult runScript(const QByteArray& script)
  {
    OdDbDatabasePtr db = newDrawing();
    save(db, QStringLiteral("edit.dxf"));
    return CustBlocksModuleRunTest::runScript(script, QStringLiteral("edit.dxf"));
  }
};

#define EXPECT_SAID(result, text) \
  EXPECT_TRUE(said(result).contains(text)) << QString(text).toStdString() << " in\n" << said(result).toStdString()

TEST_F(CustBlockEditorRunTest, ABlockEditingSessionMakesAuthoringEntitiesAndItsEndErasesThem)
{
  const RunResult result = runScript("NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\n_BCLOSE\n_QSAVE\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_EQ(result.exitCode, 0) << said(result).toStdString();
  // Point and flip parameters, their grips and their actions, and the visibility parameter.
  EXPECT_SAID(result, QStringLiteral("Editing block Window: 7 authoring entities."));
  EXPECT_SAID(result, QStringLiteral("Block editor closed: 0 authoring entities left."));
  // Every class and reactor the module registered went at its unload.
  EXPECT_FALSE(said(result).contains(QStringLiteral("Assertion"))) << said(result).toStdString();
  EXPECT_FALSE(said(result).contains(QStringLiteral("not initialized"))) << said(result).toStdString();

  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList read = runEzdxf(kBlocks, {file(QStringLiteral("edit.dxf"))});
  EXPECT_TRUE(read.contains(QStringLiteral("block Window 1"))) << read.join('\n').toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("entry Window master Window"))) << read.join('\n').toStdString();
  // The session's copy is gone with its entities; only the reference's instance block is left.
  int anonymous = 0;
  for (const QString& line : read)
    if (line.startsWith(QStringLiteral("block *")))
      ++anonymous;
  EXPECT_EQ(anonymous, 1) << read.join('\n').toStdString();
}

TEST_F(CustBlockEditorRunTest, TheBlockEditorRefusesWhatItCannotDo)
{
  const struct
  {
    const char* script;
    const char* said;
  } rows[] = {
    {"NORUTESTGRIPBLOCK\nWindow\n_BEDIT\nWindow\n_BEDIT\nWindow\n_EXIT\n", "The block editor is open already."},
    {"_BCLOSE\n_EXIT\n", "The block editor is not open."},
    {"_BEDIT\nNoSuchBlock\n_EXIT\n", "No block named \"NoSuchBlock\"."},
    {"NORUTESTGRIPBLOCK\nWindow\n_CBELEMENT\n_EXIT\n", "CBELEMENT command is active in block editor only"},
  };
  for (const auto& row : rows) {
    const RunResult result = runScript(row.script);
    ASSERT_FALSE(result.timedOut) << row.script << said(result).toStdString();
    EXPECT_SAID(result, QString::fromUtf8(row.said));
  }
}

TEST_F(CustBlockEditorRunTest, BVModeKeepsItsValueAndTheEditorsCommandsRunInASession)
{
  const RunResult result = runScript("NORUTESTGRIPBLOCK\nWindow\n_BVMODE\n1\n_BVMODE\n\n"
                                     "_BVMODE\n0\n_BEDIT\nWindow\nCBHIDE\n\n\nNORUTESTSESSIONSHOWN\n"
                                     "_BVMODE\n1\nNORUTESTSESSIONSHOWN\n_BVMODE\n0\nNORUTESTSESSIONSHOWN\n"
                                     "_BCLOSE\n_BVMODE\n7\n_EXIT\n");
  ASSERT_FALSE(result.timedOut) << said(result).toStdString();
  EXPECT_SAID(result, QStringLiteral("Enter new value for BVMODE <1>: "));
  // The editor's command runs its own question; answered with nothing picked, it changes nothing.
  EXPECT_SAID(result, QStringLiteral("Specify affected visibility states"));
  // State A, the one edited, hides the move action's entity unless BVMODE is 1.
  const QString out = said(result);
  const int first = out.indexOf(QStringLiteral("shown 6 of 7"));
  const int all = out.indexOf(QStringLiteral("shown 7 of 7"), first);
  const int again = out.indexOf(QStringLiteral("shown 6 of 7"), all);
  EXPECT_TRUE(first >= 0 && all > first && again > all) << out.toStdString();
  EXPECT_SAID(result, QStringLiteral("Block editor closed: 0 authoring entities left."));
  EXPECT_SAID(result, QStringLiteral("Requires 0 or 1."));
  EXPECT_FALSE(said(result).contains(QStringLiteral("Unrecognized command"))) << said(result).toStdString();
}
} // namespace
