// The recent-file list as batch runs of the program leave it: a drawing opened or saved heads
// the list the fixed profile keeps ("recent files", "file 1" ...), the next run reads the list
// back and adds to it, a drawing listed again moves up instead of twice, and the list keeps ten.
#include <QDirIterator>
#include <QDomDocument>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class RecentFilesRunTest : public ProgramRunTest
{
protected:
  void runScript(const QByteArray& script, const QStringList& drawings = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    const RunResult result =
      run(QStringList{QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")} + drawings, options);
    ASSERT_FALSE(result.timedOut) << result.out.toStdString();
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
  }
  // The file names of the entries "file 1", "file 2" ... of the fixed profile, in that order;
  // each entry must lie in this fixture's folder.
  QStringList recent()
  {
    QDirIterator it(file(QStringLiteral("appdata")), {QStringLiteral("profile_fixed.xml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (!it.hasNext())
      return {QStringLiteral("no fixed profile")};
    QDomDocument document;
    if (!document.setContent(read(it.next())))
      return {QStringLiteral("unreadable fixed profile")};
    QDomElement group;
    const QDomNodeList groups = document.elementsByTagName(QStringLiteral("group"));
    for (int i = 0; i < groups.size(); ++i)
      if (groups.at(i).toElement().attribute(QStringLiteral("name")) == QLatin1String("recent files"))
        group = groups.at(i).toElement();
    QStringList names;
    const QString here = QFileInfo(folder()).fileName();
    for (int n = 1; n <= 20; ++n) {
      for (QDomElement s = group.firstChildElement(QStringLiteral("setting")); !s.isNull();
           s = s.nextSiblingElement(QStringLiteral("setting"))) {
        if (s.attribute(QStringLiteral("name")) != QStringLiteral("file %1").arg(n))
          continue;
        const QString value = s.attribute(QStringLiteral("value"));
        names << (value.contains(QLatin1Char('/') + here + QLatin1Char('/')) ? QFileInfo(value).fileName() : value);
      }
    }
    return names;
  }
};

TEST_F(RecentFilesRunTest, ADrawingSavedOrOpenedHeadsTheListTheNextRunReadsBack)
{
  runScript("LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nplan.dxf\n_QUIT\n");
  EXPECT_EQ(recent(), QStringList{QStringLiteral("plan.dxf")});

  runScript("LINE\n0,0\n0,10\n\n_SAVEAS\nDXF\n2018\nother.dxf\n_QUIT\n");
  EXPECT_EQ(recent(), (QStringList{QStringLiteral("other.dxf"), QStringLiteral("plan.dxf")}));

  // Opened from the command line, the older drawing moves up; it is not listed twice.
  runScript("_QUIT\n", {file(QStringLiteral("plan.dxf"))});
  EXPECT_EQ(recent(), (QStringList{QStringLiteral("plan.dxf"), QStringLiteral("other.dxf")}));
}

TEST_F(RecentFilesRunTest, TheListKeepsTheTenNewestDrawings)
{
  QByteArray script = "LINE\n0,0\n10,0\n\n";
  for (int n = 1; n <= 12; ++n)
    script += "_SAVEAS\nDXF\n2018\nd" + QByteArray::number(n) + ".dxf\n";
  runScript(script + "_QUIT\n");
  QStringList expected;
  for (int n = 12; n >= 3; --n)
    expected << QStringLiteral("d%1.dxf").arg(n);
  EXPECT_EQ(recent(), expected);

  // The next run starts from those ten and still keeps ten.
  runScript("LINE\n0,0\n10,0\n\n_SAVEAS\nDXF\n2018\nd13.dxf\n_QUIT\n");
  expected.prepend(QStringLiteral("d13.dxf"));
  expected.removeLast();
  EXPECT_EQ(recent(), expected);
}
} // namespace
