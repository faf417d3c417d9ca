// Sheet groups in the running program, with a test add-in sending what the palette sends: model
// views of other drawings placed on a sheet (external references, viewports and views with their
// records, a second "site" becoming "site (2)"), the sheet set's label block inserted with its
// sheet fields reading the sheet, VIEWLABLE, one undo taking the placement back, model space and
// a view that is gone refused, the service's rename rewriting the sheets and the drawing's record,
// and the import of a drawing's layouts found again by a second run (all of them for a drawing
// linked to a sheet set that is gone), and the service's sheet changes passed to the palette
// (layouts added, removed and renamed, read back from the saved sheet set, and its publish menu).
// Drawings are read back by ezdxf.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "support/program/programrun.h"

namespace
{
using namespace noru::test;

// Limit for one start of the program, not for a whole test: a test that calls runScript three
// times may take up to three times this long. A run cut off here comes back with timedOut set,
// which runScript reports as a failure.
constexpr int kBoundMs = 40000;

// Each call of runScript is a separate process, so state passes between runs only through the
// files the scripts save. A test makes its input drawings with ezdxf, drives the program by
// script, then reads the saved drawing or the printed lines.
class SheetPlacementRun : public ProgramRunTest
{
protected:
  // Every line of the script answers one prompt, so a script must end in a newline and give each
  // command exactly the answers it asks for; one too many or too few shifts all that follow. The
  // checks are EXPECTs, so a failed run still returns its output and the test's own checks add to
  // the report.
  RunResult runScript(const QByteArray& script, const QStringList& drawings = {})
  {
    // The same script name is used by each call, so a later run in a test replaces the script of
    // the earlier one.
    write(QStringLiteral("run.scr"), script);
    RunOptions options;
    options.timeoutMs = kBoundMs;
    QStringList arguments{QStringLiteral("-nologo"), QStringLiteral("-ld"),
                          QStringLiteral("NoruTestSheetPlace.tx"), QStringLiteral("-b"),
                          QStringLiteral("run.scr")};
    // The drawings come last, after the script's name, and are the documents the script finds
    // open; without any, the script starts in the program's own new drawing.
    arguments << drawings;
    const RunResult result = run(arguments, options);
    EXPECT_EQ(result.exitStatus, QProcess::NormalExit) << result.err.toStdString();
    EXPECT_FALSE(result.timedOut) << result.out.toStdString();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString() << result.out.toStdString();
    return result;
  }

  // Keeps the order and the duplicates of the output, since the tests compare whole lists. Lines
  // are trimmed before the prefix is tested, so indentation and a carriage return before the
  // newline do not matter.
  static QStringList linesStarting(const QString& out, const QString& prefix)
  {
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n')))
      if (line.trimmed().startsWith(prefix))
        lines << line.trimmed();
    return lines;
  }

  // Script text is bytes, so paths go into it as UTF-8; expected values that are compared with
  // decoded output use file() or convert back with fromUtf8.
  QByteArray path(const char* name) const { return file(QString::fromLatin1(name)).toUtf8(); }

  // A model drawing with a line and the named view "North"; prints the view's handle.
  QString makeSite(const QString& where)
  {
    // The handle is printed after saveas, so a handle in the result also means that the drawing
    // was written. Scripts pass this handle on to say which view is to be placed.
    const QStringList out = runEzdxf("import sys, ezdxf\n"
                                     "d = ezdxf.new('R2018')\n"
                                     "d.modelspace().add_line((0, 0), (40, 30))\n"
                                     "v = d.views.new('North')\n"
                                     "v.dxf.center = (20, 15)\n"
                                     "v.dxf.height = 30\n"
                                     "v.dxf.width = 40\n"
                                     "d.saveas(sys.argv[1])\n"
                                     "print(v.dxf.handle)\n",
                                     {where});
    // value(0) gives an empty string when the Python script printed nothing, where an index would
    // be out of range.
    return out.value(0);
  }

