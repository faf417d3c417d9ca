// Drawing files through the program as a user opens and saves them: the preview image a DXF file
// holds survives an edit with QSAVE and a SAVEAS, byte for byte as ezdxf reads it back.
#include <QFile>

#include "support/program/programrun.h"

using noru::test::ProgramRunTest;
using noru::test::RunResult;

namespace
{
class DxfFilesTest : public ProgramRunTest
{};

// The preview's bytes in hexadecimal as ezdxf's tag reader finds them in a text DXF file, then
// what ezdxf's own audit says of the drawing.
const char* const kPreviewOf = "import sys, ezdxf\n"
                               "from ezdxf.lldxf.tagger import ascii_tags_loader\n"
                               "tags = list(ascii_tags_loader(open(sys.argv[1], encoding='utf-8')))\n"
                               "inside, data, count = False, '', None\n"
                               "for i, t in enumerate(tags):\n"
                               "    if t.code == 2 and i > 0 and tags[i - 1].value == 'SECTION':\n"
                               "        inside = t.value == 'THUMBNAILIMAGE'\n"
                               "    elif inside and t.code == 90:\n"
                               "        count = int(t.value)\n"
                               "    elif inside and t.code == 310:\n"
                               "        data += t.value.upper()\n"
                               "print('count', count)\n"
                               "print('data', data)\n"
                               "d = ezdxf.readfile(sys.argv[1])\n"
                               "a = d.audit()\n"
                               "print('errors', len(a.errors), 'fixes', len(a.fixes))\n"
                               "print('lines', len(d.modelspace().query('LINE')))\n";

TEST_F(DxfFilesTest, APreviewSurvivesQsaveAndSaveas)
{
  if (!noru::test::haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString path = file(QStringLiteral("plan.dxf"));
  // ezdxf makes the drawing; the preview (every byte value, 1500 of them, in lines of 200
  // digits) goes in before EOF as other programs write it.
  const QStringList made =
    noru::test::runEzdxf("import sys, ezdxf\n"
                         "d = ezdxf.new('R2018')\n"
                         "d.modelspace().add_line((0, 0), (1, 1))\n"
                         "d.saveas(sys.argv[1])\n"
                         "data = bytes((i * 37 + 11) % 256 for i in range(1500))\n"
                         "h = data.hex().upper()\n"
                         "s = '  0\\nSECTION\\n  2\\nTHUMBNAILIMAGE\\n 90\\n%d\\n' % len(data)\n"
                         "s += ''.join('310\\n%s\\n' % h[k:k + 200] for k in range(0, len(h), 200))\n"
                         "s += '  0\\nENDSEC\\n'\n"
                         "t = open(sys.argv[1], encoding='utf-8').read()\n"
                         "at = t.rindex('  0\\nEOF')\n"
                         "open(sys.argv[1], 'w', encoding='utf-8').write(t[:at] + s + t[at:])\n"
                         "print(h)\n",
                         {path});
  ASSERT_EQ(made.size(), 1) << made.join('\n').toStdString();
  const QString preview = made.front();
  ASSERT_EQ(preview.size(), 3000);
  ASSERT_EQ(noru::test::runEzdxf(kPreviewOf, {path}).value(1), QStringLiteral("data ") + preview);

  // Unchanged, the drawing keeps the other program's preview (a changed one gets a fresh one
  // of its own: test_e2e_storedview).
  write(QStringLiteral("edit.scr"), "_QSAVE\n_SAVEAS\nDXF\n2000\ncopy.dxf\n_EXIT\n");
  noru::test::RunOptions options;
  options.timeoutMs = 60000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("edit.scr")), path}, options);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();

  for (const QString& saved : {path, file(QStringLiteral("copy.dxf"))}) {
    SCOPED_TRACE(saved.toStdString());
    EXPECT_EQ(noru::test::runEzdxf(kPreviewOf, {saved}),
              (QStringList{QStringLiteral("count 1500"), QStringLiteral("data ") + preview,
                           QStringLiteral("errors 0 fixes 0"), QStringLiteral("lines 1")}));
  }
}
} // namespace
