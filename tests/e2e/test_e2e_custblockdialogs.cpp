// Under Xvfb, in a block-editing session of the running program: CBVISIBILITY opens "Visibility
// States", a real click on its new-state button opens "New Visibility State", a typed name and OK
// add the state; a second opening's Cancel takes its new state back; CBCYCLEORDER opens "Base
// Point Cycling". The states are read back by the test module's report.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

const char* const kEmpty = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.modelspace().add_line((0, 0), (1, 0))
doc.saveas(sys.argv[1])
print('made')
)";

QRect geometryOf(const QString& window)
{
  QProcess xdo;
  xdo.start(QStringLiteral("xdotool"),
            {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  if (!xdo.waitForFinished(5000))
    return QRect();
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString& line : QString::fromLocal8Bit(xdo.readAllStandardOutput()).split('\n')) {
    const QStringList kv = line.split('=');
    if (kv.size() != 2)
      continue;
    const int v = kv[1].toInt();
    if (kv[0] == QLatin1String("X"))
      x = v;
    else if (kv[0] == QLatin1String("Y"))
      y = v;
    else if (kv[0] == QLatin1String("WIDTH"))
      w = v;
    else if (kv[0] == QLatin1String("HEIGHT"))
      h = v;
  }
  return QRect(x, y, w, h);
}

class CustBlockDialogsScreenTest : public ScreenRunTest
{
protected:
  // The window of that title once it shows (at most 10 s); empty when it does not.
  QString waitForWindow(const QString& title)
  {
    for (int waited = 0; waited < 10000; waited += 250) {
      const QString window = xscreen::windowNamed(title);
      if (!window.isEmpty())
        return window;
      m_program.waitForFinished(250);
    }
    return QString();
  }
  bool gone(const QString& title)
  {
    for (int waited = 0; waited < 10000; waited += 250) {
      if (xscreen::windowNamed(title).isEmpty())
        return true;
      m_program.waitForFinished(250);
    }
    return false;
  }
  // The last "states" report of the test module, after asking it.
  QString states()
  {
    const int before = errors().count(QStringLiteral("noru-test: states"));
    typeLine(QStringLiteral("NORUTESTSTATELIST"));
    for (int i = 0; i < 40 && errors().count(QStringLiteral("noru-test: states")) == before; ++i)
      m_program.waitForFinished(250);
    const QStringList lines = errors().split(QLatin1Char('\n'));
    for (int i = lines.size() - 1; i >= 0; --i)
      if (lines[i].startsWith(QStringLiteral("noru-test: states")))
        return lines[i].mid(11).trimmed();
    return QString();
  }
  void click(const QPoint& at)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(500);
  }
  // The centre of the n-th push button (from 0) of the column at the dialog's right edge, found
  // in the picture: just inside the buttons' right side, each button is a frame edge above and
  // one below, darker than the dialog round them.
  QPoint buttonOf(const QString& window, int n, const QString& shotName)
  {
    const QRect box = geometryOf(window);
    const QImage shot = xscreen::grab(m_shots, shotName);
    const int x = box.right() - 14;
    const QRgb background = shot.pixel(box.right() - 4, box.top() + 8);
    std::vector<std::pair<int, int>> edges;
    for (int y = box.top() + 4; y < box.bottom() - 4; ++y) {
      if (std::abs(qGray(shot.pixel(x, y)) - qGray(background)) <= 12)
        continue;
      if (!edges.empty() && y - edges.back().second <= 2)
        edges.back().second = y;
      else
        edges.emplace_back(y, y);
    }
    m_found = QStringLiteral("dialog %1,%2 %3x%4, edges")
                .arg(box.x())
                .arg(box.y())
                .arg(box.width())
                .arg(box.height());
    for (const auto& e : edges)
      m_found += QStringLiteral(" %1-%2").arg(e.first).arg(e.second);
    if (2 * n + 1 >= static_cast<int>(edges.size()))
      return QPoint();
    return QPoint(x - 20, (edges[2 * n].second + edges[2 * n + 1].first) / 2);
  }

  // The centre of the n-th button (from 0, counted from the right) of the dialog's button box,
  // found as buttonOf finds the column's: a row through the buttons' lower part, below their text.
  QPoint boxButtonOf(const QString& window, int n, const QString& shotName)
  {
    const QRect box = geometryOf(window);
    const QImage shot = xscreen::grab(m_shots, shotName);
    const int y = box.bottom() - 13;
    const QRgb background = shot.pixel(box.right() - 4, box.top() + 8);
    std::vector<std::pair<int, int>> edges;
    for (int x = box.right() - 4; x > box.left() + 4; --x) {
      if (std::abs(qGray(shot.pixel(x, y)) - qGray(background)) <= 12)
        continue;
      if (!edges.empty() && edges.back().second - x <= 2)
        edges.back().second = x;
      else
        edges.emplace_back(x, x);
    }
    m_found = QStringLiteral("dialog %1,%2 %3x%4, row edges")
                .arg(box.x())
                .arg(box.y())
                .arg(box.width())
                .arg(box.height());
    for (const auto& e : edges)
      m_found += QStringLiteral(" %1-%2").arg(e.first).arg(e.second);
    // A button is two frame edges, or one wide run where the default button is filled.
    std::vector<int> centres;
    for (size_t i = 0; i < edges.size(); ++i) {
      if (edges[i].first - edges[i].second > 20) {
        centres.push_back((edges[i].first + edges[i].second) / 2);
      } else if (i + 1 < edges.size()) {
        centres.push_back((edges[i].second + edges[i + 1].first) / 2);
        ++i;
      }
    }
    if (n >= static_cast<int>(centres.size()))
      return QPoint();
    return QPoint(centres[static_cast<size_t>(n)], y - 6);
  }

  QString m_found;
};

