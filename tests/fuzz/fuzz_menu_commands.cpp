// The UI manager's menu command strings on any text (LISP and add-ins hand them on as given): a
// result code, a query answer or a changed menu, never a crash, a hang or a sanitizer finding.
// The manager holds one group with three menus, a workspace showing two and a context menu.
#include <QApplication>
#include <QDomDocument>

#include <cstdint>

#include "cvytestutils.h"
#include "customisation/cvyuigroupimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"

namespace
{
const char* const kGroup = R"(<ui><group name="MAIN" id="{g}"><menus>
<menu UID="m1" name="&amp;File"><aliases><alias Alias="FILEMENU"/></aliases>
<menu UID="e1" name="New" definition_ref="ID_NEW"/><menu UID="e2" name="~Open" definition_ref="ID_OPEN"/>
<menu UID="s1" name="Sub"><menu UID="e3" name="!.Deep" definition_ref="ID_NEW"/></menu></menu>
<menu UID="m2" name="&amp;Draw"><menu UID="e4" name="Line" definition_ref="ID_NEW"/></menu>
<menu UID="m3" name="Extra"><aliases><alias Alias="EXTRA"/></aliases><menu UID="e5" name="X" definition_ref="ID_NEW"/></menu>
</menus><context_menus><menu UID="c1" name="Cursor" type="2"><aliases><alias Alias="POP0"/></aliases>
<menu UID="c2" name="Line" definition_ref="ID_NEW" type="2"/></menu></context_menus>
<definitions><definition id="ID_NEW" name="New" command="^C^C_NEW"/><definition id="ID_OPEN" name="Open" command="^C^C_OPEN"/></definitions>
</group></ui>)";

struct Interface
{
  Interface()
  {
    group = ui.CreateGroup(CVyString(L"MAIN"), CVyString(L"/nowhere/main.xml"));
    QDomDocument document;
    document.setContent(QByteArray(kGroup));
    group->LoadXML(document.documentElement(), false);
    ui.AddGroup(group);
  }
  // Each input starts from the same two menus.
  void reset()
  {
    ui.SetCurrentWorkspace(nullptr);
    auto* workspace = ui.CreateWorkspace(CVyString(L"W"), CVyString());
    workspace->GetMenus()->Add(group->GetMenusImpl()->GetItemImpl(0));
    workspace->GetMenus()->Add(group->GetMenusImpl()->GetItemImpl(1));
    if (CVyUIWorkspace* old = ui.GetWorkspace(CVyString(L"W")))
      ui.RemoveWorkspace(old);
    ui.AddWorkspace(workspace);
    ui.SetCurrentWorkspace(workspace);
  }
  CVyUIImpl ui;
  CVyUIGroupImpl* group = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication application(*argc, *argv);
  CVyTestUtils::SetGUIEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static Interface interface;
  interface.reset();
  // Several strings per input, one per line, so that a selection and its use meet.
  const QStringList commands =
    QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)).split(QLatin1Char('\n'));
  for (const QString& command : commands) {
    CVyString output;
    interface.ui.Menucmd(CVyString(command), output);
  }
  return 0;
}
