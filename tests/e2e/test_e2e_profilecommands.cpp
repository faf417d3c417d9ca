// The user's profiles moved by the -PROFILE command of a batch run: exported to a file, imported
// under a new name, copied and renamed, each name then started with -p and showing the exported
// PICKBOX; the manager's refusals said as messages. And a drawing inserted twice as a block
// leaves one block, referenced twice. Drawings are read back by ezdxf.
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// The command of the shipped Tools menu's Profiles entry, without its cancels; empty when the
// menu has no such entry.
QByteArray shippedProfilesCommand()
{
  // A file that does not open or parse gives an empty command, which the test's comparison with
  // "_-PROFILE" then reports.
  QFile shipped(sourceDir() + QStringLiteral("/Default Files/UI/en/application.xml"));
  QDomDocument document;
  if (!shipped.open(QIODevice::ReadOnly) || !document.setContent(&shipped))
    return QByteArray();
  bool listed = false;
  const QDomNodeList menus = document.elementsByTagName(QStringLiteral("menu"));
  for (int i = 0; i < menus.size(); ++i) {
    const QDomElement menu = menus.at(i).toElement();
    // The entry counts only directly below the Tools menu; the same reference under another menu
    // does not set the flag. The parser has already turned the file's escaped ampersand into
    // "&Tools".
    if (menu.attribute(QStringLiteral("definition_ref")) == QLatin1String("ID_PROFILE") &&
        menu.parentNode().toElement().attribute(QStringLiteral("name")) == QLatin1String("&Tools"))
      listed = true;
  }
  const QDomNodeList definitions = document.elementsByTagName(QStringLiteral("definition"));
  // With no entry in the menu the loop does not run at all: a definition alone is not enough for a
  // command.
  for (int i = 0; listed && i < definitions.size(); ++i) {
    const QDomElement definition = definitions.at(i).toElement();
    // Every "^C" is taken out, so "^C^C_-PROFILE" would come back as "_-PROFILE", ready to be a
    // line of a script.
    if (definition.attribute(QStringLiteral("id")) == QLatin1String("ID_PROFILE"))
      return definition.attribute(QStringLiteral("command")).remove(QStringLiteral("^C")).toUtf8();
  }
  return QByteArray();
}

class ProfileCommandTest : public ProgramRunTest
{
protected:
  // The extra arguments go between -nologo and -b: {"-p", "Imported"} gives "-nologo -p Imported
  // -b run.scr". Each call replaces run.scr, but what earlier runs of the same test left behind
  // stays, and the tests build on that.
  RunResult runScript(const QByteArray& script, const QStringList& before = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = 30000;
    return run(QStringList{QStringLiteral("-nologo")} + before +
                 QStringList{QStringLiteral("-b"), QStringLiteral("run.scr")},
               options);
  }
};

TEST_F(ProfileCommandTest, AnExportedProfileImportedUnderANewNameStartsWithItsSettings)
{
  // The export as the Tools menu's entry gives the command.
  const QByteArray menu = shippedProfilesCommand();
  ASSERT_EQ(menu, QByteArray("_-PROFILE"));
  // PICKBOX is 9 at the export and 4 afterwards, so a 9 seen later can only have come through the
  // exported file. The empty line after _Export takes the current profile, as the expected message
  // with its name shows. The last PICKBOX gets an empty answer: it shows its value in the prompt
  // and keeps it.
  const RunResult made = runScript("PICKBOX\n9\n" + menu +
                                   "\n_Export\n\nexported.xml\n"
                                   "PICKBOX\n4\n"
                                   "_-PROFILE\n_Import\nexported.xml\nImported\n_Yes\n"
                                   "_-PROFILE\n_Copy\nImported\nCopied\n"
                                   "_-PROFILE\n_Rename\nCopied\nRenamed\n"
                                   "PICKBOX\n\n_EXIT\n");
  ASSERT_FALSE(made.timedOut) << made.out.toStdString();
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString() << made.out.toStdString();
  for (const char* said : {"The profile <<unnamed profile>> is exported to", "The profile Imported is imported from",
                           "The profile Imported is copied to Copied.", "The profile Copied is renamed Renamed."})
    EXPECT_TRUE(made.out.contains(QString::fromLatin1(said))) << said << "\n" << made.out.toStdString();
  // The current profile went on with its own value.
  EXPECT_TRUE(made.out.contains(QStringLiteral("PICKBOX <4>"))) << made.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("exported.xml"))));

  struct Case
  {
    const char* profile;
    const char* shown;
  };
  // Renamed was copied from Imported and then renamed, so its 9 shows that the setting survives
  // all four steps: export, import, copy and rename.
  for (const Case c : {Case{"Imported", "PICKBOX <9>"}, Case{"Renamed", "PICKBOX <9>"}}) {
    const RunResult result =
      runScript("PICKBOX\n\n(getvar \"CPROFILE\")\n_EXIT\n", {QStringLiteral("-p"), QString::fromLatin1(c.profile)});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(c.shown))) << c.profile << "\n" << result.out.toStdString();
    // getvar prints a string in quotes, so the quoted name is the value of CPROFILE and not just a
    // mention of the profile in some message.
    EXPECT_TRUE(result.out.contains(QStringLiteral("\"%1\"").arg(QString::fromLatin1(c.profile))))
      << result.out.toStdString();
  }
}

