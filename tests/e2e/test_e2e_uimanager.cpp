// The program's customisation files as a user meets them: the installed interface copied into
// the user-data folder and written back on exit; a group file that does not parse is reported on
// the command line and, in a batch run, on standard error, moved aside as ".error" and restored
// from its ".original" copy, so that the next start says nothing.
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace noru::test
{
namespace
{
constexpr int kBoundMs = 60000;

class UIManagerRunTest : public ProgramRunTest
{
protected:
  RunResult runScript()
  {
    write(QStringLiteral("quiet.scr"), "(princ)\n");
    return run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("quiet.scr"))},
               RunOptions{QString(), false, kBoundMs});
  }
  // The user's working copy of a file, wherever the version folder puts it.
  QString userFile(const QString& name)
  {
    QDirIterator files(file(QStringLiteral("appdata")), {name}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
  }
  // A section of a group file with its attributes in name order (a document keeps them in no
  // fixed order), its elements in theirs.
  static QString canonical(const QDomElement& element)
  {
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
      attributes << map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"');
    attributes.sort();
    QString out = QLatin1Char('<') + element.tagName() + QLatin1Char(' ') + attributes.join(QLatin1Char(' ')) +
                  QLatin1Char('>');
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      out += canonical(child);
    return out + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
  }
  static QString section(const QString& xml, const QString& name)
  {
    QDomDocument document;
    if (!document.setContent(xml))
      return QStringLiteral("(does not parse)");
    return canonical(document.documentElement()
                       .firstChildElement(QStringLiteral("group"))
                       .firstChildElement(name));
  }
  static QString groupName(const QString& path)
  {
    QFile in(path);
    QDomDocument document;
    if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
      return QStringLiteral("(does not parse)");
    return document.documentElement()
      .firstChildElement(QStringLiteral("group"))
      .attribute(QStringLiteral("name"));
  }
};
} // namespace

TEST_F(UIManagerRunTest, DamagedGroupFileIsReportedSetAsideAndRecovered)
{
  // The first start copies the installed interface and writes it back on exit.
  const RunResult first = runScript();
  ASSERT_FALSE(first.timedOut);
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  EXPECT_FALSE(first.err.contains(QStringLiteral("Xml error"))) << first.err.toStdString();
  const QString group = userFile(QStringLiteral("application.xml"));
  ASSERT_FALSE(group.isEmpty());
  EXPECT_EQ(groupName(group), QStringLiteral("MAIN"));
  const QString saved = read(group);
  EXPECT_TRUE(saved.startsWith(QStringLiteral("<!--"))) << saved.left(80).toStdString();
  EXPECT_FALSE(saved.contains(QStringLiteral("<?xml")));
  const QString original = QFileInfo(group).absolutePath() + QStringLiteral("/application.original");
  EXPECT_EQ(groupName(original), QStringLiteral("MAIN"));
  EXPECT_FALSE(userFile(QStringLiteral("Drafting and Annotation.xml")).isEmpty());

  // A damaged file: the run says so and goes on with the installed copy.
  const QByteArray damaged = "<ui><group name=\"NORU\"";
  {
    QFile out(group);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damaged);
  }
  const RunResult second = runScript();
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_TRUE(second.err.contains(QStringLiteral("noru: Xml error: "))) << second.err.toStdString();
  EXPECT_TRUE(second.err.contains(QStringLiteral("\nwhile loading ") + group)) << second.err.toStdString();
  EXPECT_TRUE(second.out.contains(QStringLiteral("Xml error: "))) << second.out.toStdString();
  EXPECT_EQ(read(group + QStringLiteral(".error")).toUtf8(), damaged);
  EXPECT_EQ(groupName(group), QStringLiteral("MAIN"));

  // The next start finds a file that parses.
  const RunResult third = runScript();
  ASSERT_FALSE(third.timedOut);
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  EXPECT_FALSE(third.err.contains(QStringLiteral("Xml error"))) << third.err.toStdString();
  EXPECT_FALSE(third.out.contains(QStringLiteral("Xml error"))) << third.out.toStdString();
}

