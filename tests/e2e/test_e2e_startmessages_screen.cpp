// On an X server, read by OCR from the screen: a damaged action macro file found at start is
// named on the window's command line (not only in the log), and ACTSTOP after ACTRECORD with
// nothing done says that nothing was recorded and saves no macro.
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
} // namespace
