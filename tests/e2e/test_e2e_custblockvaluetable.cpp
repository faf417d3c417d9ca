// Under Xvfb, the property value table of the running program: in a block-editing session of a
// block with a table element and its table activity, CBVALUETABLE picking the table element opens
// "Property Value Table"; a typed value that does not parse shows "Invalid value.", "Add Element
// Properties" adds a column, and after OK the table is kept when the drawing is saved and opened
// again by a second run.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

const char* const kEmpty = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.saveas(sys.argv[1])
print('made')
)";

class CustBlockValueTableScreenTest : public ScreenRunTest
{
protected:
  // The names of the program's visible windows.
  QStringList windowNames()
  {
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                  QString::number(m_program.processId())});
    search.waitForFinished(5000);
    QStringList names;
    for (const QString& id :
         QString::fromLatin1(search.readAllStandardOutput()).split('\n', QString::SkipEmptyParts)) {
      QProcess name;
      name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id});
      name.waitForFinished(5000);
      names << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    }
    return names;
  }
  // Waits (at most 15 s) for a visible window of that name and focuses it; its id.
  QString waitForWindow(const QString& name)
  {
    QString id;
    for (int waited = 0; waited < 15000 && id.isEmpty(); waited += 250) {
      id = xscreen::windowNamed(QStringLiteral("^") + name + QStringLiteral("$"));
      if (id.isEmpty())
        m_program.waitForFinished(250);
    }
    if (!id.isEmpty()) {
      xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
      m_program.waitForFinished(300);
    }
    return id;
  }
  // How many visible windows of the program carry the name.
  int windowsNamed(const QString& name) { return windowNames().count(name); }
  void key(const QString& keys)
  {
    xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
            keys.split(QLatin1Char(' ')));
    m_program.waitForFinished(300);
  }
  void type(const QString& text)
  {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    m_program.waitForFinished(300);
  }
};

TEST_F(CustBlockValueTableScreenTest, TheTableEditedInTheDialogIsKeptInTheSavedDrawing)
{
  if (!screenReady())
    return;
  makeDrawing(kEmpty, QStringLiteral("valuetable.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                             QStringLiteral("NoruTestCustBlocks.tx"), QStringLiteral("valuetable.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("NORUTESTTABLEBLOCK"));
  typeLine(QStringLiteral("Table"));
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Table"));
  typeLine(QStringLiteral("CBVALUETABLE"));
  typeLine(QStringLiteral("30,0"));
  const QString table = waitForWindow(QStringLiteral("Property Value Table"));
  xscreen::grab(m_shots, QStringLiteral("custblockvaluetable-open"));
  ASSERT_FALSE(table.isEmpty()) << "windows: " << windowNames().join(", ").toStdString() << "\n"
                                << errors().toStdString();

  // A width that is no number: the warning comes, and the cell keeps its value.
  const QStringList before = windowNames();
  key(QStringLiteral("F2"));
  type(QStringLiteral("abc"));
  key(QStringLiteral("Return"));
  QStringList during;
  for (int waited = 0; waited < 10000 && during.size() <= before.size(); waited += 250) {
    m_program.waitForFinished(250);
    during = windowNames();
  }
  xscreen::grab(m_shots, QStringLiteral("custblockvaluetable-invalid"));
  ASSERT_GT(during.size(), before.size()) << "no message box; windows: " << during.join(", ").toStdString();
  key(QStringLiteral("Return"));
  xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), table});

  // "Add Element Properties" offers the height; OK adds it as a column, which is filled in.
  key(QStringLiteral("alt+a"));
  const QString add = waitForWindow(QStringLiteral("Add Element Properties"));
  xscreen::grab(m_shots, QStringLiteral("custblockvaluetable-add"));
  ASSERT_FALSE(add.isEmpty()) << "windows: " << windowNames().join(", ").toStdString();
  key(QStringLiteral("space"));
  key(QStringLiteral("Return"));
  for (int waited = 0; waited < 5000 && windowsNamed(QStringLiteral("Add Element Properties")) > 0;
       waited += 250)
    m_program.waitForFinished(250);
  xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), table});
  key(QStringLiteral("Right F2"));
  type(QStringLiteral("5"));
  key(QStringLiteral("Return Down F2"));
  type(QStringLiteral("6"));
  key(QStringLiteral("Return"));
  xscreen::grab(m_shots, QStringLiteral("custblockvaluetable-filled"));
  key(QStringLiteral("Return"));
  for (int waited = 0; waited < 5000 && windowsNamed(QStringLiteral("Property Value Table")) > 0;
       waited += 250)
    m_program.waitForFinished(250);
  ASSERT_EQ(windowsNamed(QStringLiteral("Property Value Table")), 0)
    << "the dialog stayed open (screenshots/custblockvaluetable-filled.png); windows: "
    << windowNames().join(", ").toStdString();

  const QString saved = file(QStringLiteral("valuetable.dxf"));
  const QDateTime made = QFileInfo(saved).lastModified();
  xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  // The session is saved into the block, then the drawing.
  typeLine(QStringLiteral("_CBSAVE"));
  typeLine(QStringLiteral("_QSAVE"));
  for (int waited = 0; waited < 15000 && QFileInfo(saved).lastModified() == made; waited += 250)
    m_program.waitForFinished(250);
  m_program.waitForFinished(1000);
  m_program.kill();
  m_program.waitForFinished(5000);

  // A second run opens the saved drawing and tells its tables.
  write(QStringLiteral("tell.scr"), "NORUTESTTABLEINFO\n_EXIT\n");
  RunOptions options;
  options.timeoutMs = 60000;
  const RunResult again =
    run({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx"),
         QStringLiteral("-b"), QStringLiteral("tell.scr"), saved},
        options);
  ASSERT_FALSE(again.timedOut);
  const QString said = again.out + again.err;
  EXPECT_TRUE(
    said.contains(QStringLiteral("columns Width,Height states Short=10;5 Long=20;6 unmatched Unmatched")))
    << said.toStdString();
}

