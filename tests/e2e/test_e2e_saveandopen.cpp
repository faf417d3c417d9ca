// Opening and saving as a drafter relies on them in batch runs: a drawing opened again while it
// is open is the one document, not a second copy that saves over the first, and one another run
// holds opens read-only with a word; ISAVEBAK decides
// whether a save keeps a backup, whichever command saves; a template named relative to the start
// folder is found as a drawing is.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace noru::test
{
namespace
{
class SaveAndOpenTest : public ProgramRunTest
{
protected:
  RunResult script(const QByteArray& text, QStringList before = {})
  {
    write(QStringLiteral("run.scr"), text);
    RunOptions options;
    options.platform = QStringLiteral("offscreen");
    options.timeoutMs = 30000;
    before << QStringLiteral("-b") << file(QStringLiteral("run.scr"));
    before.prepend(QStringLiteral("-nologo"));
    return run(before, options);
  }

  void makeCircleDrawing(const QString& name)
  {
    const QStringList made = runEzdxf("import sys, ezdxf\n"
                                      "doc = ezdxf.new('R2018')\n"
                                      "doc.modelspace().add_circle((5, 5), 1)\n"
                                      "doc.saveas(sys.argv[1])\n"
                                      "print('made')\n",
                                      {file(name)});
    ASSERT_EQ(made, QStringList{QStringLiteral("made")}) << made.join('\n').toStdString();
  }
};
} // namespace

TEST_F(SaveAndOpenTest, OpeningAnOpenDrawingMakesItCurrentInsteadOfASecondCopy)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  // A line and a circle in the drawing, the second after _OPEN of the same file, then one save:
  // a second copy would have saved only what was drawn into it.
  const RunResult result = script("LINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\nA.dxf\nCIRCLE\n5,5\n1\n"
                                  "_OPEN\nA.dxf\nLINE\n2,2\n3,3\n\n_QSAVE\n_EXIT\n");
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.right(2000).toStdString();
  EXPECT_TRUE(lines(result.out).contains(file(QStringLiteral("A.dxf")) + QStringLiteral(" is already open.")))
    << result.out.toStdString();
  EXPECT_EQ(ezdxfFacts(file(QStringLiteral("A.dxf"))),
            (QStringList{QStringLiteral("AC1032"), QStringLiteral("LINE 0,0 1,1"), QStringLiteral("CIRCLE"),
                         QStringLiteral("LINE 2,2 3,3"), QStringLiteral("unknown 0")}));
}

TEST_F(SaveAndOpenTest, ADrawingOpenInAnotherRunOpensReadOnlyAndSaysSo)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  makeCircleDrawing(QStringLiteral("A.dxf"));
  // The first run holds the drawing open while its LISP loops.
  write(QStringLiteral("hold.scr"), "_OPEN\nA.dxf\n(while T (setq i 1))\n");
  RunOptions options;
  options.platform = QStringLiteral("offscreen");
  QProcess holder;
  start(holder, {QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("hold.scr"))}, options);
  ASSERT_TRUE(holder.waitForStarted(10000));
  QByteArray seen;
  for (int waited = 0; waited < 15000 && !seen.contains("(while T"); waited += 100) {
    holder.waitForReadyRead(100);
    seen += holder.readAllStandardOutput();
  }
  ASSERT_TRUE(seen.contains("(while T")) << seen.constData();

  const RunResult result = script("_OPEN\nA.dxf\nLINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\ncopy.dxf\n_EXIT\n");
  holder.kill();
  holder.waitForFinished(5000);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  bool said = false;
  for (const QString& line : lines(result.out))
    said = said || (line.startsWith(file(QStringLiteral("A.dxf")) + QStringLiteral(" is in use by ")) &&
                    line.endsWith(QStringLiteral("; it is opened read-only.")));
  EXPECT_TRUE(said) << result.out.toStdString();
  // Saved under another name only; the held file is as it was.
  EXPECT_EQ(ezdxfFacts(file(QStringLiteral("A.dxf"))),
            (QStringList{QStringLiteral("AC1032"), QStringLiteral("CIRCLE"), QStringLiteral("unknown 0")}));
  EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("copy.dxf"))));
}

TEST_F(SaveAndOpenTest, IsavebakDecidesWhetherASaveKeepsABackup)
{
  struct Case
  {
    const char* value;
    bool backup;
  };
  for (const Case& c : {Case{"0", false}, Case{"1", true}}) {
    SCOPED_TRACE(std::string("ISAVEBAK ") + c.value);
    QFile::remove(file(QStringLiteral("b.dxf")));
    QFile::remove(file(QStringLiteral("b.bak")));
    const QByteArray value(c.value);
    const RunResult result = script("_SETVAR\nISAVEBAK\n" + value + "\nLINE\n0,0\n1,1\n\n_SAVEAS\nDXF\n2018\nb.dxf\n" +
                                    "LINE\n0,0\n2,1\n\n_QSAVE\nLINE\n0,0\n3,1\n\n_SAVEAS\nDXF\n2018\nb.dxf\nY\n");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.right(2000).toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("b.dxf"))));
    EXPECT_EQ(QFileInfo::exists(file(QStringLiteral("b.bak"))), c.backup);
  }
}

TEST_F(SaveAndOpenTest, ATemplateNamedRelativeToTheStartFolderIsFound)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  makeCircleDrawing(QStringLiteral("t.dxf"));
  const RunResult result =
    script("_SAVEAS\nDXF\n2018\nout.dxf\n", {QStringLiteral("-t"), QStringLiteral("./t.dxf")});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("Cannot find drawing"))) << result.err.toStdString();
  EXPECT_EQ(ezdxfFacts(file(QStringLiteral("out.dxf"))),
            (QStringList{QStringLiteral("AC1032"), QStringLiteral("CIRCLE"), QStringLiteral("unknown 0")}));
}
} // namespace noru::test
