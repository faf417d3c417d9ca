#pragma once

#include <utility>
#include <vector>

#include "cvyappinfo.h"
#include "cvyexecutioncontext.h"

class CVyDocument;

// One add-in application as the registry keeps it (CVyApplicationsImpl creates, owns and
// deletes every record). Main thread only.
class CVyAppInfoImpl : public CVyAppInfo
{
public:
  explicit CVyAppInfoImpl(const CVyString& path);
  ~CVyAppInfoImpl() override;

  _ApplicationType GetType() const override { return m_type; }
  void SetType(_ApplicationType type) override { m_type = type; }
  int GetLoadReasons() const override { return m_loadReasons; }
  void SetLoadReasons(int reasons) override { m_loadReasons = reasons; }
  const CVyString& GetFileName() const override { return m_fileName; }
  void SetFileName(const CVyString& fileName) override;
  const CVyString& GetAppName() const override { return m_appName; }
  void SetAppName(const CVyString& name) override { m_appName = name; }
  const CVyString& GetAppDesc() const override { return m_appDesc; }
  void SetAppDesc(const CVyString& description) override { m_appDesc = description; }
  void SetManaged(bool managed) override { m_managed = managed; }
  bool IsManaged() const override { return m_managed; }
  bool Load(CVySettings* settings, const CVyString& group) override;
  bool Save(CVySettings* settings, const CVyString& group) override;
  void SetGlobalCommandNames(const std::vector<CVyString>& names) override { m_globalCommandNames = names; }
  void GetGlobalCommandNames(std::vector<CVyString>& names) const override { names = m_globalCommandNames; }
  void SetLocalCommandNames(const std::vector<CVyString>& names) override { m_localCommandNames = names; }
  void GetLocalCommandNames(std::vector<CVyString>& names) const override { names = m_localCommandNames; }
  void SetGroupNames(const std::vector<CVyString>& names) override { m_groupNames = names; }
  void GetGroupNames(std::vector<CVyString>& names) const override { names = m_groupNames; }
  _Status GetStatus() const override { return m_status; }
  void SetStatus(_Status status) override { m_status = status; }
  int GetLoadOrderIndex() const override;
  bool Load(CVyDocument* document) override;
  bool Unload(CVyDocument* document) override;

  // Kind words: 8 "TX", 4 "DLL", 2 "LISP", else empty; and back (exact words, else 0).
  static CVyString ConvertApplicationType(_ApplicationType type);
  static _ApplicationType ConvertApplicationType(const CVyString& word);
  // The word of one reason bit (empty for 0, 64 or a combination); and back (unknown words,
  // also ones differing only in case, give kReasonDisable).
  static CVyString ConvertLoadReasons(_LoadReasons reason);
  static _LoadReasons ConvertLoadReasons(const CVyString& word);

  static CVyString GetAppNameKey() { return L"Name"; }
  static CVyString GetFileNameKey() { return L"File"; }
  static CVyString GetAppDescKey() { return L"Description"; }
  static CVyString GetTypeKey() { return L"Type"; }
  static CVyString GetManagedKey() { return L"Managed"; }
  static CVyString GetReasonsKey() { return L"Reasons"; }
  static CVyString GetGroupNameKey() { return L"Group"; }
  static CVyString GetCommandNameKey() { return L"Commands"; }
  static CVyString GetGlobalNameKey() { return L"GlobalName"; }
  static CVyString GetLocalNameKey() { return L"LocalName"; }
  static CVyString GetVrxAPIVersion(const CVyString& fileName);

  // The pending LISP loads (file, document), in order; documents are not owned.
  using LispLoad = std::pair<CVyString, CVyDocument*>;
  static const std::vector<LispLoad>& QueuedLispLoads();
  // A closing document's pending loads must never reach it.
  static void DropQueuedLispLoads(CVyDocument* document);
  // Loads every queued file into its document, empties the queue and answers the last result
  // code (5100 when the queue was empty).
  static int RunQueuedLispLoads();

  static int s_iRunningLoadOrderIndex;

private:
  void assignLoadOrderIndex();
  bool loadLisp(CVyDocument* document);
  bool loadDll(CVyDocument* document);
  bool loadTx(CVyDocument* document);

  _ApplicationType m_type = kAppTypeNone;
  int m_loadReasons = kReasonLoad;
  CVyString m_appName;
  CVyString m_fileName;
  CVyString m_appDesc;
  std::vector<CVyString> m_groupNames;
  std::vector<CVyString> m_globalCommandNames;
  std::vector<CVyString> m_localCommandNames;
  _Status m_status = kStatusNotLoaded;
  bool m_managed = false;
  int m_loadOrderIndex = -1;
};

// The execution context in which queued LISP loads run, started after the active context.
class CVyLISPExecutionContextImpl : public CVyExecutionContext
{
public:
  CVyLISPExecutionContextImpl(CVyDocument* document, int type);

  CVyExpressionParser* GetVyExpressionParser() override { return m_parser; }
  // Loads every queued file; the answer's type code is the last result code.
  OdResBufPtr Run(CVyExpressionParser* parser) override;
  int GetExecutionMode() const override { return 2; }
  void SetExecutionMode(int) override {}

private:
  CVyDocument* m_document;
  CVyExpressionParser* m_parser = nullptr;
};
