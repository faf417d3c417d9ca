// The sheet group module in the running program: loaded from the start table in a batch run, its
// commands answer when typed; a sheet set path that does not exist changes nothing and the run
// goes on to the end.
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class SheetgroupsRun : public ProgramRunTest
{};

TEST_F(SheetgroupsRun, TypedCommandsAnswerAndTheRunGoesOn)
{
  // An unknown command would end the script before the line and the save.
  write(QStringLiteral("run.scr"), "HIDESHEETSET\n"
                                   "SHEETSET\n"
                                   "_SSMATTACHDST\n/no/such/folder/Project.dst\n"
                                   "SSMPLACEONSHEET\n"
                                   "SSMCALLOUT\n"
                                   "LINE\n0,0\n4,3\n\n"
                                   "_SAVEAS\nDXF\n2018\nout.dxf\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}, options);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command"))) << result.out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("Unrecognized command"))) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Command: HIDESHEETSET"))) << result.out.toStdString();
  // Nothing was made beside the missing sheet set.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/no/such/folder")));
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf")))) << result.out.toStdString();
  if (!haveEzdxf())
    return;
  const QStringList facts = ezdxfFacts(file(QStringLiteral("out.dxf")));
  EXPECT_EQ(facts.filter(QStringLiteral("LINE ")), QStringList{QStringLiteral("LINE 0,0 4,3")})
    << facts.join(QLatin1Char('\n')).toStdString();
}
// A viewport linked to a named view (its extension dictionary's "ASDK_XREC_VIEWS": flag 291
// true, then the view at 330) gives the view its new size and centre when it is changed; a
// viewport whose link holds false leaves its view as it was.
TEST_F(SheetgroupsRun, ALinkedViewportCarriesItsSizeAndCentreToItsView)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList made = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
linked = doc.views.new('LINKED')
linked.dxf.width = 10; linked.dxf.height = 10; linked.dxf.center = (0, 0)
other = doc.views.new('OTHER')
other.dxf.width = 7; other.dxf.height = 7; other.dxf.center = (1, 1)
sheet = doc.layout('Layout1')
for view, flag in ((linked, 1), (other, 0)):
    vp = sheet.add_viewport(center=(5, 5), size=(4, 3), view_center_point=(0, 0), view_height=10)
    vp.new_extension_dict().add_xrecord('ASDK_XREC_VIEWS').tags = [(291, flag), (330, view.dxf.handle)]
    print(vp.dxf.handle)
doc.saveas(sys.argv[1])
)",
                                    {file(QStringLiteral("in.dxf"))});
  ASSERT_EQ(made.size(), 2) << made.join(QLatin1Char('\n')).toStdString();
  write(QStringLiteral("run.scr"),
        "(defun vpset (h w ht c / e) (setq e (entget (handent h)))"
        " (setq e (subst (cons 40 w) (assoc 40 e) e)) (setq e (subst (cons 41 ht) (assoc 41 e) e))"
        " (setq e (subst (cons 10 c) (assoc 10 e) e)) (entmod e) (princ))\n"
        "(vpset \"" +
          made[0].toLatin1() +
          "\" 8.0 6.0 '(12.0 9.0 0.0))\n"
          "(vpset \"" +
          made[1].toLatin1() +
          "\" 9.0 5.0 '(30.0 9.0 0.0))\n"
          "_SAVEAS\nDXF\n2018\nout.dxf\n");
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result = run(
    {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr"), QStringLiteral("in.dxf")},
    options);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  const QStringList views = runEzdxf(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for v in doc.views:
    print('%s %g %g %g,%g' % (v.dxf.name, v.dxf.width, v.dxf.height, v.dxf.center[0], v.dxf.center[1]))
for vp in doc.layout('Layout1').query('VIEWPORT'):
    print('VIEWPORT %g %g' % (vp.dxf.width, vp.dxf.height))
)",
                                     {file(QStringLiteral("out.dxf"))});
  const std::string all = views.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(views.contains(QStringLiteral("LINKED 8 6 12,9"))) << all;
  EXPECT_TRUE(views.contains(QStringLiteral("OTHER 7 7 1,1"))) << all;
  EXPECT_TRUE(views.contains(QStringLiteral("VIEWPORT 9 5"))) << all;
}

// The commands of the shipped menu Tools > Sheet Set Manager, without their cancels, in order.
QStringList shippedSheetSetCommands()
{
  QFile shipped(sourceDir() + QStringLiteral("/Default Files/UI/en/application.xml"));
  QDomDocument document;
  if (!shipped.open(QIODevice::ReadOnly) || !document.setContent(&shipped))
    return {};
  QStringList refs;
  const QDomNodeList menus = document.elementsByTagName(QStringLiteral("menu"));
  for (int i = 0; i < menus.size(); ++i) {
    const QDomElement menu = menus.at(i).toElement();
    const QDomElement parent = menu.parentNode().toElement();
    if (parent.attribute(QStringLiteral("name")) == QLatin1String("S&heet Set Manager") &&
        parent.parentNode().toElement().attribute(QStringLiteral("name")) == QLatin1String("&Tools") &&
        menu.hasAttribute(QStringLiteral("definition_ref")))
      refs << menu.attribute(QStringLiteral("definition_ref"));
  }
  QStringList commands;
  const QDomNodeList definitions = document.elementsByTagName(QStringLiteral("definition"));
  for (const QString& ref : refs)
    for (int i = 0; i < definitions.size(); ++i) {
      const QDomElement definition = definitions.at(i).toElement();
      if (definition.attribute(QStringLiteral("id")) == ref)
        commands << definition.attribute(QStringLiteral("command")).remove(QStringLiteral("^C"));
    }
  return commands;
}

// Every entry of the shipped menu runs a command the module registered; none waits in a batch run.
TEST_F(SheetgroupsRun, TheShippedMenuEntriesRunTheModulesCommands)
{
  const QStringList commands = shippedSheetSetCommands();
  ASSERT_EQ(commands, (QStringList{"_SHEETSET", "_HIDESHEETSET", "_NEWSHEETSET", "_OPENSHEETSET"}));
  // The open asks for its file as any file question of a script: the next line answers it.
  write(QStringLiteral("menu.scr"),
        (commands.join(QLatin1Char('\n')) + QStringLiteral("\nno-such.dst\nLINE\n0,0\n1,1\n\n")).toUtf8());
  RunOptions options;
  options.timeoutMs = 20000;
  const RunResult result =
    run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("menu.scr")}, options);
  ASSERT_FALSE(result.timedOut) << result.out.toStdString();
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command"))) << result.out.toStdString();
  EXPECT_FALSE(result.err.contains(QStringLiteral("Unrecognized command"))) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("The new sheet set wizard does not run in a script.")))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Command: LINE"))) << "the script went on past the open";
  EXPECT_TRUE(result.out.contains(QStringLiteral("Command: LINE"))) << "the script went on past the open";
}
} // namespace
