// Drawings that other programs write, through the program as a user runs it: opened, edited, saved
// in place and under a new name, and read back by ezdxf with nothing lost and nothing to repair.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

QByteArray fixtureBytes(const QString& name)
{
  QFile in(QStringLiteral(NORU_DXF_DATA "/") + name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// ezdxf's facts of a file (the SDK tests' checker): audit counts and one line per entity.
QStringList facts(const QString& path)
{
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(NORU_DXF_CHECKER), path});
  if (!python.waitForFinished(60000) || python.exitCode() != 0)
    return {QStringLiteral("ezdxf failed: ") + QString::fromUtf8(python.readAllStandardError())};
  return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The facts an edit and two saves must keep: entities with handle, layer, text and alignment,
// layers, xrecords. Text that the open aligns again from its alignment point keeps that point; its
// first point follows from it.
QStringList kept(const QStringList& all)
{
  QStringList out;
  static const QRegularExpression insert(QStringLiteral(" at=[^ ]+"));
  for (QString f : all) {
    if (!f.startsWith(QLatin1String("detail ")) && !f.startsWith(QLatin1String("layer ")) &&
        !f.startsWith(QLatin1String("xrecord ")))
      continue;
    if (f.contains(QLatin1String(" align=")) && !f.contains(QLatin1String(" align=0/0")) &&
        !f.contains(QLatin1String(" align=3/0")) && !f.contains(QLatin1String(" align=5/0")))
      f.remove(insert);
    out << f;
  }
  return out;
}

QStringList missingFrom(const QStringList& before, const QStringList& after)
{
  QStringList missing;
  for (const QString& f : before)
    if (!after.contains(f))
      missing << f;
  return missing;
}

class DrawingFilesTest : public ProgramRunTest
{};

TEST_F(DrawingFilesTest, OpenEditQsaveAndSaveAsKeepEverything)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const char* const fixtures[] = {"all_r12.dxf",   "all_r2000.dxf",        "all_r2007_binary.dxf",
                                  "all_r2018.dxf", "all_r2018_binary.dxf", "linefeeds_r2018_binary.dxf"};
  for (const char* name : fixtures) {
    SCOPED_TRACE(name);
    const QString drawing = file(QString::fromLatin1(name));
    write(QString::fromLatin1(name), fixtureBytes(QString::fromLatin1(name)));
    const QStringList before = kept(facts(drawing));
    ASSERT_FALSE(before.isEmpty()) << facts(drawing).join(QLatin1Char('\n')).toStdString();
    QFile::remove(file(QStringLiteral("copy.dxf")));
    write(QStringLiteral("edit.scr"), "LINE\n30,30\n31,31\n\n_QSAVE\n_SAVEAS\nDXF\n2000\ncopy.dxf\n_EXIT\n");
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("edit.scr"), drawing});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    for (const QString& saved : {drawing, file(QStringLiteral("copy.dxf"))}) {
      SCOPED_TRACE(saved.toStdString());
      const QStringList after = facts(saved);
      EXPECT_TRUE(after.contains(QStringLiteral("errors 0")) && after.contains(QStringLiteral("fixes 0")))
        << after.join(QLatin1Char('\n')).toStdString();
      EXPECT_EQ(missingFrom(before, kept(after)), QStringList());
      EXPECT_EQ(
        after.filter(QRegularExpression(QStringLiteral("^detail Model LINE \\w+ layer=0 30,30 31,31$")))
          .size(),
        1)
        << after.join(QLatin1Char('\n')).toStdString();
    }
    // The old drawing is the backup.
    EXPECT_TRUE(QFileInfo::exists(file(QFileInfo(drawing).completeBaseName() + QStringLiteral(".bak"))));
  }
}
// A damaged drawing is opened by recovery: what reads is kept, the command line says what was left
// out, and the drawing saves as a file ezdxf takes without repairs.
TEST_F(DrawingFilesTest, ADamagedDrawingIsRecoveredAndTheSkipsAreSaid)
{
  QByteArray bytes = fixtureBytes(QStringLiteral("all_r2018.dxf"));
  const QByteArray end = " 11\n10.0\n 21\n5.0\n";
  ASSERT_GE(bytes.indexOf(end), 0);
  bytes.replace(bytes.indexOf(end), end.size(), " 11\nten\n 21\n5.0\n");
  // And the file is cut inside the point, which comes after the arc.
  bytes.truncate(bytes.indexOf("AcDbPoint") + 4);
  write(QStringLiteral("damaged.dxf"), bytes);
  // A batch run opens a drawing with losses only when it asks for recovery: DEBUGMODE bit 23, which
  // the profile keeps from an earlier run.
  write(QStringLiteral("ask.scr"), "_SETVAR\nDEBUGMODE\n8388608\n_QUIT\n");
  ASSERT_EQ(run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("ask.scr")}).exitCode, 0);
  write(QStringLiteral("save.scr"), "_SAVEAS\nDXF\n2018\nrecovered.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"),
                                file(QStringLiteral("damaged.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.contains(QStringLiteral("damaged.dxf")) &&
              result.err.contains(QStringLiteral("left out")))
    << result.err.toStdString();
  // The error of the open, then each object left out.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Unable to open file. Error DXF line")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Skipped: DXF line")) &&
              result.out.contains(QStringLiteral("of group 11 is not a number")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("without EOF"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("recovered.dxf"))));
  if (!haveEzdxf())
    return;
  const QStringList after = facts(file(QStringLiteral("recovered.dxf")));
  EXPECT_TRUE(after.contains(QStringLiteral("errors 0")) && after.contains(QStringLiteral("fixes 0")))
    << after.join(QLatin1Char('\n')).toStdString();
  // The damaged line is left out; the rest of the model space is there.
  EXPECT_EQ(after.filter(QStringLiteral("detail Model LINE")), QStringList());
  EXPECT_EQ(after.filter(QStringLiteral("detail Model ARC")).size(), 1);
  EXPECT_EQ(after.filter(QStringLiteral("detail Model CIRCLE")).size(), 1);
  EXPECT_EQ(after.filter(QStringLiteral("detail Model POINT")), QStringList());
}

