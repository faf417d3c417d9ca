// The program's whole open path on any bytes, after the drawing file reader: the program's objects
// stand as its entry makes them (the hub with its modules, the hosts, the main window, on the
// offscreen platform, with no one to answer a box), and each input is opened as a drawing through
// the document manager, alternately as an ordinary open and as a recovery with its audit, then
// closed. A drawing that does not open is an answer; a crash, a hang or a sanitizer finding is a
// fault.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "app/program/commandline/runningprogram.h"
#include "cvymessagebox.h"
#include "cvytestutils.h"
#include "cvyutils.h"
#include "fuzzfiles.h"
#include "hostservices/cvyhostappservicesimpl.h"

namespace
{
using noru::test::program::RunningProgram;

RunningProgram* g_program = nullptr;

// A box takes its default, as in a batch run; nothing is shown or printed.
bool quietBox(const QString&, const QString&) { return true; }

// Settles what an open posted (bounded: a drawing that keeps the loop busy is a hang).
void settle()
{
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  // A user of its own: no setting or file of the real user is read or written.
  const QByteArray home = QFile::encodeName(noru::fuzz::scratch().path());
  qputenv("HOME", home);
  qputenv("XDG_CONFIG_HOME", home + "/config");
  qputenv("XDG_DATA_HOME", home + "/data");
  qputenv("XDG_CACHE_HOME", home + "/cache");
  qputenv("XDG_RUNTIME_DIR", home + "/runtime");
  qputenv("VY_VELKRANE_APPDATA_DIR", home + "/appdata");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QDir().mkpath(QFile::decodeName(home + "/runtime"));
  QFile::setPermissions(QFile::decodeName(home + "/runtime"),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QDir().mkpath(QFile::decodeName(home + "/appdata"));

  // The program's own switches only: the fuzzer's are not the program's.
  static int programArgc = 2;
  static char name[] = "noru";
  static char noLogo[] = "-nologo";
  static char* programArgv[] = {name, noLogo, nullptr};
  (void)argc;
  (void)argv;
  // Never destroyed: the program's own statics (icon caches and the like) must outlive it, as they
  // outlive the application object on main's stack.
  auto* application = new CVyApplication(programArgc, programArgv);
  SetApp(application);
  CVyUtils::setApplicationDirPath(QCoreApplication::applicationDirPath());
  CVyUtils::setApplicationFilePath(QCoreApplication::applicationFilePath());
  CVyTestUtils::SetGUIEnabled(false);
  CVyMessageBox::SetUnattended(&quietBox);
  CVyApplication::SetUnattendedRun(true);
  // A drawing that recovery left parts out of opens, as when the run asked for recovery.
  CVyHostAppServicesImpl::SetRecoveryLossHandler([](const QString&, bool) { return true; });
  g_program = new RunningProgram; // stays up for the whole run
  if (!g_program->window) {
    std::fprintf(stderr, "fuzz_open_path: the program did not start\n");
    std::exit(2);
  }
  settle();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static unsigned count = 0;
  const QString path = noru::fuzz::writeInput(QStringLiteral("drawing.dxf"), data, size);
  if (path.isEmpty())
    return 0;
  CVyDocumentManager* documents = g_program->hub.GetVyDocumentManager();
  if (!documents)
    std::abort();
  const int recover = (count++ & 1) ? 1 : 0;
  CVyDocument* opened = documents->OpenDocument(CVyString(path), nullptr, recover, CVyString());
  settle();
  if (opened && documents->GetActiveDocument() == opened) {
    if (CVyDatabase* database = opened->GetVyDatabase())
      database->setModified(false);
    documents->CloseDocument(opened);
    settle();
  }
  return 0;
}
