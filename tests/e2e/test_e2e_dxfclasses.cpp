// A drawing of another program that holds every entity and object class the SDK files group by
// group, opened and saved by the program as a user runs it, then read back by ezdxf: each class
// is there with its values and kinds, and nothing needs repair.
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// A file that cannot be opened gives an empty array and no failure here, so a missing fixture only
// shows in the checks that follow.
QByteArray fixtureBytes(const QString& name)
{
  QFile in(QStringLiteral(NORU_DXF_DATA "/") + name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A checker that does not start, runs past 60 seconds or exits non-zero gives a single line with
// its error output. That line equals neither "errors 0" nor "fixes 0", so the callers' checks fail
// and print the reason.
QStringList facts(const QString& path)
{
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(NORU_DXF_CHECK_CLASSES), path});
  if (!python.waitForFinished(60000) || python.exitCode() != 0)
    return {QStringLiteral("ezdxf failed: ") + QString::fromUtf8(python.readAllStandardError())};
  // Skipping empty parts drops the piece after the last newline: "a\nb\n" gives two facts, not
  // three.
  return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class DxfClassesRunTest : public ProgramRunTest
{};

TEST_F(DxfClassesRunTest, OpenAndSaveAsKeepEveryClass)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  for (const char* version : {"2018", "2000"}) {
    SCOPED_TRACE(version);
    write(QStringLiteral("classes.dxf"), fixtureBytes(QStringLiteral("classes_r2018.dxf")));
    const QString drawing = file(QStringLiteral("classes.dxf"));
    const QStringList before = facts(drawing);
    // The fixture itself must need no repair, or a loss could not be laid to the save. contains()
    // compares whole lines, so "fixes 10" does not pass for "fixes 0".
    ASSERT_TRUE(before.contains(QStringLiteral("fixes 0"))) << before.join(QLatin1Char('\n')).toStdString();
    // Both passes save under one name: without this, a 2000 save that wrote nothing would be
    // judged by the file of the 2018 pass.
    QFile::remove(file(QStringLiteral("saved.dxf")));
    // The QByteArray comes first because two plain char pointers cannot be joined with +.
    write(QStringLiteral("save.scr"), QByteArray("_SAVEAS\nDXF\n") + version + "\nsaved.dxf\n_EXIT\n");
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"), drawing});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    const QStringList after = facts(file(QStringLiteral("saved.dxf")));
    EXPECT_TRUE(after.contains(QStringLiteral("errors 0")) && after.contains(QStringLiteral("fixes 0")))
      << after.join(QLatin1Char('\n')).toStdString();
    // Every class, and every value of each as ezdxf reads it.
    for (const char* type :
         {"POLYLINE", "3DFACE", "SOLID", "TRACE", "SHAPE", "INSERT", "ELLIPSE", "SPLINE", "MTEXT", "LEADER",
          "MLINE", "DIMENSION", "HATCH", "MPOLYGON", "XRECORD", "GROUP"})
      EXPECT_FALSE(
        after.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(type) + QStringLiteral(" ")))
          .isEmpty())
        << type;
    // The comparison runs one way and ignores order: facts the save adds are accepted, and a fact
    // held twice before counts as kept if it is there once after.
    const QSet<QString> kept(after.begin(), after.end());
    QStringList lost;
    for (const QString& f : before)
      if (!kept.contains(f))
        lost << f;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // lost facts.
    EXPECT_EQ(lost, QStringList());
    EXPECT_TRUE(after.contains(QStringLiteral("INSERT 75 row_count int:2")) ||
                !after.filter(QStringLiteral("row_count int:2")).isEmpty())
      << after.filter(QStringLiteral("INSERT")).join(QLatin1Char('\n')).toStdString();
  }
}

// Paragraph text in columns of the 2007 form, opened and saved as 2018: ezdxf reads one text with
// its three columns.
TEST_F(DxfClassesRunTest, TextColumnsSavedAs2018AreOneText)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  write(QStringLiteral("columns.dxf"), fixtureBytes(QStringLiteral("columns/columns_r2007.dxf")));
  write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nsaved.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"),
                                file(QStringLiteral("columns.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  const QStringList after = facts(file(QStringLiteral("saved.dxf")));
  EXPECT_TRUE(after.contains(QStringLiteral("errors 0")) && after.contains(QStringLiteral("fixes 0")))
    << after.join(QLatin1Char('\n')).toStdString();
  // Columns saved as separate texts would give more than one such line.
  EXPECT_EQ(after.filter(QRegularExpression(QStringLiteral("^MTEXT \\w+ text "))).size(), 1)
    << after.join(QLatin1Char('\n')).toStdString();
  const QStringList columns = after.filter(QRegularExpression(QStringLiteral("^columns ")));
  // This has to stop the test, since columns[0] below needs an element.
  ASSERT_EQ(columns.size(), 1) << after.join(QLatin1Char('\n')).toStdString();
  // The outer spaces keep the numbers whole: "11 3 5 1 100" does not match.
  EXPECT_TRUE(columns[0].contains(QStringLiteral(" 1 3 5 1 10 ")) &&
              columns[0].contains(QStringLiteral("third col")))
    << columns[0].toStdString();
}
} // namespace
