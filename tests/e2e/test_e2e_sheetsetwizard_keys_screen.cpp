// The "Create Drawing Sheet Set" wizard as a new user meets it on an X server: NEWSHEETSET typed
// at the command line opens it on "Start", and Alt+N through its pages and Alt+F (Finish) with what they
// propose (the shipped example, the proposed folder) and a typed name writes a sheet set of that
// name with the example's subsets. Escape asks whether to quit, and its Yes leaves no file.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// The set's name, then its subsets' names.
const char* const kSubsets = R"(
import sys, json
s = json.load(open(sys.argv[1], encoding='utf-8'))['sheetSet']
print(s['name'])
print(','.join(c['name'] for c in s['components'] if c.get('type') == 'AcSmSubset'))
)";

class SheetSetWizardKeysScreenTest : public ScreenRunTest
{
protected:
  // The window whose title starts so, within 15 s; empty when none shows.
  QString windowStarting(const QString& title)
  {
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title);
    for (int i = 0; i < 60; ++i) {
      const QString found = xscreen::windowNamed(pattern);
      if (!found.isEmpty())
        return found;
      m_program.waitForFinished(250);
    }
    return QString();
  }
  void pressIn(const QString& window, const QString& key)
  {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("key"), key});
    m_program.waitForFinished(500);
  }
  // Every sheet set file under the run's folder.
  QStringList sheetSets() const
  {
    QStringList found;
    QDirIterator it(folder(), {QStringLiteral("*.dst")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
      found << it.next();
    return found;
  }
};

TEST_F(SheetSetWizardKeysScreenTest, NewSheetSetThroughItsPagesWithAltNWritesTheExamplesSubsets)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  // The shipped example in the fresh user-data folder is the only set there is.
  const QStringList shipped = sheetSets();
  const QString prefix = QStringLiteral("Create Drawing Sheet Set - ");

  // Left with Escape: the quit question's Yes closes the wizard and makes nothing.
  typeLine(QStringLiteral("NEWSHEETSET"));
  const QString first = windowStarting(prefix + QStringLiteral("Start"));
  ASSERT_FALSE(first.isEmpty()) << errors().toStdString();
  pressIn(first, QStringLiteral("Escape"));
  xscreen::grab(m_shots, QStringLiteral("sheetsetwizard-quitquestion"));
  xdotool({QStringLiteral("key"), QStringLiteral("alt+y")});
  for (int waited = 0; waited < 15000 && !xscreen::windowNamed(QLatin1Char('^') + prefix).isEmpty();
       waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(xscreen::windowNamed(QLatin1Char('^') + prefix).isEmpty())
    << "screenshots/sheetsetwizard-quitquestion.png";
  EXPECT_EQ(sheetSets(), shipped);

  // Through its pages: the shipped example proposed, a name typed on the details page (which
  // has the keys), the proposed folder.
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  typeLine(QStringLiteral("NEWSHEETSET"));
  for (const char* page : {"Start", "Drawing Sheet Set Template", "Drawing Sheet Set Details", "Finalize"}) {
    const QString wizard = windowStarting(prefix + QString::fromLatin1(page));
    ASSERT_FALSE(wizard.isEmpty()) << page << "\n" << errors().toStdString();
    if (QLatin1String(page) == QLatin1String("Drawing Sheet Set Details")) {
      // The name's field lies under its label at the top of the page.
      const QRect shown = windowGeometry(wizard);
      ASSERT_FALSE(shown.isEmpty());
      xdotool({QStringLiteral("mousemove"), QString::number(shown.left() + shown.width() / 2),
               QString::number(shown.top() + 55)});
      xdotool({QStringLiteral("click"), QStringLiteral("1")});
      m_program.waitForFinished(300);
      xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
      xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("Job")});
      m_program.waitForFinished(300);
      xscreen::grab(m_shots, QStringLiteral("sheetsetwizard-details"));
    }
    // The last page's button is Finish.
    pressIn(wizard, QLatin1String(page) == QLatin1String("Finalize") ? QStringLiteral("alt+f")
                                                                     : QStringLiteral("alt+n"));
  }
  for (int waited = 0; waited < 15000 && !xscreen::windowNamed(QLatin1Char('^') + prefix).isEmpty();
       waited += 250)
    m_program.waitForFinished(250);
  ASSERT_TRUE(xscreen::windowNamed(QLatin1Char('^') + prefix).isEmpty()) << "Finish closes the wizard";
  QStringList made = sheetSets();
  for (const QString& old : shipped)
    made.removeAll(old);
  ASSERT_EQ(made.size(), 1) << made.join('\n').toStdString() << "\n" << errors().toStdString();
  EXPECT_EQ(QFileInfo(made.first()).fileName(), QStringLiteral("Job.dst")) << made.first().toStdString();
  const QStringList read = runEzdxf(kSubsets, {made.first()});
  EXPECT_EQ(read, (QStringList{QStringLiteral("Job"), QStringLiteral("Architectural,Structural")}))
    << read.join('\n').toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  ASSERT_TRUE(focusCommandLine());
  quitWithoutSaving(QStringLiteral("sheetsetwizard-quit"));
}
} // namespace
} // namespace noru::test
