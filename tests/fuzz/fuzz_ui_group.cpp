// The customisation group, patch, workspace (with its patch and override list) and imported-file readers on any bytes: a loaded file or a refusal,
// never a crash or a sanitizer finding. The first byte chooses the reader.
#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

#include "customisation/cvyuigroupimpl.h"
#include "cvytestutils.h"
#include "customisation/cvyuiworkspaceimpl.h"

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
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("group.xml"));
  // A damaged file is renamed aside by the reader: start each input afresh.
  QFile::remove(path + QStringLiteral(".error"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      return 0;
    file.write(reinterpret_cast<const char*>(data) + 1, static_cast<qint64>(size - 1));
  }
  switch (data[0] % 4) {
  case 0: {
    CVyUIGroupImpl group;
    group.LoadXML(CVyString(path), false);
    break;
  }
  case 1: {
    CVyUIGroupImpl group;
    group.LoadXML(QDomDocument().documentElement(), false);
    group.ApplyPatchFile(CVyString(path));
    break;
  }
  case 3: {
    // An imported customisation file: its macros, popups with their references, buttons, toolbars,
    // tablet menus and override keys, written again.
    QDomDocument document;
    if (!document.setContent(QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1)), true))
      break;
    CVyUIGroupImpl group;
    const QDomElement root = document.documentElement();
    group.GetUIItemDefinitionsImpl()->LoadCUI(root);
    group.LoadCUIMenus(root);
    group.GetMouseClicksImpl(0)->LoadCUI(root, &group);
    group.GetToolbarsImpl()->LoadCUI(root, &group);
    group.GetTabletMenusImpl()->LoadCUI(root, &group);
    group.GetTempOverrideKeysImpl()->LoadCUI(root, &group);
    QDomDocument out;
    QDomElement saved = out.createElement(QStringLiteral("ui"));
    out.appendChild(saved);
    group.SaveXML(saved);
    break;
  }
  default: {
    QDomDocument document;
    if (!document.setContent(QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1))))
      break;
    CVyUIWorkspaceImpl workspace(CVyString(QStringLiteral("Fuzz")), CVyString(path));
    workspace.LoadXML(document.documentElement(), false);
    // The same bytes as a workspace patch and as the installers' workspace override list.
    workspace.ApplyPatchFile(path);
    CVyUIWorkspaceImpl::Get3PPatchFiles(path, QStringLiteral("21.2"), workspace.GetName().toQString());
    break;
  }
  }
  return 0;
}
