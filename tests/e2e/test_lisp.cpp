// LISP in the running program: expressions typed in a batch script print their values, commands
// defined in LISP draw, variables set in LISP are the drawing's, errors end a batch run, and the
// modules named with -ld or registered for the start-up suite load (or say why they do not).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

QStringList batch() { return {QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")}; }

class LispRunTest : public ProgramRunTest
{
protected:
  // A file in the user-data folder, which the program trusts for code.
  QString trusted(const QString& name, const QByteArray& text)
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    write(QStringLiteral("appdata/") + name, text);
    return file(QStringLiteral("appdata/") + name);
  }
};

TEST_F(LispRunTest, ExpressionsCommandsAndVariablesWorkInTheDrawing)
{
  for (const char* platform : {"", "offscreen"}) {
    SCOPED_TRACE(platform);
    QFile::remove(file(QStringLiteral("out.dxf")));
    write(QStringLiteral("run.scr"), "(princ 42)\n"
                                     "(setq answer (* 6 7) label \"six by seven\")\n"
                                     "!label\n"
                                     "(defun c:tst () (command \"LINE\" \"0,0\" \"5,5\" \"\") (princ))\n"
                                     "TST\n"
                                     "(setvar \"ORTHOMODE\" 1)\n"
                                     "SETVAR\nORTHOMODE\n\n"
                                     "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
    RunOptions options;
    options.platform = QString::fromLatin1(platform);
    const RunResult result = run(batch(), options);
    ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Offscreen the command line is a window's: only a run without a display echoes it.
    if (options.platform.isEmpty()) {
      // princ prints, then the command line shows the value.
      EXPECT_TRUE(result.out.contains(QStringLiteral("4242"))) << result.out.toStdString();
      // The echo of the line, its value, and the value once more for !label.
      EXPECT_EQ(result.out.count(QStringLiteral("\"six by seven\"")), 3) << result.out.toStdString();
      EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command TST")))
        << result.out.toStdString();
      EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for ORTHOMODE <1>")))
        << result.out.toStdString();
    }
    ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
    if (haveEzdxf())
      EXPECT_TRUE(ezdxfFacts(file(QStringLiteral("out.dxf"))).contains(QStringLiteral("LINE 0,0 5,5")));
  }
}

TEST_F(LispRunTest, AnErrorEndsTheBatchRunWithItsMessage)
{
  write(QStringLiteral("run.scr"), "(car 5)\n_EXIT\n");
  const RunResult result = run(batch());
  EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.err.contains(QStringLiteral("bad argument type"))) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("; error: bad argument type"))) << result.out.toStdString();
}

TEST_F(LispRunTest, StartupLoadsRunOrAreReportedByName)
{
  const QString draws =
    trusted(QStringLiteral("draws.lsp"), "(command \"LINE\" \"1,1\" \"4,4\" \"\")\n(princ \"drawn\")\n");
  const QString damaged = trusted(QStringLiteral("damaged.so"), QByteArray(300, '\x7f'));
  write(QStringLiteral("run.scr"), "_SAVEAS\nDXF\n2018\nld.dxf\n_EXIT\n");

  RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), draws, QStringLiteral("-b"),
                          QStringLiteral("run.scr")});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("drawn")));
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("ld.dxf"))));
  if (haveEzdxf())
    EXPECT_TRUE(ezdxfFacts(file(QStringLiteral("ld.dxf"))).contains(QStringLiteral("LINE 1,1 4,4")));

  struct Case
  {
    QString module;
    const char* reason;
  };
  const Case cases[] = {
    {QStringLiteral("missing.lsp"), "LOAD failed"},
    {damaged, "invalid ELF header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module.toStdString());
    result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), c.module, QStringLiteral("-b"),
                  QStringLiteral("run.scr")});
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 1);
    const QString name = QFileInfo(c.module).fileName();
    EXPECT_TRUE(result.err.contains(name)) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("The application %1 could not be loaded.").arg(c.module)))
      << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(c.reason))) << result.out.toStdString();
  }
}