  // A sheet drawing with its paper layout Layout1.
  void makeSheet(const QString& where)
  {
    // The word is printed last, so getting it back proves that the save went through. A fatal
    // failure in this helper returns from the helper only; the calling test carries on to its own
    // checks.
    ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                       "d = ezdxf.new('R2018')\n"
                       "d.layout('Layout1').add_line((0, 0), (1, 1))\n"
                       "d.saveas(sys.argv[1])\n"
                       "print('made')\n",
                       {where}),
              QStringList{QStringLiteral("made")});
  }

  // The label drawing, made by the program itself (its fields are the program's).
  void makeLabel()
  {
    // Runs with no drawing given, so the block is made in a new drawing and saved from there. It
    // must come before any script that names label.dxf, and it overwrites run.scr.
    const RunResult made = runScript("NORUTESTMAKELABEL\n_SAVEAS\nDXF\n2018\n" + path("label.dxf") + "\n");
    ASSERT_TRUE(made.out.contains(QStringLiteral("label block made"))) << made.out.toStdString();
    ASSERT_TRUE(QFile::exists(file(QStringLiteral("label.dxf"))));
  }
};

// Covers the full path in one run: two placements from equally named drawings, a repeated command
// with nothing pending, and a label added by hand. The result is judged from the saved DXF file
// and not from what the program prints.
TEST_F(SheetPlacementRun, ModelViewsArePlacedWithReferencesViewportsViewsAndTheLabel)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The second model drawing needs its own folder because both must be called site.dxf: the equal
  // base names are what force the names "site (2)" and "North (2)".
  QDir().mkpath(file(QStringLiteral("other")));
  const QString north = makeSite(file(QStringLiteral("site.dxf")));
  const QString south = makeSite(file(QStringLiteral("other/site.dxf")));
  // An empty handle would put an empty line into the script where the view is expected, so the
  // test stops before that.
  ASSERT_FALSE(north.isEmpty());
  makeSheet(file(QStringLiteral("sheet.dxf")));
  makeLabel();
  const QByteArray dst = path("Site.dst");
  // NORUTESTADDSHEET reads the sheet set, the drawing ("*" for the open one), the layout, the
  // title and the number. The sheet and its label block have to be in the sheet set before it is
  // opened, and TILEMODE 0 has to come before the first placement, which is refused in model
  // space. Each NORUTESTPENDMODEL serves one _SSMPLACEONSHEET, whose only answer is the insertion
  // point.
  const RunResult placed = runScript(
    "NORUTESTADDSHEET\n" + dst + "\n*\nLayout1\nSite plan\nA-7\n" + "NORUTESTSETLABEL\n" + dst + "\n" +
      path("label.dxf") + "\nNORUTESTOPENSET\n" + dst + "\nTILEMODE\n0\nNORUTESTPENDMODEL\n" +
      path("site.dxf") + "\n" + north.toUtf8() + "\n_SSMPLACEONSHEET\n10,10\nNORUTESTPENDMODEL\n" +
      path("other/site.dxf") + "\n" + south.toUtf8() + "\n_SSMPLACEONSHEET\n100,10\n" +
      // Typed again, nothing is pending: nothing more is placed.
      "_SSMPLACEONSHEET\nNORUTESTPENDSHEETVIEW\n" + dst + "\nNorth\n_VIEWLABLE\nLABEL\n" + path("label.dxf") +
      "\n10,60\nx\nx\n_SAVEAS\nDXF\n2018\n" + path("placed.dxf") + "\n",
    {file(QStringLiteral("sheet.dxf"))});
  EXPECT_TRUE(placed.out.contains(QStringLiteral("open sheet sets 1"))) << placed.out.toStdString();
  // Bit 4 of the block flags marks an external reference. Viewports without the ASDK_XREC_VIEWS
  // record are passed over, such as ones no placement made. The fourth tag holds the view's
  // handle, which is looked up to print its name; tags beyond the fourth mean that a model object
  // is referenced too. Backslashes become slashes so that the expected paths hold on each
  // platform.
  const QStringList read = runEzdxf(
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "for b in d.blocks:\n"
    "    if b.block.dxf.flags & 4:\n"
    "        print('xref', b.name, b.block.dxf.xref_path.replace('\\\\', '/'))\n"
    "ps = d.layout('Layout1')\n"
    "for vp in ps.query('VIEWPORT'):\n"
    "    if not vp.has_extension_dict: continue\n"
    "    x = vp.get_extension_dict().get('ASDK_XREC_VIEWS')\n"
    "    if x is None: continue\n"
    "    tags = [t.code for t in x.tags]\n"
    "    print('viewport', tags[:4], 'view', d.entitydb[x.tags[3].value].dxf.name, 'model', len(tags) > 4)\n"
    "for v in d.views:\n"
    "    s = v.get_extension_dict().get('ADSK_XREC_VTR_ANNOSCALE_DATA') if v.has_extension_dict else None\n"
    "    print('view', v.dxf.name, 'scale', s is not None and s.tags[0].code == 340)\n"
    "for i in ps.query('INSERT[name==\"LABEL\"]'):\n"
    "    print('label', sorted((a.dxf.tag, a.dxf.text) for a in i.attribs))\n",
    {file(QStringLiteral("placed.dxf"))});
  // The texts are the number and title given to NORUTESTADDSHEET, so they show that the label's
  // fields were evaluated against this sheet. Sorting puts NUMBER before TITLE whatever order the
  // attributes are stored in.
  const QString label = QStringLiteral("label [('NUMBER', 'A-7'), ('TITLE', 'Site plan')]");
  // The lists must match exactly, so a surplus reference, viewport or view fails too. Three labels
  // are expected: one from each of the two placements and one from _VIEWLABLE. The repeated
  // _SSMPLACEONSHEET must add none.
  EXPECT_EQ(read,
            (QStringList{QStringLiteral("xref site site.dxf"), QStringLiteral("xref site (2) other/site.dxf"),
                         QStringLiteral("viewport [290, 291, 292, 330] view North model True"),
                         QStringLiteral("viewport [290, 291, 292, 330] view North (2) model True"),
                         QStringLiteral("view North scale True"), QStringLiteral("view North (2) scale True"),
                         label, label, label}))
    << read.join('\n').toStdString() << placed.out.toStdString() << placed.err.toStdString();
}

