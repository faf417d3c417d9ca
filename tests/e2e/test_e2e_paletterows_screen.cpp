// The general rows of the Properties palette through the program on an X server, with real
// clicks: two circles picked in the drawing, then the Layer, Color, Linetype and Lineweight rows
// each set from the row's list (the row clicked, its list opened, the entry clicked, found on the
// screen by OCR). The saved drawing, read back by ezdxf, has both circles on the chosen records.
// In the block editor, an activity's entity picked shows the current layer in its Layer row.
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

#include "doorblock.h"
#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
namespace
{
// Two yellow circles of radius 5 about (10,10) and (30,10) inside a magenta frame (0,0)..(40,20)
// that places them; a layer Walls and a linetype DASHED to choose.
const char* const kDrawing = R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('Walls', color=3)
doc.linetypes.add('DASHED', pattern=[0.75, 0.5, -0.25], description='Dashed __ __ __')
msp = doc.modelspace()
msp.add_circle((10, 10), 5, dxfattribs={'color': 2})
msp.add_circle((30, 10), 5, dxfattribs={'color': 2})
for a, c in (((0, 0), (40, 0)), ((40, 0), (40, 20)), ((40, 20), (0, 20)), ((0, 20), (0, 0))):
    msp.add_line(a, c, dxfattribs={'color': 6})
doc.saveas(sys.argv[1])
print('made')
)";

bool isMagenta(QRgb p) { return qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80; }

struct Word
{
  QString text;
  QRect box;
};

