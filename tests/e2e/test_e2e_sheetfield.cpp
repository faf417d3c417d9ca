// Sheet set fields in batch runs of the program: FIELD, which in a batch run asks on the command
// line, places a paragraph text holding the sheet's number on a sheet's layout; the saved drawing
// holds it as files do (ezdxf: the text's extension dictionary, its "ACAD_FIELD" dictionary, the
// "TEXT" field "%<\_FldIdx 0>%" and its child "%<\AcSm Sheet.Number>%"). The sheet renumbered in
// the set, the drawing opened again shows the new number without a save (evaluated against its
// set while it is read). -FIELD places date and document fields and refuses a field it does not
// know with its reason.
#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

constexpr int kBoundMs = 30000;

class SheetFieldRun : public ProgramRunTest
{
protected:
  void SetUp() override
  {
    if (!haveEzdxf())
      GTEST_SKIP() << "needs ezdxf";
    QDir().mkpath(file(QStringLiteral("A")));
    m_drawing = file(QStringLiteral("A/plan.dxf"));
    m_dst = file(QStringLiteral("A/Tower.dst"));
    ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                       "d = ezdxf.new('R2018')\n"
                       "d.layout('Layout1').add_line((0, 0), (100, 50))\n"
                       "d.layouts.set_active_layout('Layout1')\n"
                       "d.header['$TILEMODE'] = 0\n"
                       "d.saveas(sys.argv[1])\n"
                       "print('made')\n",
                       {m_drawing}),
              QStringList{QStringLiteral("made")});
  }

  RunResult runScript(const QByteArray& script, bool withSheetSetSupport = false, int exitCode = 0)
  {
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    QStringList arguments{QStringLiteral("-nologo")};
    if (withSheetSetSupport)
      arguments << QStringLiteral("-ld") << QStringLiteral("NoruTestSheetSet.tx");
    arguments << QStringLiteral("-b") << QStringLiteral("run.scr") << m_drawing;
    const RunResult result = run(arguments, options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString() << result.out.toStdString();
    return result;
  }

  // The set made with a sheet A-01 for the drawing's Layout1 (the drawing records its set), then
  // the sheet's number placed as a field.
  RunResult placeNumberField()
  {
    const QByteArray dst = m_dst.toUtf8();
    return runScript("NORUTESTSHEETSETMAKE\n" + dst + "\nNORUTESTSHEETSETRECORD\n" + dst +
                       "\nFIELD\nSheetset\nCurrentSheetNumber\n20,10\n_QSAVE\n_EXIT\n",
                     true);
  }

  // The sheet's number changed in the saved set, as another program would.
  void renumber(const QString& from, const QString& to)
  {
    ASSERT_EQ(runEzdxf("import sys, json, os\n"
                       "j = json.load(open(sys.argv[1]))\n"
                       "found = []\n"
                       "def walk(v):\n"
                       "    if isinstance(v, dict):\n"
                       "        if v.get('number') == sys.argv[2]:\n"
                       "            v['number'] = sys.argv[3]; found.append(1)\n"
                       "        for c in v.values(): walk(c)\n"
                       "    elif isinstance(v, list):\n"
                       "        for c in v: walk(c)\n"
                       "walk(j)\n"
                       "json.dump(j, open(sys.argv[1] + '.tmp', 'w'))\n"
                       "os.replace(sys.argv[1] + '.tmp', sys.argv[1])\n"
                       "print(len(found))\n",
                       {m_dst, from, to}),
              QStringList{QStringLiteral("1")});
  }

  QString m_drawing, m_dst;
};