// A whole drawing: the view is named after the file and its viewport references no model object.
TEST_F(SheetPlacementRun, AWholeDrawingIsPlacedUnderItsFileName)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The name has two dots on purpose: only the last suffix may be dropped, so the view and the
  // reference must be called "site.plan" and not "site".
  makeSite(file(QStringLiteral("site.plan.dxf")));
  makeSheet(file(QStringLiteral("sheet.dxf")));
  const QByteArray dst = path("Site.dst");
  // "*" stands where the other tests give a view's handle and asks for the whole drawing. No label
  // block is set for this sheet set, so the test looks at the reference, viewport and view alone.
  runScript("NORUTESTADDSHEET\n" + dst + "\n*\nLayout1\nSite plan\nA-7\nNORUTESTOPENSET\n" + dst +
              "\nTILEMODE\n0\nNORUTESTPENDMODEL\n" + path("site.plan.dxf") +
              "\n*\n_SSMPLACEONSHEET\n10,10\n_SAVEAS\nDXF\n2018\n" + path("whole.dxf") + "\n",
            {file(QStringLiteral("sheet.dxf"))});
  // Here the record ends after its fourth tag, while a placed named view has more tags after it.
  // The first tag's value is printed as well and must be 0.
  EXPECT_EQ(
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for b in d.blocks:\n"
             "    if b.block.dxf.flags & 4: print('xref', b.name)\n"
             "for vp in d.layout('Layout1').query('VIEWPORT'):\n"
             "    x = vp.get_extension_dict().get('ASDK_XREC_VIEWS') if vp.has_extension_dict else None\n"
             "    if x is not None: print('viewport', [t.code for t in x.tags], x.tags[0].value)\n"
             "print('views', [v.dxf.name for v in d.views])\n",
             {file(QStringLiteral("whole.dxf"))}),
    (QStringList{QStringLiteral("xref site.plan"), QStringLiteral("viewport [290, 291, 292, 330] 0"),
                 QStringLiteral("views ['site.plan']")}));
}

