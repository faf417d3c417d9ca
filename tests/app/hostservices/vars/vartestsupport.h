#pragma once

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "Editor.h"
#include "RxObjectImpl.h"
#include "cvyhostappservicesimpl.h"
#include "cvysettings.h"
#include "cvysystemservices.h"

namespace noru::test
{
// The hub as the variables see it: it hands out the host services object and nothing else.
class VarTestHub : public CVySystemServices
{
public:
  OdDbHostAppServices* host = nullptr;

  OdDbHostAppServices* GetHostAppServices() override { return host; }

  bool GetPassword(const CVyString&, bool, OdString&) const override { return false; }
  void AuditPrintReport(OdDbAuditInfo*, const CVyString&) const override {}
  CVyString FindFile(const CVyString&, bool, OdDbDatabase*, int) override { return CVyString(); }
  bool IsValidFileName(const CVyString&) override { return true; }
  void Write(const CVyString&, CVyDocument*) override {}
  void WriteLine(const CVyString&, CVyDocument*, bool) override {}
  CVyMainFrame* GetMainFrame() override { return nullptr; }
  int MessageBox(const CVyString&, const CVyString&, unsigned int) override { return 1; }
  CVyDocumentManager* GetVyDocumentManager() override { return nullptr; }
  OdRxSystemServices* GetSystemServices() override { return nullptr; }
  OdResBufPtr SendStringToExecute(const CVyString&, const CVyExpressionParserData*) override { return {}; }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int, ...) override { return {}; }
  OdResBufPtr SendStringToExecuteV(const CVyExpressionParserData*, int, va_list) override { return {}; }
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr&) override { return {}; }
  OdResBufPtr SendStringToExecute(CVyDocument*, const CVyExpressionParserData*, const OdResBufPtr&) override
  {
    return {};
  }
  void QueueExpr(const CVyExpressionParserData*, const OdResBufPtr&) override {}
  void QueueExpr(const CVyExpressionParserData*, int, ...) override {}
  CVyRasterImage* CreateRasterImage() override { return nullptr; }
  CVyProfileManager* GetVyProfileManager() override { return nullptr; }
  CVyApplications* GetVyApplications() override { return nullptr; }
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, CVyString*, int, CVyUserIOFileNameTypes::_FileNameType,
                 const CVyString&, const CVyString&, const CVyString&, const CVyString&, int*, CVyString*,
                 CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**) override
  {
    return -5001;
  }
  int FileDialog(CVyUserIOFileNameTypes::_FileNameRetVal*, std::vector<CVyString>*, int,
                 CVyUserIOFileNameTypes::_FileNameType, const CVyString&, const CVyString&, const CVyString&,
                 const CVyString&, int*, CVyString*, CVyUserIOFileNameTypes::_FileNameFlags, OdCodePageId**) override
  {
    return -5001;
  }
  CVyUI* GetVyUI() override { return nullptr; }
  void Help(const CVyString&) override {}
  void ExitApplication(int) override {}
  bool IsApplicationExiting() const override { return false; }
  CVyNetworkAccessManager* GetVyNetworkAccessManager() override { return nullptr; }
  void GetInitialDirPath(InitialDir, CVyString&, const CVyFileData*) const override {}
  void SetInitialDirPath(InitialDir, const CVyString&) override {}
  bool userBreak() override { return false; }
  void SetUserBreak(bool) override {}
  OdCodePageId GetSystemCodepage() const override { return CP_ANSI_1252; }
  void SetSystemCodepage(OdCodePageId) override {}
  bool GetVersion(int*, int*, int*, int*) const override { return false; }
  CVyString GetVersion() const override { return CVyString(); }
  void DisableUI(bool, bool, bool, bool) override {}
  CVyAPI* GetVyAPI(CVyDocument*) override { return nullptr; }
  CVyUIStyle::UIStyle GetRibbonTheme() const override { return CVyUIStyle::UIStyle(); }
  void SetRibbonTheme(CVyUIStyle::UIStyle) override {}
  void AddOutputDevice(CVyOutputDevice*) override {}
  void RemoveOutputDevice(CVyOutputDevice*) override {}
  void OnIdle() override {}
};

// A settings store in memory that keeps what was written as written and, like the program's
// store, reads any stored value back as text or as a number (a text that is no number as 0).
class MemorySettings : public CVySettings
{
public:
  // Stores a text value, as a hand-edited settings file would hold it.
  void put(const CVyString& key, const CVyString& text, const CVyString& group = L"variables");
  OdResBufPtr stored(const CVyString& key, const CVyString& group = L"variables") const;
  int writes = 0;

  bool HasGroup(const CVyString& group) override;
  bool HasKey(const CVyString& group, const CVyString& key) override;
  std::vector<CVyString> GetGroups(const CVyString& group) override;
  std::vector<CVyString> GetKeys(const CVyString& group) override;
  ValueType GetType(const CVyString& group, const CVyString& key) override;
  OdResBufPtr Read(const CVyString& group, const CVyString& key, ValueType type) override;
  bool Write(const CVyString& group, const CVyString& key, OdResBufPtr value) override;
  bool RemoveKey(const CVyString& group, const CVyString& key) override;
  bool RemoveGroup(const CVyString& group) override;
  bool IsEmpty() override;
  bool HasGroup(CVyString group, CVyString subgroup) override;

private:
  std::map<std::pair<CVyString, CVyString>, OdResBufPtr> m_values;
};

// Records the editor's variable announcements.
class SysVarRecorder : public OdEditorReactor
{
public:
  // "will:NAME" and "changed:NAME", in order.
  std::vector<CVyString> events;
  std::vector<OdDbDatabase*> databases;

  void sysVarWillChange(OdDbDatabase* db, const OdString& name) override;
  void sysVarChanged(OdDbDatabase* db, const OdString& name) override;
};

// Starts the SDK, makes the host services object and puts it behind the hub, as the program's
// start-up does; every test gets a fresh object.
class HostVarsTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The recorder, listening to the editor for the length of the test.
  SysVarRecorder& recorder();

  OdSmartPtr<CVyHostAppServicesImpl> host;
  VarTestHub hub;

private:
  OdSmartPtr<SysVarRecorder> m_recorder;
};
} // namespace noru::test
