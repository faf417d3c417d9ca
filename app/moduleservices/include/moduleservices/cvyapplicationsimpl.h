#pragma once

#include <string>
#include <utility>

#include <QString>
#include <vector>

#include "cvyapplications.h"
#include "cvydocumentmanager.h"
#include "cvyprofilemanager.h"
#include "moduleservices/cvyciprecorders.h"

class CVyAppInfoImpl;
class CVyDatabase;
class CVySettings;

// Which record was loaded or registered for which document, in order. A pair may carry a null
// document; documents are not owned.
class App2DocMapping
{
public:
  using Pair = std::pair<CVyDocument*, CVyAppInfoImpl*>;

  void add(CVyDocument* document, CVyAppInfoImpl* app) { m_pairs.emplace_back(document, app); }
  bool contains(CVyDocument* document, CVyAppInfoImpl* app) const;
  // The first equal pair.
  void remove(CVyDocument* document, CVyAppInfoImpl* app);
  std::vector<CVyAppInfoImpl*> findAppsByDoc(CVyDocument* document) const;
  std::vector<CVyDocument*> findDocsByApp(CVyAppInfoImpl* app) const;
  void removeApp(CVyAppInfoImpl* app);
  void removeDoc(CVyDocument* document);
  void clear() { m_pairs.clear(); }
  const std::vector<Pair>& pairs() const { return m_pairs; }

private:
  std::vector<Pair> m_pairs;
};

// The one registry of loadable add-in applications: keeps the records in registration order,
// loads and unloads them on request, by load reason at document start-up and around profile
// changes, and stores the list in the active profile. Main thread only.
class CVyApplicationsImpl : public CVyApplications,
                            public CVyProfileManagerReactor,
                            public CVyDocumentManagerReactor
{
public:
  // Masks of kinds and reasons (CVyAppInfo's bits).
  enum
  {
    kAllKinds = 15,
    kAllButExtendedApi = 14,
    kLispAndDll = 6,
    kAllReasons = 63
  };

  CVyApplicationsImpl();
  ~CVyApplicationsImpl() override;
  CVyApplicationsImpl(const CVyApplicationsImpl&) = delete;
  CVyApplicationsImpl& operator=(const CVyApplicationsImpl&) = delete;

  // CVyApplications.
  void GetStartupSuite(std::vector<CVyAppInfo*>& apps) override;
  void GetApplicationsByDocument(CVyDocument* document, std::vector<CVyAppInfo*>& apps) override;
  void GetExtendedApiModules(std::vector<CVyAppInfo*>& apps) override;
  CVyAppInfo* LoadApplication(CVyDocument* document, const CVyString& name) override;
  bool UnloadApplication(CVyDocument* document, const CVyString& name) override;
  CVyAppInfo* FindApplication(const CVyString& name) override;
  int GetAppCount() const override { return static_cast<int>(m_apps.size()); }
  CVyAppInfo* GetAppInfo(int index) override;
  CVyString FormatsFilterString() override;
  CVyString DefaultFormat() override { return L"lsp"; }
  CVyString FileDescription(const CVyString& fileName) override;
  CVyAppInfo* CreateAppInfo(const CVyString& fileName) override;

  CVyAppInfoImpl* Add(const CVyString& path, CVyDocument* document = nullptr);
  void Remove(CVyAppInfo* app, CVyDocument* document = nullptr);
  void RemoveAll(int reasonMask);
  void RemoveAllUnloaded(int reasonMask);
  void Clear();

  void Initialize() { m_initialized = true; }
  void Uninitialize();
  bool IsInitialized() const { return m_initialized; }

  void LoadModules(CVyDocument* document, int kindMask, int reasonMask);
  void UnloadModules(CVyDocument* document, int kindMask, int reasonMask);

  // The list in a profile's settings, under key ("/Applications", then "/ItemN"). Always true.
  bool Load(CVySettings* settings, const CVyString& key);
  bool Save(CVySettings* settings, const CVyString& key);
  static CVyString GetKeyName() { return L"/Applications"; }

  // Registers the SDK extension modules listed in "startup.rx" (found by the hub's search).
  void LoadStartupRx(CVyDatabase* database);
  // Registers the extended API modules listed in "acad.rx"; also in a hidden start.
  void LoadAcadRx(CVyDatabase* database);
  // A document's start-up, in order: the LISP engine's own start-up, the start-up suite's LISP
  // files, the start-up lists' SDK modules, the suite's add-in libraries, the drawing's LSPALOAD
  // file (only from a trusted folder), the start-up script (first document only) and the menu
  // LISP files. A hidden start runs only the script.
  void ExecuteDocumentStartup(CVyDocument* document);
  // Loads the menu LISP file beside each customisation group's file, where there is one.
  void LoadMNL(CVyDocument* document);

  // Null without a usage-statistics service; otherwise added to it and started first.
  CVyCIPPluginRecorder* GetPluginRecorder();

  void OnDocumentCreated(CVyDocument*) {}
  void OnDocumentToBeDestroyed(CVyDocument* document);

  const App2DocMapping& Mapping() const { return m_mapping; }

  // Profile events.
  void currentProfileWillChange(const CVyString& name) override;
  void currentProfileChanged(const CVyString& name) override;
  void currentProfileWillBeReset(const CVyString& name) override;
  void currentProfileReset(const CVyString& name) override;
  void currentProfileWillBeSaved(const CVyString& name, CVySettings* settings) override;
  void currentProfileWillBeLoaded(const CVyString& name, CVySettings* settings) override;

  // Document events.
  void DocumentCreated(CVyDocument* document) override;
  void DocumentToBeDestroyed(CVyDocument* document) override;
  void DocumentDestroyed(CVyDocument* document, const CVyString& fileName) override;

  // The hub owns the registry; the reactor lists do not.
  void addRef() override {}
  void release() override {}

  // Orders records by their load order index; records not loaded (-1) come first.
  static bool applicationCompare(const CVyAppInfo* a, const CVyAppInfo* b);

protected:
  // One record's unload by UnloadModules.
  virtual void UnloadRecord(CVyAppInfoImpl* app, CVyDocument* document);

private:
  void updateMapping(CVyDocument* document, CVyAppInfoImpl* app);
  void removeRecord(CVyAppInfoImpl* app);
  bool owns(const CVyAppInfo* app) const;
  void forEachDocument(int kindMask, bool load);
  void startPluginRecorder();
  void loadRxList(CVyDatabase* database, const wchar_t* listName, const wchar_t* extension, int kind);
  void loadLSPALOAD(CVyDocument* document);
  void runQueuedLoadsLater();
  static void reportFailedLater(const CVyString& fileName);
  void startScript(CVyDocument* document);

  std::vector<CVyAppInfoImpl*> m_apps;
  App2DocMapping m_mapping;
  bool m_initialized = false;
  CVyCIPPluginRecorder m_pluginRecorder;
  bool m_pluginRecorderAdded = false;
};

// The LISP expression that loads a file: (load "FILE"), each backslash and double quote of the
// name escaped, so that the name is one string and nothing else is evaluated.
std::wstring VyLispLoadExpression(const QString& file);
// The menu LISP file of a customisation group's file: its folder, its name up to the first ".",
// and ".mnl", in forward slashes. Empty for an empty name.
QString VyMenuLispFile(const QString& groupFile);
