// "Pack and Go..." from the sheet set's row of the palette's "Drawing Sheet List" in noru on an X
// server (label gl), started with "-set" as a new user starts it, with xdotool's real right-click
// and keys: the whole set (a sheet beside the set and one in a sibling folder, their external
// references and a picture in sibling folders, a blank label block and a template that is gone,
// as the wizard leaves them) is packed with success. The archive unpacked on another path is read
// by ezdxf: every sheet the set names and every reference of every drawing lies inside the
// package; opened there with "-set" by another user (a fresh user-data folder), the set finds
// every file it names (its own Pack and Go leaves nothing out). "New Drawing Sheet..." from the
// same menu, its number and title typed, makes the sheet's drawing from the set's template in the
// set's folder for new sheets and lists it in the saved set; "New Subset..." adds "New Subset (0)".
// "Remove Drawing Sheet" from a sheet's menu takes it out of the saved set and leaves its drawing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include "packandgoset.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

bool white(QRgb p) { return qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245; }
bool dark(QRgb p) { return qRed(p) < 110 && qGreen(p) < 110 && qBlue(p) < 110; }

// The longest run of white pixels of the row within the palette's columns.
int whiteRun(const QImage& s, int y, int left, int right)
{
  int run = 0, best = 0;
  for (int x = left; x < right; ++x) {
    run = white(s.pixel(x, y)) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The first row of the palette's sheet list: below its set chooser and its tabs, the first line of
// text on the tree's white ground; a null point when it is not on the screen.
QPoint firstRow(const QImage& s)
{
  const int left = s.width() * 68 / 100, right = s.width() * 97 / 100;
  int y = s.height() / 20;
  const auto until = [&](const std::function<bool(int)>& wanted) {
    while (y < s.height() * 8 / 10 && !wanted(y))
      ++y;
    return y < s.height() * 8 / 10;
  };
  if (!until([&](int r) { return whiteRun(s, r, left, right) >= 250; }) || // the chooser
      !until([&](int r) { return whiteRun(s, r, left, right) < 200; }) ||  // the tabs
      !until([&](int r) { return whiteRun(s, r, left, right) >= 250; }))   // the tree
    return QPoint();
  for (; y < s.height() * 8 / 10; ++y) {
    int first = -1, count = 0;
    for (int x = left; x < right; ++x)
      if (dark(s.pixel(x, y))) {
        first = first < 0 ? x : first;
        ++count;
      }
    if (count >= 4)
      return QPoint(first + 25, y + 3);
  }
  return QPoint();
}

class PalettePackAndGoScreenTest : public ScreenRunTest
{
protected:
  // The menu of the sheet set's row, opened by a right-click; shots under the prefix.
  void openSetMenu(const QString& prefix)
  {
    // The row where it stays: the same in two looks, once the window has settled; found once, as
    // the rows below it change.
    QPoint row = m_setRow, before;
    if (row.isNull())
      waitForShot(prefix + "-palette", [&](const QImage& s) {
        before = row;
        row = firstRow(s);
        return !row.isNull() && row == before;
      });
    m_setRow = row;
    ASSERT_FALSE(row.isNull()) << "no sheet list on the screen; see screenshots/" << prefix.toStdString()
                               << "-palette.png";
    // The menu's lower rows ("Pack and Go...", "Properties...") lie where the tree has no rows.
    const auto menuShown = [&](const QImage& s) {
      int ink = 0;
      for (int y = row.y() + 150; y < std::min(s.height(), row.y() + 270); ++y)
        for (int x = row.x() + 10; x < std::min(s.width(), row.x() + 150); ++x)
          ink += dark(s.pixel(x, y)) ? 1 : 0;
      return ink > 30;
    };
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      movePointer(row);
      xdotool({"click", "3"});
      for (int waited = 0; waited < 6000 && !shown; waited += 250) {
        m_program.waitForFinished(250);
        shown = menuShown(xscreen::grab(QString(), QString()));
      }
      if (!shown)
        xdotool({"key", "Escape"});
    }
    xscreen::grab(m_shots, prefix + "-menu");
    ASSERT_TRUE(shown) << "no menu at the set's row; see screenshots/" << prefix.toStdString() << "-menu.png";
    m_program.waitForFinished(500);
  }
  // The menu's row that many enabled rows up from its end, taken.
  void takeFromEnd(int up)
  {
    for (int i = 0; i < up; ++i)
      xdotool({"key", "Up"});
    xdotool({"key", "Return"});
  }

  QPoint m_setRow;
};

TEST_F(PalettePackAndGoScreenTest, TheWholeSetPacksFromThePaletteAndOpensWhereItIsUnpacked)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf(packandgo::kMakeSet, {file("job"), "wizard"}), QStringList{"ok"});
  const QString set = file("job/set/Set.dst");
  ASSERT_TRUE(startOnScreen({"-nologo", "-set", set, file("job/set/A.dxf")})) << errors().toStdString();
  openSetMenu("palettepackandgo");
  if (HasFatalFailure())
    return;
  // From the menu's end: "Properties...", then "Pack and Go..." (the table row between is off).
  takeFromEnd(2);
  const QString zip = file("job/set/Set.zip");
  for (int waited = 0; waited < 30000 && !QFileInfo::exists(zip); waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(QFileInfo::exists(zip)) << errors().toStdString();
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, "palettepackandgo-packed");
  EXPECT_FALSE(QFileInfo::exists(zip + ".part"));
  EXPECT_FALSE(QFileInfo::exists(file("job/set/Set.dbl"))) << "the set's lock is given back";

  const QString unpacked = file("elsewhere/unpacked");
  const QStringList facts =
    runEzdxf("import sys, os, json, zipfile, ezdxf\n"
             "z = zipfile.ZipFile(sys.argv[1]); z.extractall(sys.argv[2])\n"
             "root = sys.argv[2]\n"
             "for n in sorted(z.namelist()): print('name', n)\n"
             "s = json.load(open(os.path.join(root, 'Set.dst')))['sheetSet']\n"
             "for c in s['components']:\n"
             "    f = c['layout']['file']\n"
             "    print('sheet', c['name'], f, 'inside' if not os.path.isabs(f) and "
             "os.path.isfile(os.path.join(root, f)) else 'outside')\n"
             "for n in sorted(z.namelist()):\n"
             "    if not n.endswith('.dxf'): continue\n"
             "    d = ezdxf.readfile(os.path.join(root, n))\n"
             "    here = os.path.dirname(os.path.join(root, n))\n"
             "    refs = [b.block.dxf.xref_path for b in d.blocks if b.block.dxf.flags & 4]\n"
             "    refs += [i.dxf.filename for i in d.objects.query('IMAGEDEF')]\n"
             "    for r in sorted(refs):\n"
             "        print('ref', n, r, 'found' if not os.path.isabs(r) and "
             "os.path.isfile(os.path.join(here, r)) else 'lost')\n",
             {zip, unpacked});
  EXPECT_EQ(facts, (QStringList{"name A.dxf", "name Set - Pack and Go Report.txt", "name Set.dst",
                                "name other/B.dxf", "name refs (2)/X.dxf", "name refs (2)/pic.png",
                                "name refs/X.dxf", "sheet S1 A.dxf inside", "sheet S2 other/B.dxf inside",
                                "ref A.dxf refs (2)/X.dxf found", "ref A.dxf refs (2)/pic.png found",
                                "ref A.dxf refs/X.dxf found", "ref other/B.dxf ../refs/X.dxf found"}))
    << facts.join('\n').toStdString();
  // The keys go to the drawing's command line again once the drawing view has the focus.
  movePointer(QPoint(20, 400));
  xdotool({"click", "1"});
  xdotool({"key", "Escape"});
  xdotool({"key", "Escape"});
  quitWithoutSaving("palettepackandgo-quit");

  // Another user opens the unpacked set with "-set": every file it names is found there.
  QDir(file("job")).removeRecursively();
  const QString other = file("other-user");
  for (const char* sub : {"home", "appdata", "runtime"})
    QDir().mkpath(other + "/" + sub);
  QFile::setPermissions(other + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  RunOptions fresh;
  fresh.timeoutMs = 60000;
  fresh.extra.insert("HOME", other + "/home");
  fresh.extra.insert("VY_VELKRANE_APPDATA_DIR", other + "/appdata");
  fresh.extra.insert("XDG_RUNTIME_DIR", other + "/runtime");
  fresh.extra.insert("XDG_CONFIG_HOME", other + "/home/.config");
  fresh.extra.insert("XDG_DATA_HOME", other + "/home/.local/share");
  write("again.scr", "_SSMPACKANDGO\n1\n" + (unpacked + "/other/B.dxf").toUtf8() + "\n_EXIT\n");
  const RunResult again = run(
    {"-nologo", "-set", unpacked + "/Set.dst", "-b", file("again.scr"), unpacked + "/other/B.dxf"}, fresh);
  ASSERT_FALSE(again.timedOut) << again.err.toStdString();
  EXPECT_EQ(again.exitCode, 0) << (again.out + again.err).toStdString();
  EXPECT_FALSE(again.out.contains("Cannot be read")) << again.out.toStdString();
  EXPECT_TRUE(again.out.contains("  other/B.dxf")) << again.out.toStdString();
}

