/*
 * Starts the program as a child process in an environment made for the run, collects its exit
 * state and output, and helps tests make and check its files. run() is start() followed by
 * finish(); a test that needs the program alive in between calls the two itself. The fixture's
 * temporary folder is the program's home, so runs of one fixture share settings and user data,
 * while fixtures do not see each other's. Python with ezdxf reads drawings independently of the
 * program.
 */
#include "program/programrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "support/paths.h"

namespace noru::test
{
bool haveEzdxf()
{
  // The static keeps the answer, so Python is started for this once per test process.
  static const bool have = [] {
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
  }();
  return have;
}

QStringList runEzdxf(const char* script, const QStringList& arguments)
{
  QProcess python;
  // With -c, Python puts the first of the arguments in sys.argv[1].
  python.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
  if (!python.waitForFinished(60000) || python.exitCode() != 0)
    return {QStringLiteral("ezdxf failed: ") + QString::fromUtf8(python.readAllStandardError())};
  return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ezdxfFacts(const QString& path)
{
  static const char* const script =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\n"
    "print(d.dxfversion)\n"
    "for e in d.modelspace():\n"
    "    if e.dxftype() == 'LINE':\n"
    "        s, t = e.dxf.start, e.dxf.end\n"
    "        print('LINE %g,%g %g,%g' % (s.x, s.y, t.x, t.y))\n"
    "    else:\n"
    "        print(e.dxftype())\n"
    "print('unknown %d' % sum(1 for o in d.objects if o.dxftype() == 'NORU_KEEP_ME'))\n";
  return runEzdxf(script, {path});
}

QByteArray solidPreviewBitmap(int width, int height, QRgb colour)
{
  QByteArray bitmap;
  // Writes the low byte first, whatever the host's byte order: 40 in 4 bytes becomes 28 00 00 00.
  const auto put = [&](quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      bitmap.append(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  // Bitmap rows are padded to a multiple of four bytes: width 5 has 15 bytes of pixels and a
  // stride of 16, so one zero byte ends each row.
  const int stride = (width * 3 + 3) / 4 * 4;
  // The fields from here to the pixels add up to the 40 bytes that this first one states. A
  // positive height means rows from bottom to top, which makes no difference in a picture of one
  // colour.
  put(40, 4);
  put(static_cast<quint32>(width), 4);
  put(static_cast<quint32>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4); // no compression
  put(static_cast<quint32>(stride * height), 4);
  put(0, 4);
  put(0, 4);
  put(0, 4);
  put(0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.append(static_cast<char>(qBlue(colour)));
      bitmap.append(static_cast<char>(qGreen(colour)));
      bitmap.append(static_cast<char>(qRed(colour)));
    }
    bitmap.append(QByteArray(stride - width * 3, '\0'));
  }
  return bitmap;
}

bool addDxfPreview(const QString& path, const QByteArray& bitmap)
{
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  QByteArray text = in.readAll();
  in.close();
  // The search runs from the end, so the same text earlier in the file is not taken for its end.
  // It expects LF line ends and the two spaces before the 0.
  const int end = text.lastIndexOf("  0\nEOF");
  if (end < 0)
    return false;
  QByteArray section = "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n" + QByteArray::number(bitmap.size()) + "\n";
  const QByteArray hexed = bitmap.toHex().toUpper();
  // A group 310 line carries at most 254 hex digits, which is 127 bytes: a bitmap of 300 bytes
  // gives lines of 254, 254 and 92 digits.
  for (int i = 0; i < hexed.size(); i += 254)
    section += "310\n" + hexed.mid(i, 254) + "\n";
  section += "  0\nENDSEC\n";
  text.insert(end, section);
  QFile out(path);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size();
}

QString ProgramRunTest::file(const QString& name) const
{
  return folder() + QLatin1Char('/') + name;
}

// The folder below crashes/ bears the last part of the fixture's folder path, which is also the
// run's HOME.
QString ProgramRunTest::sessions() const
{
  return folder() + QStringLiteral("/appdata/crashes/") + QFileInfo(folder()).fileName() + QStringLiteral("/sessions");
}

QString ProgramRunTest::goodSession()
{
  EXPECT_TRUE(QDir(sessions() + QStringLiteral("/bad")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  const QStringList good =
    QDir(sessions() + QStringLiteral("/good")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  EXPECT_EQ(good.size(), 1);
  return good.size() == 1 ? sessions() + QStringLiteral("/good/") + good.first() : QString();
}

void ProgramRunTest::write(const QString& name, const QByteArray& text) const
{
  // Creates the parent folders, so the name may contain subfolders.
  QDir().mkpath(QFileInfo(file(name)).absolutePath());
  QFile out(file(name));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(text);
}

QString ProgramRunTest::read(const QString& path)
{
  QFile in(path);
  return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

QProcessEnvironment ProgramRunTest::environment(const RunOptions& options) const
{
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ImbraArgs", "XAUTHORITY"}) {
    if (options.keepDisplay && (qstrcmp(name, "DISPLAY") == 0 || qstrcmp(name, "XAUTHORITY") == 0))
      continue;
    environment.remove(QString::fromLatin1(name));
  }
  const QString runtime = file(QStringLiteral("runtime"));
  QDir().mkpath(runtime);
  // The XDG rules want the runtime folder open to its owner alone, and Qt warns about other
  // permissions.
  QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QDir().mkpath(file(QStringLiteral("appdata")));
  environment.insert(QStringLiteral("HOME"), folder());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("data")));
  environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), file(QStringLiteral("machine")));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  environment.insert(QStringLiteral("VY_VELKRANE_APPDATA_DIR"), file(QStringLiteral("appdata")));
  // The tests' add-ins are found by name as the program's modules are, beside the program that
  // runs (the build's, or an install copy's).
  const QString program = options.program.isEmpty() ? binDir() + QStringLiteral("/noru") : options.program;
  // For a program /x/bin/noru this gives /x/lib/noru/testmodules; an install copy thus finds the
  // add-ins placed in it and not the build's.
  environment.insert(QStringLiteral("NORU_MODULE_PATH"),
                     QDir::cleanPath(QFileInfo(program).absolutePath() + QStringLiteral("/../lib/noru/testmodules")));
  if (!options.platform.isEmpty())
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), options.platform);
  // The extras go in last, so a test can override any variable set above, HOME included.
  for (const QString& key : options.extra.keys())
    environment.insert(key, options.extra.value(key));
  return environment;
}

