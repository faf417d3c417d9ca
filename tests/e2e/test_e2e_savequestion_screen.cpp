// The question a quit asks about unsaved changes, answered as command-line users answer it: the
// letter of the choice and Enter at once. The letter decides; the Enter typed right after it must
// not take the default button (Yes) instead.
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
const char* const kOneLine = "import sys, ezdxf\n"
                             "d = ezdxf.new('R2018')\n"
                             "d.modelspace().add_line((0, 0), (5, 5))\n"
                             "d.saveas(sys.argv[1])\n"
                             "print('made')\n";

class SaveQuestionScreenTest : public ScreenRunTest
{
};

TEST_F(SaveQuestionScreenTest, TheLetterTypedWithEnterChoosesTheAnswer)
{
  if (!screenReady())
    return;
  const struct
  {
    const char* letter;
    bool saved;
  } cases[] = {{"N", false}, {"Y", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    makeDrawing(kOneLine, QStringLiteral("one.dxf"));
    const QByteArray before = read(file(QStringLiteral("one.dxf"))).toUtf8();
    // A run of its own: the last one's window and messages are not this one's.
    m_main.clear();
    m_err.clear();
    ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), file(QStringLiteral("one.dxf"))})) << errors().toStdString();
    typeLine(QStringLiteral("_LINE"));
    typeLine(QStringLiteral("1,1"));
    typeLine(QStringLiteral("3,4"));
    typeLine(QString());
    typeLine(QStringLiteral("_QUIT"));
    for (int waited = 0; waited < 15000 && !errors().contains(QStringLiteral("message box \"Close\" shown"));
         waited += 100)
      m_program.waitForFinished(100);
    ASSERT_TRUE(errors().contains(QStringLiteral("message box \"Close\" shown"))) << errors().toStdString();
    // One call: the Enter follows the letter as closely as a user's fingers do.
    xdotool({QStringLiteral("type"), QStringLiteral("--"), QLatin1String(c.letter)});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(m_program.waitForFinished(20000)) << "the program did not quit";
    EXPECT_EQ(m_program.exitCode(), 0) << errors().toStdString();
    const QByteArray after = read(file(QStringLiteral("one.dxf"))).toUtf8();
    if (c.saved)
      EXPECT_NE(after, before) << "the answer Yes did not save";
    else
      EXPECT_EQ(after, before) << "the answer No saved the drawing";
  }
}
} // namespace
} // namespace noru::test