// One placement is one undo step: the reference, its layer, the view, the viewport and the label
// go together.
TEST_F(SheetPlacementRun, OneUndoTakesBackTheWholePlacement)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString north = makeSite(file(QStringLiteral("site.dxf")));
  makeSheet(file(QStringLiteral("sheet.dxf")));
  makeLabel();
  const QByteArray dst = path("Site.dst");
  // _UNDO 1 directly follows the placement, so it can take back just that one step; a command put
  // between them would be undone in its place. The label block is set so that the undo has a label
  // to remove as well.
  runScript("NORUTESTADDSHEET\n" + dst + "\n*\nLayout1\nSite plan\nA-7\nNORUTESTSETLABEL\n" + dst + "\n" +
              path("label.dxf") + "\nNORUTESTOPENSET\n" + dst + "\nTILEMODE\n0\nNORUTESTPENDMODEL\n" +
              path("site.dxf") + "\n" + north.toUtf8() +
              "\n_SSMPLACEONSHEET\n10,10\n_UNDO\n1\n_SAVEAS\nDXF\n2018\n" + path("undone.dxf") + "\n",
            {file(QStringLiteral("sheet.dxf"))});
  // The counts go onto one line, so a single comparison shows which part of the placement stayed
  // behind. "labels" counts every block insert on Layout1, whatever its name.
  const char* script = "import sys, ezdxf\n"
                       "d = ezdxf.readfile(sys.argv[1])\n"
                       "print('xrefs', sum(1 for b in d.blocks if b.block.dxf.flags & 4),"
                       " 'views', len(d.views),"
                       " 'layer', 'site' in d.layers,"
                       " 'labels', len(d.layout('Layout1').query('INSERT')))\n";
  EXPECT_EQ(runEzdxf(script, {file(QStringLiteral("undone.dxf"))}),
            QStringList{QStringLiteral("xrefs 0 views 0 layer False labels 0")});
}

// Both refusals happen in one run and the drawing is saved once at the end, so the last check
// covers what either attempt might have left behind.
TEST_F(SheetPlacementRun, ModelSpaceAndAMissingViewRefuseThePlacementAndChangeNothing)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  const QString north = makeSite(file(QStringLiteral("site.dxf")));
  makeSheet(file(QStringLiteral("sheet.dxf")));
  const QByteArray dst = path("Site.dst");
  // Neither _SSMPLACEONSHEET is followed by a point, because a refused placement must end before
  // it asks for one; if it did ask, it would swallow the next command as its answer. The view is
  // made pending again for the second attempt, which runs in paper space so that only the handle
  // FFFFF can be the cause.
  const RunResult refused = runScript(
    "NORUTESTADDSHEET\n" + dst + "\n*\nLayout1\nSite plan\nA-7\nNORUTESTOPENSET\n" + dst +
      "\nTILEMODE\n1\nNORUTESTPENDMODEL\n" + path("site.dxf") + "\n" + north.toUtf8() +
      "\n_SSMPLACEONSHEET\n"
      // In paper space, a view whose handle names nothing in the model drawing.
      "TILEMODE\n0\nNORUTESTPENDMODEL\n" +
      path("site.dxf") + "\nFFFFF\n_SSMPLACEONSHEET\n_SAVEAS\nDXF\n2018\n" + path("refused.dxf") + "\n",
    {file(QStringLiteral("sheet.dxf"))});
  const QString box =
    QStringLiteral("Content can not be placed into model space. Please switch to paper space and try again.");
  // The message counts on either stream, so the check does not depend on where a batch run writes
  // its message boxes.
  EXPECT_TRUE(refused.out.contains(box) || refused.err.contains(box))
    << refused.out.toStdString() << refused.err.toStdString();
  const QString missing = QStringLiteral("Selected model view can not be opened.");
  EXPECT_TRUE(refused.out.contains(missing) || refused.err.contains(missing))
    << refused.out.toStdString() << refused.err.toStdString();
  // The sheet drawing starts with no references and no views, so zero for both means that nothing
  // was added before the refusal.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "print('xrefs', sum(1 for b in d.blocks if b.block.dxf.flags & 4))\n"
                     "print('views', len(d.views))\n",
                     {file(QStringLiteral("refused.dxf"))}),
            (QStringList{QStringLiteral("xrefs 0"), QStringLiteral("views 0")}));
}

