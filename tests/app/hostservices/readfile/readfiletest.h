#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include "DbAuditInfo.h"
#include "Editor.h"
#include "OdError.h"
#include "support/hostservices/vartestsupport.h"

namespace noru::test::hostservices
{
// The hub of an open: message boxes recorded ("caption|text|style") and answered with `answer`
// for the recovery question, audit lines and written texts recorded.
class ReadHub : public VarTestHub
{
public:
  int answer = 6;
  QStringList auditLines;

  int MessageBox(const CVyString& text, const CVyString& caption, unsigned int flags) override
  {
    VarTestHub::MessageBox(text, caption, flags);
    return flags == 52 ? answer : 1;
  }
  void AuditPrintReport(OdDbAuditInfo*, const CVyString& text) const override
  {
    const_cast<ReadHub*>(this)->auditLines << text.toQString();
  }
};

// Host services whose library read can be made to fail with an error code, and whose recovery
// reports two audit lines and gives a drawing (or, with recoverFails, nothing).
class ScriptedHost : public CVyHostAppServicesImpl
{
public:
  int readError = 0;
  bool recoverFails = false;
  OdDb::DwgVersion recoveredVersion = OdDb::kDHL_CURRENT;
  int recoveries = 0;

protected:
  OdDbDatabasePtr readWithLibrary(const OdString& fileName, bool cp, bool partial) override
  {
    if (readError)
      throw OdError(static_cast<OdResult>(readError));
    return CVyHostAppServicesImpl::readWithLibrary(fileName, cp, partial);
  }
  OdDbDatabasePtr recoverWithLibrary(const OdString&, OdDbAuditInfo* info, const OdPassword&) override
  {
    ++recoveries;
    if (info) {
      info->printInfo(OdString(L"Auditing Header"));
      info->printError(OdString(L"AcDbLine(2A)"), OdString(L"Layer 0"), OdString(L"invalid"), OdString(L"set to 0"));
    }
    if (recoverFails)
      throw OdError(eDwgNotRecoverable);
    OdDbDatabasePtr db = createDatabase(true);
    db->setOriginalFileVersion(recoveredVersion);
    return db;
  }
};

// Records the open notifications ("begin NAME", "end NAME").
class OpenRecorder : public OdEditorReactor
{
public:
  QStringList events;
  void beginDwgOpen(const OdString& fileName) override
  {
    events << QStringLiteral("begin ") + CVyString(fileName).toQString();
  }
  void endDwgOpen(const OdString& fileName) override
  {
    events << QStringLiteral("end ") + CVyString(fileName).toQString();
  }
};

class ReadFileTest : public HostVarsTest
{
protected:
  void SetUp() override;
  void TearDown() override;

  // A drawing file in the test's folder: a DXF of a new drawing unless other bytes are given.
  QString drawingFile(const QString& name, const QByteArray& bytes = QByteArray());

  ReadHub readHub;
  OdSmartPtr<ScriptedHost> scripted;
  OdSmartPtr<OpenRecorder> opens;
  QTemporaryDir folder;
};
} // namespace noru::test::hostservices
