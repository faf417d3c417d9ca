#pragma once

// The program noru run as a user runs it, for the end-to-end tests: a private home, user-data
// and runtime folder per fixture, a bound of seconds per run (a hang fails instead of waiting),
// and ezdxf as the independent reader of what it saved.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace noru::test
{
struct RunResult
{
  int exitCode = -1;
  QProcess::ExitStatus exitStatus = QProcess::CrashExit;
  bool timedOut = false;
  QString out;
  QString err;
};

struct RunOptions
{
  // Qt's platform as the caller sets it; empty leaves the choice to the program (no display:
  // offscreen).
  QString platform;
  // Keep the caller's DISPLAY (an Xvfb of the test); otherwise the run has no display.
  bool keepDisplay = false;
  int timeoutMs = 30000;
  QByteArray input;
  QProcessEnvironment extra;
  // The folder the run starts in; empty: the fixture's folder.
  QString workingDirectory;
  // The program to start; empty: the built noru.
  QString program;
};

// A run's text as its non-empty lines.
QStringList lines(const QString& text);
// The wanted lines appear in this order as whole lines of all (others may come between).
bool inOrder(const QStringList& all, const QStringList& wanted);

// True when /usr/bin/python3 has ezdxf.
bool haveEzdxf();

// Runs a Python script with ezdxf on the arguments; its standard output, one line a row, or a
// single row "ezdxf failed: ..." with its standard error.
QStringList runEzdxf(const char* script, const QStringList& arguments);

// What ezdxf reads of a drawing: the version, then one line per model-space entity ("LINE x1,y1
// x2,y2", other kinds by name), then "unknown N" with the count of NORU_KEEP_ME objects.
QStringList ezdxfFacts(const QString& path);

// A picture of one colour as a text DXF file keeps another program's preview: a 24-bit bitmap
// without its file header.
QByteArray solidPreviewBitmap(int width, int height, QRgb colour);
// Puts the bitmap into the file's THUMBNAILIMAGE section, before its end; false when the file
// cannot be read, has no end or cannot be written.
bool addDxfPreview(const QString& path, const QByteArray& bitmap);

class ProgramRunTest : public ::testing::Test
{
protected:
  QString folder() const { return m_home.path(); }
  QString file(const QString& name) const;
  QString sessions() const;
  // The one ended session's folder; empty (and a failure) otherwise.
  QString goodSession();

  void write(const QString& name, const QByteArray& text) const;
  static QString read(const QString& path);

  // The environment a run gets: private home, XDG folders and user-data folder, no display.
  QProcessEnvironment environment(const RunOptions& options = {}) const;
  RunResult run(const QStringList& arguments, const RunOptions& options = {});
  // An install of the built program of its own in the fixture's folder NAME (bin/, lib/noru/
  // modules/, the tests' add-ins in lib/noru/testmodules/, "Default Files"), without the modules
  // named in leftOut ("Custblocks"). The program
  // and its modules are linked hard (or copied): both are found, and the modules trusted, by
  // where the running program really lies; the rest is linked from the build. Answers the
  // program's path.
  QString installCopy(const QString& name, const QStringList& leftOut = {});
  // Starts noru without waiting (for a run that must be alive while another one starts).
  void start(QProcess& process, const QStringList& arguments, const RunOptions& options = {});
  static RunResult finish(QProcess& process, int timeoutMs);

private:
  QTemporaryDir m_home;
};
} // namespace noru::test