TEST_F(SheetPlacementRun, RenameRepointsTheSheetsAndTheDrawingsRecord)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  QDir().mkpath(file(QStringLiteral("p")));
  QDir().mkpath(file(QStringLiteral("q")));
  makeSheet(file(QStringLiteral("sheet.dxf")));
  const QByteArray oldDst = path("p/A.dst");
  // The sheets store these paths as text; the test never creates A.dwg or C.dwg. They use native
  // separators because the listing is compared with them character by character.
  const QByteArray a = QDir::toNativeSeparators(file(QStringLiteral("p/A.dwg"))).toUtf8();
  const QByteArray c = QDir::toNativeSeparators(file(QStringLiteral("p/C.dwg"))).toUtf8();
  // The three sheets separate the cases of the rename: a title starting with the set's name in
  // A.dwg, a title without it in A.dwg, and a title starting with it in C.dwg, a drawing not named
  // after the set.
  runScript("NORUTESTADDSHEET\n" + oldDst + "\n" + a + "\nLayout1\nA - Plan\n1\n" + "NORUTESTADDSHEET\n" +
            oldDst + "\n" + a + "\nLayout2\nPlan\n2\n" + "NORUTESTADDSHEET\n" + oldDst + "\n" + c +
            "\nLayout1\nA - Plan\n3\n");
  // The file is copied and not moved, because the next run still opens the sheet set at its old
  // path before NORUTESTRENAME is given the old and new files and the old and new folders.
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(oldDst), file(QStringLiteral("q/B.dst"))));
  const RunResult renamed =
    runScript("NORUTESTOPENSET\n" + oldDst + "\nNORUTESTRENAME\n" + oldDst + "\n" + path("q/B.dst") + "\n" +
                path("p") + "\n" + path("q") + "\nNORUTESTLISTSHEETS\n" + path("q/B.dst") +
                "\n_SAVEAS\nDXF\n2018\n" + path("renamed.dxf") + "\n",
              {file(QStringLiteral("sheet.dxf"))});
  const QString b = QDir::toNativeSeparators(file(QStringLiteral("q/B.dwg")));
  // A.dwg shares the old set's base name, so p/A.dwg becomes q/B.dwg and "A - Plan" becomes "B -
  // Plan", while the plain "Plan" keeps its title. The sheet in C.dwg keeps both its path and its
  // title, although that title starts with "A" too.
  EXPECT_EQ(linesStarting(renamed.out, QStringLiteral("sheet")),
            (QStringList{QStringLiteral("sheet set name B"), QStringLiteral("sheet B - Plan|Layout1|") + b,
                         QStringLiteral("sheet Plan|Layout2|") + b,
                         QStringLiteral("sheet A - Plan|Layout1|") + QString::fromUtf8(c)}))
    << renamed.out.toStdString();
  // A missing record or entry prints "-", so it shows up as a mismatch and not as a Python error.
  // ShSetFileName is expected as file() spells the path, SheetDwgName with native separators.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "r = d.rootdict.get('AcSheetSetData')\n"
                     "for name in ('ShSetFileName', 'SheetDwgName'):\n"
                     "    x = r.get(name) if r else None\n"
                     "    print(name, x.tags[0].value if x is not None and len(x.tags) else '-')\n",
                     {file(QStringLiteral("renamed.dxf"))}),
            (QStringList{QStringLiteral("ShSetFileName ") + file(QStringLiteral("q/B.dst")),
                         QStringLiteral("SheetDwgName ") + b}));
}

