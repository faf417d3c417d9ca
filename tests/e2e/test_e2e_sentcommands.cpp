// The commands the program sends exist, in batch runs of build/bin/noru: every command name the
// program's own code sends (menus, the status bar, the tab and window menus, drops, double-clicks,
// palettes) and every macro of the shipped customisation names a command the running program
// registers once its shipped modules are loaded; -INSERT asks what scripts written for DWG
// programs answer; -PROFILE makes a profile current and reads a file to import before it asks
// about it; EDITIMAGE attaches an image that ezdxf reads back; -ATTACHDGN refuses with its
// reason; ACTIVATEVIEWPORT, MSPACE and PSPACE switch the viewport worked in.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 40000;

// The folders of the program's own code: the program and its plug-in modules (the stand-ins of
// outside modules under platform/ are not the program).
const char* const kProgramFolders[] = {"app",         "Sheetgroups", "Sharedui",       "Dataextract",
                                       "CustomBlock", "Constraints", "drawingcompare", "webview",
                                       "Plugins"};
// The calls that hand a command to the command processor: their first string is the command.
const QSet<QString> kSendCalls = {QStringLiteral("SendStringToExecute"),
                                  QStringLiteral("QueueExpr"),
                                  QStringLiteral("queue"),
                                  QStringLiteral("runMacro"),
                                  QStringLiteral("sendMacro"),
                                  QStringLiteral("sendToActiveDocument"),
                                  QStringLiteral("RunMacro"),
                                  QStringLiteral("ExecuteMacro")};

// A command's name as a macro or a sent string spells it: "^C^C_LINE;", "'._ZOOM", "_.SHEET_CONTROL".
QString commandOf(QString sent)
{
  static const QRegularExpression kLead(QStringLiteral("^(\\^[CcPp])+"));
  sent = sent.trimmed().remove(kLead);
  while (!sent.isEmpty() &&
         (sent[0] == QLatin1Char('\'') || sent[0] == QLatin1Char('.') || sent[0] == QLatin1Char('_')))
    sent.remove(0, 1);
  static const QRegularExpression kName(QStringLiteral("^[-+]?[A-Za-z][A-Za-z0-9_]*"));
  const QRegularExpressionMatch m = kName.match(sent);
  return m.hasMatch() ? m.captured(0).toUpper() : QString();
}

