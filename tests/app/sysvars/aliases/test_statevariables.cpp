// The run-time state, product, folder and workspace variables of the host services: every row as
// the variable table, the registration by name and the loading and saving treat it.
#include <functional>
#include <map>
#include <string>

#include "DbSysVarDict.h"
#include "support/sysvars/changetestsupport.h"
#include "cvyresbufvariant.h"
#include "sysvars/cvyvariableimpl.h"
#include "sysvars/cvyvariablerule.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
struct Rule
{
  bool any;
  double lo;
  double hi;
};

Rule any() { return {true, 0.0, 0.0}; }

Rule range(double lo, double hi) { return {false, lo, hi}; }

struct ExpectedRow
{
  const char* name;
  int id;
  const char* type;
  CVyResBufVariant defaultValue;
  Rule rule;
  CVyVarStore store;
  bool readOnly;
  bool specialGet;
  bool specialSet;
};

// What the variable table says of a row, and the row's getter as a resbuf.
struct TableRow
{
  int id;
  std::string type;
  OdResBufPtr defaultValue;
  CVyVariableRule rule;
  CVyVarStore store;
  int flags;
  std::function<OdResBufPtr(CVyHostAppServicesImpl&)> read;
};

std::map<std::string, TableRow> variableTable()
{
  std::map<std::string, TableRow> rows;
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  rows[#NAME] = TableRow{                                        \
    ID,                                                          \
    #TYPE,                                                       \
    CVyVariableImpl::ToVariant(TYPE(DEFAULT)).GetResBuf(),       \
    RULE,                                                        \
    CVyVarStore::STORE,                                          \
    FLAGS,                                                       \
    [](CVyHostAppServicesImpl& host) { return CVyVariableImpl::ToVariant(host.get##NAME()).GetResBuf(); }};
#include "cvyappvariables.def"
  return rows;
}

const ExpectedRow kRows[] = {
  {"ACADPREFIX", 4430, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true,
   false},
  {"ACADVER", 4431, "OdString", CVyResBufVariant(OdString(L"17.0")), any(), CVyVarStore::FIXED, true, false,
   false},
  {"ACTDB", 4432, "short", CVyResBufVariant(short(-1)), any(), CVyVarStore::FIXED, true, true, true},
  {"BLOCKEDITOR", 4433, "short", CVyResBufVariant(short(0)), any(), CVyVarStore::FIXED, true, false, false},
  {"CLEANSCREENSTATE", 4434, "short", CVyResBufVariant(short(0)), any(), CVyVarStore::FIXED, true, true,
   false},
  {"CPROFILE", 4435, "OdString", CVyResBufVariant(OdString(L"<<Unnamed Profile>>")), any(),
   CVyVarStore::FIXED, true, true, false},
  {"CONSTRAINTRELAX", 4436, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"PARAMETERSSTATUS", 4437, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   false, false},
  {"ENTERPRISEMENU", 4438, "OdString", CVyResBufVariant(OdString(L".")), any(), CVyVarStore::FIXED, true,
   false, false},
  {"ERSTATE", 4439, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false, false},
  {"FCVERSION", 4440, "OdString", CVyResBufVariant(OdString(L"8.00")), any(), CVyVarStore::FIXED, true, false,
   false},
  {"FULLOPEN", 4441, "short", CVyResBufVariant(short(0)), any(), CVyVarStore::FIXED, true, false, false},
  {"LASTPROMPT", 4442, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, false,
   false},
  {"LIGHTLISTSTATE", 4443, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"LOCALE", 4444, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true, false},
  {"MEMORYSIZE", 4445, "int", CVyResBufVariant(int(0)), any(), CVyVarStore::FIXED, true, true, false},
  {"MYDOCUMENTSPREFIX", 4446, "OdString", CVyResBufVariant(OdString(L"pathname")), any(), CVyVarStore::FIXED,
   true, true, false},
  {"OPMSTATE", 4447, "short", CVyResBufVariant(short(0)), range(0, 2), CVyVarStore::FIXED, true, true, false},
  {"CLOUDSTORAGESTATE", 4448, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   true, false},
  {"COMMENTSPALETTESTATE", 4449, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   true, false},
  {"DRAWINGCOMPARESTATE", 4450, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   true, false},
  {"PFACEVMAX", 4451, "short", CVyResBufVariant(short(4)), any(), CVyVarStore::FIXED, true, false, false},
  {"PLATFORM", 4452, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true, false},
  {"POPUPS", 4453, "short", CVyResBufVariant(short(1)), any(), CVyVarStore::FIXED, true, false, false},
  {"REFEDITNAME", 4454, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true,
   true},
  {"BEDITNAME", 4455, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true, true},
  {"ROAMABLEROOTPREFIX", 4456, "OdString", CVyResBufVariant(OdString(L"pathname")), any(), CVyVarStore::FIXED,
   true, true, false},
  {"SAVEFILE", 4457, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, false, false},
  {"SAVENAME", 4458, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, false, false},
  {"SCREENSIZE", 4459, "OdGePoint2d", CVyResBufVariant(OdGePoint2d(0.0, 0.0)), any(), CVyVarStore::FIXED,
   true, true, false},
  {"SCREENBOXES", 4461, "short", CVyResBufVariant(short(0)), any(), CVyVarStore::FIXED, true, false, false},
  {"SCREENMODE", 4462, "short", CVyResBufVariant(short(3)), any(), CVyVarStore::FIXED, true, false, false},
  {"SSFOUND", 4463, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true, false},
  {"TEMPPREFIX", 4464, "OdString", CVyResBufVariant(OdString(L"pathname")), any(), CVyVarStore::FIXED, true,
   true, false},
  {"VPMAXIMIZEDSTATE", 4465, "short", CVyResBufVariant(short(0)), any(), CVyVarStore::FIXED, true, true,
   false},
  {"ADCSTATE", 4466, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, true, false},
  {"APSTATE", 4467, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false, false},
  {"ASSISTSTATE", 4468, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"CLISTATE", 4469, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, true, false},
  {"DASHBOARDSTATE", 4470, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"DRSTATE", 4471, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, true, false},
  {"LAYERMANAGERSTATE", 4472, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   true, false},
  {"VPLAYEROVERRIDESMODE", 4473, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   false, false},
  {"MATSTATE", 4474, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"MSMSTATE", 4475, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"PRODUCT", 4476, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true, false},
  {"PROGRAM", 4477, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true, false},
  {"QCSTATE", 4478, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false, false},
  {"RENDERPREFSSTATE", 4479, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   false, false},
  {"SSMSTATE", 4480, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, true, false},
  {"SUNPROPERTIESSTATE", 4481, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   false, false},
  {"TPSTATE", 4482, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false, false},
  {"VSSTATE", 4483, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false, false},
  {"ACTRECORDERSTATE", 4484, "short", CVyResBufVariant(short(0)), range(0, 2), CVyVarStore::FIXED, true, true,
   false},
  {"VSTAVISIBLE", 4485, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"VSTASTATE", 4486, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true, false,
   false},
  {"VERSIONHISTORYSTATE", 4487, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::FIXED, true,
   false, false},
  {"BUILDVERSION", 4488, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::FIXED, true, true,
   false},
  {"EXPERT", 4489, "int", CVyResBufVariant(int(0)), range(0, 5), CVyVarStore::READ, false, false, false},
  {"WSCURRENT", 4490, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::READ, false, true, true},
  {"SPLMETHOD", 4491, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::READ, false, false,
   false},
  {"SPLKNOTS", 4492, "short", CVyResBufVariant(short(0)), range(0, 2), CVyVarStore::READ, false, false,
   false},
  {"LASTATTACHFOLDER", 4493, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"LASTOPENFOLDER", 4494, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"LASTINSERTFOLDER", 4495, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"LASTSHAPEFOLDER", 4496, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"LASTSCRIPTFOLDER", 4497, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"LASTLISPFOLDER", 4498, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"LASTAPPLOADFOLDER", 4499, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true,
   false, false},
  {"TABMENUNAME", 4500, "OdString", CVyResBufVariant(OdString()), any(), CVyVarStore::SAVED, true, false,
   false},
  {"RIBBONSTATE", 4501, "short", CVyResBufVariant(short(0)), range(0, 1), CVyVarStore::SAVED, true, false,
   false},
};

class StateVariablesTest : public ChangeTest
{};
} // namespace

TEST_F(StateVariablesTest, EveryRowAsTheTableHasIt)
{
  const std::map<std::string, TableRow> table = variableTable();
  OdRxDictionaryPtr dict = odDbSysVarDictionary();
  for (const ExpectedRow& row : kRows) {
    SCOPED_TRACE(row.name);
    auto found = table.find(row.name);
    ASSERT_NE(found, table.end());
    const TableRow& is = found->second;
    EXPECT_EQ(is.id, row.id);
    EXPECT_EQ(is.type, row.type);
    EXPECT_TRUE(*is.defaultValue == *row.defaultValue.GetResBuf());
    if (row.rule.any) {
      EXPECT_EQ(is.rule.kind, CVyVariableRule::kAny);
    } else {
      EXPECT_EQ(is.rule.kind, CVyVariableRule::kRange);
      EXPECT_EQ(is.rule.lo, row.rule.lo);
      EXPECT_EQ(is.rule.hi, row.rule.hi);
    }
    EXPECT_EQ(is.store, row.store);
    EXPECT_EQ((is.flags & kVarReadOnly) != 0, row.readOnly);
    EXPECT_EQ((is.flags & kVarSpecialGet) != 0, row.specialGet);
    EXPECT_EQ((is.flags & kVarSpecialSet) != 0, row.specialSet);

    // A read-only row can be read by name but has nothing to set it with.
    OdSysVarInfoPtr entry = OdSysVarInfo::cast(dict->getAt(OdString(row.name)));
    ASSERT_FALSE(entry.isNull());
    EXPECT_NE(entry->m_getFn, nullptr);
    EXPECT_EQ(entry->m_setFn == nullptr, row.readOnly);
  }
}

// A fixed row loads as its default whatever the settings hold and is never written; a read row is
// loaded but not written; a saved row is both.
TEST_F(StateVariablesTest, LoadingAndSavingFollowTheStorageKind)
{
  const std::map<std::string, TableRow> table = variableTable();
  MemorySettings stored;
  for (const ExpectedRow& row : kRows) {
    if (std::string(row.type) != "OdGePoint2d")
      stored.put(CVyString(OdString(row.name)), CVyString(L"1"));
  }
  host->LoadVariables(&stored);

  MemorySettings saved;
  host->SaveVariables(&saved);
  for (const ExpectedRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const TableRow& is = table.at(row.name);
    if (!row.specialGet && std::string(row.type) != "OdGePoint2d") {
      const OdResBufPtr value = is.read(*host);
      const OdResBufPtr one = std::string(row.type) == "OdString"
                                ? CVyResBufVariant(OdString(L"1")).GetResBuf()
                              : std::string(row.type) == "int" ? CVyResBufVariant(int(1)).GetResBuf()
                                                               : CVyResBufVariant(short(1)).GetResBuf();
      EXPECT_TRUE(*value == *(row.store == CVyVarStore::FIXED ? row.defaultValue.GetResBuf() : one));
    }
    EXPECT_EQ(!saved.stored(CVyString(OdString(row.name))).isNull(), row.store == CVyVarStore::SAVED);
  }
}