// A partial file the user's main file lists is loaded with it and written back as its own file;
// one that does not parse and has no copy is reported and the run goes on without it.
TEST_F(UIManagerRunTest, PartialFilesLoadAndADamagedOneIsSkipped)
{
  ASSERT_EQ(runScript().exitCode, 0);
  const QString group = userFile(QStringLiteral("application.xml"));
  ASSERT_FALSE(group.isEmpty());
  QString text = read(group);
  text.replace(QStringLiteral("<partial_file_list/>"),
               QStringLiteral("<partial_file_list><partial_file file_name=\"mine.xml\"/>"
                              "<partial_file file_name=\"broken.xml\"/></partial_file_list>"));
  const QString folder = QFileInfo(group).absolutePath();
  const auto put = [](const QString& path, const QByteArray& content) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(content);
  };
  put(group, text.toUtf8());
  put(folder + QStringLiteral("/mine.xml"),
      "<ui><group name=\"MINE\" id=\"{m}\"><menus><menu UID=\"X1\" name=\"Mine\"/></menus></group></ui>");
  put(folder + QStringLiteral("/broken.xml"), "<ui><group");

  const RunResult run = runScript();
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QStringLiteral("while loading ") + folder + QStringLiteral("/broken.xml")))
    << run.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/broken.xml.error")));
  EXPECT_EQ(groupName(folder + QStringLiteral("/mine.xml")), QStringLiteral("MINE"));
  EXPECT_TRUE(read(folder + QStringLiteral("/mine.xml")).startsWith(QStringLiteral("<!--")));
  EXPECT_TRUE(read(group).contains(QStringLiteral("file_name=\"mine.xml\"")));
}

// Without a copy beside it the damaged file is reported and kept aside; the run does not write an
// empty group in its place, and the next start takes the installed default.
TEST_F(UIManagerRunTest, DamagedGroupFileWithoutCopyIsKeptAndTheDefaultComesBack)
{
  ASSERT_EQ(runScript().exitCode, 0);
  const QString group = userFile(QStringLiteral("application.xml"));
  ASSERT_FALSE(group.isEmpty());
  QFile::remove(QFileInfo(group).absolutePath() + QStringLiteral("/application.original"));
  const QByteArray damaged = "<ui><group name=\"NORU\"><menus>";
  {
    QFile out(group);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damaged);
  }
  const RunResult second = runScript();
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_TRUE(second.err.contains(QStringLiteral("noru: Xml error: "))) << second.err.toStdString();
  EXPECT_EQ(read(group + QStringLiteral(".error")).toUtf8(), damaged);
  EXPECT_FALSE(QFileInfo::exists(group));

  const RunResult third = runScript();
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  EXPECT_FALSE(third.err.contains(QStringLiteral("Xml error"))) << third.err.toStdString();
  EXPECT_EQ(groupName(group), QStringLiteral("MAIN"));
  EXPECT_EQ(read(group + QStringLiteral(".error")).toUtf8(), damaged);
}

// The profile's menu file holding menus with entries, separators and a submenu, a context menu,
// the commands they run and mouse and tablet buttons: a batch run reads it at the start and
// writes the same elements back at exit, and the next run leaves the file as it was.
TEST_F(UIManagerRunTest, MenusDefinitionsAndButtonsOfTheMenuFileComeBackFromARun)
{
  ASSERT_EQ(runScript().exitCode, 0);
  const QString group = userFile(QStringLiteral("application.xml"));
  ASSERT_FALSE(group.isEmpty());
  const QString mine = QStringLiteral(
    "<ui><partial_file_list/><group name=\"MINE\" id=\"{mine}\">"
    "<menus><menu UID=\"PM_Tools\" name=\"&amp;Tools\" definition_ref=\"\">"
    "<menu UID=\"PMI_Line\" name=\"&amp;Line\" definition_ref=\"ID_MyLine\"/>"
    "<menu name=\"\" definition_ref=\"\"/>"
    "<menu UID=\"PMI_More\" name=\"More\" definition_ref=\"\">"
    "<menu UID=\"PMI_Circle\" name=\"Circle\" definition_ref=\"ID_MyCircle\"/></menu>"
    "</menu></menus>"
    "<toolbars/>"
    "<context_menus><menu UID=\"PM_Obj\" name=\"Lines\" definition_ref=\"\" type=\"5\">"
    "<aliases><alias Alias=\"OBJECT_LINE\"/></aliases>"
    "<menu UID=\"PMI_Obj\" name=\"Again\" definition_ref=\"ID_MyLine\"/></menu></context_menus>"
    "<mouse_clicks><click UID=\"MB_1\" name=\"Pick\" definition_ref=\"ID_MyLine\" button_num=\"1\"/>"
    "<click UID=\"MB_2\" name=\"Circle\" definition_ref=\"ID_MyCircle\" button_num=\"2\"/></mouse_clicks>"
    "<mouse_shift_clicks/><mouse_ctrl_clicks/><mouse_ctrl_shift_clicks/><tablet_menus/>"
    "<tablet_clicks><click UID=\"TB_3\" name=\"T\" definition_ref=\"ID_MyCircle\" button_num=\"3\"/></tablet_clicks>"
    "<definitions>"
    "<definition id=\"ID_MyCircle\" name=\"Circle\" command=\"^C^C_CIRCLE\" iconRecource=\"\" iconName=\"\" "
    "smallIconName=\"\" darkIconName=\"\" lightIconName=\"\" description=\"Draws a circle\"/>"
    "<definition id=\"ID_MyLine\" name=\"Line\" command=\"^C^C_LINE\" iconRecource=\"\" iconName=\"\" "
    "smallIconName=\"\" darkIconName=\"draw/line.png\" lightIconName=\"draw/line.png\" description=\"Draws lines\"/>"
    "</definitions></group></ui>");
  {
    QFile out(group);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(mine.toUtf8());
  }

  const RunResult second = runScript();
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_FALSE(second.err.contains(QStringLiteral("Xml error"))) << second.err.toStdString();
  const QString saved = read(group);
  EXPECT_EQ(groupName(group), QStringLiteral("MINE"));
  for (const char* name : {"menus", "context_menus", "mouse_clicks", "tablet_clicks", "definitions"})
    EXPECT_EQ(section(saved, QLatin1String(name)), section(mine, QLatin1String(name))) << name;

  const RunResult third = runScript();
  ASSERT_FALSE(third.timedOut);
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  const QString again = read(group);
  for (const char* name : {"menus", "context_menus", "mouse_clicks", "tablet_clicks", "definitions"})
    EXPECT_EQ(section(again, QLatin1String(name)), section(saved, QLatin1String(name))) << name;
}
} // namespace noru::test