TEST_F(CustBlockDialogsScreenTest, VisibilityStatesAddByARealClickAndCancelTakesItBackAndCyclingOpens)
{
  if (!screenReady())
    return;
  makeDrawing(kEmpty, QStringLiteral("start.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("-ld"),
                             QStringLiteral("NoruTestCustBlocks.tx"), QStringLiteral("start.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("NORUTESTGRIPBLOCK"));
  typeLine(QStringLiteral("Window"));
  typeLine(QStringLiteral("_BEDIT"));
  typeLine(QStringLiteral("Window"));
  EXPECT_EQ(states(), QStringLiteral("states A, B editor 0")) << errors().toStdString();

  // New by a click, a name typed, OK, then OK of the dialog: the state is there.
  typeLine(QStringLiteral("CBVISIBILITY"));
  QString dialog = waitForWindow(QStringLiteral("Visibility States"));
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  const QPoint newButton = buttonOf(dialog, 1, QStringLiteral("custblockdialogs-states"));
  ASSERT_FALSE(newButton.isNull()) << "no button column (screenshots/custblockdialogs-states.png) "
                                   << m_found.toStdString();
  click(newButton);
  ASSERT_FALSE(waitForWindow(QStringLiteral("New Visibility State")).isEmpty())
    << "the click did not open it (screenshots/custblockdialogs-states.png) " << m_found.toStdString()
    << errors().toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Door")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  ASSERT_TRUE(gone(QStringLiteral("New Visibility State")));
  // A click on OK (the third button from the right: Help, Cancel, OK).
  const QPoint ok = boxButtonOf(dialog, 2, QStringLiteral("custblockdialogs-added"));
  ASSERT_FALSE(ok.isNull()) << m_found.toStdString();
  click(ok);
  ASSERT_TRUE(gone(QStringLiteral("Visibility States"))) << m_found.toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  EXPECT_EQ(states(), QStringLiteral("states A, B, Door editor 2")) << errors().toStdString();

  // Another state added, then Cancel: everything of that opening is taken back.
  typeLine(QStringLiteral("CBVISIBILITY"));
  dialog = waitForWindow(QStringLiteral("Visibility States"));
  ASSERT_FALSE(dialog.isEmpty()) << errors().toStdString();
  click(buttonOf(dialog, 1, QStringLiteral("custblockdialogs-states2")));
  ASSERT_FALSE(waitForWindow(QStringLiteral("New Visibility State")).isEmpty()) << errors().toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("Hall")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  ASSERT_TRUE(gone(QStringLiteral("New Visibility State")));
  const QPoint cancel = boxButtonOf(dialog, 1, QStringLiteral("custblockdialogs-cancel"));
  ASSERT_FALSE(cancel.isNull()) << m_found.toStdString();
  click(cancel);
  ASSERT_TRUE(gone(QStringLiteral("Visibility States"))) << m_found.toStdString();
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  EXPECT_EQ(states(), QStringLiteral("states A, B, Door editor 2")) << errors().toStdString();

  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
  typeLine(QStringLiteral("CBCYCLEORDER"));
  const QString cycling = waitForWindow(QStringLiteral("Base Point Cycling"));
  ASSERT_FALSE(cycling.isEmpty()) << errors().toStdString();
  click(boxButtonOf(cycling, 1, QStringLiteral("custblockdialogs-cycling")));
  EXPECT_TRUE(gone(QStringLiteral("Base Point Cycling")));
}
} // namespace
