#pragma once

// A private program folder with installed defaults, a user-data folder and a current profile
// whose main customisation file and workspace folder the tests choose, with the UI manager
// reached through the hub as the program reaches it.
#include <memory>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvyutils.h"
#include "customisation/cvyuiimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvyprofilemanagerimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::customisation
{
class UIFilesHub : public hostservices::VarTestHub
{
public:
  CVyUI* ui = nullptr;
  CVyProfileManager* profiles = nullptr;
  CVyUI* GetVyUI() override { return ui; }
  CVyProfileManager* GetVyProfileManager() override { return profiles; }
  // Every message box is noted and answered with this (1 OK, 2 Cancel).
  int messageAnswer = 1;
  int MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags) override
  {
    hostservices::VarTestHub::MessageBox(text, caption, flags);
    return messageAnswer;
  }
};

// The start-up menu, main group and workspace texts the tests start from.
QByteArray groupText(const char* name, const char* id, const QByteArray& menus = QByteArray(),
                     const QByteArray& partials = QByteArray());
QByteArray workspaceText(const char* name, const QByteArray& menus = QByteArray());

class UIFilesTest : public hostservices::HostVarsTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the temporary folder (folders made as needed); its absolute path.
  QString put(const QString& relative, const QByteArray& text) const;
  QString path(const QString& relative) const { return QDir(m_root.path()).filePath(relative); }
  static QByteArray read(const QString& file);
  // Points the current profile at a main customisation file and one workspace folder.
  void useMenuFile(const QString& file);
  void useWorkspaceFolder(const QString& folder);

  UIFilesHub uiHub;
  CVyUIImpl ui;
  CVyProfileManagerImpl profiles;
  CVyProfileImpl* profile = nullptr;
  std::unique_ptr<CVyResourcesImpl> resources;

private:
  QTemporaryDir m_root;
  QString m_savedProgramFolder;
};
} // namespace noru::test::customisation