// An installer registers an add-in for the start-up suite; the profile keeps it after the run and
// the next start loads it from there, while a module loaded only with -ld is not kept.
TEST_F(LispRunTest, TheStartupSuiteIsKeptInTheProfileAndLdModulesAreNot)
{
  const QString suite = trusted(QStringLiteral("suite.lsp"), "(setq suite \"ran\")\n");
  const QString once = trusted(QStringLiteral("once.lsp"), "(princ \"once-ran\")\n");
  QDir().mkpath(file(QStringLiteral("config/Velkrane")));
  // A damaged library of the suite is named, not dropped silently.
  const QString damaged = trusted(QStringLiteral("damaged.so"), QByteArray(300, '\x7f'));
  write(QStringLiteral("config/Velkrane/noru.ini"),
        QStringLiteral(
          "[Applications]\nSuite\\LOADER=%1\nSuite\\LOADCTRLS=2\nBroken\\LOADER=%2\nBroken\\LOADCTRLS=2\n")
          .arg(suite, damaged)
          .toUtf8());
  write(QStringLiteral("run.scr"), "_EXIT\n");
  RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), once, QStringLiteral("-b"),
                          QStringLiteral("run.scr")});
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("once-ran")));
  EXPECT_TRUE(result.out.contains(QStringLiteral("The application %1 could not be loaded.").arg(damaged)))
    << result.out.toStdString();

  QString profile;
  for (const QFileInfo& info :
       QDir(file(QStringLiteral("appdata"))).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (QFileInfo::exists(info.filePath() + QStringLiteral("/Profiles")))
      for (const QFileInfo& p : QDir(info.filePath() + QStringLiteral("/Profiles"))
                                  .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo::exists(p.filePath() + QStringLiteral("/profile.xml")))
          profile = read(p.filePath() + QStringLiteral("/profile.xml"));
  ASSERT_FALSE(profile.isEmpty());
  EXPECT_TRUE(profile.contains(QStringLiteral("suite.lsp"))) << profile.left(2000).toStdString();
  EXPECT_FALSE(profile.contains(QStringLiteral("once.lsp")));

  // The next start has only the profile: the suite's file runs in the first drawing.
  QFile::remove(file(QStringLiteral("config/Velkrane/noru.ini")));
  write(QStringLiteral("run.scr"), "(princ (strcat \"suite \" suite))\n_EXIT\n");
  result = run(batch());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("suite ran"))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("once-ran")));
}

// The command line reads its text as markup: answers, typed expressions and printed values that
// hold "<", ">" or "&" still show as typed.
TEST_F(LispRunTest, TextWithMarkupCharactersShowsAsTyped)
{
  write(QStringLiteral("run.scr"),
        "(princ \"a<b>c&d\")\nSETVAR\nUSERS1\nx<b>y&z\n(getvar \"USERS1\")\n_EXIT\nN\n");
  const RunResult result = run(batch());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("(princ \"a<b>c&d\")"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("a<b>c&d\"a<b>c&d\""))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("Enter new value for USERS1 <>: x<b>y&z\n"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("\"x<b>y&z\""))) << result.out.toStdString();
}