// "Resave All Drawing Sheets" of a set one of whose sheets lies in a drawing that is gone, deep
// in folders of long names: the report's window is as wide as its Location column's text needs,
// not cut at its smallest size.
TEST_F(PalettePackAndGoScreenTest, TheResaveReportIsAsWideAsItsTexts)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf(packandgo::kMakeSet, {file("job"), "wizard"}), QStringList{"ok"});
  const QString gone = file("job/drawings-of-the-project-kept-in-a-folder-with-a-long-name/"
                            "and-one-more-level-of-folders-below-it/Missing Sheet Drawing.dxf");
  ASSERT_EQ(runEzdxf("import sys, json\n"
                     "s = json.load(open(sys.argv[1]))\n"
                     "c = s['sheetSet']['components'][1]\n"
                     "c['layout']['file'] = sys.argv[2]\n"
                     "json.dump(s, open(sys.argv[1], 'w'), indent=1)\n"
                     "print('ok')\n",
                     {file("job/set/Set.dst"), gone}),
            QStringList{"ok"});
  ASSERT_TRUE(startOnScreen({"-nologo", "-set", file("job/set/Set.dst"), file("job/set/A.dxf")}))
    << errors().toStdString();
  openSetMenu("resavereport");
  if (HasFatalFailure())
    return;
  // From the end: "Properties...", "Pack and Go...", "Publish", "Resave All Drawing Sheets".
  takeFromEnd(4);
  const QString title = "Resave All Drawing Sheets - Set";
  QString report;
  for (int waited = 0; waited < 30000 && (report = xscreen::windowNamed(title)).isEmpty(); waited += 250)
    m_program.waitForFinished(250);
  ASSERT_FALSE(report.isEmpty()) << errors().toStdString();
  m_program.waitForFinished(1000);
  xscreen::grab(m_shots, "resavereport-shown");
  QProcess geometry;
  geometry.start("xdotool", {"getwindowgeometry", "--shell", report});
  ASSERT_TRUE(geometry.waitForFinished(5000));
  int width = 0;
  for (const QString& line : QString::fromUtf8(geometry.readAllStandardOutput()).split('\n'))
    if (line.startsWith("WIDTH="))
      width = line.mid(6).toInt();
  // The location at five pixels a letter at the least, beside the other columns.
  EXPECT_GE(width, gone.size() * 5 + 200)
    << "the report is " << width << " pixels wide for a location of " << gone.size()
    << " letters; see screenshots/resavereport-shown.png";
  xdotool({"windowfocus", "--sync", report});
  xdotool({"key", "Return"});
  for (int waited = 0; waited < 10000 && !xscreen::windowNamed(title).isEmpty(); waited += 250)
    m_program.waitForFinished(250);
}

