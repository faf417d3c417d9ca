// The plain callbacks: new drawings with or without their default content, the drawing class
// found by its name, the AEC warning and other warnings, and what the password question answers.
#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbLayout.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "readfiletest.h"

namespace noru::test::hostservices
{
namespace
{
// Keeps the warnings that reach the library's text warning.
class WarningHost : public CVyHostAppServicesImpl
{
public:
  QStringList warnings;
  using CVyHostAppServicesImpl::warning;
  void warning(const char*, const OdString& message) override { warnings << CVyString(message).toQString(); }
};

OdError txError(int kind, const char* appName)
{
  OdError error(eTxError);
  error.setContext(kind, OdString(QString::fromLatin1(appName).toStdWString().c_str()));
  return error;
}
} // namespace

TEST_F(HostVarsTest, NewDrawingsGetATableStyleOnlyWithTheirDefaultContent)
{
  OdDbDatabasePtr full = host->createDatabase(true);
  EXPECT_FALSE(full->getCTABLESTYLE().isNull());
  EXPECT_FALSE(full->hasUndo());
  OdDbDatabasePtr empty = host->createDatabase(false);
  EXPECT_TRUE(empty->getCTABLESTYLE().isNull());
  // Without the program's drawing class registered, the library's class serves.
  EXPECT_EQ(host->databaseClass(), OdDbDatabase::desc());
  EXPECT_EQ(full->isA(), OdDbDatabase::desc());
}

TEST_F(HostVarsTest, AecWarningsOfKindOneGetTheUpgradeTextAndOthersTheirDescription)
{
  OdSmartPtr<WarningHost> warner = OdRxObjectImpl<WarningHost>::createObject();
  warner->warning(txError(1, "aecbase"));
  ASSERT_EQ(warner->warnings.size(), 1);
  EXPECT_TRUE(warner->warnings[0].contains("earlier version")) << warner->warnings[0].toStdString();
  EXPECT_FALSE(warner->warnings[0].contains("Autodesk"));

  warner->warnings.clear();
  warner->warning(txError(2, "AecBase"));
  EXPECT_TRUE(warner->warnings.isEmpty());

  warner->warning(txError(1, "OtherApp"));
  warner->warning(OdError(eInvalidDrawing));
  EXPECT_EQ(warner->warnings,
            (QStringList{CVyString(txError(1, "OtherApp").description()).toQString(),
                         CVyString(OdError(eInvalidDrawing).description()).toQString()}));
}

TEST_F(HostVarsTest, NoPasswordIsEverSupplied)
{
  OdPassword password;
  EXPECT_FALSE(host->getPassword(OdString(L"/drawings/locked.dwg"), false, password));
  EXPECT_TRUE(password.isEmpty());
}
} // namespace noru::test::hostservices

namespace noru::test::hostservices
{
namespace
{
void addLayout(OdDbDatabase* db, const OdString& key, const OdString& name)
{
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite));
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(name);
  layouts->setAt(key, layout);
}
} // namespace

TEST_F(HostVarsTest, LayoutNamesMustDifferExactly)
{
  OdDbDatabasePtr db = host->createDatabase(true);
  EXPECT_TRUE(host->CheckLayoutNames(db));
  addLayout(db, OdString(L"second"), OdString(L"layout1"));
  EXPECT_TRUE(host->CheckLayoutNames(db)) << "names differing in letter case are different";
  addLayout(db, OdString(L"third"), OdString(L"Model"));
  EXPECT_FALSE(host->CheckLayoutNames(db));
}
} // namespace noru::test::hostservices
