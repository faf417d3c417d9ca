#pragma once

#include <map>
#include <mutex>

#include <QString>

#include "cvysecurity.h"
#include "cvystring.h"

// SECURELOAD and TRUSTEDPATHS as the security service reads them on every call. The variables
// belong to the host application services: the default reads their current values there, so a
// change is seen at the next call; without host services only the trusted folders load.
class CVySecurityVariables
{
public:
  virtual ~CVySecurityVariables() = default;
  // 0 loads everything, 1 asks about files outside the trusted folders, 2 trusted folders only.
  virtual short getSECURELOAD() const;
  // Folders separated by ";"; an entry ending in "/..." or "\..." also covers every folder below.
  virtual CVyString getTRUSTEDPATHS() const;
};

// Decides whether an executable file (module, add-in, script) may be loaded. Files are judged by
// where they really are: links and relative parts are resolved, and folders are compared exactly
// (case matters on Linux). The program's folder tree and the application-data tree are always
// trusted; the application-data tree is the user's data folder (CVyUserDataFolder). Where no question can be put to the user (automated run, hidden start, no host
// services yet, off the main thread), a file outside the trusted folders is refused.
class CVySecurityImpl : public CVySecurity
{
public:
  CVySecurityImpl();
  ~CVySecurityImpl() override;

  bool IsPathTrusted(const CVyString& path) override;
  QString WhyUntrusted(const CVyString& path) override;
  // Whether the file lies in a trusted folder, with nobody else able to change it or any folder
  // between it and that trusted folder.
  bool VerifyPath(const CVyString& path) const;
  QString GetAppDataPath() const;

  // Not owned; null returns to the defaults.
  void SetVariables(const CVySecurityVariables* variables);

  // The file a path stands for: a bare name lies in the program's folder, anything else is taken
  // against the current folder; links are resolved when the file exists.
  static QString ResolvePath(const CVyString& path);

private:
  // The trusted folder the file lies in (links resolved), empty when none holds it.
  QString TrustedRoot(const QString& file) const;
  // The first folder from the file's own up to root that someone else can change; empty when none.
  static QString FolderOthersCanChange(const QString& file, const QString& root);
  const CVySecurityVariables& variables() const;
  bool askUser(const QString& file);

  const CVySecurityVariables* m_variables = nullptr;
  std::mutex m_answersMutex;
  std::map<QString, bool> m_trustAnswers; // file -> the user's answer, for this run only
};