// A zero-radius arc read from a file is selected by a window like any other entity.
TEST_F(DrawingFilesTest, ADrawingWithAZeroRadiusArcErasesByWindow)
{
  QByteArray bytes = fixtureBytes(QStringLiteral("all_r2018.dxf"));
  const QByteArray arc = "AcDbCircle\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n3.0\n";
  ASSERT_GE(bytes.indexOf(arc), 0);
  bytes.replace(arc, "AcDbCircle\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n0.0\n");
  write(QStringLiteral("arc.dxf"), bytes);
  write(QStringLiteral("erase.scr"), "ERASE\nW\n-50,-50\n50,50\n\n_SAVEAS\nDXF\n2018\nerased.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("erase.scr"),
                                file(QStringLiteral("arc.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("erased.dxf")))) << result.out.toStdString();
  if (!haveEzdxf())
    return;
  const QStringList after = facts(file(QStringLiteral("erased.dxf")));
  EXPECT_TRUE(after.contains(QStringLiteral("errors 0")) && after.contains(QStringLiteral("fixes 0")));
  // The model space lies inside the window, the arc among it; the paper space line stays.
  EXPECT_TRUE(result.out.contains(QStringLiteral("16 found"))) << result.out.toStdString();
  for (const char* kind : {"ARC", "LINE", "CIRCLE", "TEXT", "POINT", "INSERT", "LWPOLYLINE", "POLYLINE",
                           "SPLINE", "MTEXT", "ELLIPSE", "HATCH"})
    EXPECT_EQ(after.filter(QStringLiteral("detail Model %1 ").arg(QLatin1String(kind))), QStringList())
      << kind;
  EXPECT_EQ(after.filter(QStringLiteral("detail Layout1 LINE")).size(), 1);
}

// Entities of the classes without extents of their own are selected by what they draw; an old-form
// polyline goes with its vertices, which are never selected on their own. Undo brings all back.
TEST_F(DrawingFilesTest, EntitiesOfEveryDrawnClassEraseByWindowAndComeBackWithUndo)
{
  write(QStringLiteral("classes.dxf"), fixtureBytes(QStringLiteral("classes_r2018.dxf")));
  const QByteArray erase = "ERASE\nW\n-1e6,-1e6\n1e6,1e6\n\n";
  write(QStringLiteral("erase.scr"), erase + "_SAVEAS\nDXF\n2018\nerased.dxf\n_QUIT\n");
  write(QStringLiteral("undo.scr"), erase + "U\n_SAVEAS\nDXF\n2018\nrestored.dxf\n_QUIT\n");
  for (const char* script : {"erase.scr", "undo.scr"}) {
    const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), QLatin1String(script),
                                  file(QStringLiteral("classes.dxf"))});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    // Four polylines, four dimensions, three hatches, two inserts, two splines, a 3D face, a
    // solid, a trace, an ellipse, a text of many lines, a leader, a multiline, a multi-polygon
    // and a shape.
    EXPECT_TRUE(result.out.contains(QStringLiteral("\n24 found\n"))) << result.out.toStdString();
  }
  if (!haveEzdxf())
    return;
  const QString model = QStringLiteral("detail Model ");
  const QStringList erased = facts(file(QStringLiteral("erased.dxf")));
  // The group of the leader and an insert is left empty, which ezdxf's audit would remove.
  EXPECT_TRUE(erased.contains(QStringLiteral("errors 0")) &&
              erased.filter(QStringLiteral("fix")).join(QLatin1Char('\n')) ==
                QStringLiteral("fixes 1\nfix 105 Removed empty group \"PAIR\"."))
    << erased.join(QLatin1Char('\n')).toStdString();
  // Every class draws: nothing is left.
  QStringList left;
  for (const QString& f : erased.filter(model))
    left << f.section(QLatin1Char(' '), 2, 2);
  EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), "");
  EXPECT_EQ(facts(file(QStringLiteral("restored.dxf"))).filter(model).join(QLatin1Char('\n')).toStdString(),
            facts(file(QStringLiteral("classes.dxf"))).filter(model).join(QLatin1Char('\n')).toStdString());
}
} // namespace
