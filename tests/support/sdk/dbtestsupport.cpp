/*
 * Gives the test drawing class an undoable value and runs the SDK's start and stop around a suite.
 */
#include "support/sdk/dbtestsupport.h"

#include "DbFiler.h"

namespace noru::test
{
ODRX_CONS_DEFINE_MEMBERS(TestDatabase, OdDbDatabase, NEWOBJ_CONSTR)

void TestDatabase::setValue(OdInt32 value)
{
  if (value == m_value)
    return;
  // Needed before the undo filer is used and the value changes.
  assertWriteEnabled(false, true);
  if (OdDbDwgFiler* filer = undoFiler()) {
    filer->wrClassTag(OdDbDatabase::desc());
    filer->wrInt16(kValueRecord);
    filer->wrInt32(m_value);
  }
  m_value = value;
}

// With 5 replaced by 7, the record holds 4100 and then 5; undo reads both and stores 5 through
// setValue.
void TestDatabase::applyPartialUndo(OdDbDwgFiler* pFiler, OdRxClass* pClass)
{
  const OdUInt64 start = pFiler->tell();
  const OdInt16 id = pFiler->rdInt16();
  if (pClass == OdDbDatabase::desc() && id == kValueRecord) {
    ++ownRecordsApplied;
    setValue(pFiler->rdInt32());
    return;
  }
  // The id is already read, so the base class needs the position put back.
  pFiler->seek(static_cast<OdInt64>(start));
  OdDbDatabase::applyPartialUndo(pFiler, pClass);
}

namespace
{
OdStaticRxObject<OdRxSystemServices> g_services;
OdStaticRxObject<TestHostServices> g_host;
} // namespace

void DbTest::SetUpTestSuite()
{
  odInitialize(&g_services);
  TestDatabase::rxInit();
}

void DbTest::TearDownTestSuite()
{
  TestDatabase::rxUninit();
  odUninitialize();
}

OdDbHostAppServices& DbTest::host() { return g_host; }

OdDbDatabasePtr DbTest::newDrawing() { return g_host.createDatabase(true, OdDb::kEnglish); }
} // namespace noru::test