class PaletteRowsScreenTest : public ScreenRunTest
{
protected:
  // Places the drawing by its frame, from (0,0) to (40,20); false when it is not whole.
  bool placeByFrame(const QImage& shot)
  {
    const QRect frame = boxOf(shot, isMagenta, QRect(0, 0, shot.width() * 3 / 4, shot.height()));
    if (frame.width() < 80 || frame.height() < 40)
      return false;
    unitsPerPixel = 40.0 / (frame.width() - 1);
    origin = QPoint(frame.left(), frame.bottom());
    return true;
  }
  QPoint at(double x, double y) const
  {
    return origin + QPoint(int(std::lround(x / unitsPerPixel)), -int(std::lround(y / unitsPerPixel)));
  }
  void clickAt(const QPoint& p)
  {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x() - 4), QString::number(p.y() - 4)});
    m_program.waitForFinished(150);
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    m_program.waitForFinished(300);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    m_program.waitForFinished(600);
  }
  // The words tesseract reads within the part of the screen, from a shot kept under the name.
  QList<Word> words(const QString& name, const QRect& part)
  {
    const QImage whole = xscreen::grab(m_shots, name);
    const QRect area = part.intersected(whole.rect());
    const QString scaled = file(name + QStringLiteral("-ocr.png"));
    whole.copy(area)
      .convertToFormat(QImage::Format_Grayscale8)
      .scaled(area.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .save(scaled);
    QProcess ocr;
    ocr.start(QStringLiteral("tesseract"), {scaled, QStringLiteral("-"), QStringLiteral("tsv")});
    QList<Word> found;
    if (!ocr.waitForFinished(30000))
      return found;
    for (const QString& line : QString::fromUtf8(ocr.readAllStandardOutput()).split(QLatin1Char('\n'))) {
      const QStringList f = line.split(QLatin1Char('\t'));
      if (f.size() < 12 || f[0] != QLatin1String("5") || f[11].trimmed().isEmpty())
        continue;
      found.append({f[11].trimmed(), QRect(area.left() + f[6].toInt() / 3, area.top() + f[7].toInt() / 3,
                                           f[8].toInt() / 3, f[9].toInt() / 3)});
    }
    return found;
  }
  // The word read as the text (letters and digits compared), when alone with no other word right
  // after it on its line ("Linetype", not "Linetype scale"); polled for at most 15 s. Empty when
  // not seen.
  QRect waitForWord(const QString& name, const QRect& part, const QString& text, bool alone = false)
  {
    const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]"))); };
    for (int k = 0; k < 8; ++k) {
      const QList<Word> seen = words(name, part);
      for (const Word& w : seen) {
        if (bare(w.text).compare(bare(text), Qt::CaseInsensitive) != 0)
          continue;
        bool followed = false;
        for (const Word& o : seen)
          followed =
            followed || (alone && o.box.left() > w.box.right() && o.box.left() - w.box.right() < 12 &&
                         std::abs(o.box.center().y() - w.box.center().y()) < 5);
        if (!followed)
          return w.box;
      }
      m_program.waitForFinished(1500);
    }
    return QRect();
  }
  // Sets the row of the palette to the entry of its list: a click on the row's value opens its
  // list editor, a click on the editor its list, a click on the entry chooses it.
  ::testing::AssertionResult choose(const QString& row, const QString& entry)
  {
    // The names' column only: a long name stands close to its value.
    const QRect names(m_palette, QPoint(m_palette.x() + m_valueOffset - 14, 1023));
    const QRect name = waitForWord(QStringLiteral("paletterows-") + row, names, row, true);
    if (name.isNull())
      return ::testing::AssertionFailure() << "no row " << row.toStdString() << " (screenshots/paletterows-"
                                           << row.toStdString() << ".png)";
    const QPoint value(m_palette.x() + m_valueOffset, name.center().y());
    clickAt(value);
    clickAt(value);
    const QString listShot = QStringLiteral("paletterows-") + row + QStringLiteral("-list");
    const QRect item =
      waitForWord(listShot, QRect(QPoint(m_palette.x() + m_valueOffset - 60, 0), QPoint(1279, 1023)),
                  entry.section(QLatin1Char(' '), 0, 0));
    if (item.isNull())
      return ::testing::AssertionFailure()
             << "no entry " << entry.toStdString() << " in the list (screenshots/" << listShot.toStdString()
             << ".png)";
    clickAt(item.center());
    return ::testing::AssertionSuccess();
  }

  // Finds the palette's header right of the x given ("Property" and "Value"): where its rows
  // start and its values stand; false when it is not seen.
  bool findPalette(int fromX, const QString& shot)
  {
    const QRect right(QPoint(fromX, 0), QPoint(1279, 1023));
    const QRect header = waitForWord(shot, right, QStringLiteral("Value"));
    const QRect property = waitForWord(shot, right, QStringLiteral("Property"));
    if (header.isNull() || property.isNull())
      return false;
    m_palette = QPoint(property.left() - 4, property.bottom() + 2);
    m_valueOffset = header.left() - property.left() + 16;
    return true;
  }
  // The words the row's value shows, polled until they read as the text (at most about 25 s);
  // what was read last.
  QString waitForValue(const QString& row, const QString& text, const QString& shot)
  {
    const QRect names(m_palette, QPoint(m_palette.x() + m_valueOffset - 14, 1023));
    QString value;
    for (int k = 0; k < 8 && value != text; ++k) {
      const QRect name = waitForWord(shot, names, row, true);
      if (name.isNull())
        continue;
      QStringList shown;
      const QRect cell(QPoint(m_palette.x() + m_valueOffset - 14, name.top() - 4),
                       QSize(400, name.height() + 8));
      for (const Word& w : words(shot, cell))
        shown << w.text;
      value = shown.join(QLatin1Char(' '));
      if (value != text)
        m_program.waitForFinished(1500);
    }
    return value;
  }

  QPoint origin;
  double unitsPerPixel = 1.0;
  // Where the palette's rows start on the screen, and how far right of a row's name its value is.
  QPoint m_palette;
  int m_valueOffset = 0;
};