void ProgramRunTest::start(QProcess& process, const QStringList& arguments, const RunOptions& options)
{
  process.setProcessEnvironment(environment(options));
  process.setWorkingDirectory(options.workingDirectory.isEmpty() ? folder() : options.workingDirectory);
  process.start(options.program.isEmpty() ? noru::test::binDir() + QStringLiteral("/noru") : options.program,
                arguments);
  process.waitForStarted(10000);
  if (!options.input.isEmpty())
    process.write(options.input);
  // What was written is still delivered before the channel closes. The program then reads end of
  // input, where an open channel would leave it waiting for more until the time limit.
  process.closeWriteChannel();
}

RunResult ProgramRunTest::finish(QProcess& process, int timeoutMs)
{
  RunResult result;
  if (!process.waitForFinished(timeoutMs)) {
    result.timedOut = true;
    process.kill();
    // Waits for the killed process to be gone, so the exit state and the output it had produced
    // can be read below.
    process.waitForFinished(5000);
  }
  result.exitCode = process.exitCode();
  result.exitStatus = process.exitStatus();
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

RunResult ProgramRunTest::run(const QStringList& arguments, const RunOptions& options)
{
  QProcess process;
  start(process, arguments, options);
  return finish(process, options.timeoutMs);
}
QString ProgramRunTest::installCopy(const QString& name, const QStringList& leftOut)
{
  const QDir built(binDir());
  const QDir builtTop(binDir() + QStringLiteral("/.."));
  const QString top = file(name);
  const QString modules = QStringLiteral("lib/noru/modules");
  EXPECT_TRUE(QDir().mkpath(top + QStringLiteral("/bin")));
  EXPECT_TRUE(QDir().mkpath(top + QLatin1Char('/') + modules));
  // A hard link cannot cross file systems; a copy then takes its place, so the file still really
  // lies in the new folder.
  const auto place = [](const QString& from, const QString& to) {
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
      EXPECT_TRUE(QFile::copy(from, to)) << to.toStdString();
  };
  for (const QString& entry : built.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
    if (entry == QLatin1String("noru"))
      place(built.filePath(entry), top + QStringLiteral("/bin/noru"));
    else if (!entry.startsWith(QLatin1String("test_")))
      QFile::link(built.filePath(entry), top + QStringLiteral("/bin/") + entry);
  }
  // lib/noru is skipped because the copy has a real folder of that name: as a link it would lead
  // back to the build's modules, and leftOut would have no effect.
  const QDir lib(builtTop.filePath(QStringLiteral("lib")));
  for (const QString& entry : lib.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    if (entry != QLatin1String("noru"))
      QFile::link(lib.filePath(entry), top + QStringLiteral("/lib/") + entry);
  const QDir builtModules(builtTop.filePath(modules));
  // The name is compared without its last suffix, so "Custblocks" leaves out a file such as
  // "Custblocks.ext".
  for (const QString& entry : builtModules.entryList(QDir::Files | QDir::NoDotAndDotDot))
    if (!leftOut.contains(QFileInfo(entry).completeBaseName()))
      place(builtModules.filePath(entry), top + QLatin1Char('/') + modules + QLatin1Char('/') + entry);
  // The tests' add-ins beside it, trusted as the copy's own.
  const QString addIns = QStringLiteral("lib/noru/testmodules");
  EXPECT_TRUE(QDir().mkpath(top + QLatin1Char('/') + addIns));
  const QDir builtAddIns(testAddInDir());
  for (const QString& entry : builtAddIns.entryList(QDir::Files | QDir::NoDotAndDotDot))
    place(builtAddIns.filePath(entry), top + QLatin1Char('/') + addIns + QLatin1Char('/') + entry);
  QFile::link(builtTop.absoluteFilePath(QStringLiteral("Default Files")), top + QStringLiteral("/Default Files"));
  return top + QStringLiteral("/bin/noru");
}
QStringList lines(const QString& text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// One pass forward, in which each wanted line uses up its match: in a, b, c the lines a, c are
// found but c, a are not, and a, a needs two lines a. Nothing wanted is true.
bool inOrder(const QStringList& all, const QStringList& wanted)
{
  int at = 0;
  for (const QString& line : wanted) {
    while (at < all.size() && all[at] != line)
      ++at;
    if (at == all.size())
      return false;
    ++at;
  }
  return true;
}

} // namespace noru::test
