#pragma once

#include <memory>

#include <QString>
#include <QVariant>

#include "cvystring.h"

class CVySettings;
class CVySystemFilesImpl;
class QTemporaryFile;

// What the support paths, the initial folders of file dialogs and the icon handler need of the
// rest of the program: application variables, the profiles, the settings migration, the hub's
// file search and temporary-folder lock, and the application-data progress. Parts of the program
// that are not there yet are answered here with working defaults; the program installs a host
// that forwards to the real services once they exist (SetVyPathsHost).
class CVyPathsHost
{
public:
  // The categories of an ongoing migration from an earlier version; all off otherwise.
  struct MigrationSettings
  {
    bool drawingSupportFolders = false;
    bool systemFolders = false;
    bool printStyles = false;
    bool printSettings = false;
  };

  CVyPathsHost();
  virtual ~CVyPathsHost();

  // Application variables by name (LANGUAGE, REMEMBERFOLDERS, SAVEFILEPATH, LOGFILEPATH, XLOADPATH,
  // MYDOCUMENTSPREFIX, FCTEMPLATE, SAVENAME and the LAST...FOLDER variables). The default host reads
  // and writes them in the hub's host application services, so that they are saved with the other
  // variables; only while there are none it keeps them in memory, starting from the variables'
  // defaults. An unknown name reads as invalid; a write answers whether the value was stored (the
  // variable's rule may refuse it).
  virtual QVariant GetVariable(const QString& name) const;
  virtual bool SetVariable(const QString& name, const QVariant& value);

  // The current profile's support paths; null while no profile is current.
  virtual CVySystemFilesImpl* GetCurrentSystemFiles() const;
  virtual bool HasCurrentProfile() const;
  // The settings store of the fixed profile; null without one.
  virtual CVySettings* GetFixedProfileSettings() const;
  // The version folder names of this and of the earlier program version (empty when none).
  virtual CVyString GetUserVersion() const;
  virtual CVyString GetPreviousUserVersion() const;
  // The System preference page of the current profile.
  virtual CVyString GetHelpFileName() const;
  virtual int GetUseDefaultFileLocationSetting() const;
  virtual MigrationSettings GetMigrationSettings() const;

  // The language's folder name followed by a separator; id 0 is the system language, null the
  // current LANGUAGE. Empty for an id the language manager does not know.
  virtual CVyString GetLanguageFolder(const int* id) const;

  // The hub's file search (hint as the SDK's find-file hints); empty when nothing is found.
  virtual CVyString FindFile(const CVyString& name, int hint) const;
  // Moves the hub's lock file into the folder.
  virtual void LockTempFolder(const CVyString& folder);

  // The application-data progress of the path builder; the default host hands it to the installed
  // CVyAppDataProgress, and to nothing while none is installed.
  virtual void ProgressStart(int steps);
  virtual void ProgressStep();
  virtual void ProgressFinish();

  // The lock file that the default LockTempFolder keeps (null before the first call).
  const QTemporaryFile* lockFile() const { return m_lockFile.get(); }

private:
  QVariantMap m_variables;
  std::unique_ptr<QTemporaryFile> m_lockFile;
};

// Where the path builder's progress goes: the application-data progress dialog lives in a higher
// area, which installs it for as long as the application runs. Nothing is shown while none is
// installed.
class CVyAppDataProgress
{
public:
  virtual ~CVyAppDataProgress();
  virtual void Start(int steps) = 0;
  virtual void Step() = 0;
  virtual void Finish() = 0;
};

// Not owned; null removes it.
void SetVyAppDataProgress(CVyAppDataProgress* progress);
CVyAppDataProgress* GetVyAppDataProgress();

// Installs a progress for its lifetime and puts the earlier one back.
class CVyAppDataProgressScope
{
public:
  explicit CVyAppDataProgressScope(CVyAppDataProgress* progress);
  ~CVyAppDataProgressScope();
  CVyAppDataProgressScope(const CVyAppDataProgressScope&) = delete;
  CVyAppDataProgressScope& operator=(const CVyAppDataProgressScope&) = delete;

private:
  CVyAppDataProgress* m_previous;
};

// The installed host; a default one while none is installed. The caller keeps ownership and
// installs null before destroying it.
void SetVyPathsHost(CVyPathsHost* host);
CVyPathsHost* GetVyPathsHost();
// The installed host itself, null when none is (the previous one of a host installing its own).
CVyPathsHost* InstalledVyPathsHost();