// The dialect's everyday core, one batch: each row prints between its marks.
TEST_F(LispRunTest, TheEverydayCoreGivesItsUsualResults)
{
  struct Row
  {
    const char* expression;
    const char* printed;
  };
  const Row rows[] = {
    // Lists and conses.
    {"(cons 1 2)", "(1 . 2)"},
    {"(cons 1 '(2 3))", "(1 2 3)"},
    {"(list 1 \"a\" 2.5 'b)", "(1 \"a\" 2.5 B)"},
    {"(car '(a b c))", "A"},
    {"(cdr '(a b c))", "(B C)"},
    {"(cadr '(a b c))", "B"},
    {"(caddr '(1 2 3))", "3"},
    {"(cdr '(1 . 2))", "2"},
    {"(assoc 8 '((0 . \"LINE\") (8 . \"0\")))", "(8 . \"0\")"},
    {"(subst 'x 'b '(a b c b))", "(A X C X)"},
    {"(member 3 '(1 2 3 4))", "(3 4)"},
    {"(nth 2 '(a b c d))", "C"},
    {"(reverse '(1 2 3))", "(3 2 1)"},
    {"(append '(1 2) '(3) nil '(4 5))", "(1 2 3 4 5)"},
    {"(length '(a b c))", "3"},
    {"(last '(1 2 3))", "3"},
    {"(quote (a b))", "(A B)"},
    {"'(1 (2 3) \"s\")", "(1 (2 3) \"s\")"},
    // Strings.
    {"(strcat \"ab\" \"cd\" \"\")", "\"abcd\""},
    {"(substr \"abcdef\" 2 3)", "\"bcd\""},
    {"(substr \"abcdef\" 4)", "\"def\""},
    {"(strlen \"hello\")", "5"},
    {"(strcase \"Hello\")", "\"HELLO\""},
    {"(strcase \"Hello\" T)", "\"hello\""},
    {"(ascii \"A\")", "65"},
    {"(chr 66)", "\"B\""},
    {"(itoa -42)", "\"-42\""},
    {"(read \"(1 2 foo)\")", "(1 2 FOO)"},
    {"(read \"3.5\")", "3.5"},
    // Numbers.
    {"(+ 1 2 3)", "6"},
    {"(+ 1 2.5)", "3.5"},
    {"(/ 7 2)", "3"},
    {"(/ 7 2.0)", "3.5"},
    {"(* 2 3.0)", "6.0"},
    {"(- 10)", "-10"},
    {"(rem 7 3)", "1"},
    {"(fix 3.7)", "3"},
    {"(fix -3.7)", "-3"},
    {"(float 3)", "3.0"},
    {"(atoi \"42abc\")", "42"},
    {"(atof \"2.5\")", "2.5"},
    {"(rtos 3.14159 2 2)", "\"3.14\""},
    {"(angtos pi 0 2)", "\"180.00\""},
    {"(angtos (/ pi 2) 3 4)", "\"1.5708r\""},
    {"(sin 0)", "0.0"},
    {"(cos 0)", "1.0"},
    {"(atan 1 1)", "0.785398"},
    {"(sqrt 16)", "4.0"},
    {"(max 1 5 3)", "5"},
    {"(min 2 1.5)", "1.5"},
    {"(abs -3)", "3"},
    {"(1+ 5)", "6"},
    {"(expt 2 10)", "1024"},
    // Predicates.
    {"(null nil)", "T"},
    {"(atom 'a)", "T"},
    {"(listp '(1))", "T"},
    {"(numberp \"1\")", "nil"},
    {"(zerop 0)", "T"},
    {"(minusp -1)", "T"},
    {"(= 1 1.0)", "T"},
    {"(eq 'a 'a)", "T"},
    {"(equal '(1 2) '(1 2))", "T"},
    {"(< 1 2 3)", "T"},
    {"(/= 1 2)", "T"},
    {"(list (type 1) (type 1.0) (type \"a\") (type 'a) (type '(1)))", "(INT REAL STR SYM LIST)"},
    {"(boundp 'nosuchsymbolatall)", "nil"},
    {"(not 1)", "nil"},
    // Control flow.
    {"(if (> 2 1) \"yes\" \"no\")", "\"yes\""},
    {"(if nil 1)", "nil"},
    {"(cond ((= 1 2) \"a\") ((= 1 1) \"b\") (T \"c\"))", "\"b\""},
    {"(progn (setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s)", "10"},
    {"(progn (setq n 0) (repeat 4 (setq n (+ n 2))) n)", "8"},
    {"(progn (setq s 0) (foreach x '(1 2 3) (setq s (+ s x))) s)", "6"},
    {"(progn 1 2 3)", "3"},
    {"(list (and 1 nil 2) (and 1 2))", "(nil T)"},
    {"(or nil 2)", "T"},
    // Functions.
    {"(progn (setq v 1) (defun f1 (a / v) (setq v (* a 2)) v) (list (f1 5) v))", "(10 1)"},
    {"(progn (defun sq (x) (* x x)) (sq 7))", "49"},
    {"((lambda (x y) (+ x y)) 3 4)", "7"},
    {"(mapcar '1+ '(1 2 3))", "(2 3 4)"},
    {"(mapcar '(lambda (x y) (* x y)) '(1 2 3) '(4 5 6))", "(4 10 18)"},
    {"(apply '+ '(1 2 3 4))", "10"},
    {"(apply 'strcat '(\"a\" \"b\"))", "\"ab\""},
    {"(eval '(+ 1 2))", "3"},
    {"(eval (list '* 2 3))", "6"},
    {"(progn (setq a 1 b 2 c (+ a b)) (list a b c))", "(1 2 3)"},
    // Variables: those that hold a table's or dictionary's entry read as its name.
    {"(getvar \"CLAYER\")", "\"0\""},
    {"(getvar \"textstyle\")", "\"Standard\""},
    {"(getvar \"CTABLESTYLE\")", "\"Standard\""},
    {"(progn (setvar \"CLAYER\" \"0\") (getvar \"CLAYER\"))", "\"0\""},
    {"(getvar \"LTSCALE\")", "1.0"},
    {"(getvar \"NOSUCHVARIABLEATALL\")", "nil"},
  };
  // Errors inside a defun reach the user's *error*, which prints the message; the defun's local
  // comes back.
  struct ErrorRow
  {
    const char* expression;
    const char* printed;
  };
  const ErrorRow errors[] = {
    {"(progn (setq z 1) (defun bad (l / z) (setq z 2) (car l)) (bad 5))", "caught bad argument type"},
    {"(/ 1 0)", "caught divide by zero"},
    {"(nosuchfunction 1)", "caught no function definition: NOSUCHFUNCTION"},
  };

  QByteArray script;
  int index = 0;
  for (const Row& row : rows)
    script += QStringLiteral("(progn (princ \"\\n[%1]\") (prin1 %2) (princ \"[/%1]\") (princ))\n")
                .arg(index++)
                .arg(QString::fromLatin1(row.expression))
                .toUtf8();
  script += "(defun *error* (msg) (princ (strcat \"caught \" msg)) (princ))\n";
  const int firstError = index;
  for (const ErrorRow& row : errors)
    script += QStringLiteral("(progn (princ \"\\n[%1]\") %2)\n")
                .arg(index++)
                .arg(QString::fromLatin1(row.expression))
                .toUtf8();
  script +=
    QStringLiteral("(progn (princ \"\\n[%1]\") (prin1 z) (princ \"[/%1]\") (princ))\n").arg(index).toUtf8();
  script += "(setq *error* nil)\n_EXIT\n";
  write(QStringLiteral("run.scr"), script);

  const RunResult result = run(batch());
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  auto printed = [&](int i) {
    const QString open = QStringLiteral("[%1]").arg(i);
    // The printed mark comes after the echo of the line that prints it.
    const int at = result.out.lastIndexOf(open);
    if (at < 0)
      return QStringLiteral("(nothing printed)");
    const int from = at + open.size();
    const int close = result.out.indexOf(QStringLiteral("[/%1]").arg(i), from);
    const int line = result.out.indexOf(QLatin1Char('\n'), from);
    const int end = close >= 0 && (line < 0 || close < line) ? close : line;
    return result.out.mid(from, end < 0 ? -1 : end - from);
  };
  index = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(printed(index).toStdString(), row.printed) << row.expression;
    ++index;
  }
  for (const ErrorRow& row : errors) {
    EXPECT_TRUE(printed(index).startsWith(QString::fromLatin1(row.printed)))
      << row.expression << ": " << printed(index).toStdString();
    ++index;
  }
  EXPECT_EQ(printed(index), QStringLiteral("1"));
  EXPECT_GT(index, firstError);
}
} // namespace

