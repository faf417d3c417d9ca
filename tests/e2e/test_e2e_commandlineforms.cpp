// The command line's everyday forms in batch runs: an alias names a command and is never looked up
// again as another alias; 'ZOOM and its alias run inside a command, which then goes on; SETVAR reads
// and shows an angle variable in the drawing's angle units.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 30000;

class CommandLineForms : public ProgramRunTest
{
protected:
  RunResult script(const QByteArray& text)
  {
    write(QStringLiteral("run.scr"), text);
    QFile::remove(file(QStringLiteral("out.dxf")));
    RunOptions options;
    options.timeoutMs = kBoundMs;
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    return result;
  }
  // The user's alias file, written after a first run made the folder.
  void aliases(const QByteArray& records)
  {
    ASSERT_EQ(script("_EXIT\nN\n").exitCode, 0);
    QString folder;
    QDirIterator it(file(QStringLiteral("appdata")), {QStringLiteral("Alias")}, QDir::Dirs,
                    QDirIterator::Subdirectories);
    if (it.hasNext())
      folder = it.next();
    ASSERT_FALSE(folder.isEmpty());
    QFile out(folder + QStringLiteral("/alias.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray text = "<?xml version=\"1.0\"?>\n<aliases>\n" + records + "</aliases>\n";
    ASSERT_EQ(out.write(text), text.size());
  }
  static QStringList drawn(const QString& path)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                    "    if e.dxftype() == 'LINE':\n"
                    "        s, t = e.dxf.start, e.dxf.end\n"
                    "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
                    "    else:\n"
                    "        print(e.dxftype())\n",
                    {path});
  }
  static QString header(const QString& path, const char* name)
  {
    return runEzdxf("import sys, ezdxf\n"
                    "print('%.9f' % ezdxf.readfile(sys.argv[1]).header.get('$' + sys.argv[2], -1))\n",
                    {path, QString::fromLatin1(name)})
      .value(0);
  }
};

const QByteArray kSave = "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n";

// LINE's own alias takes nothing from the aliases that name LINE.
TEST_F(CommandLineForms, AnAliasNamedLikeACommandRedirectsNoOtherAlias)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  aliases("  <record alias=\"LL\" command=\"LINE\"/>\n"
          "  <record alias=\"LINE\" command=\"CIRCLE\"/>\n"
          "  <record alias=\"L2\" command=\"LL\"/>\n");
  const RunResult result = script("LL\n0,0\n3,4\n\nLINE\n1,1\n2,2\n\n" + kSave);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
            (QStringList{QStringLiteral("LINE 0,0 3,4"), QStringLiteral("LINE 1,1 2,2")}));

  // An alias of an alias names no command.
  const RunResult chained = script("L2\n");
  EXPECT_TRUE(chained.err.contains(QStringLiteral("Unrecognized command LL."))) << chained.err.toStdString();
}

// A zoom in the middle of LINE: the line is drawn with the points typed before and after it.
TEST_F(CommandLineForms, ATransparentZoomInsideACommandLetsItGoOn)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const struct
  {
    const char* name;
    QByteArray typed;
  } cases[] = {
    {"alias", "_LINE\n0,0\n'Z\nE\n5,5\n\n"},
    {"name", "_LINE\n0,0\n'_ZOOM\n2\n5,5\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult result = script(c.typed + kSave);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("Command cannot be activated"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Enter a scale factor"))) << result.out.toStdString();
    EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))), QStringList{QStringLiteral("LINE 0,0 5,5")});
  }
}

// Angles typed and shown in degrees, the drawing's default angle units; kept in radians.
TEST_F(CommandLineForms, SetvarReadsAndShowsAnglesInTheDrawingsAngleUnits)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  const RunResult result = script("_SETVAR\nLOFTANG1\n45\nSETVAR\nANGBASE\n30\n"
                                  "SETVAR\nLOFTANG2\n\n" +
                                  kSave);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Invalid value"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for LOFTANG1 <90>"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for ANGBASE <0>"))) << result.out.toStdString();
  const QString out = file(QStringLiteral("out.dxf"));
  EXPECT_EQ(header(out, "LOFTANG1"), QStringLiteral("0.785398163"));
  EXPECT_EQ(header(out, "ANGBASE"), QStringLiteral("0.523598776"));
  EXPECT_EQ(header(out, "LOFTANG2"), QStringLiteral("1.570796327"));

  // An angle past the variable's range is refused in the same units.
  const RunResult refused = script("_SETVAR\nLOFTANG1\n200\n");
  EXPECT_TRUE((refused.out + refused.err).contains(QStringLiteral("Invalid value for LOFTANG1: 200")))
    << refused.out.toStdString() << refused.err.toStdString();
}
} // namespace
