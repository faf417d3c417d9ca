// The imports of customisation files of other formats on any bytes: CUI documents, CUIX
// packages and legacy menu, palette and image-menu files give a group or a refusal, never a
// crash, a hang or a sanitizer finding, and write nothing outside their folder. The first byte
// chooses the format.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "customisation/cvyuigroupimpl.h"
#include "cvytestutils.h"

// A damaged file is reported in a message box, as in the program: it needs an application, and
// with the interface off it takes its default at once instead of waiting.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  CVyTestUtils::SetGUIEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size == 0)
    return 0;
  static const char* const suffixes[] = {"mnu", "mns", "mnp", "mni", "cui", "cuix"};
  static QTemporaryDir folder;
  const QString suffix = QLatin1String(suffixes[data[0] % 6]);
  const QString path = folder.filePath(QStringLiteral("input/menu.") + suffix);
  QDir().mkpath(folder.filePath(QStringLiteral("input")));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    file.write(reinterpret_cast<const char*>(data) + 1, static_cast<qint64>(size - 1));
  }
  CVyUIGroupImpl group;
  if (suffix == QLatin1String("cuix"))
    group.LoadCUIX(CVyString(path), folder.filePath(QStringLiteral("icons")));
  else
    group.Load(CVyString(path), nullptr);
  // Whatever was read writes again.
  QDomDocument out;
  QDomElement saved = out.createElement(QStringLiteral("ui"));
  out.appendChild(saved);
  group.SaveXML(saved);
  QDir(folder.filePath(QStringLiteral("icons"))).removeRecursively();
  return 0;
}
