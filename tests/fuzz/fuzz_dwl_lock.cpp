// Another user's lock-information file beside a drawing ("<drawing>.dwl") on any bytes: who and
// since when, or nothing, never a crash, a hang or a sanitizer finding. The file is not ours, so
// the lock checks and the removal read it as they find it.
#include <QCoreApplication>
#include <QFile>

#include <cstdint>

#include "cvydwlfilemanager.h"
#include "cvyfilelockmanager.h"
#include "fuzzfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QString drawing = noru::fuzz::scratch().filePath(QStringLiteral("Plan.dwg"));
  if (noru::fuzz::writeInput(QStringLiteral("Plan.dwg.dwl"), data, size).isEmpty())
    return 0;
  CVyString user;
  CVyString dateTime;
  const bool found = CVyDwlFileManager::ReadDwlFile(CVyString(drawing), user, dateTime);
  if (!found && (!user.isEmpty() || !dateTime.isEmpty()))
    __builtin_trap(); // a missing user answers nothing at all
  (void)CVyDwlFileManager::ReadDwlFile(CVyString(drawing));
  (void)CVyFileLockManager::Get()->IsLockedElsewhere(drawing);
  // Nobody holds it: the stale file goes.
  if (!CVyDwlFileManager::DeleteDwlFile(CVyString(drawing)) || QFile::exists(drawing + QStringLiteral(".dwl")))
    __builtin_trap();
  return 0;
}