namespace noru::test
{
// The profile's menu file holding a toolbar with a button, a separator, a flyout and a control, a
// tablet menu and a temporary override key: a batch run writes the same "toolbar", tablet "menu"
// and "key" elements back at exit, and the next run leaves them as they were.
TEST_F(UIManagerRunTest, ToolbarsTabletMenusAndOverrideKeysOfTheMenuFileComeBackFromARun)
{
  ASSERT_EQ(runScript().exitCode, 0);
  const QString group = userFile(QStringLiteral("application.xml"));
  ASSERT_FALSE(group.isEmpty());
  const QString mine = QStringLiteral(
    "<ui><partial_file_list/><group name=\"MINE\" id=\"{mine}\">"
    "<menus/>"
    "<toolbars><toolbar UID=\"TB_Draw\" name=\"Draw\" definition_ref=\"\" on_by_default=\"true\" "
    "movable=\"false\" orientation=\"4\" def_x_location=\"10\" def_y_location=\"20\" rows=\"1\" "
    "dock_row=\"2\" dock_column=\"3\">"
    "<toolbar UID=\"TBI_Line\" name=\"Line\" definition_ref=\"ID_MyLine\"/>"
    "<toolbar name=\"\" definition_ref=\"\"/>"
    "<toolbar UID=\"TBI_More\" name=\"More\" definition_ref=\"TB_More\"/>"
    "<toolbar UID=\"TBI_Layer\" name=\"Layer\" definition_ref=\"control_Layer\" type=\"1\"/>"
    "</toolbar>"
    "<toolbar UID=\"TB_More\" name=\"More\" definition_ref=\"\" on_by_default=\"false\" movable=\"true\" "
    "orientation=\"16\" def_x_location=\"200\" def_y_location=\"200\" rows=\"1\" dock_row=\"0\" "
    "dock_column=\"0\" use_icon=\"true\">"
    "<toolbar UID=\"TBI_Circle\" name=\"Circle\" definition_ref=\"ID_MyCircle\"/></toolbar></toolbars>"
    "<context_menus/><mouse_clicks/><mouse_shift_clicks/><mouse_ctrl_clicks/><mouse_ctrl_shift_clicks/>"
    "<tablet_menus><menu rows_num=\"3\" columns_num=\"2\"><row><item definition_ref=\"ID_MyLine\"/>"
    "<item definition_ref=\"\"/></row><row><item definition_ref=\"\"/>"
    "<item definition_ref=\"ID_MyCircle\"/></row></menu></tablet_menus>"
    "<temp_override_keys><key uid=\"TOK_Ortho\" name=\"Ortho\" description=\"Ortho while held\" "
    "accelerator=\"Shift+F8\" macrodown=\"^P'_ORTHOMODE 1\" macroup=\"^P'_ORTHOMODE 0\"/></temp_override_keys>"
    "<definitions>"
    "<definition id=\"ID_MyCircle\" name=\"Circle\" command=\"^C^C_CIRCLE\" iconRecource=\"\" iconName=\"\" "
    "smallIconName=\"\" darkIconName=\"\" lightIconName=\"\" description=\"Draws a circle\"/>"
    "<definition id=\"ID_MyLine\" name=\"Line\" command=\"^C^C_LINE\" iconRecource=\"\" iconName=\"\" "
    "smallIconName=\"\" darkIconName=\"\" lightIconName=\"\" description=\"Draws lines\"/>"
    "<definition id=\"control_Layer\" name=\"Layer\" command=\"\" iconRecource=\"\" iconName=\"\" "
    "smallIconName=\"\" darkIconName=\"\" lightIconName=\"\" description=\"\"/>"
    "</definitions></group></ui>");
  {
    QFile out(group);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(mine.toUtf8());
  }
  // An entry naming a toolbar is a flyout and says so; a tablet menu gets all the rows it claims.
  const QString expected =
    QString(mine)
      .replace(QStringLiteral("definition_ref=\"TB_More\"/>"), QStringLiteral("definition_ref=\"TB_More\" type=\"2\"/>"))
            .replace(QStringLiteral("</row></menu>"),
               QStringLiteral("</row><row><item definition_ref=\"\"/><item definition_ref=\"\"/></row></menu>"));
  ASSERT_NE(expected, mine);

  const RunResult second = runScript();
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_FALSE(second.err.contains(QStringLiteral("Xml error"))) << second.err.toStdString();
  const QString saved = read(group);
  EXPECT_EQ(groupName(group), QStringLiteral("MINE"));
  // The tablet menu's UID is new on every load and never written.
  for (const char* name : {"toolbars", "tablet_menus", "temp_override_keys"})
    EXPECT_EQ(section(saved, QLatin1String(name)), section(expected, QLatin1String(name))) << name;

  const RunResult third = runScript();
  ASSERT_FALSE(third.timedOut);
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  const QString again = read(group);
  for (const char* name : {"toolbars", "tablet_menus", "temp_override_keys"})
    EXPECT_EQ(section(again, QLatin1String(name)), section(saved, QLatin1String(name))) << name;
}
} // namespace noru::test