// The command names one source file sends, each with where: strings that are macros ("^C", "^P")
// or commands in their sent forms ("._X", "'_X", "_.X"), the first string of a send call, and
// the first string of a returned list (a drop's chain).
void namesSentBy(const QString& path, QMap<QString, QStringList>& found)
{
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly))
    return;
  const QString text = QString::fromUtf8(source.readAll());
  const QString where = QDir(sourceDir()).relativeFilePath(path);
  static const QRegularExpression kSentForm(QStringLiteral("^('?\\._|'_|_\\.)[-+]?[A-Z][A-Z0-9_]*\\s*$"));
  static const QRegularExpression kCommandForm(QStringLiteral("^['.]*_[-+]?[A-Z][A-Z0-9_]*\\s*$"));
  static const QRegularExpression kMacro(QStringLiteral("^(\\^[CcPp])+"));
  // The bracket depths of the calls and returned lists whose first string is still to come.
  QVector<int> open;
  int depth = 0;
  QString lastWord;
  bool returned = false;
  // Point filters (".X", ".XY") are answers to a point request, not commands.
  static const QRegularExpression kPointFilter(QStringLiteral("^[XYZ]{1,3}$"));
  const auto add = [&](const QString& name) {
    if (!name.isEmpty() && !kPointFilter.match(name).hasMatch() && !found[name].contains(where))
      found[name] << where;
  };
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('/')) {
      i = text.indexOf(QLatin1Char('\n'), i);
      if (i < 0)
        break;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < text.size() && text[i + 1] == QLatin1Char('*')) {
      i = text.indexOf(QStringLiteral("*/"), i + 2);
      if (i < 0)
        break;
      ++i;
      continue;
    }
    if (c == QLatin1Char('\'')) {
      // A character literal, or a digit separator.
      if (i > 0 && text[i - 1].isDigit())
        continue;
      int j = i + 1;
      while (j < text.size() && text[j] != QLatin1Char('\'')) {
        if (text[j] == QLatin1Char('\\'))
          ++j;
        ++j;
      }
      i = j;
      continue;
    }
    if (c == QLatin1Char('"')) {
      QString literal;
      int j = i + 1;
      if (i > 0 && text[i - 1] == QLatin1Char('R')) {
        const int paren = text.indexOf(QLatin1Char('('), j);
        const QString close = QLatin1Char(')') + text.mid(j, paren - j) + QLatin1Char('"');
        const int end = text.indexOf(close, paren);
        if (paren < 0 || end < 0)
          break;
        literal = text.mid(paren + 1, end - paren - 1);
        i = end + close.size() - 1;
      } else {
        while (j < text.size() && text[j] != QLatin1Char('"')) {
          if (text[j] == QLatin1Char('\\')) {
            literal += text.mid(j, 2);
            j += 2;
            continue;
          }
          literal += text[j++];
        }
        i = j;
      }
      if (kMacro.match(literal).hasMatch() || kSentForm.match(literal).hasMatch())
        add(commandOf(literal.replace(QStringLiteral("\\n"), QStringLiteral(" "))));
      else if (!open.isEmpty() && kCommandForm.match(literal).hasMatch())
        add(commandOf(literal));
      // Only the first string of a call or list is its command, for every call around it.
      open.clear();
      lastWord.clear();
      continue;
    }
    if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
      int j = i;
      while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
        ++j;
      lastWord = text.mid(i, j - i);
      returned = lastWord == QLatin1String("return");
      i = j - 1;
      continue;
    }
    if (c.isSpace())
      continue;
    if (c == QLatin1Char('(') || c == QLatin1Char('{')) {
      ++depth;
      if ((c == QLatin1Char('(') && kSendCalls.contains(lastWord)) || (c == QLatin1Char('{') && returned))
        open.push_back(depth);
    } else if (c == QLatin1Char(')') || c == QLatin1Char('}')) {
      while (!open.isEmpty() && open.last() >= depth)
        open.removeLast();
      --depth;
    }
    returned = false;
    lastWord.clear();
  }
}

// The commands of the shipped customisation's items (their macros) and double-click actions.
void namesOfCustomisation(const QString& path, QMap<QString, QStringList>& found)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QXmlStreamReader xml(&file);
  const QString where = QDir(sourceDir()).relativeFilePath(path);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const QString macro = xml.attributes().value(QLatin1String("command")).toString();
    // Every command a macro runs: the first, and each after a cancel.
    for (const QString& part : macro.split(QStringLiteral("^C"), Qt::SkipEmptyParts)) {
      const QString name = commandOf(part.split(QLatin1Char(';')).value(0));
      if (!name.isEmpty() && !found[name].contains(where))
        found[name] << where;
    }
  }
}

class SentCommandsRun : public ProgramRunTest
{
protected:
  RunResult runScript(const QByteArray& script, const QStringList& before = {}, const QStringList& after = {},
                      const QProcessEnvironment& extra = {})
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    options.extra = extra;
    const RunResult result = run(QStringList{QStringLiteral("-nologo")} + before +
                                   QStringList{QStringLiteral("-b"), file(QStringLiteral("run.scr"))} + after,
                                 options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    return result;
  }
  void makeDrawing(const char* script, const QString& name)
  {
    ASSERT_EQ(runEzdxf(script, {file(name)}), QStringList{QStringLiteral("made")});
  }
};

// A block FRAME (a 10 by 5 rectangle's lower and right side) and nothing placed.
const char* const kFrameDrawing = "import sys, ezdxf\n"
                                  "d = ezdxf.new('R2018')\n"
                                  "b = d.blocks.new('FRAME')\n"
                                  "b.add_line((0, 0), (10, 0))\n"
                                  "b.add_line((10, 0), (10, 5))\n"
                                  "d.saveas(sys.argv[1])\n"
                                  "print('made')\n";