// A set with a template and a folder for new sheets, as its properties give them: the menu's "New
// Drawing Sheet..." with a number and a title typed (Tab between, Return for OK).
TEST_F(PalettePackAndGoScreenTest, ANewSheetAndANewSubsetFromTheSetsMenuAreSavedInTheSet)
{
  if (!screenReady())
    return;
  ASSERT_EQ(
    runEzdxf(
      "import sys, os, json, ezdxf\n"
      "base = sys.argv[1]\n"
      "os.makedirs(base + '/sheets')\n"
      "a = ezdxf.new('R2018'); a.saveas(base + '/A.dxf')\n"
      "t = ezdxf.new('R2018'); t.layouts.rename('Layout1', 'Sheet')\n"
      "t.layout('Sheet').add_line((0, 0), (400, 0), dxfattribs={'color': 1})\n"
      "t.layout('Sheet').add_viewport(center=(100, 100), size=(100, 50), view_center_point=(0, 0), "
      "view_height=50, dxfattribs={'layer': '0'})\n"
      "t.saveas(base + '/Template.dxf')\n"
      "h = a.layouts.get('Layout1').dxf_layout.dxf.handle\n"
      "sheet = {'category': '', 'desc': '', 'doNotPlot': False, 'handle': 'g10', 'issuePurpose': '',\n"
      "    'layout': {'dbHandle': h, 'file': 'A.dxf', 'handle': 'g11', 'name': 'Layout1',\n"
      "    'type': 'AcSmAcDbLayoutReference'}, 'name': 'S1', 'number': 'S1', 'revisionDate': '',\n"
      "    'revisionNumber': '', 'title': 'S1', 'type': 'AcSmSheet'}\n"
      "s = {'format': 'noru-dst', 'version': 1, 'sheetSet': {'callouts': None, 'components': [sheet],\n"
      "    'desc': '', 'excludeFromPublishing': False, 'handle': 'g1', 'labelBlock': None, 'name': 'Set',\n"
      "    'newSheetLocation': {'file': base + '/sheets', 'handle': 'g3', 'type': 'AcSmFileReference'},\n"
      "    'pageSetups': None, 'projectMilestone': '', 'projectName': '', 'projectNumber': '',\n"
      "    'projectPhase': '', 'promptForTemplate': False, 'resources': None,\n"
      "    'template': {'dbHandle': '', 'file': base + '/Template.dxf', 'handle': 'g2', 'name': 'Sheet',\n"
      "    'type': 'AcSmAcDbLayoutReference'}, 'type': 'AcSmSheetSet'}}\n"
      "json.dump(s, open(base + '/Set.dst', 'w'), indent=1)\n"
      "print('ok')\n",
      {file("job")}),
    QStringList{"ok"});
  const QString set = file("job/Set.dst");
  ASSERT_TRUE(startOnScreen({"-nologo", "-set", set, file("job/A.dxf")})) << errors().toStdString();
  openSetMenu("palettenewsheet");
  if (HasFatalFailure())
    return;
  // From the menu's end: "Properties...", "Pack and Go...", "Publish", "Resave All Drawing
  // Sheets", "Import Sheet...", "New Subset...", "New Drawing Sheet...".
  takeFromEnd(7);
  QString dialog;
  for (int waited = 0; waited < 15000 && (dialog = xscreen::windowNamed("New Drawing Sheet")).isEmpty();
       waited += 250)
    m_program.waitForFinished(250);
  xscreen::grab(m_shots, "palettenewsheet-dialog");
  ASSERT_FALSE(dialog.isEmpty()) << "no dialog; see screenshots/palettenewsheet-dialog.png\n"
                                 << errors().toStdString();
  xdotool({"windowfocus", "--sync", dialog});
  xdotool({"type", "--delay", "30", "A-03"});
  xdotool({"key", "Tab"});
  xdotool({"type", "--delay", "30", "Plan Three"});
  m_program.waitForFinished(300);
  xscreen::grab(m_shots, "palettenewsheet-typed");
  xdotool({"key", "Return"});
  const QString made = file("job/sheets/A-03 Plan Three.dxf");
  for (int waited = 0; waited < 20000 && !QFileInfo::exists(made); waited += 250)
    m_program.waitForFinished(250);
  xscreen::grab(m_shots, "palettenewsheet-made");
  ASSERT_TRUE(QFileInfo::exists(made)) << "see screenshots/palettenewsheet-made.png\n"
                                       << errors().toStdString();
  m_program.waitForFinished(1000);
  // The drawing holds the template's layout under the title and the set's record; the set lists it.
  const QStringList facts =
    runEzdxf("import sys, json, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for l in d.layouts:\n"
             "    if l.name != 'Model': print('layout', l.name, len(l.query('LINE[color==1]')))\n"
             "data = d.rootdict.get('AcSheetSetData')\n"
             "print('record', [t.value for t in data.get('LayoutName').tags if t.code == 1])\n"
             "s = json.load(open(sys.argv[2]))['sheetSet']\n"
             "for c in s['components']: print('sheet', c['number'], c['title'], c['layout']['name'])\n",
             {made, set});
  EXPECT_EQ(facts, (QStringList{"layout Plan Three 1", "record ['Plan Three']", "sheet S1 S1 Layout1",
                                "sheet A-03 Plan Three Plan Three"}))
    << facts.join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(file("job/Set.dbl"))) << "the set's lock is given back";

  // "New Subset..." from the same menu, its properties taken with Return: the saved set holds it.
  openSetMenu("palettenewsubset");
  if (HasFatalFailure())
    return;
  takeFromEnd(6);
  QString properties;
  for (int waited = 0; waited < 15000 && (properties = xscreen::windowNamed("Subset Properties")).isEmpty();
       waited += 250)
    m_program.waitForFinished(250);
  xscreen::grab(m_shots, "palettenewsubset-dialog");
  ASSERT_FALSE(properties.isEmpty()) << "no dialog; see screenshots/palettenewsubset-dialog.png";
  xdotool({"windowfocus", "--sync", properties});
  xdotool({"key", "Return"});
  for (int waited = 0; waited < 15000 && !read(set).contains("New Subset (0)"); waited += 250)
    m_program.waitForFinished(250);
  const QStringList components = runEzdxf("import sys, json\n"
                                          "for c in json.load(open(sys.argv[1]))['sheetSet']['components']:\n"
                                          "    print(c['type'], c['name'])\n",
                                          {set});
  EXPECT_EQ(components, (QStringList{"AcSmSheet S1", "AcSmSheet Plan Three", "AcSmSubset New Subset (0)"}))
    << components.join('\n').toStdString();
  xdotool({"windowfocus", "--sync", m_main});
  xdotool({"key", "Escape"});
  quitWithoutSaving("palettenewsheet-quit");
}

