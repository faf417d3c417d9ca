// A sheet made from the shipped A3 sheet template, in noru on an X server (label gl) started with
// "-set" on a set that lists it: on its layout "_EDITSHEETLISTTABLE" "_INSERT" (as the palette's
// insert action sends it) shows "Drawing Sheet List Table", Return takes its OK and a typed point
// places the table. Saved and read back by ezdxf: the table's rows and columns are sized in the
// sheet's millimetres (legible on an A3 sheet, not a speck), and every layer the template's
// viewport and title block name is in its layer table.
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include "support/paths.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

// The sheet set Set: two sheets on the layout "A3 Sheet" of Sheet.dxf.
const char* const kMakeSet = R"(import sys, json, ezdxf
d = ezdxf.readfile(sys.argv[1])
h = d.layouts.get('A3 Sheet').dxf_layout.dxf.handle
def sheet(n, t, g):
    return {'category': '', 'desc': '', 'doNotPlot': False, 'handle': 'g%d' % g, 'issuePurpose': '',
            'layout': {'dbHandle': h, 'file': 'Sheet.dxf', 'handle': 'g%d' % (g + 1), 'name': 'A3 Sheet',
                       'type': 'AcSmAcDbLayoutReference'},
            'name': t, 'number': n, 'revisionDate': '', 'revisionNumber': '', 'title': t, 'type': 'AcSmSheet'}
s = {'format': 'noru-dst', 'version': 1, 'sheetSet': {'callouts': None, 'components': [sheet('A-1', 'Ground plan', 10),
     sheet('A-2', 'Section AA', 12)], 'desc': '', 'excludeFromPublishing': False, 'handle': 'g1', 'labelBlock': None,
     'name': 'Set', 'newSheetLocation': None, 'pageSetups': None, 'projectMilestone': '', 'projectName': '',
     'projectNumber': '', 'projectPhase': '', 'promptForTemplate': False, 'resources': None, 'template': None,
     'type': 'AcSmSheetSet'}}
json.dump(s, open(sys.argv[2], 'w'), indent=1)
print('ok')
)";

// "table <rows> <smallest row height> <width>" per table of the layout; then "missing <layer>"
// for each layer an entity names that the layer table lacks.
const char* const kFacts = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for t in d.layouts.get('A3 Sheet').query('ACAD_TABLE'):
    tb = t.xtags.get_subclass('AcDbTable')
    heights = [v for c, v in tb if c == 141]
    widths = [v for c, v in tb if c == 142]
    print('table', tb.get_first_value(91), '%.1f' % min(heights), '%.0f' % sum(widths))
names = {l.dxf.name.lower() for l in d.layers}
used = set()
for layout in d.layouts:
    for e in layout:
        used.add(e.dxf.get('layer') if e.dxf.is_supported('layer') else None)
for b in d.blocks:
    for e in b:
        used.add(e.dxf.get('layer') if e.dxf.is_supported('layer') else None)
for layer in sorted(l for l in used if l):
    if layer.lower() not in names:
        print('missing', layer)
)";

class ShippedTemplateScreenTest : public ScreenRunTest
{
protected:
  QString waitForWindow(const QString& name, bool shown)
  {
    QString window = xscreen::windowNamed(name);
    for (int waited = 0; waited < 15000 && window.isEmpty() == shown; waited += 250) {
      m_program.waitForFinished(250);
      window = xscreen::windowNamed(name);
    }
    return window;
  }
};

TEST_F(ShippedTemplateScreenTest, ASheetListTableOnASheetOfTheTemplateIsSizedForTheSheet)
{
  if (!screenReady())
    return;
  const QString sheet = file("Sheet.dxf");
  ASSERT_TRUE(
    QFile::copy(sourceDir() + "/Default Files/Template/DrawingSheetSets/Sheet Template.dxf", sheet));
  ASSERT_EQ(runEzdxf(kMakeSet, {sheet, file("Set.dst")}), QStringList{"ok"});
  ASSERT_TRUE(startOnScreen({"-nologo", "-set", file("Set.dst"), sheet})) << errors().toStdString();
  m_program.waitForFinished(1500);
  typeLine("(setvar \"CTAB\" \"A3 Sheet\")");
  m_program.waitForFinished(1000);

  xdotool({"windowfocus", "--sync", m_main});
  typeLine("_EDITSHEETLISTTABLE");
  typeLine("_INSERT");
  const QString dialog = waitForWindow("Drawing Sheet List Table", true);
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  xdotool({"windowfocus", "--sync", dialog});
  xdotool({"key", "Return"});
  ASSERT_TRUE(waitForWindow("Drawing Sheet List Table", false).isEmpty()) << "Return did not take OK";
  m_program.waitForFinished(500);
  xdotool({"windowfocus", "--sync", m_main});
  typeLine("30,250");
  m_program.waitForFinished(1500);
  xscreen::grab(m_shots, "shippedtemplate-sheetlisttable");
  saveAs("placed.dxf");
  const QStringList facts = runEzdxf(kFacts, {file("placed.dxf")});
  ASSERT_EQ(facts.size(), 1) << "one table and no layer missing: " << facts.join('\n').toStdString();
  const QStringList table = facts.first().split(' ');
  ASSERT_EQ(table.size(), 4) << facts.first().toStdString();
  EXPECT_EQ(table[0], "table");
  EXPECT_GE(table[2].toDouble(), 5.0)
    << "rows of a few millimetres on an A3 sheet: " << facts.first().toStdString();
  EXPECT_GE(table[3].toDouble(), 60.0) << "columns that hold their headings: " << facts.first().toStdString();
  quitWithoutSaving("shippedtemplate-quit");
}
} // namespace