TEST_F(CustBlockValueTableScreenTest, CancelTakesTheEditsBack)
{
  if (!screenReady())
    return;
  makeDrawing(kEmpty, QStringLiteral("cancelled.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                             QStringLiteral("NoruTestCustBlocks.tx"), QStringLiteral("cancelled.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("NORUTESTTABLEBLOCK"));
  typeLine(QStringLiteral("Table"));
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Table"));
  typeLine(QStringLiteral("CBVALUETABLE"));
  typeLine(QStringLiteral("30,0"));
  const QString table = waitForWindow(QStringLiteral("Property Value Table"));
  ASSERT_FALSE(table.isEmpty()) << "windows: " << windowNames().join(", ").toStdString();
  // A new width and a new state name, written into the table at once; then Cancel.
  key(QStringLiteral("F2"));
  type(QStringLiteral("15"));
  key(QStringLiteral("Return Right F2"));
  type(QStringLiteral("Medium"));
  key(QStringLiteral("Return"));
  xscreen::grab(m_shots, QStringLiteral("custblockvaluetable-cancelling"));
  key(QStringLiteral("Escape"));
  for (int waited = 0; waited < 5000 && windowsNamed(QStringLiteral("Property Value Table")) > 0;
       waited += 250)
    m_program.waitForFinished(250);
  ASSERT_EQ(windowsNamed(QStringLiteral("Property Value Table")), 0)
    << windowNames().join(", ").toStdString();
  xscreen::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  typeLine(QStringLiteral("NORUTESTTABLEINFO"));
  QStringList tables;
  for (int waited = 0; waited < 10000 && tables.size() < 3; waited += 250) {
    m_program.waitForFinished(250);
    tables = errors().split(QLatin1Char('\n')).filter(QStringLiteral("noru-test: table"));
  }
  ASSERT_EQ(tables.size(), 3) << errors().toStdString();
  for (const QString& line : tables)
    EXPECT_TRUE(line.endsWith(QStringLiteral("columns Width states Short=10 Long=20 unmatched Unmatched")))
      << line.toStdString();
}
} // namespace
