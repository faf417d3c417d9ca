#pragma once

// The program on an X server as a user starts it: no trace or web engine switch of the tests,
// only the platform and Mesa's software drawing that the server needs. Shared by the tests of how
// a window session ends.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "support/program/screenrun.h"
#include "support/program/xscreen.h"

namespace noru::test
{
class PlainScreenTest : public ScreenRunTest
{
protected:
  // Started with the arguments and waited for (its main window focused); false when it did not
  // show. display: another X server's name, empty for the test's own.
  bool startPlain(const QStringList& arguments, const QString& display = QString(),
                  const QString& program = QString())
  {
    RunOptions options;
    options.program = program;
    options.platform = QStringLiteral("xcb");
    options.keepDisplay = true;
    options.timeoutMs = kBoundMs;
    if (!display.isEmpty())
      options.extra.insert(QStringLiteral("DISPLAY"), display);
    m_display = display;
    m_main.clear();
    m_err.clear();
    start(m_program, arguments, options);
    if (!m_program.waitForStarted(10000))
      return false;
    for (int waited = 0; waited < 40000 && m_main.isEmpty(); waited += 250) {
      m_main = firstWindow({QStringLiteral("--pid"), QString::number(m_program.processId())});
      if (m_program.state() == QProcess::NotRunning)
        return false;
      m_program.waitForFinished(250);
    }
    if (m_main.isEmpty())
      return false;
    xdo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_main});
    xdo({QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")});
    return true;
  }
  // xdotool on the program's display; its standard output.
  QString xdo(const QStringList& arguments)
  {
    QProcess process;
    if (!m_display.isEmpty()) {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("DISPLAY"), m_display);
      process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromLatin1(process.readAllStandardOutput());
  }
  QString firstWindow(const QStringList& search)
  {
    const QStringList ids =
      xdo(QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible")} + search)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return ids.isEmpty() ? QString() : ids.front();
  }
  // The window of that name, waited for (at most 30 s); empty when none showed.
  QString waitForWindow(const QString& name)
  {
    for (int waited = 0; waited <= 30000; waited += 250) {
      const QString found = firstWindow({QStringLiteral("--name"), name});
      if (!found.isEmpty())
        return found;
      m_program.waitForFinished(250);
    }
    return QString();
  }
  void type(const QString& line)
  {
    if (!line.isEmpty())
      xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"),
           line});
    xdo({QStringLiteral("key"), QStringLiteral("Return")});
    m_program.waitForFinished(400);
  }
  void drawLine()
  {
    for (const char* line : {"_LINE", "0,50", "100,50", ""})
      type(QString::fromLatin1(line));
    m_program.waitForFinished(500);
  }
  // The LINE entities ezdxf reads in the drawing; -1 when it cannot read it.
  static int linesIn(const QString& path)
  {
    const QStringList out = runEzdxf("import sys, ezdxf\n"
                                     "print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))\n",
                                     {path});
    bool ok = false;
    const int n = out.value(0).toInt(&ok);
    return ok ? n : -1;
  }
  // Every file below the folder whose name matches the pattern.
  static QStringList filesLike(const QString& folder, const QString& pattern)
  {
    QStringList found;
    const QRegularExpression wanted(pattern);
    QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
      if (info.isDir())
        found << filesLike(info.filePath(), pattern);
      else if (wanted.match(info.fileName()).hasMatch())
        found << info.filePath();
    }
    return found;
  }

  QString m_display;
};
} // namespace noru::test