// The references of model space: "name x,y sx sy rotation".
QStringList references(const QString& path)
{
  return runEzdxf(
    "import sys, ezdxf\n"
    "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('INSERT'):\n"
    "    p = e.dxf.insert\n"
    "    print('%s %g,%g %g %g %g' % (e.dxf.name, p.x, p.y, e.dxf.xscale, e.dxf.yscale, e.dxf.rotation))\n",
    {path});
}

// Every name the program's code and its shipped customisation send is a command of the running
// program (or, for a name sent as a command to set it, a variable), with the shipped modules
// loaded: no entry, button, drop or click of a new user's ends on "Unrecognized command".
TEST_F(SentCommandsRun, EveryCommandTheProgramSendsIsRegistered)
{
  QMap<QString, QStringList> sent;
  for (const char* folder : kProgramFolders) {
    QDirIterator it(sourceDir() + QLatin1Char('/') + QLatin1String(folder),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.def")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      namesSentBy(it.next(), sent);
  }
  namesOfCustomisation(sourceDir() + QStringLiteral("/Default Files/UI/en/application.xml"), sent);
  // The walk finds what the entries send; a walk that found none of them walks nothing.
  for (const char* name :
       {"OPTIONS", "LINEWEIGHT", "EDITSCALELIST", "EDITIMAGE", "-ATTACHDGN", "ACTIVATEVIEWPORT",
        "SHEET_CONTROL", "DROPGEOMETRY", "INSERT", "SYSWINDOWS", "MAINSELECT"})
    EXPECT_TRUE(sent.contains(QString::fromLatin1(name))) << name << " is not found among " << sent.size();

  QProcessEnvironment extra;
  const QString listed = file(QStringLiteral("commands.txt"));
  extra.insert(QStringLiteral("NORU_TEST_COMMAND_LIST"), listed);
  const RunResult result = runScript(
    "NORUTESTCOMMANDS\n", {QStringLiteral("-ld"), QStringLiteral("NoruTestCommandList.tx")}, {}, extra);
  ASSERT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  QSet<QString> known;
  for (const QString& line : read(listed).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.value(0) == QLatin1String("COMMAND")) {
      known << words.value(1).toUpper();
      QString global = words.value(2).toUpper();
      while (global.startsWith(QLatin1Char('_')) || global.startsWith(QLatin1Char('.')))
        global.remove(0, 1);
      known << global;
    } else if (words.value(0) == QLatin1String("VARIABLE")) {
      known << words.value(1).toUpper();
    }
  }
  ASSERT_TRUE(known.contains(QStringLiteral("LINE"))) << read(listed).toStdString();
  QStringList missing;
  for (auto it = sent.cbegin(); it != sent.cend(); ++it)
    if (!known.contains(it.key()))
      missing << QStringLiteral("%1 (sent by %2)").arg(it.key(), it.value().join(QStringLiteral(", ")));
  EXPECT_TRUE(missing.isEmpty()) << "not registered:\n" << missing.join(QLatin1Char('\n')).toStdString();
}

