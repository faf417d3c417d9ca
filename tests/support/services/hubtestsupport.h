/*
 * Lets the services hub run without the real program around it. RecordingHost is the centre: a
 * test sets its public fields to choose what the hub is given, runs the hub, then reads the
 * recorded steps, prompts and saved paths. The other classes are the objects such a host hands
 * out, mostly with fixed answers. The pointers set in the host's fields are not deleted by it, so
 * the test keeps those objects alive.
 */
#pragma once

// Doubles for the areas the services hub reaches through its host: a recording host, host
// application services that keep their variables, a document and a profile manager (the main
// window is the shared one of the test support). Shared by the hub's test folders.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QStringList>
#include <QWidget>

#include "RxObjectImpl.h"
#include "cvyhostappservices.h"
#include "cvydocument.h"
#include "cvyprofilemanager.h"
#include "services/cvystartupswitches.h"
#include "cvysystemserviceshost.h"
#include "support/fakesystemservices.h"

namespace noru::test::services
{
// Host services whose application variables are plain members with their defaults.
class HostServices : public CVyHostAppServices
{
public:
  // The counter, when given, goes up by one on destruction, which lets a test see that the object
  // was released. It must outlive this object.
  explicit HostServices(int* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~HostServices() override
  {
    if (m_destroyed)
      ++*m_destroyed;
  }

// Each row of the included list becomes a getter, a setter and a member. A row with NAME Foo, TYPE
// int and DEFAULT 3 gives getFoo, setFoo and m_Foo = 3. The rule, store and flags columns are
// ignored, so a setter stores whatever value it gets, without a range check.
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  TYPE get##NAME() const override { return m_##NAME; }           \
  void set##NAME(TYPE value) override { m_##NAME = value; }      \
  TYPE m_##NAME = DEFAULT;
#include "cvyappvariables.def"

  bool isSysVarAllowed(const CVyString&) override { return true; }
  // Names come back unchanged from all three lookups, so no alias or translation table is
  // involved.
  CVyString getRawName(const CVyString& name) override { return name; }
  CVyString getVlName(const CVyString& name) override { return name; }
  CVyString translateAlias(const CVyString& alias) override { return alias; }
  void LoadVariables(CVySettings*) override {}
  void SaveVariables(CVySettings*) override {}
  void SetVariablesDefault() override {}

private:
  int* m_destroyed;
};

// A document with nothing but its developer API object.
class Document : public CVyDocument
{
public:
  // Keeps the pointer without owning it; null is allowed and is then what GetVyAPI returns.
  explicit Document(CVyAPI* api = nullptr) : m_api(api) {}
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return m_api; }
  short GetVyNumber() const override { return 0; }
  // Counts as valid although its database, view and window are null, so code that uses those must
  // check them itself.
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}

private:
  CVyAPI* m_api;
};
using StaticDocument = OdStaticRxObject<Document>;

// Has no current or fixed profile and drops reactors, so none is ever notified.
class ProfileManager : public CVyProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return nullptr; }
  CVyProfile* ProfileGetFixed() override { return nullptr; }
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(L"R21"); }
};

// A host that records the other areas' steps and what the hub handed it.
class RecordingHost : public CVySystemServicesHost
{
public:
  // Reads count, which works because count is declared before switches and members are initialised
  // in declaration order. Keep that order.
  RecordingHost() : switches(count, nullptr, QStringList{QStringLiteral("noru")}) {}

  const CVyStartupSwitches* GetStartupSwitches() const override { return &switches; }
  bool IsActiveX() const override { return activeX; }
  CVyMainFrame* GetMainFrame() override { return mainFrame; }
  bool HasCommandWindow() override { return commandWindow; }
  CVyDocument* GetCommandWindowDocument() override { return commandWindowDocument; }
  void AddPrompt(const CVyString& text, CVyDocument* document) override
  {
    // The same prompt is kept twice: as tagged text in events, and with its document in prompts.
    events.push_back("window:" + text.toQString().toStdString());
    prompts.emplace_back(text, document);
  }
  CVyHostAppServices* CreateHostAppServices() override
  {
    // Null unless the test opts in, so the hub can also be run with no host services.
    if (!withHostServices)
      return nullptr;
    // Detach passes the reference to the caller; otherwise the smart pointer would release the
    // object on return. The object counts its destruction in this host, so the host must live
    // longer.
    return OdRxObjectImpl<HostServices>::createObject(&hostServicesDestroyed).detach();
  }
  CVyProfileManager* GetProfileManager() override { return profileManager; }
  CVyAPI* GetApplicationAPI() override { return applicationAPI; }
  void SaveScaleList(const CVyString& path) override { savedScaleLists.push_back(path.toQString()); }
  bool LoadFontConfig() override { return fontConfigLoads; }
  bool RunPrintConfigImport() override { return printConfigImportRuns; }
  void RunStep(CVyHubStep step) override
  {
    // Noted before the callback runs, so a step that the callback itself triggers is listed after
    // this one.
    steps.emplace_back(CVyHubStepName(step));
    // Looked up with find so that a step without a callback adds no empty entry to the map.
    auto it = onStep.find(step);
    if (it != onStep.end())
      it->second();
  }

  int count = 1;
  CVyStartupSwitches switches;
  bool activeX = false;
  noru::test::FakeMainFrame* mainFrame = nullptr;
  bool commandWindow = false;
  CVyDocument* commandWindowDocument = nullptr;
  bool withHostServices = false;
  // Goes up once for each created host services object that is destroyed; still 0 while the hub
  // holds its first one.
  int hostServicesDestroyed = 0;
  CVyProfileManager* profileManager = nullptr;
  CVyAPI* applicationAPI = nullptr;
  bool fontConfigLoads = true;
  bool printConfigImportRuns = false;
  // Lets a test act in the middle of the hub's sequence, for example to change a field here before
  // the next step. An entry must hold a callable function, as it is called unchecked.
  std::map<CVyHubStep, std::function<void()>> onStep;

  std::vector<std::string> steps;
  std::vector<std::string> events;
  std::vector<std::pair<CVyString, CVyDocument*>> prompts;
  QStringList savedScaleLists;
};
} // namespace noru::test::services