TEST_F(PaletteRowsScreenTest, TwoCirclesTakeTheLayerColorLinetypeAndLineweightChosenInThePalette)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
    GTEST_SKIP() << "needs tesseract to read the screen";
  if (!screenReady())
    return;
  makeDrawing(kDrawing, QStringLiteral("circles.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("circles.dxf")}))
    << errors().toStdString();
  typeLine(QStringLiteral("PROPERTIES"));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  const QImage shown =
    waitForShot(QStringLiteral("paletterows-open"), [&](const QImage& s) { return placeByFrame(s); });
  ASSERT_TRUE(placeByFrame(shown)) << "the drawing is not shown (screenshots/paletterows-open.png)\n"
                                   << errors().toStdString();

  // A click on each circle's right quadrant picks both.
  clickAt(at(15, 10));
  clickAt(at(35, 10));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  // The palette docks right of the drawing: its "Property" header and its caption.
  const QRect right(QPoint(origin.x() + int(40 / unitsPerPixel), 0), QPoint(1279, 1023));
  const QRect caption = waitForWord(QStringLiteral("paletterows-picked"), right, QStringLiteral("(2)"));
  ASSERT_FALSE(caption.isNull())
    << "the palette does not show two objects (screenshots/paletterows-picked.png)";
  ASSERT_TRUE(findPalette(right.left(), QStringLiteral("paletterows-header")))
    << "no palette header (screenshots/paletterows-header.png)";

  ASSERT_TRUE(choose(QStringLiteral("Layer"), QStringLiteral("Walls")));
  ASSERT_TRUE(choose(QStringLiteral("Color"), QStringLiteral("Red")));
  ASSERT_TRUE(choose(QStringLiteral("Linetype"), QStringLiteral("DASHED")));
  ASSERT_TRUE(choose(QStringLiteral("Lineweight"), QStringLiteral("0.13 mm")));

  // Back on the drawing, the keys go to the command line again.
  xdotool({QStringLiteral("mousemove"), QString::number(at(20, 18).x()), QString::number(at(20, 18).y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(300);
  saveAs(QStringLiteral("chosen.dxf"));
  if (!QFile::exists(file(QStringLiteral("chosen.dxf"))))
    xscreen::grab(m_shots, QStringLiteral("paletterows-unsaved"));
  ASSERT_TRUE(QFile::exists(file(QStringLiteral("chosen.dxf"))))
    << "not saved (screenshots/paletterows-unsaved.png)\n"
    << errors().toStdString();
  quitWithoutSaving(QStringLiteral("paletterows-quit"));
  EXPECT_EQ(
    runEzdxf(R"(
import sys, ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace().query('CIRCLE'):
    print('CIRCLE %s %d %s %d' % (e.dxf.layer, e.dxf.color, e.dxf.linetype, e.dxf.lineweight))
)",
             {file(QStringLiteral("chosen.dxf"))}),
    (QStringList{QStringLiteral("CIRCLE Walls 1 DASHED 13"), QStringLiteral("CIRCLE Walls 1 DASHED 13")}));
}
// The user's block Door edited with the shipped element and activity commands while Walls is the
// current layer: the activity's entity, picked, shows Walls in the palette's Layer row.
TEST_F(PaletteRowsScreenTest, AnActivitysEntityInTheBlockEditorShowsTheCurrentLayer)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
    GTEST_SKIP() << "needs tesseract to read the screen";
  if (!screenReady())
    return;
  makeDrawing(R"(
import sys, ezdxf
doc = ezdxf.new('R2018')
doc.layers.add('Walls', color=3)
doc.header['$CLAYER'] = 'Walls'
door = doc.blocks.new('Door')
for a, b in (((0, 0), (10, 0)), ((0, 5), (10, 5)), ((10, 0), (10, 5))):
    door.add_line(a, b, dxfattribs={'layer': '0'})
doc.saveas(sys.argv[1])
print('made')
)",
              QStringLiteral("door.dxf"));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("door.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(1000);
  QStringList answers = QString::fromLatin1(kDoorAuthoring).split(QLatin1Char('\n'));
  answers.removeLast();
  for (const QString& line : answers)
    typeLine(line);
  // The editor framed Door's lines as it opened; the element's label and the activity's icon
  // below them come into sight as a user would bring them.
  for (const char* answer : {"_ZOOM", "_W", "-10,-10", "20,15"})
    typeLine(QString::fromLatin1(answer));
  typeLine(QStringLiteral("PROPERTIES"));
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  // The activity's icon, a blue double arrow on white, picked by a click.
  const auto isIconBlue = [](QRgb p) {
    return qRed(p) < 40 && qGreen(p) > 80 && qGreen(p) < 120 && qBlue(p) > 180;
  };
  const QRect within(0, 90, 900, 720);
  const QImage authored = waitForShot(QStringLiteral("paletterows-activity-icon"), [&](const QImage& s) {
    return boxOf(s, isIconBlue, within).width() >= 8;
  });
  const QRect icon = boxOf(authored, isIconBlue, within);
  ASSERT_GE(icon.width(), 8) << "no activity icon (screenshots/paletterows-activity-icon.png)\n"
                             << errors().toStdString();
  clickAt(icon.center());
  xdotool({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
  ASSERT_TRUE(findPalette(700, QStringLiteral("paletterows-activity")))
    << "no palette header (screenshots/paletterows-activity.png)\n"
    << errors().toStdString();
  const QString layer = waitForValue(QStringLiteral("Layer"), QStringLiteral("Walls"),
                                     QStringLiteral("paletterows-activity-layer"));
  EXPECT_EQ(layer.toStdString(), "Walls") << "screenshots/paletterows-activity-layer.png";
  typeLine(QStringLiteral("_CBCLOSE"));
  typeLine(QStringLiteral("_Discard"));
  quitWithoutSaving(QStringLiteral("paletterows-activity-quit"));
}
} // namespace
} // namespace noru::test