TEST_F(SheetFieldRun, TheSheetNumberFieldIsSavedAsFilesHoldItAndFollowsARenumberWhenReopened)
{
  const RunResult placed = placeNumberField();
  ASSERT_TRUE(placed.out.contains(QStringLiteral("record UpdateCount 1"))) << placed.out.toStdString();
  EXPECT_FALSE(placed.out.contains(QStringLiteral("####"))) << placed.out.toStdString();
  const QStringList saved =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "def tags(f):\n"
             "    return dict((t.code, t.value) for t in f.xtags.get_subclass('AcDbField'))\n"
             "for e in d.layout('Layout1').query('MTEXT'):\n"
             "    print('text', e.text)\n"
             "    fields = e.get_extension_dict()['ACAD_FIELD']\n"
             "    text = fields['TEXT']\n"
             "    t = tags(text)\n"
             "    print(text.dxftype(), t[2], t[301])\n"
             "    child = d.entitydb[t[360]]\n"
             "    c = tags(child)\n"
             "    print(child.dxftype(), c[1], c[2], c[301], child.dxf.owner == text.dxf.handle)\n",
             {m_drawing});
  EXPECT_EQ(saved, (QStringList{QStringLiteral("text A-01"), QStringLiteral("FIELD %<\\_FldIdx 0>% A-01"),
                                QStringLiteral("FIELD AcSm %<\\AcSm Sheet.Number>% A-01 True")}))
    << saved.join('\n').toStdString() << placed.out.toStdString();

  // Renumbered while the drawing is closed: opened again, it reads the new number, unsaved.
  renumber(QStringLiteral("A-01"), QStringLiteral("A-07"));
  const RunResult reopened = runScript("(princ (strcat \"shown:\" (cdr (assoc 1 (entget (entlast))))))\n_EXIT\n");
  EXPECT_TRUE(reopened.out.contains(QStringLiteral("shown:A-07"))) << reopened.out.toStdString();
}

TEST_F(SheetFieldRun, DateAndDocumentFieldsArePlacedAndAnUnknownFieldIsRefused)
{
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const RunResult placed =
    runScript("-FIELD\nDate\nDate\nyyyy-MM-dd\n0,0\n(princ (strcat \"date:\" (cdr (assoc 1 (entget (entlast))))))\n"
              "-FIELD\nDocument\nFilename\n0,10\n(princ (strcat \"file:\" (cdr (assoc 1 (entget (entlast))))))\n"
              "_QSAVE\n_EXIT\n");
  // A run over midnight may see the next day.
  EXPECT_TRUE(placed.out.contains(QStringLiteral("date:") + today) ||
              placed.out.contains(QStringLiteral("date:") +
                                  QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"))))
    << placed.out.toStdString();
  EXPECT_TRUE(placed.out.contains(QStringLiteral("file:plan.dxf"))) << placed.out.toStdString();
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "for e in d.layout('Layout1').query('MTEXT'):\n"
                     "    t = e.get_extension_dict()['ACAD_FIELD']['TEXT']\n"
                     "    c = d.entitydb[dict((g.code, g.value) for g in t.xtags.get_subclass('AcDbField'))[360]]\n"
                     "    print(dict((g.code, g.value) for g in c.xtags.get_subclass('AcDbField'))[2])\n",
                     {m_drawing}),
            (QStringList{QStringLiteral("%<\\AcVar Date \\f \"yyyy-MM-dd\">%"), QStringLiteral("%<\\AcVar Filename>%")}));

  // Refused with the reason; the script ends there, failed, and nothing is placed.
  const struct
  {
    const char* answers;
    const char* said;
  } refusals[] = {
    {"Sheetset\nNoSuchField\n", "There is no field \"NoSuchField\" in the category Sheet Set."},
    {"Sheetset\nCurrentSheetCustom\nChecked by\n", "cannot be placed as a field: its name holds a blank"},
    {"Date\nDate\nyyyy\"\n", "A date format cannot hold quotes or \">%\"."},
  };
  for (const auto& refusal : refusals) {
    const RunResult refused = runScript(QByteArray("-FIELD\n") + refusal.answers + "5,5\n_QSAVE\n_EXIT\n", false, 1);
    EXPECT_TRUE(refused.out.contains(QString::fromUtf8(refusal.said)) || refused.err.contains(QString::fromUtf8(refusal.said)))
      << refusal.answers << refused.out.toStdString() << refused.err.toStdString();
    EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                       "print(len(ezdxf.readfile(sys.argv[1]).layout('Layout1').query('MTEXT')))\n",
                       {m_drawing}),
              QStringList{QStringLiteral("2")})
      << refusal.answers;
  }
}
} // namespace