// Entity and table functions in a batch script: an entity's list is read, changed and written
// back, deleted and restored; the saved drawing read by ezdxf shows exactly those changes.
TEST_F(LispRunTest, EntityListsAndTablesChangeTheSavedDrawing)
{
  write(QStringLiteral("run.scr"),
        "LINE\n0,0\n5,5\n\n"
        "(setq ln (entlast) ed (entget ln))\n"
        "(princ (strcat \"KIND=\" (cdr (assoc 0 ed)) \" LAYER=\" (cdr (assoc 8 ed))))\n"
        "(princ (if (entmod (subst (list 11 7.0 8.0 0.0) (assoc 11 ed) ed)) \"MOD=yes\" \"MOD=no\"))\n"
        "(foreach p (cdr (entget ln)) (princ (car p)) (princ \":\") (princ (type (cdr p))) (princ \" \"))\n"
        "CIRCLE\n10,10\n2\n"
        "(setq c (entlast) cd (entget c))\n"
        "(princ (strcat \"RADIUS=\" (rtos (cdr (assoc 40 cd)) 2 1)))\n"
        "(entmod (subst (cons 40 3.0) (assoc 40 cd) cd))\n"
        "(entdel c)\n(entdel c)\n"
        "(foreach p (cdr (entget c)) (princ (car p)) (princ \":\") (princ (type (cdr p))) (princ \" \"))\n"
        "CIRCLE\n20,20\n1\n"
        "(entdel (entlast))\n"
        "(princ (strcat \"L0=\" (cdr (assoc 2 (tblsearch \"layer\" \"0\")))))\n"
        "(princ (strcat \"FIRST=\" (cdr (assoc 0 (tblnext \"LAYER\" T)))))\n"
        "(princ (if (tblsearch \"BLOCK\" \"*Model_Space\") \"MS=listed\" \"MS=hidden\"))\n"
        "(princ (if (entmod '((0 . \"LINE\"))) \"BAD=taken\" \"BAD=refused\"))\n"
        "(princ (strcat \"DICT=\" (cdr (assoc 0 (dictsearch (namedobjdict) \"acad_layout\")))))\n"
        "(princ (if (snvalid \"a*b\") \"SN=ok\" \"SN=bad\"))\n"
        "(regapp \"noruapp\")\n"
        "(princ (if (regapp \"NORUAPP\") \"AGAIN=yes\" \"AGAIN=no\"))\n"
        "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
  const RunResult result = run(batch());
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown : {"KIND=LINE LAYER=0", "MOD=yes", "RADIUS=2.0", "L0=0", "FIRST=LAYER", "MS=hidden",
                            "BAD=refused", "AGAIN=no", "DICT=DICTIONARY", "SN=bad"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  if (!haveEzdxf())
    return;
  // The groups LISP saw of the line, in order and by kind, are those ezdxf reads from the file
  // (a point's y and z groups belong to its x group; handles of owners are entity names).
  QStringList signatures;
  QRegularExpressionMatchIterator printed =
    QRegularExpression(QStringLiteral("(0:STR(?: -?\\d+:[A-Z]+)*)")).globalMatch(result.out);
  while (printed.hasNext())
    signatures << printed.next().captured(1);
  const QStringList tags = runEzdxf("import sys\n"
                                    "from ezdxf.lldxf.tagger import ascii_tags_loader, tag_compiler\n"
                                    "tags = list(tag_compiler(iter(ascii_tags_loader(open(sys.argv[1])))))\n"
                                    "for kind in ('LINE', 'CIRCLE'):\n"
                                    "    i = next(k for k, t in enumerate(tags) if t.code == 0 and t.value == kind)\n"
                                    "    out = ['0:STR']\n"
                                    "    for t in tags[i + 1:]:\n"
                                    "        if t.code == 0: break\n"
                                    "        v = t.value\n"
                                    "        out.append('%d:%s' % (t.code, 'ENAME' if 330 <= t.code < 370 else 'LIST' "
                                    "if isinstance(v, tuple) or hasattr(v, 'x') else 'STR' if isinstance(v, str) "
                                    "else 'REAL' if isinstance(v, float) else 'INT'))\n"
                                    "    print(' '.join(out))\n",
                                    {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(signatures, tags);
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "for e in d.modelspace():\n"
                                    "    if e.dxftype() == 'LINE':\n"
                                    "        print('LINE %g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n"
                                    "    elif e.dxftype() == 'CIRCLE':\n"
                                    "        print('CIRCLE %g,%g r%g' % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))\n"
                                    "    else:\n"
                                    "        print(e.dxftype())\n"
                                    "print('APPID %s' % ('NORUAPP' in d.appids))\n",
                                    {file(QStringLiteral("out.dxf"))});
  EXPECT_EQ(rows, QStringList({QStringLiteral("LINE 0,0 7,8"), QStringLiteral("CIRCLE 10,10 r3"),
                               QStringLiteral("APPID True")}));
}

namespace
{
// What the drawing holds, entity by entity, in the order of its model space.
QStringList drawn(const QString& path)
{
  return runEzdxf(
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "for e in d.modelspace():\n"
    "    if e.dxftype() == 'LINE':\n"
    "        print('LINE %g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n"
    "    elif e.dxftype() == 'CIRCLE':\n"
    "        print('CIRCLE %g,%g r%g' % (e.dxf.center.x, e.dxf.center.y, e.dxf.radius))\n"
    "    else:\n"
    "        print(e.dxftype())\n",
    {path});
}
} // namespace

// An expression written over several lines of a script runs as one: a command defined over
// lines (a comment and a string with a line feed inside) and then used, a (command ...) call
// over lines, and an answer to a prompt given as such an expression; a text answer that starts
// with "(" stays one line.
TEST_F(LispRunTest, AnExpressionOverSeveralScriptLinesRunsAsOne)
{
  write(QStringLiteral("run.scr"), "(defun c:twolines ()\n"
                                   "  ; the first line (from the origin)\n"
                                   "  (command \"LINE\" \"0,0\" \"5,5\" \"\")\n"
                                   "  (princ \"drawn\n"
                                   "twice)\")\n"
                                   "  (command \"LINE\" \"0,5\" \"5,0\" \"\")\n"
                                   "  (princ))\n"
                                   "TWOLINES\n"
                                   "(command \"CIRCLE\"\n"
                                   "         \"10,10\"\n"
                                   "         3)\n"
                                   "LINE\n"
                                   "(list 20\n"
                                   "      0)\n"
                                   "(list 30 (+ 1\n"
                                   "            2))\n"
                                   "\n"
                                   // A text asked for that starts with "(" is that line alone.
                                   "SETVAR\nUSERS1\n(see note\n"
                                   "(princ (strcat \"[\" (getvar \"USERS1\") \"]\"))\n"
                                   "_SAVEAS\nDXF\n2018\nout.dxf\n");
  const RunResult result = run(batch());
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("drawn\ntwice)"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("[(see note]"))) << result.out.toStdString();
  EXPECT_FALSE(result.out.contains(QStringLiteral("Unrecognized command"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  if (haveEzdxf()) {
    EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
              QStringList({QStringLiteral("LINE 0,0 5,5"), QStringLiteral("LINE 0,5 5,0"),
                           QStringLiteral("CIRCLE 10,10 r3"), QStringLiteral("LINE 20,0 30,3")}));
  }
}

// An expression the script never closes is not run: the run ends with status 1 and says on which
// line it began, and what came before it was done. One past the bounds goes the same way, and
// nothing after it runs.
TEST_F(LispRunTest, AnExpressionLeftOpenEndsTheRunNamingItsLine)
{
  const QByteArray before = "LINE\n0,0\n5,5\n\n_SAVEAS\nDXF\n2018\nout.dxf\n";
  QByteArray runaway = "(progn\n";
  for (int i = 0; i < 10001; ++i)
    runaway += "(princ)\n";
  struct Case
  {
    const char* what;
    QByteArray script;
    const char* message;
  };
  const Case cases[] = {
    {"open at the end", before + "(setq a\n  (list 1 \"2)\")\n",
     "begins on line 9 of the script is not closed by its end"},
    {"open string", before + "(princ \"none)\n", "begins on line 9 of the script is not closed by its end"},
    {"past the bounds", before + runaway + ")\n_SAVEAS\nDXF\n2018\nlater.dxf\n",
     "begins on line 9 of the script is not closed within 10000 lines or 1048576 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(file(QStringLiteral("out.dxf")));
    write(QStringLiteral("run.scr"), c.script);
    const RunResult result = run(batch());
    ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.message))) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(c.message))) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("malformed"))) << result.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("later.dxf"))));
    ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
    if (haveEzdxf()) {
      EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))), QStringList({QStringLiteral("LINE 0,0 5,5")}));
    }
  }
}