namespace noru::test
{
// A tablet menu whose grid passes the cell cap: the product of its counts is taken without
// wrapping (65536 by 65536 is no grid of 0 cells), so the grid is refused before anything is
// allocated, said with the cap, and the run ends normally within its bound; the user's rows past
// the cap are written back as they were. A grid within the cap is kept.
TEST_F(UIManagerRunTest, ATabletMenuPastTheCellCapIsRefusedWithoutOverflow)
{
  ASSERT_EQ(runScript().exitCode, 0);
  const QString group = userFile(QStringLiteral("application.xml"));
  ASSERT_FALSE(group.isEmpty());
  const struct
  {
    const char* rows;
    const char* columns;
    const char* kept; // rows_num written back
    bool said;        // the cut is said with the cap
  } cases[] = {
    {"65536", "65536", "65536", true},
    {"2147483647", "2147483647", "2147483647", true},
    {"2", "3", "2", false},
  };
  const QRegularExpression tablet(QStringLiteral("<tablet_menus\\s*/>|<tablet_menus>.*</tablet_menus>"),
                                  QRegularExpression::DotMatchesEverythingOption);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    QString text = read(group);
    ASSERT_TRUE(text.contains(tablet));
    text.replace(tablet, QStringLiteral("<tablet_menus><menu rows_num=\"%1\" columns_num=\"%2\"><row>"
                                        "<item definition_ref=\"ID_LINE\"/></row></menu></tablet_menus>")
                           .arg(QLatin1String(c.rows), QLatin1String(c.columns)));
    {
      QFile out(group);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(text.toUtf8());
    }
    write(QStringLiteral("quiet.scr"), "(princ)\n");
    const RunResult run = this->run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("quiet.scr"))},
                                    RunOptions{QString(), false, 20000});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QDomDocument saved;
    ASSERT_TRUE(saved.setContent(read(group)));
    const QDomElement menu = saved.documentElement()
                               .firstChildElement(QStringLiteral("group"))
                               .firstChildElement(QStringLiteral("tablet_menus"))
                               .firstChildElement(QStringLiteral("menu"));
    EXPECT_EQ(menu.attribute(QStringLiteral("rows_num")), QLatin1String(c.kept));
    EXPECT_EQ(menu.attribute(QStringLiteral("columns_num")), QLatin1String(c.columns));
    // The user's cell stays in the file, inside the grid or past the cap.
    EXPECT_EQ(menu.firstChildElement(QStringLiteral("row"))
                .firstChildElement(QStringLiteral("item"))
                .attribute(QStringLiteral("definition_ref")),
              QStringLiteral("ID_LINE"));
    const QString said = QStringLiteral("The tablet menu of %1 rows by %2 columns passes the limit of 32766 cells")
                           .arg(QLatin1String(c.rows), QLatin1String(c.columns));
    EXPECT_EQ((run.out + run.err).contains(said), c.said) << (run.out + run.err).left(3000).toStdString();
  }
}

