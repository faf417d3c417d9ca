// Under Xvfb, CBELEMENTEDIT on a labelled element in a _BEDIT session opens the note editor on its
// label and takes typed keys there: a name another element's label already has is questioned in
// a message box, OK goes back to the editor, and a free name renames the label.
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

// The light pixels of the drawing (the block, its elements and their labels on black), the
// command window and the panels at the right left out.
int ink(const QImage& shot)
{
  int lit = 0;
  for (int y = 60; y < shot.height() * 80 / 100; ++y)
    for (int x = 0; x < shot.width() * 70 / 100; ++x) {
      const QRgb p = shot.pixel(x, y);
      lit += qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) > 150 ? 1 : 0;
    }
  return lit;
}

class CustBlockLabelScreenTest : public ScreenRunTest
{
protected:
  QString said()
  {
    m_out += QString::fromLocal8Bit(m_program.readAllStandardOutput());
    return m_out + errors();
  }
  void keys(const QString& key, int times = 1)
  {
    for (int i = 0; i < times; ++i)
      xdotool({QStringLiteral("key"), key});
    m_program.waitForFinished(300);
  }
  // What the test module says when asked which labels the session's elements have: "labels
  // FIRST others REST". The note editor it opens on the first is left with Escape, so this comes
  // last: the label's element stays selected.
  QString labels()
  {
    const QString mark = QStringLiteral("labels ");
    const int before = said().count(mark);
    typeLine(QStringLiteral("NORUTESTEDITLABEL"));
    typeLine(QStringLiteral("1"));
    for (int i = 0; i < 40 && said().count(mark) == before; ++i)
      m_program.waitForFinished(250);
    keys(QStringLiteral("Escape"));
    const QString out = said();
    const int at = out.lastIndexOf(mark);
    return at < 0 ? QString() : out.mid(at, out.indexOf(QLatin1Char('\n'), at) - at).trimmed();
  }
  // The window of the message box the program has in front (titled with the program's name, the
  // main window with its drawing's too); empty when none comes within 10 s.
  QString messageBox()
  {
    for (int i = 0; i < 40; ++i) {
      const QString box = xscreen::windowNamed(QStringLiteral("^noru$"));
      if (!box.isEmpty() && box != m_main)
        return box;
      m_program.waitForFinished(250);
    }
    return QString();
  }
  QString m_out;
};

TEST_F(CustBlockLabelScreenTest, ATakenLabelNameIsQuestionedAndAFreeOneRenamesTheLabel)
{
  if (!screenReady())
    return;
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"), QStringLiteral("NoruTestCustBlocks.tx")}))
    << errors().toStdString();
  typeLine(QStringLiteral("NORUTESTGRIPBLOCK"));
  typeLine(QStringLiteral("Window"));
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Window"));
  // A second labelled element, whose label name the first one's rename then asks for.
  for (const char* answer : {"CBELEMENT", "Linear", "0,10", "10,10", "5,12", "0"})
    typeLine(QString::fromLatin1(answer));
  // The block lies at the origin, at the edge of the new drawing's view: framed, as the edit
  // below frames it, so that both pictures show the same elements.
  typeLine(QStringLiteral("_ZOOM"));
  typeLine(QStringLiteral("_E"));

  const int shown = ink(waitForShot(QStringLiteral("custblocklabel-before"), [](const QImage& s) { return ink(s) > 0; }));
  ASSERT_GT(shown, 0) << "screenshots/custblocklabel-before.png";

  typeLine(QStringLiteral("CBELEMENTEDIT"));
  typeLine(QStringLiteral("20,0"));
  for (int i = 0; i < 40 && !said().contains(QStringLiteral("_EDITANNOTATION starts")); ++i)
    m_program.waitForFinished(250);
  ASSERT_TRUE(said().contains(QStringLiteral("_EDITANNOTATION starts"))) << said().toStdString();
  keys(QStringLiteral("BackSpace"), 9);
  // While the note is edited its element is not drawn (its label "Position1" goes), and the note
  // typed so far is empty.
  const int editing =
    ink(waitForShot(QStringLiteral("custblocklabel-editing"), [&](const QImage& s) { return ink(s) < shown - 20; }));
  EXPECT_LT(editing, shown - 20) << "screenshots/custblocklabel-before.png and custblocklabel-editing.png";
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Distance1")});
  // The note is drawn as typed so far, as a text of the trackers' pass.
  const QRegularExpression drawnText(QStringLiteral("tracker pass \\d+: [^\n]* [1-9]\\d* texts"));
  for (int i = 0; i < 40 && !errors().contains(drawnText); ++i)
    m_program.waitForFinished(250);
  waitForShot(QStringLiteral("custblocklabel-typed"), [](const QImage&) { return true; });
  EXPECT_TRUE(errors().contains(drawnText)) << "screenshots/custblocklabel-typed.png";
  keys(QStringLiteral("Return"));
  const QString box = messageBox();
  ASSERT_FALSE(box.isEmpty()) << said().toStdString();
  waitForShot(QStringLiteral("custblocklabel-question"), [](const QImage&) { return true; });
  EXPECT_TRUE(said().contains(
    QStringLiteral("message box \"noru\" shown: Label name already exists. Do you want to continue editing?")))
    << said().toStdString();

  // OK edits on, from the refused name.
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
  keys(QStringLiteral("Return"));
  keys(QStringLiteral("BackSpace"), 9);
  typeLine(QStringLiteral("Corner"));
  // The edit over, the element is drawn again with its new label.
  const int after =
    ink(waitForShot(QStringLiteral("custblocklabel-renamed"), [&](const QImage& s) { return ink(s) > editing + 20; }));
  EXPECT_GT(after, editing + 20) << "screenshots/custblocklabel-renamed.png";
  // The edited label has the free name, the other element's label kept its own.
  const QString named = labels();
  EXPECT_TRUE(named.startsWith(QStringLiteral("labels Corner others ")) && named.endsWith(QStringLiteral("|Distance1")))
    << named.toStdString() << "\n" << said().toStdString();
  EXPECT_FALSE(said().contains(QStringLiteral("failed"))) << said().toStdString();
}
} // namespace
