// entmod and entmake from LISP in a batch run, read back by ezdxf from the saved drawing: changes
// of one entity add up, each evaluation is one step that U takes back whole, and a list the
// drawing cannot keep answers nil with the dialect's error number and leaves nothing behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Every test here goes through runAndRead, which plays a script, saves, and turns the drawing into
// rows. The tests join these with "|" and compare them as one string, so the order of the entities
// and their number count too.
class DevApiEntmodRunTest : public ProgramRunTest
{
protected:
  // Runs the script with a save to out.dxf appended; the saved drawing as ezdxf lists it: one row
  // per model-space entity, "TYPE layer colour start end" (start and end for lines only, radius
  // for circles), then the rows the extra lines print.
  QStringList runAndRead(const QByteArray& script, QString& out, const char* extra = "")
  {
    // The save lines are answered as typed input, so a script must end with a newline and with no
    // command still waiting; otherwise _SAVEAS would be taken as an answer to that command.
    write(QStringLiteral("run.scr"), script + "_SAVEAS\nDXF\n2018\nout.dxf\n_EXIT\n");
    const RunResult result =
      run({QStringLiteral("-nologo"), QStringLiteral("-b"), QStringLiteral("run.scr")});
    // Handed out before the checks, so the caller can print the output even when the run went
    // wrong.
    out = result.out;
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    // Without a file there is nothing for ezdxf to open, so the failure is recorded with the
    // program's output and an empty list goes back. The caller's comparison of rows then fails as
    // well.
    if (!QFileInfo::exists(file(QStringLiteral("out.dxf")))) {
      ADD_FAILURE() << "nothing saved\n" << result.out.toStdString();
      return {};
    }
    // An INSERT row also names its block and counts its attributes, as in "INSERT 0 256 B1 1".
    // Colour 256 means by layer, which is what an entity without a colour of its own reports. The
    // extra lines follow the loop at the top level, so they can use d and must not be indented.
    const QByteArray python = QByteArray("import sys, ezdxf\n"
                                         "d = ezdxf.readfile(sys.argv[1])\n"
                                         "for e in d.modelspace():\n"
                                         "    t = e.dxftype()\n"
                                         "    row = '%s %s %d' % (t, e.dxf.layer, e.dxf.color)\n"
                                         "    if t == 'LINE':\n"
                                         "        row += ' %g,%g %g,%g' % (e.dxf.start.x, e.dxf.start.y, "
                                         "e.dxf.end.x, e.dxf.end.y)\n"
                                         "    if t == 'INSERT':\n"
                                         "        row += ' %s %d' % (e.dxf.name, len(e.attribs))\n"
                                         "    if t == 'CIRCLE':\n"
                                         "        row += ' %g' % e.dxf.radius\n"
                                         "    print(row)\n") +
                              extra;
    return runEzdxf(python.constData(), {file(QStringLiteral("out.dxf"))});
  }
};

TEST_F(DevApiEntmodRunTest, TwoEntmodsOfOneLineKeepBothChanges)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QString out;
  // Each entmod reads the entity again with entget, so the second list already carries the first
  // change: the start goes from 0,0 to 5,5, then the end from 10,0 to 20,5. A second entget that
  // still saw the old start would write 0,0 back.
  const QStringList rows =
    runAndRead("_LINE\n0,0\n10,0\n\n"
               "(setq e (entlast))\n"
               "(entmod (subst (list 10 5.0 5.0 0.0) (assoc 10 (entget e)) (entget e)))\n"
               "(entmod (subst (list 11 20.0 5.0 0.0) (assoc 11 (entget e)) (entget e)))\n"
               "(princ (strcat \"\\nSEEN \" (rtos (car (cdr (assoc 10 (entget e)))) 2 1)))\n",
               out);
  // SEEN prints the x of group 10 after both changes, with one decimal: 5.0 if entget reports the
  // new start, 0.0 if it still had the old one.
  EXPECT_TRUE(out.contains(QStringLiteral("SEEN 5.0"))) << out.toStdString();
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(), "LINE 0 256 5,5 20,5");
}

