// A binary DXF drawing stays binary: opened, edited and saved with QSAVE in a batch run, the file
// keeps the binary sentinel, holds the new line, and ezdxf reads it with no audit errors or fixes.
#include <QFile>

#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
// The length is given because the sentinel ends in a NUL byte, which a length-less constructor
// would take as the end of the string: 18 characters of text, CR, LF, 0x1A and NUL make 22.
const QByteArray kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// A file that can't be opened reads as empty, so the sentinel checks below fail on it instead of
// passing.
QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BinaryDxfTest : public ProgramRunTest
{};

TEST_F(BinaryDxfTest, QsaveKeepsABinaryDrawingBinary)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("plan.dxf"));
  // The caret is an escape character in DXF strings, so the text also shows whether it survives
  // being read and written again.
  ASSERT_EQ(noru::test::runEzdxf("import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\n"
                                 "m = d.modelspace()\n"
                                 "m.add_line((0, 0), (1, 1))\n"
                                 "m.add_text('A^B line', dxfattribs={'height': 2.5})\n"
                                 "m.add_circle((5, 5), 2)\n"
                                 "d.saveas(sys.argv[1], fmt='bin')\n"
                                 "print('ok')\n",
                                 {path}),
            QStringList{QStringLiteral("ok")});
  // Checked before the run, so that a missing sentinel afterwards can be put down to the save.
  ASSERT_TRUE(readAll(path).startsWith(kSentinel));

  // The empty line ends LINE before QSAVE is read. QSAVE asks for no name here and writes back to
  // the drawing given on the command line, so the checks below read the same path again.
  write(QStringLiteral("edit.scr"), "LINE\n10,20\n30,40\n\n_QSAVE\n_EXIT\n");
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("edit.scr")), path},
        {.timeoutMs = 60000});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();

  EXPECT_TRUE(readAll(path).startsWith(kSentinel)) << "QSAVE changed the drawing's format";
  // Fixes are counted as well as errors, since the audit may repair a defect and leave the error
  // list empty.
  const QStringList facts = noru::test::runEzdxf("import sys, ezdxf\n"
                                                 "d = ezdxf.readfile(sys.argv[1])\n"
                                                 "a = d.audit()\n"
                                                 "print('errors', len(a.errors), 'fixes', len(a.fixes))\n"
                                                 "for e in d.modelspace():\n"
                                                 "    if e.dxftype() == 'LINE':\n"
                                                 "        s, t = e.dxf.start, e.dxf.end\n"
                                                 "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
                                                 "    elif e.dxftype() == 'TEXT':\n"
                                                 "        print('TEXT', e.dxf.text)\n"
                                                 "    else:\n"
                                                 "        print(e.dxftype())\n",
                                                 {path});
  // The entities are compared in model space order: the three made above, then the line added by
  // the script.
  EXPECT_EQ(facts, (QStringList{QStringLiteral("errors 0 fixes 0"), QStringLiteral("LINE 0,0 1,1"),
                                QStringLiteral("TEXT A^B line"), QStringLiteral("CIRCLE"),
                                QStringLiteral("LINE 10,20 30,40")}));
}
} // namespace
