// The Draw menu's Block entry as a user reaches it on an X server: Alt+D, B starts BLOCK, whose
// prompts the user answers on the command line; the four lines chosen become the block FRAME and
// a reference to it in their place, as the saved drawing (read back by ezdxf) shows.
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"

namespace noru::test
{
namespace
{
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
for a, b in (((0, 0), (4, 0)), ((4, 0), (4, 3)), ((4, 3), (0, 3)), ((0, 3), (0, 0))):
    msp.add_line(a, b, dxfattribs={'color': 2})
doc.saveas(sys.argv[1])
print('made')
)";

class MakeBlockScreenTest : public ScreenRunTest
{
};

TEST_F(MakeBlockScreenTest, TheDrawMenusBlockEntryMakesABlockOfTheChosenLines)
{
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("frame.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("frame.dxf")})) << errors().toStdString();
  waitForShot(QStringLiteral("makeblock-open"), [](const QImage&) { return true; });
  xdotool({QStringLiteral("key"), QStringLiteral("alt+d")});
  m_program.waitForFinished(500);
  xdotool({QStringLiteral("key"), QStringLiteral("b")});
  m_program.waitForFinished(500);
  for (const char* answer : {"FRAME", "0,0", "W", "-1,-1", "5,4", "", "C", "_SAVEAS", "DXF", "2018"})
    typeLine(QString::fromLatin1(answer));
  typeLine(file(QStringLiteral("made.dxf")));
  QStringList lines;
  for (int i = 0; i < 40 && lines.isEmpty(); ++i) {
    m_program.waitForFinished(250);
    if (QFile::exists(file(QStringLiteral("made.dxf"))))
      lines = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
if 'FRAME' in doc.blocks:
    print('block FRAME lines %d' % len(doc.blocks.get('FRAME').query('LINE')))
for e in doc.modelspace():
    print(e.dxftype() + (' ' + e.dxf.name if e.dxftype() == 'INSERT' else ''))
)",
                       {file(QStringLiteral("made.dxf"))});
  }
  EXPECT_EQ(lines, QStringList({QStringLiteral("block FRAME lines 4"), QStringLiteral("INSERT FRAME")}))
    << lines.join('\n').toStdString() << errors().toStdString();
}
} // namespace
} // namespace noru::test
