#include "support/customisation/uifilestestsupport.h"

#include <QFileInfo>

#include "cvytestutils.h"
#include "support/paths.h"

namespace noru::test::customisation
{
QByteArray groupText(const char* name, const char* id, const QByteArray& menus, const QByteArray& partials)
{
  return QByteArray("<ui><partial_file_list>") + partials + "</partial_file_list><group name=\"" + name +
         "\" id=\"" + id + "\"><menus>" + menus +
         "</menus><toolbars><toolbar UID=\"TB1\" name=\"Draw\"/></toolbars>"
         "<definitions><definition id=\"ID_LINE\" name=\"Line\" command=\"_LINE\"/></definitions>"
         "<middle_button_double_click_action id=\"id_line\"/></group></ui>";
}

QByteArray workspaceText(const char* name, const QByteArray& menus)
{
  return QByteArray("<workspace><workspace><name workspace_name=\"") + name + "\"/><root_menu_items>" +
         menus + "</root_menu_items></workspace></workspace>";
}

void UIFilesTest::SetUp()
{
  HostVarsTest::SetUp();
  // Nobody answers a message box here: each takes its default.
  CVyTestUtils::SetGUIEnabled(false);
  uiHub.host = host.get();
  uiHub.ui = &ui;
  uiHub.profiles = &profiles;
  SetVySystemServices(&uiHub);
  m_savedProgramFolder = CVyUtils::applicationDirPath();
  QDir().mkpath(path("bin"));
  CVyUtils::setApplicationDirPath(path("bin"));
  put("Default Files/resources.json", read(noru::test::sourceDir() + "/Default Files/resources.json"));
  resources = std::make_unique<CVyResourcesImpl>(path("bin"));
  SetVyResources(resources.get());

  profiles.SetUserVersion(CVyString(L"21.2"));
  auto made = std::make_unique<CVyProfileImpl>(CVyString(), false);
  made->SetName(CVyString(L"UI test"));
  profile = made.get();
  profiles.AddProfile(std::move(made));
  profiles.ProfileSetCurrent(profile);
  useMenuFile(QString());
  useWorkspaceFolder(QString());
}

void UIFilesTest::TearDown()
{
  ui.ClearInterface();
  profiles.ProfileSetCurrent(static_cast<CVyProfileImpl*>(nullptr));
  SetVyResources(nullptr);
  CVyUtils::setApplicationDirPath(m_savedProgramFolder);
  uiHub.ui = nullptr;
  CVyTestUtils::SetGUIEnabled(true);
  HostVarsTest::TearDown();
}

QString UIFilesTest::put(const QString& relative, const QByteArray& text) const
{
  const QString file = QFileInfo(relative).isAbsolute() ? relative : path(relative);
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile out(file);
  EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
  out.write(text);
  return file;
}

QByteArray UIFilesTest::read(const QString& file)
{
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void UIFilesTest::useMenuFile(const QString& file)
{
  profile->GetSystemFilesImpl()->SetMenuFile(CVyString(file));
}

void UIFilesTest::useWorkspaceFolder(const QString& folder)
{
  CVySystemFilesImpl::PathList paths;
  if (!folder.isEmpty())
    paths.push_back(CVyString(QDir::toNativeSeparators(folder) + QDir::separator()));
  profile->GetSystemFilesImpl()->SetWorkspacePath(paths);
}
} // namespace noru::test::customisation
