// The developer API's entity and table functions in the running program: LISP in a batch script
// refreshes an entity, finds it by its handle, attaches extended data of two applications and
// reads back that of the applications it names; an add-in named with -ld makes, changes, sets current, tests and deletes layers and checks
// and walks entities; the saved drawing, read by ezdxf, shows what they did, and has no
// application-data dictionary, which only a record written into it makes.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

class DevApiTablesRunTest : public ProgramRunTest
{
protected:
  // The add-in, copied into the user-data folder, which the program trusts for code.
  QString addIn()
  {
    QDir().mkpath(file(QStringLiteral("appdata")));
    const QString target = file(QStringLiteral("appdata/NoruTestTableTools.so"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(testAddInDir() + QStringLiteral("/NoruTestTableTools.so"), target));
    return target;
  }
};

TEST_F(DevApiTablesRunTest, LispAndAnAddInChangeEntitiesAndLayersOfTheSavedDrawing)
{
  const QString module = addIn();
  write(
    QStringLiteral("run.scr"),
    "LINE\n0,0\n5,5\n\n"
    "(setq ln (entlast))\n"
    "(princ (strcat \"UPD=\" (if (entupd ln) \"yes\" \"no\")))\n"
    "(princ (strcat \"HANDENT=\" (if (equal (handent (cdr (assoc 5 (entget ln)))) ln) \"same\" \"other\")))\n"
    "(princ (strcat \"NOHANDLE=\" (if (handent \"ZZ\") \"found\" \"none\")))\n"
    "(regapp \"NORUAPP\")\n(regapp \"OTHERAPP\")\n"
    "(entmod (append (entget ln) '((-3 (\"NORUAPP\" (1000 . \"tagged\") (1010 1.0 2.0 3.0)) "
    "(\"OTHERAPP\" (1000 . \"other\"))))))\n"
    "(princ (list \"NARROWED\" (assoc -3 (entget ln '(\"noru*\")))))\n"
    "(princ (list \"ALL\" (length (cdr (assoc -3 (entget ln '(\"*\")))))))\n"
    "(princ (list \"PLAIN\" (assoc -3 (entget ln))))\n"
    "(princ (list \"MAKE\" (TBLTOOLS-MAKE \"LAYER\" \"WALLS\" 3) (TBLTOOLS-MAKE \"LAYER\" \"FREE\" 4) "
    "(TBLTOOLS-MAKE \"LAYER\" \"walls\" 1)))\n"
    "(princ (list \"MOD\" (TBLTOOLS-MOD \"layer\" \"WALLS\" 5) (TBLTOOLS-MOD \"LAYER\" \"NOSUCH\" 5)))\n"
    "(princ (list \"SET\" (TBLTOOLS-SET \"LAYER\" \"WALLS\") (TBLTOOLS-SET \"VIEW\" \"WALLS\")))\n"
    "(princ (list \"REF\" (TBLTOOLS-REF \"LAYER\" \"WALLS\") (TBLTOOLS-REF \"LAYER\" \"FREE\")))\n"
    "(princ (list \"DEL\" (TBLTOOLS-DEL \"LAYER\" \"WALLS\") (TBLTOOLS-DEL \"LAYER\" \"FREE\") "
    "(TBLTOOLS-DEL \"vport\" \"*Active\")))\n"
    "(entdel ln)\n"
    "(princ (list \"CHECK\" (TBLTOOLS-CHECK ln) (TBLTOOLS-CHECK (tblobjname \"LAYER\" \"0\"))))\n"
    "(entdel ln)\n"
    "(princ (list \"POS\" (equal (TBLTOOLS-POS 0) ln) (TBLTOOLS-POS 3)))\n"
    "(princ (list \"VPORT\" (length (tblsearch \"VPORT\" \"*Active\")) \"DIMSTYLE\" "
    "(length (tblnext \"DIMSTYLE\" T))))\n"
    "_SAVEAS\nDXF\n2018\ntables.dxf\n_EXIT\n");
  const RunResult result = run({QStringLiteral("-nologo"), QStringLiteral("-ld"), module,
                                QStringLiteral("-b"), QStringLiteral("run.scr")});
  ASSERT_FALSE(result.timedOut);
  ASSERT_EQ(result.exitStatus, QProcess::NormalExit);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
  for (const char* shown :
       {"UPD=yes", "HANDENT=same", "NOHANDLE=none",
        "(\"NARROWED\" (-3 (\"NORUAPP\" (1000 . \"tagged\") (1010 1.0 2.0 3.0))))", "(\"ALL\" 2)",
        "(\"PLAIN\" nil)", "(\"MAKE\" 1 1 -1)", "(\"MOD\" 1 -1)", "(\"SET\" 1 -1)", "(\"REF\" 1 0)",
        "(\"DEL\" -1 1 -1)", "(\"CHECK\" 1 -1)", "(\"POS\" T nil)", "(\"VPORT\" 32 \"DIMSTYLE\" 58)"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(shown))) << shown << "\n" << result.out.toStdString();
  ASSERT_TRUE(QFileInfo::exists(file(QStringLiteral("tables.dxf"))));
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QStringList rows = runEzdxf("import sys, ezdxf\n"
                                    "d = ezdxf.readfile(sys.argv[1])\n"
                                    "print('CLAYER %s' % d.header.get('$CLAYER'))\n"
                                    "print('WALLS %d' % d.layers.get('WALLS').color)\n"
                                    "print('FREE %s' % d.layers.has_entry('FREE'))\n"
                                    "print('APPDATA %s' % ('APPDATA' in d.rootdict))\n"
                                    "for e in d.modelspace():\n"
                                    "    apps = sorted(e.xdata.data.keys()) if e.xdata else []\n"
                                    "    print('%s %s' % (e.dxftype(), ','.join(apps)))\n",
                                    {file(QStringLiteral("tables.dxf"))});
  EXPECT_EQ(rows, QStringList({QStringLiteral("CLAYER WALLS"), QStringLiteral("WALLS 5"),
                               QStringLiteral("FREE False"), QStringLiteral("APPDATA False"),
                               QStringLiteral("LINE NORUAPP,OTHERAPP")}));
}
} // namespace