TEST_F(SheetPlacementRun, ImportAddsTheLayoutsThatAreNotSheetsInSortedOrder)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  // The new layouts come before the deletion because a drawing must keep at least one paper
  // layout. They are created as Plan, Section, Detail, which is not alphabetical, so the sorted
  // result can be told from creation order.
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for name in ('Plan', 'Section', 'Detail'):\n"
                     "    d.layouts.new(name)\n"
                     "d.layouts.delete('Layout1')\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {file(QStringLiteral("Site.dxf"))}),
            QStringList{QStringLiteral("made")});
  const QByteArray dst = path("Set.dst");
  const QByteArray drawing = path("Site.dxf");
  // Section is made a sheet before the import, so it is the one layout that must be skipped.
  runScript("NORUTESTADDSHEET\n" + dst + "\n*\nSection\nSite - Section\n1\nNORUTESTOPENSET\n" + dst +
              "\nNORUTESTIMPORT\n" + dst + "\n" + drawing + "\n",
            {file(QStringLiteral("Site.dxf"))});
  // A second run opens the sheet set file afresh.
  const RunResult listed = runScript("NORUTESTLISTSHEETS\n" + dst + "\n");
  // Section stays first because it was already in the set, and it appears once. The imported
  // layouts follow as Detail, then Plan, each titled with the drawing's base name and the layout,
  // as in "Site - Detail".
  EXPECT_EQ(linesStarting(listed.out, QStringLiteral("sheet ")),
            (QStringList{QStringLiteral("sheet set name Set"),
                         QStringLiteral("sheet Site - Section|Section|") + QString::fromUtf8(drawing),
                         QStringLiteral("sheet Site - Detail|Detail|") + QString::fromUtf8(drawing),
                         QStringLiteral("sheet Site - Plan|Plan|") + QString::fromUtf8(drawing)}))
    << listed.out.toStdString();
}
// A drawing whose record names a sheet set that is gone: every paper layout is imported, even one
// the target sheet set already holds.
TEST_F(SheetPlacementRun, ADrawingLinkedToAMissingSheetSetImportsEveryLayout)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for name in ('Plan', 'Section'):\n"
                     "    d.layouts.new(name)\n"
                     "d.layouts.delete('Layout1')\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {file(QStringLiteral("Site.dxf"))}),
            QStringList{QStringLiteral("made")});
  const QByteArray gone = path("gone.dst");
  // The open drawing takes up its record of gone.dst in this run, and saving under a new name
  // carries that record into linked.dxf.
  runScript("NORUTESTADDSHEET\n" + gone + "\n*\nSection\nOld\n1\nNORUTESTOPENSET\n" + gone +
              "\n_SAVEAS\nDXF\n2018\n" + path("linked.dxf") + "\n",
            {file(QStringLiteral("Site.dxf"))});
  // With the file still there the drawing would be linked to an existing sheet set, which is a
  // different case, so the test stops if it can't be removed.
  ASSERT_TRUE(QFile::remove(QString::fromUtf8(gone)));
  const QByteArray dst = path("Set.dst");
  const QByteArray linked = path("linked.dxf");
  // The new set gets a Section sheet for this same drawing first, so the import meets a layout the
  // set already holds. The listing follows in the same run.
  const RunResult imported =
    runScript("NORUTESTADDSHEET\n" + dst + "\n*\nSection\nlinked - Section\n1\nNORUTESTOPENSET\n" + dst +
                "\nNORUTESTIMPORT\n" + dst + "\n" + linked + "\nNORUTESTLISTSHEETS\n" + dst + "\n",
              {file(QStringLiteral("linked.dxf"))});
  const QString drawing = QString::fromUtf8(linked);
  // The first Section line is the sheet added by hand; the import then appends Plan and Section in
  // sorted order, so Section is listed twice with the same title and path.
  EXPECT_EQ(linesStarting(imported.out, QStringLiteral("sheet ")),
            (QStringList{QStringLiteral("sheet set name Set"), "sheet linked - Section|Section|" + drawing,
                         "sheet linked - Plan|Plan|" + drawing, "sheet linked - Section|Section|" + drawing}))
    << imported.out.toStdString();
}
// The palette's current sheet set follows the layouts the service is told of: a layout added once
// (a second telling adds nothing), one removed, one renamed; saved, and found by a second run.
TEST_F(SheetPlacementRun, LayoutChangesPassedToThePaletteChangeItsSavedSheetSet)
{
  if (!haveEzdxf())
    GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.new('R2018')\n"
                     "for name in ('Plan', 'Section', 'Detail'):\n"
                     "    d.layouts.new(name)\n"
                     "d.layouts.delete('Layout1')\n"
                     "d.saveas(sys.argv[1])\n"
                     "print('made')\n",
                     {file(QStringLiteral("Site.dxf"))}),
            QStringList{QStringLiteral("made")});
  const QByteArray dst = path("Set.dst");
  const QString drawing = file(QStringLiteral("Site.dxf"));
  // The set starts with Section and Detail. Plan is told twice and added once, Detail goes,
  // Section turns into Elevation, and removing the unknown Nowhere changes nothing, which leaves
  // two sheets. The menu is asked for once before the set is opened and once at the end.
  const RunResult changed =
    runScript("NORUTESTPUBLISHMENU\nNORUTESTADDSHEET\n" + dst +
                "\n*\nSection\nSite - Section\n1\n"
                "NORUTESTADDSHEET\n" +
                dst + "\n*\nDetail\nSite - Detail\n2\nNORUTESTOPENSET\n" + dst +
                "\nNORUTESTLAYOUTADDED\nPlan\nNORUTESTLAYOUTADDED\nPlan\nNORUTESTLAYOUTREMOVED\nDetail\n"
                "NORUTESTLAYOUTRENAMED\nSection\nElevation\nNORUTESTLAYOUTREMOVED\nNowhere\n"
                "NORUTESTPUBLISHMENU\n_SAVEAS\nDXF\n2018\n" +
                path("saved.dxf") + "\n",
              {drawing});
  // Before the sheet set is opened the palette may not exist yet; once it does the menu holds the
  // sheet set's publish rows: eleven, with the separators and the page setup override submenu.
  EXPECT_EQ(linesStarting(changed.out, QStringLiteral("publish menu")).value(1),
            QStringLiteral("publish menu actions 11"))
    << changed.out.toStdString();
  // The open drawing records the sheet it became.
  EXPECT_EQ(runEzdxf("import sys, ezdxf\n"
                     "d = ezdxf.readfile(sys.argv[1])\n"
                     "r = d.rootdict.get('AcSheetSetData')\n"
                     "for name in ('LayoutName', 'ShSetFileName'):\n"
                     "    x = r.get(name) if r else None\n"
                     "    print(name, x.tags[0].value if x is not None and len(x.tags) else '-')\n",
                     {file(QStringLiteral("saved.dxf"))}),
            (QStringList{QStringLiteral("LayoutName Plan"),
                         QStringLiteral("ShSetFileName ") + QString::fromUtf8(dst)}));
  const RunResult listed = runScript("NORUTESTLISTSHEETS\n" + dst + "\n");
  // Renaming a layout changes only the sheet's layout column: the sheet now points at Elevation
  // but is still titled "Site - Section". It also keeps its place ahead of the added Plan.
  EXPECT_EQ(linesStarting(listed.out, QStringLiteral("sheet ")),
            (QStringList{QStringLiteral("sheet set name Set"), "sheet Site - Section|Elevation|" + drawing,
                         "sheet Site - Plan|Plan|" + drawing}))
    << listed.out.toStdString();
}
} // namespace