// -INSERT as scripts written for DWG programs answer it: X and Y scale factors, then the
// rotation; a preset scale or rotation, a base point, XYZ and an opposite corner answer the same
// questions otherwise; every reference lands where and as large as the answers say.
TEST_F(SentCommandsRun, InsertAsksTheXAndYScaleFactorsScriptsAnswer)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  makeDrawing(kFrameDrawing, QStringLiteral("frame.dxf"));
  const struct
  {
    const char* answers;
    const char* placed;
  } cases[] = {
    {"10,10\n1\n1\n0\n", "FRAME 10,10 1 1 0"},
    {"30,30\n2\n3\n90\n", "FRAME 30,30 2 3 90"},
    // Enter for Y keeps X.
    {"5,5\n4\n\n0\n", "FRAME 5,5 4 4 0"},
    {"S\n2\n20,20\n45\n", "FRAME 20,20 2 2 45"},
    {"R\n30\n0,0\n1\n1\n", "FRAME 0,0 1 1 30"},
    // The block's point (10,0) lands on the insertion point.
    {"B\n10,0\n50,50\n1\n1\n0\n", "FRAME 40,50 1 1 0"},
    {"1,2\nXYZ\n2\n3\n4\n0\n", "FRAME 1,2 2 3 0"},
    {"0,0\n6,3\n0\n", "FRAME 0,0 6 3 0"},
  };
  for (const auto& c : cases) {
    const RunResult result = runScript(QByteArray("-INSERT\nFRAME\n") + c.answers + "_SAVEAS\nDXF\n2018\n" +
                                         file(QStringLiteral("out.dxf")).toUtf8() + "\n_QUIT\nN\n",
                                       {}, {file(QStringLiteral("frame.dxf"))});
    EXPECT_EQ(result.exitCode, 0) << c.answers << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command")))
      << c.answers << result.out.toStdString();
    EXPECT_EQ(references(file(QStringLiteral("out.dxf"))), QStringList{QString::fromLatin1(c.placed)})
      << c.answers << result.out.toStdString();
    QFile::remove(file(QStringLiteral("out.dxf")));
  }
  // The questions in the words scripts expect.
  const RunResult asked =
    runScript("-INSERT\nFRAME\n10,10\n1\n1\n0\n_QUIT\nN\n", {}, {file(QStringLiteral("frame.dxf"))});
  EXPECT_TRUE(
    inOrder(lines(asked.out),
            {QStringLiteral("Specify insertion point or [Basepoint/Scale/Rotate]: 10,10"),
             QStringLiteral("Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>: 1"),
             QStringLiteral("Enter Y scale factor <use X scale factor>: 1"),
             QStringLiteral("Specify rotation angle <0>: 0")}))
    << asked.out.toStdString();
  // A zero scale in a script ends the command there, with why; nothing is placed.
  const RunResult zero = runScript("-INSERT\nFRAME\n10,10\n0\n_SAVEAS\nDXF\n2018\n" +
                                     file(QStringLiteral("zero.dxf")).toUtf8() + "\n_QUIT\nN\n",
                                   {}, {file(QStringLiteral("frame.dxf"))});
  EXPECT_TRUE(zero.out.contains(QStringLiteral("The X scale factor must be a number other than 0.")))
    << zero.out.toStdString();
}

// INSERT in a batch run asks the block's name and places it as -INSERT does (the dialog waits for
// nobody there).
TEST_F(SentCommandsRun, InsertInABatchRunAsksWhatItsDialogWouldShow)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  makeDrawing(kFrameDrawing, QStringLiteral("frame.dxf"));
  const RunResult result = runScript("INSERT\nframe\n3,4\n2\n\n0\n_SAVEAS\nDXF\n2018\n" +
                                       file(QStringLiteral("out.dxf")).toUtf8() + "\n_QUIT\nN\n",
                                     {}, {file(QStringLiteral("frame.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
  EXPECT_EQ(references(file(QStringLiteral("out.dxf"))), QStringList{QStringLiteral("FRAME 3,4 2 2 0")})
    << result.out.toStdString();
}

// -PROFILE Set current makes a copied profile current, and the next run starts in it; an unknown
// name is refused with its meaning. Import reads the file first: a damaged one is refused with its
// reason before any name is asked.
TEST_F(SentCommandsRun, ProfileSetsAProfileCurrentAndReadsAFileBeforeItImportsIt)
{
  const RunResult made = runScript("-PROFILE\nCopy\n\nDrafting\n-PROFILE\nSet\nDrafting\n_QUIT\n");
  ASSERT_EQ(made.exitCode, 0) << made.out.toStdString() << made.err.toStdString();
  EXPECT_TRUE(made.out.contains(QStringLiteral("The profile Drafting is current.")))
    << made.out.toStdString();
  // The next start is in the profile made current: Export's default is the current profile.
  const RunResult next =
    runScript("-PROFILE\nExport\n\n" + file(QStringLiteral("current.xml")).toUtf8() + "\n_QUIT\n");
  EXPECT_TRUE(next.out.contains(QStringLiteral("Profile to export <Drafting>:"))) << next.out.toStdString();
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("current.xml"))));

  const RunResult unknown = runScript("-PROFILE\nSet\nNobody\n_QUIT\n");
  EXPECT_TRUE(unknown.out.contains(QStringLiteral("There is no profile Nobody. (result 359)")))
    << unknown.out.toStdString();

  write(QStringLiteral("damaged.xml"), "<profile><settings");
  const RunResult damaged = runScript("-PROFILE\nImport\n" + file(QStringLiteral("damaged.xml")).toUtf8() +
                                      "\nShouldNotBeAsked\nYes\n_QUIT\n");
  EXPECT_TRUE(damaged.out.contains(QStringLiteral("damaged.xml is damaged (line ")))
    << damaged.out.toStdString();
  EXPECT_FALSE(damaged.out.contains(QStringLiteral("Name of the imported profile")))
    << damaged.out.toStdString();
  EXPECT_FALSE(damaged.out.contains(QStringLiteral("Keep the file's search paths")))
    << damaged.out.toStdString();
  // The good file exported above imports under a new name.
  const RunResult good = runScript("-PROFILE\nImport\n" + file(QStringLiteral("current.xml")).toUtf8() +
                                   "\nImported\nYes\n-PROFILE\nSet\nImported\n_QUIT\n");
  EXPECT_TRUE(good.out.contains(QStringLiteral("The profile Imported is current.")))
    << good.out.toStdString();
}

