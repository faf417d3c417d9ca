// The support paths, the file dialogs' folders and the security service use the application
// variables of the host services themselves: a value written through one is what the others read
// and what is saved with the other variables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "cvyinitialdirectories.h"
#include "cvysecurityimpl.h"
#include "cvytestutils.h"
#include "services/cvypathshost.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;

namespace
{
QString text(const OdString& value) { return CVyString(value).toQString(); }

class VariableConsumersTest : public HostVarsTest
{
protected:
  void SetUp() override
  {
    // SECURELOAD and TRUSTEDPATHS live in the machine-wide store: a private one.
    ASSERT_TRUE(m_machine.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine.path());
    ASSERT_TRUE(m_outside.isValid());
    HostVarsTest::SetUp();
  }

  QTemporaryDir m_machine;
  QTemporaryDir m_outside{QDir::tempPath() + QStringLiteral("/consumers-outside-XXXXXX")};
};

TEST_F(VariableConsumersTest, PathVariablesAreTheHostServicesOwn)
{
  CVyPathsHost* paths = GetVyPathsHost();
  struct Case
  {
    const char* name;
    QVariant written;
    QString (*stored)(const CVyHostAppServicesImpl&);
  };
  const Case cases[] = {
    {"LASTOPENFOLDER", "/drawings/site/",
     [](const CVyHostAppServicesImpl& h) { return text(h.getLASTOPENFOLDER()); }},
    {"LASTLISPFOLDER", "/lisp/", [](const CVyHostAppServicesImpl& h) { return text(h.getLASTLISPFOLDER()); }},
    {"XLOADPATH", "/xload", [](const CVyHostAppServicesImpl& h) { return text(h.getXLOADPATH()); }},
    {"FCTEMPLATE", "metric.dwt", [](const CVyHostAppServicesImpl& h) { return text(h.getFCTEMPLATE()); }},
    {"SAVENAME", "/drawings/a.dwg", [](const CVyHostAppServicesImpl& h) { return text(h.getSAVENAME()); }},
    {"REMEMBERFOLDERS", 0,
     [](const CVyHostAppServicesImpl& h) { return QString::number(h.getREMEMBERFOLDERS()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(paths->SetVariable(QLatin1String(c.name), c.written));
    EXPECT_EQ(c.stored(*host), c.written.toString());
  }

  // Written by the host services, read by the paths.
  host->setLASTINSERTFOLDER(OdString(L"/blocks/"));
  EXPECT_EQ(paths->GetVariable(QStringLiteral("lastinsertfolder")).toString(), QStringLiteral("/blocks/"));
  host->setSAVEFILEPATH(OdString(m_outside.path().toStdWString().c_str()));
  EXPECT_EQ(paths->GetVariable(QStringLiteral("SAVEFILEPATH")).toString(), m_outside.path());
}

TEST_F(VariableConsumersTest, AValueTheVariableRefusesLeavesTheStoredOne)
{
  CVyPathsHost* paths = GetVyPathsHost();
  EXPECT_FALSE(paths->SetVariable(QStringLiteral("REMEMBERFOLDERS"), 7));
  EXPECT_EQ(host->getREMEMBERFOLDERS(), 1);
  EXPECT_FALSE(paths->SetVariable(QStringLiteral("LANGUAGE"), 99));
  EXPECT_EQ(host->getLANGUAGE(), 0);
  // Not cut to fit the 16-bit variable (65536 would become 0, a valid value), nor read as 0.
  host->setREMEMBERFOLDERS(1);
  EXPECT_FALSE(paths->SetVariable(QStringLiteral("REMEMBERFOLDERS"), 65536));
  EXPECT_FALSE(paths->SetVariable(QStringLiteral("REMEMBERFOLDERS"), QStringLiteral("off")));
  EXPECT_EQ(host->getREMEMBERFOLDERS(), 1);
  EXPECT_FALSE(paths->SetVariable(QStringLiteral("NOSUCHVARIABLE"), 1));
  EXPECT_FALSE(paths->GetVariable(QStringLiteral("NOSUCHVARIABLE")).isValid());
}

TEST_F(VariableConsumersTest, AFolderPickedInADialogIsSavedWithTheOtherVariables)
{
  CVyInitialDirectories dirs;
  dirs.SetInitialDirPath(CVySystemServices::kSaveDrawing, CVyString(L"/projects/bridge/deck.dwg"));
  dirs.SetInitialDirPath(CVySystemServices::kScriptFile, CVyString(L"/scripts/run.scr"));

  MemorySettings settings;
  host->SaveVariables(&settings);
  const auto saved = [&](const wchar_t* key) {
    OdResBufPtr value = settings.stored(CVyString(key));
    return value.isNull() ? QStringLiteral("<none>") : CVyString(value->getString()).toQString();
  };
  EXPECT_EQ(saved(L"LASTSCRIPTFOLDER"), QStringLiteral("/scripts/"));
  EXPECT_EQ(text(host->getSAVENAME()), QStringLiteral("/projects/bridge/deck.dwg"));

  // A fresh host services object loads what was saved.
  auto loaded = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  loaded->LoadVariables(&settings);
  EXPECT_EQ(text(loaded->getLASTSCRIPTFOLDER()), QStringLiteral("/scripts/"));
}

TEST_F(VariableConsumersTest, SecurityReadsTheCurrentHostVariables)
{
  CVySecurityImpl security; // no variables of its own: the host services' ones
  const QString file = QDir(m_outside.path()).filePath(QStringLiteral("tool.tx"));
  QFile(file).open(QIODevice::WriteOnly);
  const CVyString path(file);
  CVyTestUtils::SetATFMode(true); // no question may be put

  host->setSECURELOAD(2);
  EXPECT_FALSE(security.IsPathTrusted(path));
  host->setSECURELOAD(0);
  EXPECT_TRUE(security.IsPathTrusted(path));

  host->setSECURELOAD(2);
  host->setTRUSTEDPATHS(OdString(m_outside.path().toStdWString().c_str()));
  EXPECT_TRUE(security.IsPathTrusted(path));
  host->setTRUSTEDPATHS(OdString());
  EXPECT_FALSE(security.IsPathTrusted(path));
  CVyTestUtils::SetATFMode(false);

  // Without host services only the trusted folders load, whatever was set before.
  hub.host = nullptr;
  EXPECT_FALSE(security.IsPathTrusted(path));
}
} // namespace
