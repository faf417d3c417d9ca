// Every DXF fixture opened by the program as a user runs it and saved in its own format, as 2018
// and as 2000 text: ezdxf reads each saved file without errors and finds every entity it found in
// the fixture (the writer's reals are the shortest that read back, so nothing may move).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

QStringList facts(const QString& path)
{
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(NORU_DXF_CHECKER), path});
  if (!python.waitForFinished(60000) || python.exitCode() != 0)
    return {QStringLiteral("ezdxf failed: ") + QString::fromUtf8(python.readAllStandardError())};
  return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int entities(const QStringList& facts)
{
  return static_cast<int>(facts.filter(QRegularExpression(QStringLiteral("^detail "))).size());
}

class DxfWriteTest : public ProgramRunTest
{};

TEST_F(DxfWriteTest, EveryFixtureSavedByTheProgramOpensInEzdxf)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QDirIterator it(QStringLiteral(NORU_DXF_DATA), {QStringLiteral("*.dxf")}, QDir::Files,
                  QDirIterator::Subdirectories);
  int fixtures = 0;
  while (it.hasNext()) {
    const QString source = it.next();
    SCOPED_TRACE(source.toStdString());
    ++fixtures;
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString drawing = file(QStringLiteral("drawing.dxf"));
    QFile::remove(drawing);
    write(QStringLiteral("drawing.dxf"), in.readAll());
    const int before = entities(facts(drawing));
    for (const char* name : {"out2018.dxf", "out2000.dxf"})
      QFile::remove(file(QString::fromLatin1(name)));
    write(QStringLiteral("save.scr"), "LINE\n30,30\n31,31\n\n_QSAVE\n_SAVEAS\nDXF\n2018\nout2018.dxf\n"
                                      "_SAVEAS\nDXF\n2000\nout2000.dxf\n_EXIT\n");
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("save.scr"), drawing});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    for (const QString& saved :
         {drawing, file(QStringLiteral("out2018.dxf")), file(QStringLiteral("out2000.dxf"))}) {
      SCOPED_TRACE(saved.toStdString());
      const QStringList after = facts(saved);
      EXPECT_TRUE(after.contains(QStringLiteral("errors 0"))) << after.join(QLatin1Char('\n')).toStdString();
      // The fixture's entities and the line drawn.
      EXPECT_GE(entities(after), before + 1) << after.join(QLatin1Char('\n')).toStdString();
    }
  }
  EXPECT_GE(fixtures, 20);
}
} // namespace
