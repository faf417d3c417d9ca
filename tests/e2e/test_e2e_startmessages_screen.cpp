// On an X server, read by OCR from the screen: a damaged action macro file found at start is
// named on the window's command line (not only in the log), and ACTSTOP after ACTRECORD with
// nothing done says that nothing was recorded and saves no macro; a wall's thickness of 1e308
// typed into the Properties palette is refused and the wall keeps its thickness.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace
{
using namespace noru::test;

class StartMessagesScreenTest : public ScreenRunTest
{
protected:
  // The screen's text as tesseract reads it from a shot kept under the name, in one line.
  QString screenText(const QString& name)
  {
    const QImage whole = xscreen::grab(m_shots, name);
    const QString scaled = file(name + QStringLiteral("-ocr.png"));
    whole.convertToFormat(QImage::Format_Grayscale8)
      .scaled(whole.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .save(scaled);
    QProcess ocr;
    ocr.start(QStringLiteral("tesseract"), {scaled, QStringLiteral("-")});
    if (!ocr.waitForFinished(30000))
      return QString();
    return QString::fromUtf8(ocr.readAllStandardOutput()).simplified();
  }
  struct Word
  {
    QString text;
    QRect box;
  };
  // The words on the screen with where they stand.
  QList<Word> words(const QString& name)
  {
    const QImage whole = xscreen::grab(m_shots, name);
    const QString scaled = file(name + QStringLiteral("-words.png"));
    whole.convertToFormat(QImage::Format_Grayscale8)
      .scaled(whole.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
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
      found.append(
        {f[11].trimmed(), QRect(f[6].toInt() / 3, f[7].toInt() / 3, f[8].toInt() / 3, f[9].toInt() / 3)});
    }
    return found;
  }
  // Polls the screen until the pattern is read (at most 20 s); what was read last.
  QString waitForText(const QString& name, const QRegularExpression& pattern)
  {
    QString text;
    for (int k = 0; k < 10; ++k) {
      text = screenText(name);
      if (pattern.match(text).hasMatch())
        break;
      m_program.waitForFinished(2000);
    }
    return text;
  }
};

TEST_F(StartMessagesScreenTest, DamagedMacroIsNamedOnTheCommandLineAndAnEmptyRecordingIsNoMacro)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
    GTEST_SKIP() << "needs tesseract to read the screen";
  if (!screenReady())
    return;
  const QString actions = file(QStringLiteral("appdata/Actions"));
  ASSERT_TRUE(QDir().mkpath(actions));
  QFile macro(actions + QStringLiteral("/broken.am"));
  ASSERT_TRUE(macro.open(QIODevice::WriteOnly));
  macro.write("<macro name=\"BROKEN\">\n    <action type=\"command\" name=\"_LINE\">\n");
  macro.close();

  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo")})) << errors().toStdString();
  const QString start = waitForText(QStringLiteral("startmessages-damaged-macro"),
                                    QRegularExpression(QStringLiteral("broken\\.am is not loaded")));
  EXPECT_TRUE(start.contains(QStringLiteral("broken.am is not loaded"))) << start.toStdString();

  typeLine(QStringLiteral("_ACTRECORD"));
  typeLine(QStringLiteral("_ACTSTOP"));
  const QString stopped = waitForText(QStringLiteral("startmessages-nothing-recorded"),
                                      QRegularExpression(QStringLiteral("Nothing was recorded")));
  EXPECT_TRUE(stopped.contains(QStringLiteral("Nothing was recorded"))) << stopped.toStdString();
  quitWithoutSaving(QStringLiteral("startmessages-quit"));
  EXPECT_EQ(QDir(actions).entryList({QStringLiteral("*.am")}, QDir::Files),
            QStringList{QStringLiteral("broken.am")});
}
TEST_F(StartMessagesScreenTest, APaletteThicknessPastTheBoundIsRefused)
{
  if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
    GTEST_SKIP() << "needs tesseract to read the screen";
  if (!screenReady())
    return;
  ASSERT_TRUE(QFile::copy(QStringLiteral(NORU_SOURCE_DIR "/examples/architecture.dxf"),
                          file(QStringLiteral("arch.dxf"))));
  ASSERT_TRUE(startOnScreen({QStringLiteral("-nologo"), QStringLiteral("arch.dxf")}))
    << errors().toStdString();
  m_program.waitForFinished(1500);
  typeLine(QStringLiteral("PROPERTIES"));
  // The wall, drawn along the bottom left from the origin: a click on its top edge, left of the
  // door, selects it. The pointer waits over the palette, where it draws no cross-hairs.
  xdotool({QStringLiteral("mousemove"), QStringLiteral("1100"), QStringLiteral("500")});
  const QImage shown = waitForShot(QStringLiteral("palette-drawing"), [](const QImage& shot) {
    return !boxOf(
              shot, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; },
              QRect(0, shot.height() * 70 / 100, shot.width() / 3, shot.height() * 8 / 100))
              .isNull();
  });
  const QRect wall = boxOf(
    shown, [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; },
    QRect(0, shown.height() * 70 / 100, shown.width() / 3, shown.height() * 8 / 100));
  ASSERT_FALSE(wall.isNull()) << "no wall seen (screenshots/palette-drawing.png)";
  xdotool({QStringLiteral("mousemove"), QString::number(wall.left() + 12), QString::number(wall.top())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(1000);
  QRect thickness;
  for (int k = 0; k < 10 && thickness.isNull(); ++k) {
    for (const Word& w : words(QStringLiteral("palette-wall")))
      if (w.text == QLatin1String("Thickness"))
        thickness = w.box;
    if (thickness.isNull())
      m_program.waitForFinished(1500);
  }
  ASSERT_FALSE(thickness.isNull()) << "no Thickness row (screenshots/palette-wall.png)";
  // The value stands right of the row's name, in the palette's second column.
  const QPoint value(thickness.right() + 120, thickness.center().y());
  xdotool({QStringLiteral("mousemove"), QString::number(value.x()), QString::number(value.y())});
  m_program.waitForFinished(300);
  xdotool({QStringLiteral("click"), QStringLiteral("1")});
  m_program.waitForFinished(600);
  xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("1e308")});
  xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  m_program.waitForFinished(1000);
  const QString typed = screenText(QStringLiteral("palette-wall-typed"));
  EXPECT_TRUE(typed.contains(QStringLiteral("is not a valid value for Thickness"))) << typed.toStdString();
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  // Back on the drawing: saved and read back.
  const QPoint middle(400, 300);
  xdotool({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y())});
  xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
  m_program.waitForFinished(300);
  saveAs(QStringLiteral("out.dxf"));
  quitWithoutSaving(QStringLiteral("palette-wall-quit"));
  const QStringList rows =
    runEzdxf("import sys, ezdxf\n"
             "d = ezdxf.readfile(sys.argv[1])\n"
             "for e in d.modelspace():\n"
             "    if e.dxftype() == 'AEC_WALL':\n"
             "        print('wall', e.xtags.get_subclass('AecDbWall').get_first_value(40))\n",
             {file(QStringLiteral("out.dxf"))});
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.front().toStdString(), "wall 300.0");
}
} // namespace