// A damaged workspace file is said with its line and column, kept as ".error", and the installed
// workspace of its name takes its place; one the program did not ship is kept aside and no empty
// workspace is written under its name.
TEST_F(UIManagerRunTest, DamagedWorkspaceFileIsReportedAndKept)
{
  ASSERT_EQ(runScript().exitCode, 0);
  const QString shipped = userFile(QStringLiteral("Drafting and Annotation.xml"));
  ASSERT_FALSE(shipped.isEmpty());
  const QString mine = QFileInfo(shipped).absolutePath() + QStringLiteral("/Mine.xml");
  const QByteArray damaged = "<workspace>\n  <workspace>\n    <name workspace_name=\"Drafting\"\n";
  for (const QString& path : {shipped, mine}) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(damaged);
  }
  const RunResult second = runScript();
  ASSERT_FALSE(second.timedOut);
  EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
  for (const QString& path : {shipped, mine}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_TRUE(second.err.contains(QRegularExpression(
      QStringLiteral("noru: Xml error: [^\n]*, line = \\d+, column = \\d+ \nwhile loading ") +
      QRegularExpression::escape(path) + QStringLiteral("\nThe damaged file was kept as ") +
      QRegularExpression::escape(path + QStringLiteral(".error")))))
      << second.err.toStdString();
    EXPECT_EQ(read(path + QStringLiteral(".error")).toUtf8(), damaged);
  }
  // The shipped workspace is back and parses; the user's own stays aside.
  QFile back(shipped);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  QDomDocument document;
  EXPECT_TRUE(document.setContent(&back));
  EXPECT_FALSE(QFileInfo::exists(mine));

  const RunResult third = runScript();
  EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
  EXPECT_FALSE(third.err.contains(QStringLiteral("Xml error"))) << third.err.toStdString();
}
} // namespace noru::test

namespace noru::test
{
// The clean screen is entered and left by its commands, which the shipped Tools menu offers.
TEST_F(UIManagerRunTest, TheCleanScreenCommandsOfTheToolsMenuEnterAndLeaveIt)
{
  write(QStringLiteral("clean.scr"), "_CLEANSCREENON\n(princ (strcat \"{\" (itoa (getvar \"CLEANSCREENSTATE\")) \"}\"))\n"
                                     "_CLEANSCREENOFF\n(princ (strcat \"{\" (itoa (getvar \"CLEANSCREENSTATE\")) \"}\"))\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-b"), file(QStringLiteral("clean.scr"))},
                               RunOptions{QString(), false, kBoundMs});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  const int on = result.out.indexOf(QStringLiteral("{1}"));
  EXPECT_GE(on, 0) << result.out.toStdString();
  EXPECT_GT(result.out.indexOf(QStringLiteral("{0}"), on), on) << result.out.toStdString();

  QDomDocument document;
  QFile shipped(userFile(QStringLiteral("application.xml")));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  ASSERT_TRUE(document.setContent(&shipped));
  QStringList commands;
  for (QDomElement menu = document.documentElement().firstChildElement(QStringLiteral("group"))
                            .firstChildElement(QStringLiteral("menus")).firstChildElement(QStringLiteral("menu"));
       !menu.isNull(); menu = menu.nextSiblingElement(QStringLiteral("menu"))) {
    if (menu.attribute(QStringLiteral("name")) != QLatin1String("&Tools"))
      continue;
    const QDomNodeList entries = menu.elementsByTagName(QStringLiteral("menu"));
    for (int i = 0; i < entries.count(); ++i)
      commands << entries.at(i).toElement().attribute(QStringLiteral("definition_ref"));
  }
  EXPECT_TRUE(commands.contains(QStringLiteral("ID_CLEANSCREENON"))) << commands.join(' ').toStdString();
  EXPECT_TRUE(commands.contains(QStringLiteral("ID_CLEANSCREENOFF"))) << commands.join(' ').toStdString();
}
} // namespace noru::test
