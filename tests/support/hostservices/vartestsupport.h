#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DbSysVarDict.h"
#include "Editor.h"
#include "RxObjectImpl.h"
#include "hostservices/cvyhostappservicesimpl.h"
#include "cvyresbufvariant.h"
#include "cvysettings.h"
#include "cvysystemservices.h"
#include "support/fakesystemservices.h"

namespace noru::test::hostservices
{
// The hub as the variables see it: it hands out the host services object it was given (none
// until a test gives one); everything else as the shared hub double answers it.
class VarTestHub : public FakeSystemServices
{
public:
  OdDbHostAppServices* host = nullptr;

  OdDbHostAppServices* GetHostAppServices() override { return host; }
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
// What a call threw as OdError_InvalidSysvarValue: the name it carries, "another error", or
// empty when nothing was thrown.
std::string refusedName(const std::function<void()>& fn);

// The variable's entry in the drawing library's dictionary of system variables (none when it is
// not registered).
OdSysVarInfoPtr entry(const OdString& name);

// The value as a resbuf, for comparing with what the variables answer.
OdResBufPtr rbOf(const CVyResBufVariant& value);
} // namespace noru::test::hostservices