// EDITIMAGE _Attach (as the drop and Insert > Raster Image... send it) places the picture at the
// point, scale and rotation answered: ezdxf reads an IMAGE of the picture's pixel size with its
// IMAGEDEF naming the file. A file that is no picture is refused with why; -ATTACHDGN refuses
// with its reason.
TEST_F(SentCommandsRun, EditImageAttachesAPictureAndAttachDgnSaysWhyItCannot)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  makeDrawing(kFrameDrawing, QStringLiteral("frame.dxf"));
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(file(QStringLiteral("drop.png"))));
  const RunResult result = runScript("_EDITIMAGE\n_Attach\n" + file(QStringLiteral("drop.png")).toUtf8() +
                                       "\n5,6\n0.5\n0\n_SAVEAS\nDXF\n2018\n" +
                                       file(QStringLiteral("out.dxf")).toUtf8() + "\n_QUIT\nN\n",
                                     {}, {file(QStringLiteral("frame.dxf"))});
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString();
  const QStringList images =
    runEzdxf("import sys, ezdxf, os\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for e in d.modelspace().query('IMAGE'):\n"
             "    p, u = e.dxf.insert, e.dxf.u_pixel\n"
             "    s = e.dxf.image_size\n"
             "    f = e.image_def.dxf.filename\n"
             "    print('IMAGE %g,%g %g %gx%g %s' % (p.x, p.y, u.x, s.x, s.y, os.path.basename(f)))\n",
             {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(images, QStringList{QStringLiteral("IMAGE 5,6 0.5 40x30 drop.png")}) << result.out.toStdString();

  write(QStringLiteral("fake.png"), "not a picture");
  const RunResult refused =
    runScript("_EDITIMAGE\n_Attach\n" + file(QStringLiteral("fake.png")).toUtf8() + "\n_QUIT\nN\n", {},
              {file(QStringLiteral("frame.dxf"))});
  EXPECT_TRUE(refused.out.contains(QStringLiteral("is no image that can be read")))
    << refused.out.toStdString();

  write(QStringLiteral("plan.dgn"), "dgn");
  const RunResult dgn =
    runScript("_-ATTACHDGN\n" + file(QStringLiteral("plan.dgn")).toUtf8() + "\n_QUIT\nN\n", {},
              {file(QStringLiteral("frame.dxf"))});
  EXPECT_TRUE(dgn.out.contains(QStringLiteral("Cannot attach plan.dgn: DGN underlays cannot be read here.")))
    << dgn.out.toStdString();
}

// On a sheet with two viewports: ACTIVATEVIEWPORT with the second one's number works in it,
// PSPACE goes back to the sheet, MSPACE into a viewport; a number no viewport has is refused.
TEST_F(SentCommandsRun, ActivateViewportWorksInTheViewportOfItsNumber)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  makeDrawing("import sys, ezdxf\n"
              "d = ezdxf.new('R2018')\n"
              "d.modelspace().add_line((0, 0), (10, 10))\n"
              "s = d.layouts.get('Layout1')\n"
              "s.add_viewport(center=(60, 100), size=(100, 100), view_center_point=(5, 5), view_height=20)\n"
              "s.add_viewport(center=(180, 100), size=(100, 100), view_center_point=(5, 5), view_height=40)\n"
              "d.saveas(sys.argv[1])\n"
              "print('made')\n",
              QStringLiteral("sheet.dxf"));
  const RunResult result =
    runScript("_SHEET_CONTROL\n_ACTIVATE\nLayout1\n_PSPACE\n"
              "(princ (strcat \"AT:\" (itoa (getvar \"CVPORT\"))))\n"
              "_MSPACE\n(princ (strcat \"AT:\" (itoa (getvar \"CVPORT\"))))\n"
              "_ACTIVATEVIEWPORT\n3\n(princ (strcat \"AT:\" (itoa (getvar \"CVPORT\"))))\n"
              "_PSPACE\n(princ (strcat \"AT:\" (itoa (getvar \"CVPORT\"))))\n"
              "_ACTIVATEVIEWPORT\n2\n(princ (strcat \"AT:\" (itoa (getvar \"CVPORT\"))))\n"
              "_ACTIVATEVIEWPORT\n9\n_QUIT\nN\n",
              {}, {file(QStringLiteral("sheet.dxf"))});
  QStringList at;
  for (const QString& line : lines(result.out))
    if (line.startsWith(QLatin1String("AT:")))
      at << line.mid(3).section(QLatin1Char('"'), 0, 0);
  EXPECT_EQ(at, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("1"), QStringLiteral("2")}))
    << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("This sheet has no viewport 9 that is on.")))
    << result.out.toStdString();
}
// IMAGEMENU, which the legacy menus' "$I=group.menu $I=*" macros send: a loaded menu's image menu
// offers its pictures (by name in a batch run); the one chosen runs its macro, whose line ezdxf
// reads back. An unknown group or image menu is said.
TEST_F(SentCommandsRun, ImageMenuRunsThePictureChosenFromALoadedMenusImageMenu)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "needs ezdxf for /usr/bin/python3";
  QDir().mkpath(file(QStringLiteral("legacy")));
  write(QStringLiteral("legacy/pics.mnu"), "***MENUGROUP=PICS\n***POP1\n**PICS\n[Pictures]\n"
                                           "[Lines]$I=pics.image_lines $I=*\n***IMAGE\n**image_lines\n[Lines]\n"
                                           "[line10,Ten]^C^C_LINE;0,0;10,0;;\n[line20,Twenty]^C^C_LINE;0,0;20,0;;\n");
  const RunResult result = runScript("_CUILOAD\n" + file(QStringLiteral("legacy/pics.mnu")).toUtf8() +
                                     "\n_IMAGEMENU\npics\nimage_lines\nTwenty\n_SAVEAS\nDXF\n2018\n" +
                                     file(QStringLiteral("out.dxf")).toUtf8() + "\n_QUIT\n");
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter a picture [Ten/Twenty]:"))) << result.out.toStdString();
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
                     "    print('LINE %g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n",
                     {file(QStringLiteral("out.dxf"))}),
            QStringList{QStringLiteral("LINE 0,0 20,0")});
  const RunResult unknown = runScript("_IMAGEMENU\npics\nimage_none\n_QUIT\n");
  EXPECT_TRUE(unknown.out.contains(QStringLiteral("The customization group pics has no image menu image_none.")))
    << unknown.out.toStdString();
}
} // namespace