// U after an evaluation takes back that evaluation, all of it, and nothing before it.
TEST_F(DevApiEntmodRunTest, UndoTakesBackOneEvaluationWhole)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // One script and the drawing it must leave. A case without said is judged by its rows alone.
  struct Case
  {
    const char* name;
    QByteArray script;
    const char* rows;
    // What U says, in order, when the case checks it.
    const char* said = nullptr;
  };
  const Case cases[] = {
    {"two commands in one expression, then U",
     "_LINE\n0,0\n10,0\n\n"
     "(progn (command \"_LINE\" \"0,5\" \"1,6\" \"\") (command \"_LINE\" \"0,6\" \"1,5\" \"\"))\n_U\n",
     "LINE 0 256 0,0 10,0", "Undo LISP\nUndo LINE\nUndo LINE\nCommand:"},
    {"two commands of a loaded file, then U",
     "_LINE\n0,0\n10,0\n\n(load \"@TWO@\")\n_U\n", "LINE 0 256 0,0 10,0",
     "Undo LISP\nUndo LINE\nUndo LINE\nCommand:"},
    {"an expression that changes nothing keeps the redo",
     "_LINE\n0,0\n10,0\n\n(command \"_LINE\" \"0,5\" \"1,6\" \"\")\n_U\n(+ 1 2)\n_REDO\n",
     "LINE 0 256 0,0 10,0|LINE 0 256 0,5 1,6", "Redo LINE\nRedo LISP\nCommand:"},
    {"appended colour and layer, no U",
     "_LINE\n0,0\n10,0\n\n(entmod (append (entget (entlast)) '((62 . 5) (8 . \"ADDED\"))))\n",
     "LINE ADDED 5 0,0 10,0"},
    {"colour then U", "_LINE\n0,0\n10,0\n\n(entmod (append (entget (entlast)) '((62 . 1))))\n_U\n",
     "LINE 0 256 0,0 10,0"},
    {"two evaluations, U takes the second",
     "_LINE\n0,0\n10,0\n\n"
     "(progn (entmod (append (entget (entlast)) '((62 . 1)))) "
     "(entmod (subst '(8 . \"MADE\") (assoc 8 (entget (entlast))) (entget (entlast)))))\n"
     "(entmod (append (entget (entlast)) '((62 . 3))))\n_U\n",
     "LINE MADE 1 0,0 10,0"},
    {"command LISP defines, then U",
     "_LINE\n0,0\n10,0\n\n(entmod (append (entget (entlast)) '((62 . 1))))\n"
     "(defun c:recolour () (entmod (subst '(62 . 2) (assoc 62 (entget (entlast))) (entget (entlast)))))\n"
     "recolour\n_U\n",
     "LINE 0 1 0,0 10,0"},
    {"entdel then U",
     "_LINE\n0,0\n10,0\n\n_LINE\n0,5\n10,5\n\n(entdel (entlast))\n_U\n",
     "LINE 0 256 0,0 10,0|LINE 0 256 0,5 10,5"},
    {"entmake then U", "_LINE\n0,0\n10,0\n\n(entmake '((0 . \"CIRCLE\") (10 1.0 1.0 0.0) (40 . 2.0)))\n_U\n",
     "LINE 0 256 0,0 10,0"},
  };
  // In the user-data folder, which the program trusts for code.
  QDir().mkpath(file(QStringLiteral("appdata")));
  // Two separate expressions at the top level of the file, yet a single load from the script's
  // point of view, so one U has to take both back.
  write(QStringLiteral("appdata/two.lsp"), "(command \"_LINE\" \"0,5\" \"1,6\" \"\")\n"
                                           "(command \"_LINE\" \"0,6\" \"1,5\" \"\")\n");
  // The folder is known only at run time, so the case carries the mark @TWO@ and the real path is
  // put in its place.
  const QByteArray two = file(QStringLiteral("appdata/two.lsp")).toUtf8();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one file name. A drawing left by the case before would pass the check for a
    // saved file and be read as this case's result.
    QFile::remove(file(QStringLiteral("out.dxf")));
    QString out;
    // A copy, because replace edits in place and the cases are const. Scripts without the mark
    // stay as they are.
    QByteArray script = c.script;
    script.replace("@TWO@", two);
    // Each case is a run of its own with a new drawing, so neither entities nor undo steps pass
    // from one case to the next.
    EXPECT_EQ(runAndRead(script, out).join(QLatin1Char('|')).toStdString(), c.rows) << out.toStdString();
    if (c.said)
      EXPECT_TRUE(out.contains(QLatin1String(c.said))) << out.toStdString();
  }
}

