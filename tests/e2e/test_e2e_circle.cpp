// CIRCLE in a batch run of the program (the painter's device, no window system): a centre and
// a point of the circle (absolute or relative to the centre) or a typed radius make circles, a
// zero radius is refused, and the saved drawing holds the circles, read back by ezdxf.
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class CircleRunTest : public ProgramRunTest
{};

TEST_F(CircleRunTest, CirclesFromACentreAndARadiusAreSaved)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  write(QStringLiteral("circles.scr"), "_CIRCLE\n10,20\n13,24\n"
                                       "_CIRCLE\n-5,0\n@2.5,0\n"
                                       "_CIRCLE\n7,7\n3\n"
                                       "_CIRCLE\n\n"
                                       "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("circles.scr")}, options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();

  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  const QStringList circles = runEzdxf("import sys, ezdxf\n"
                                       "d = ezdxf.readfile(sys.argv[1])\n"
                                       "for e in d.modelspace().query('CIRCLE'):\n"
                                       "    c = e.dxf.center\n"
                                       "    print('%g %g %g' % (c.x, c.y, e.dxf.radius))\n",
                                       {file(QStringLiteral("out.dxf"))});
  // 3-4-5: the point 13,24 lies 5 from the centre; a relative point is taken from the centre; a
  // typed number is the radius.
  EXPECT_EQ(circles,
            (QStringList{QStringLiteral("10 20 5"), QStringLiteral("-5 0 2.5"), QStringLiteral("7 7 3")}));
}

// A zero radius is refused by name; a script, which cannot answer again, ends there.
TEST_F(CircleRunTest, AZeroRadiusIsRefused)
{
  write(QStringLiteral("zero.scr"), "_CIRCLE\n1,1\n1,1\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("zero.scr")}, options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_TRUE((result.out + result.err).contains(QStringLiteral("The radius must be greater than zero.")))
    << result.out.toStdString() << result.err.toStdString();
}

// LIST names a circle as drawings name it, its colour as the colour choosers show it, and its
// geometry; a line gives its end points and length.
TEST_F(CircleRunTest, ListNamesTheCircleAndItsColour)
{
  write(QStringLiteral("list.scr"), "_CIRCLE\n0,0\n5\n_LIST\n_L\n\n"
                                    "_SETVAR\nCECOLOR\n1\n_CIRCLE\n9,0\n1\n_LIST\n_L\n\n"
                                    "_LINE\n1,2\n4,6\n\n_LIST\n_L\n\n_EXIT\nN\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("list.scr")}, options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_EQ(result.out.count(QStringLiteral("Object: CIRCLE")), 2) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Color: BYLAYER"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Color: 1\n"))) << result.out.toStdString();
  for (const char* line : {"Center point: X=0.0000  Y=0.0000  Z=0.0000\nRadius: 5.0000\n",
                           "Center point: X=9.0000  Y=0.0000  Z=0.0000\nRadius: 1.0000\nCircumference: 6.2832\n"
                           "Area: 3.1416\n",
                           "Object: LINE", "From point: X=1.0000  Y=2.0000  Z=0.0000\n"
                                           "To point: X=4.0000  Y=6.0000  Z=0.0000\nLength: 5.0000\n"})
    EXPECT_TRUE(result.out.contains(QString::fromUtf8(line))) << line << "\n" << result.out.toStdString();
}
} // namespace