// "Remove Drawing Sheet" from a sheet's row menu, the question answered Yes: the saved set no longer
// lists the sheet, and its drawing stays where it was.
TEST_F(PalettePackAndGoScreenTest, ASheetRemovedFromItsMenuLeavesTheSetButNotTheDisk)
{
  if (!screenReady())
    return;
  ASSERT_EQ(runEzdxf(packandgo::kMakeSet, {file("job"), "wizard"}), QStringList{"ok"});
  const QString set = file("job/set/Set.dst");
  ASSERT_TRUE(startOnScreen({"-nologo", "-set", set, file("job/other/B.dxf")})) << errors().toStdString();
  // The set's row found, then the first sheet's row: one row (about 20 pixels) below it.
  openSetMenu("paletteremovesheet");
  if (HasFatalFailure())
    return;
  xdotool({"key", "Escape"});
  m_program.waitForFinished(500);
  m_setRow += QPoint(30, 20);
  openSetMenu("paletteremovesheet-sheet");
  if (HasFatalFailure())
    return;
  // From the end: "Properties...", "Pack and Go...", "Publish", "Remove Drawing Sheet".
  takeFromEnd(4);
  // The question ("Are you sure ...", Yes its default) shows over the drawing's black.
  const auto asked = [](const QImage& s) {
    int light = 0;
    for (int y = s.height() * 40 / 100; y < s.height() * 50 / 100; ++y)
      for (int x = s.width() * 35 / 100; x < s.width() * 60 / 100; ++x)
        light += qGray(s.pixel(x, y)) > 200;
    return light > 5000;
  };
  const QImage question = waitForShot("paletteremovesheet-question", asked);
  ASSERT_TRUE(asked(question)) << "no question; see screenshots/paletteremovesheet-question.png";
  xdotool({"key", "Return"});
  QStringList names;
  for (int waited = 0; waited < 15000; waited += 250) {
    names = runEzdxf("import sys, json\n"
                     "for c in json.load(open(sys.argv[1]))['sheetSet']['components']: print(c['name'])\n",
                     {set});
    if (names.size() == 1)
      break;
    m_program.waitForFinished(250);
  }
  xscreen::grab(m_shots, "paletteremovesheet-removed");
  EXPECT_EQ(names, QStringList{"S2"}) << "see screenshots/paletteremovesheet-removed.png";
  EXPECT_TRUE(QFileInfo::exists(file("job/set/A.dxf"))) << "the sheet's drawing is kept";
  // The keys go to the drawing's command line again once the drawing view has the focus.
  movePointer(QPoint(20, 400));
  xdotool({"click", "1"});
  xdotool({"key", "Escape"});
  xdotool({"key", "Escape"});
  quitWithoutSaving("paletteremovesheet-quit");
}
} // namespace