// Each refused list answers nil with its error number and says why on the command line; what was
// made or changed is only what the accepted lists say: no polyline of fewer than two vertices, no
// coordinate past the drawing's bound, no value that is not finite. A refused attribute leaves the insert's sequence open: its SEQEND makes the
// attributes that were taken.
TEST_F(DevApiEntmodRunTest, RefusedListsAnswerNilAndLeaveNothing)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // One call and its answer. The name is put into a LISP string and looked for in the output, so
  // it has to be unique and free of quotes and backslashes.
  struct Case
  {
    const char* name;
    const char* call;
    const char* answer; // "made" or "nil <ERRNO>"
    // The line the command line shows for a refusal, when the case checks it.
    const char* reason = nullptr;
  };
  // All cases run in one script and one drawing, so their order matters. attrib-alone has to come
  // before insert-of-block, whose (66 . 1) opens a sequence that would take the attribute.
  // mod-new-layer moves the line for good, and the refused mod cases after it must leave it there.
  // polyline-begin, its vertex and its end belong together. Values such as (* 1e300 1e300), which
  // overflows to infinity, need list or cons, because a quoted list would not be evaluated.
  const Case cases[] = {
    {"insert-of-missing-block", "(entmake '((0 . \"INSERT\") (2 . \"NOSUCH\") (10 0 0 0)))", "nil 39"},
    {"insert-without-block", "(entmake '((0 . \"INSERT\") (10 0 0 0)))", "nil 47"},
    {"circle-negative-radius", "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . -5.0)))", "nil 22"},
    {"circle-zero-radius", "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 0.0)))", "nil 21"},
    {"circle-without-radius", "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0)))", "nil 47"},
    {"line-zero-length", "(entmake '((0 . \"LINE\") (10 1.0 1.0 0.0) (11 1.0 1.0 0.0)))", "nil 21"},
    {"line-without-end", "(entmake '((0 . \"LINE\") (10 1.0 1.0 0.0)))", "nil 47"},
    {"line-colour-9999", "(entmake '((0 . \"LINE\") (62 . 9999) (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))",
     "nil 22"},
    {"line-bad-layer-name", "(entmake '((0 . \"LINE\") (8 . \"bad*name\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))",
     "nil 25"},
    {"line-missing-linetype",
     "(entmake '((0 . \"LINE\") (6 . \"NOSUCHLT\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))", "nil 26"},
    {"line-unregistered-app",
     "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0) (-3 (\"NOAPP\" (1000 . \"x\")))))",
     "nil 48"},
    {"attrib-alone", "(entmake '((0 . \"ATTRIB\") (1 . \"v\") (2 . \"T\") (10 0.0 0.0 0.0) (40 . 1.0)))",
     "nil"},
    {"insert-of-block", "(entmake '((0 . \"INSERT\") (2 . \"B1\") (66 . 1) (10 30.0 0.0 0.0)))", "made"},
    {"attrib-of-insert",
     "(entmake '((0 . \"ATTRIB\") (1 . \"v\") (2 . \"T\") (10 30.0 0.0 0.0) (40 . 1.0)))", "made"},
    {"attrib-colour-9999",
     "(entmake '((0 . \"ATTRIB\") (62 . 9999) (1 . \"w\") (2 . \"U\") (10 30.0 0.0 0.0) (40 . 1.0)))",
     "nil 22"},
    {"seqend-after-refused-attrib", "(entmake '((0 . \"SEQEND\")))", "made"},
    {"second-insert", "(entmake '((0 . \"INSERT\") (2 . \"B1\") (66 . 1) (10 40.0 0.0 0.0)))", "made"},
    {"attrib-without-tag", "(entmake '((0 . \"ATTRIB\") (1 . \"v\") (10 40.0 0.0 0.0) (40 . 1.0)))",
     "nil 47"},
    {"mod-colour-9999", "(entmod (append (entget ln) '((62 . 9999))))", "nil 22"},
    {"mod-unregistered-app", "(entmod (append (entget ln) '((-3 (\"NOAPP\" (1000 . \"x\"))))))", "nil 48"},
    {"mod-zero-length", "(entmod (subst (cons 11 (cdr (assoc 10 (entget ln)))) (assoc 11 (entget ln)) (entget ln)))",
     "nil 21"},
    {"mod-circle-negative", "(entmod (subst '(40 . -5.0) (assoc 40 (entget ci)) (entget ci)))", "nil 22"},
    {"mod-new-layer", "(entmod (subst '(8 . \"NEWLAYER\") (assoc 8 (entget ln)) (entget ln)))", "made"},
    {"regapp-bad-name", "(regapp \"bad*app\")", "nil 1"},
    {"regapp-good-name", "(regapp \"GOODAPP\")", "made"},
    {"lwpolyline-no-vertex",
     "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 0)))", "nil 21",
     "A polyline needs at least two vertices."},
    {"lwpolyline-one-vertex",
     "(entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 1) (10 1.0 1.0)))",
     "nil 21", "A polyline needs at least two vertices."},
    {"polyline-begin", "(entmake '((0 . \"POLYLINE\") (66 . 1) (10 0.0 0.0 0.0)))", "made"},
    {"polyline-only-vertex", "(entmake '((0 . \"VERTEX\") (10 5.0 5.0 0.0)))", "made"},
    {"polyline-end-one-vertex", "(entmake '((0 . \"SEQEND\")))", "nil 21",
     "A polyline needs at least two vertices."},
    {"line-past-bound", "(entmake (list '(0 . \"LINE\") '(10 0.0 0.0 0.0) (list 11 1e16 0.0 0.0)))", "nil 22",
     "The point of group 11 lies past the drawing's bound of 1e+15."},
    {"line-not-finite",
     "(entmake (list '(0 . \"LINE\") '(10 0.0 0.0 0.0) (list 11 0.0 (* 1e300 1e300) 0.0)))", "nil 22",
     "The point of group 11 is not made of finite numbers."},
    {"circle-infinite-radius",
     "(entmake (list '(0 . \"CIRCLE\") '(10 0.0 0.0 0.0) (cons 40 (* 1e300 1e300))))", "nil 22",
     "The value of group 40 is not a finite number."},
    {"mod-past-bound",
     "(entmod (subst (list 10 -2e15 0.0 0.0) (assoc 10 (entget ln)) (entget ln)))", "nil 22",
     "The point of group 10 lies past the drawing's bound of 1e+15."},
    {"mod-circle-not-finite", "(entmod (subst (cons 40 (- (* 1e300 1e300))) (assoc 40 (entget ci)) (entget ci)))",
     "nil 22", "The value of group 40 is not a finite number."},
    {"mod-colour-reason", "(entmod (append (entget ln) '((62 . 300))))", "nil 22", "The colour 300 is not from 0 to 256."},
  };
  // ln and ci are the entities the mod cases change; entmakex is used for the circle because it
  // returns the entity's name. Block B1 with its attribute definition T is there for the inserts.
  // LISP evaluates the arguments before the body, so chk reads ERRNO directly after the tested
  // call. The leading newline puts each "CASE" on a line of its own.
  QByteArray script = "_LINE\n0,0\n10,0\n\n(setq ln (entlast))\n"
                      "(setq ci (entmakex '((0 . \"CIRCLE\") (10 20.0 0.0 0.0) (40 . 3.0))))\n"
                      "(entmake '((0 . \"BLOCK\") (2 . \"B1\") (70 . 2) (10 0.0 0.0 0.0)))\n"
                      "(entmake '((0 . \"ATTDEF\") (1 . \"d\") (2 . \"T\") (3 . \"T?\") (10 0.0 0.0 0.0) (40 . 1.0)))\n"
                      "(entmake '((0 . \"ENDBLK\")))\n"
                      "(defun chk (tag r) (princ (strcat \"\\nCASE \" tag \" \" (if r \"made\" "
                      "(strcat \"nil \" (itoa (getvar \"ERRNO\")))))) (princ))\n";
  // Wraps each call, giving for instance (chk "regapp-good-name" (regapp "GOODAPP")). Any answer
  // but nil counts as made.
  for (const Case& c : cases)
    script += QByteArray("(chk \"") + c.name + "\" " + c.call + ")\n";
  QString out;
  // The extra rows look at the tables, where a refused list could leave a trace without any
  // entity: an application name or a layer.
  const QStringList rows = runAndRead(script, out,
                                      "print('APPS ' + ','.join(sorted(a.dxf.name for a in d.appids)))\n"
                                      "print('NEWLAYER %s' % d.layers.has_entry('NEWLAYER'))\n"
                                      "print('BADNAME %s' % d.layers.has_entry('bad*name'))\n");
  // The output holds the answers of the whole script, so each case searches it from the start.
  for (const Case& c : cases) {
    const QString expected = QStringLiteral("CASE %1 %2").arg(QLatin1String(c.name), QLatin1String(c.answer));
    // "nil" alone: any error number.
    bool seen = false;
    // The whole trimmed line has to match, so an expected "nil 2" would not be met by "nil 22".
    // Only an answer given as plain "nil" accepts a number after it.
    for (const QString& line : out.split(QLatin1Char('\n')))
      if (line.trimmed() == expected || (QLatin1String(c.answer) == QLatin1String("nil") &&
                                         line.trimmed().startsWith(expected + QLatin1Char(' '))))
        seen = true;
    EXPECT_TRUE(seen) << expected.toStdString() << "\n" << out.toStdString();
    if (!c.reason)
      continue;
    // The reason is the last line the command line shows before the case's answer.
    const QStringList lines = out.split(QLatin1Char('\n'));
    // Keeps the latest line that is not blank and stops at the answer. For lwpolyline-one-vertex
    // that is "A polyline needs at least two vertices.", printed while entmake ran and so before
    // chk wrote its CASE line.
    QString before;
    for (const QString& line : lines) {
      if (line.trimmed() == expected)
        break;
      if (!line.trimmed().isEmpty())
        before = line.trimmed();
    }
    // If the answer never came, before holds the last line of the whole output and this check
    // fails along with the one above.
    EXPECT_EQ(before.toStdString(), c.reason) << expected.toStdString();
  }
  // Only accepted lists show. The line has its new layer and its old ends, and the circle still
  // has radius 3 after the refused -5.0 and infinite values. The first insert has the one
  // attribute that was taken. The second has none, since its only attribute was refused, but it is
  // in the drawing although no SEQEND of its own followed. No polyline row appears, and GOODAPP is
  // the only application added beside ACAD.
  EXPECT_EQ(rows.join(QLatin1Char('|')).toStdString(),
            "LINE NEWLAYER 256 0,0 10,0|CIRCLE 0 256 3|INSERT 0 256 B1 1|INSERT 0 256 B1 0|APPS ACAD,GOODAPP|NEWLAYER True|BADNAME False");
}
} // namespace