// Each refusal ends its batch run with the manager's result said as a message.
TEST_F(ProfileCommandTest, RefusalsAreSaidWithTheirResult)
{
  // Exists but does not parse, whereas missing.xml is never written: the two imports must end with
  // different results, 5 and 48.
  write(QStringLiteral("notxml.xml"), "this is no settings file");
  struct Case
  {
    const char* script;
    const char* said;
  };
  // Each script stops short of _EXIT, which the loop adds. The last case first exports a good
  // file, so that its refusal can only be due to the name of the current profile.
  const Case cases[] = {
    {"_-PROFILE\n_Rename\nNosuch\nOther\n", "There is no profile Nosuch. (result 359)"},
    {"_-PROFILE\n_Export\nNosuch\nx.xml\n", "Invalid input. (result 5)"},
    {"_-PROFILE\n_Export\n\n\n", "No filename. (result 51)"},
    {"_-PROFILE\n_Import\nmissing.xml\nOther\n_Yes\n", "Can't open file. (result 48)"},
    {"_-PROFILE\n_Import\nnotxml.xml\nOther\n_Yes\n", "Invalid input. (result 5)"},
    {"_-PROFILE\n_Export\n\nmine.xml\n_-PROFILE\n_Import\nmine.xml\n<<unnamed profile>>\n_Yes\n",
     "<<unnamed profile>> is the current profile and cannot be replaced. (result 363)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const RunResult result = runScript(QByteArray(c.script) + "_EXIT\n");
    ASSERT_FALSE(result.timedOut);
    // The exit code is 1 although _EXIT is the last line of the script, so a caller of a batch run
    // can tell that a command was refused.
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.said))) << result.err.toStdString() << result.out.toStdString();
  }
  // Three of the cases name Other as their target, one rename and two imports. Checked after the
  // loop, this shows that none of them left a profile folder behind.
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("appdata/Profiles/Other"))));
}

// A profile file that does not read is named with the line and the reason, before the refusal.
TEST_F(ProfileCommandTest, ADamagedProfileFileIsNamedWithItsReason)
{
  // Well formed as far as it goes, but both settings and group are still open where the file ends.
  write(QStringLiteral("cut.xml"), "<?xml version=\"1.0\"?>\n<settings>\n<group name=\"a\">\n");
  const RunResult result = runScript("_-PROFILE\n_Import\ncut.xml\nOther\n_Yes\n_EXIT\n");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
  // The reason and the refusal are looked for in both streams together, so the test does not
  // depend on which of them carries which. The line number is left open too.
  const QString all = result.out + result.err;
  EXPECT_TRUE(all.contains(QStringLiteral("cut.xml is damaged (line ")) && all.contains(QStringLiteral("(result 5)")))
    << all.toStdString();
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("appdata/Profiles/Other"))));
}

TEST_F(ProfileCommandTest, ADrawingInsertedTwiceIsOneBlock)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // Three points make two connected lines, and the empty line ends the command. This is the 2 in
  // "block room 2" below.
  const RunResult room = runScript("_LINE\n0,0\n4,0\n4,3\n\n_SAVEAS\nDXF\n2018\nroom.dxf\n_EXIT\n");
  ASSERT_EQ(room.exitCode, 0) << room.err.toStdString();
  const RunResult result = runScript("_-INSERTBLOCK\nroom.dxf\n_-INSERTBLOCK\nroom.dxf\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("The drawing holds a block room already: that block is inserted.")))
    << result.out.toStdString();
  // Names starting with "*" belong to the layouts and to anonymous blocks, so they are passed
  // over. len(b) counts the entities in the block.
  const QStringList read = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for b in d.blocks:\n"
                                    "    if not b.name.startswith('*'):\n"
                                    "        print('block', b.name, len(b))\n"
                                    "for e in d.modelspace():\n"
                                    "    print(e.dxftype(), e.dxf.get('name', ''))\n",
                                    {file(QStringLiteral("out.dxf"))});
  // The exact list also rules out a second definition under another name, which would add a block
  // line of its own.
  EXPECT_EQ(read, (QStringList{QStringLiteral("block room 2"), QStringLiteral("INSERT room"),
                               QStringLiteral("INSERT room")}));
}
} // namespace