// sssetfirst makes a selection set what is selected before a command: ERASE and MOVE take it
// without asking; (sssetfirst nil nil) clears it, and ssgetfirst reads it.
TEST_F(LispRunTest, SssetfirstGivesTheCommandItsPickFirstSet)
{
  write(QStringLiteral("run.scr"), "LINE\n0,0\n5,5\n\n"
                                   "CIRCLE\n10,10\n2\n"
                                   "LINE\n0,10\n5,10\n\n"
                                   "(sssetfirst nil (ssget \"X\" '((0 . \"CIRCLE\"))))\n"
                                   "(princ (strcat \"\\nfirst \" (itoa (sslength (cadr (ssgetfirst))))))\n"
                                   "ERASE\n"
                                   "(progn (princ \"\\nafter \") (princ (ssgetfirst)) (princ))\n"
                                   // A set given alone is selected too.
                                   "(sssetfirst (ssadd (entlast)))\n"
                                   "MOVE\n0,0\n0,-20\n"
                                   "(sssetfirst nil (ssget \"X\"))\n"
                                   "(sssetfirst nil nil)\n"
                                   "(progn (princ \"\\ncleared \") (princ (ssgetfirst)) (princ))\n"
                                   "ERASE\n\n"
                                   "_SAVEAS\nDXF\n2018\nout.dxf\n");
  const RunResult result = run(batch());
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("\nfirst 1"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("\nafter (nil nil)"))) << result.out.toStdString();
  EXPECT_TRUE(result.out.contains(QStringLiteral("\ncleared (nil nil)"))) << result.out.toStdString();
  // The cleared set leaves ERASE to ask.
  EXPECT_TRUE(result.out.contains(QStringLiteral("Select objects:"))) << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("out.dxf"))));
  if (haveEzdxf()) {
    EXPECT_EQ(drawn(file(QStringLiteral("out.dxf"))),
              QStringList({QStringLiteral("LINE 0,0 5,5"), QStringLiteral("LINE 0,-10 5,-10")}));
  }
}
