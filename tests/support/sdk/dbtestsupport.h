#pragma once

#include <gtest/gtest.h>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "RxInit.h"
#include "RxSystemServices.h"
#include "StaticRxObject.h"

namespace noru::test
{
// A drawing class of the application's kind: keeps one value of its own and restores it from
// partial-undo records (id 4100 under the database's class tag), as the program's database does.
class TestDatabase : public OdDbDatabase
{
  ODRX_DECLARE_MEMBERS(TestDatabase);

public:
  static constexpr OdInt16 kValueRecord = 4100;

  OdInt32 value() const { return m_value; }
  // Records the value it replaces, then stores the new one.
  void setValue(OdInt32 value);
  void applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass) override;
  int ownRecordsApplied = 0;

private:
  OdInt32 m_value = 0;
};

// Host services whose drawings are TestDatabase objects.
class TestHostServices : public OdDbHostAppServices
{
public:
  OdRxClass* databaseClass() const override { return TestDatabase::desc(); }
};

// Starts the SDK for a suite, with the application's drawing class registered.
class DbTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  static OdDbHostAppServices& host();
  // A new imperial drawing of the application's class.
  static OdDbDatabasePtr newDrawing();
};
} // namespace noru::test
