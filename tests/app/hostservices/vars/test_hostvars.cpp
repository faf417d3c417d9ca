#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>

#include "StaticRxObject.h"
#include "preferences/cvysettingsimpl.h"
#include "services/cvysystemfilesimpl.h"
#include "cvyvariablespecial.h"
#include "support/hostservices/vartable.h"
#include "support/hostservices/vartestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;

// The table itself: ids, order, kinds and flags as the rest of the program relies on them.
TEST(VariableTable, RowsAreInIdOrderWithTheExpectedKinds)
{
  const std::vector<VarRow>& rows = varRows();
  ASSERT_EQ(rows.size(), 436u);
  int app = 0, saved = 0, read = 0, fixed = 0, hostRows = 0, readOnly = 0, specialGet = 0, specialSet = 0;
  std::set<int> ids;
  for (size_t i = 0; i < rows.size(); ++i) {
    const VarRow& row = rows[i];
    if (i > 0) {
      EXPECT_LT(rows[i - 1].id, row.id) << row.name;
    }
    ids.insert(row.id);
    EXPECT_TRUE((row.id >= 4149 && row.id <= 4501) || (row.id >= 4592 && row.id <= 4676)) << row.name;
    EXPECT_EQ(row.host, row.id >= 4592) << row.name;
    app += row.host ? 0 : 1;
    saved += row.store == CVyVarStore::SAVED;
    read += row.store == CVyVarStore::READ;
    fixed += row.store == CVyVarStore::FIXED;
    hostRows += row.store == CVyVarStore::HOST;
    readOnly += (row.flags & kVarReadOnly) != 0;
    specialGet += (row.flags & kVarSpecialGet) != 0;
    specialSet += (row.flags & kVarSpecialSet) != 0;
    // A stored default must pass its own test, or a load of it would reset it again.
    EXPECT_TRUE(row.defaultAccepted) << row.name;
  }
  EXPECT_EQ(app, 351);
  EXPECT_EQ(saved, 289);
  EXPECT_EQ(read, 4);
  EXPECT_EQ(fixed, 58);
  EXPECT_EQ(hostRows, 85);
  EXPECT_EQ(readOnly, 67);
  EXPECT_EQ(specialGet, 46);
  EXPECT_EQ(specialSet, 25);
  // Two gaps in the application block, none in the host block.
  EXPECT_EQ(ids.count(4429) + ids.count(4460), 0u);
  for (int id = 4592; id <= 4676; ++id)
    EXPECT_EQ(ids.count(id), 1u) << id;
  EXPECT_EQ(rows.back().name, "PersistentUndoMode");
  EXPECT_TRUE(rows[rows.size() - 3].libraryHeld && rows[rows.size() - 2].libraryHeld &&
              rows.back().libraryHeld);
}

// The special accessor lists and the table's flags name the same variables.
TEST(VariableTable, SpecialAccessorListsMatchTheFlags)
{
  std::set<int> getters, setters;
#define CVY_COLLECT_GET(ID, T) getters.insert(ID);
#define CVY_COLLECT_SET(ID, T) setters.insert(ID);
  CVY_SPECIAL_GETTERS(CVY_COLLECT_GET)
  CVY_SPECIAL_SETTERS(CVY_COLLECT_SET)
  std::set<int> flaggedGet, flaggedSet;
  for (const VarRow& row : varRows()) {
    if (row.flags & kVarSpecialGet)
      flaggedGet.insert(row.id);
    if (row.flags & kVarSpecialSet)
      flaggedSet.insert(row.id);
  }
  EXPECT_EQ(getters, flaggedGet);
  EXPECT_EQ(setters, flaggedSet);
}

// The host rows agree with the drawing library's own list: same names in the same order, same
// types (the overrides would not compile otherwise) and the same defaults.
TEST_F(HostVarsTest, HostRowsAgreeWithTheLibraryList)
{
  std::vector<std::string> library;
#define ODHOSTVAR(name, type, def) library.push_back(#name);
#define ODHOSTVAR_MT ODHOSTVAR
#define ODHOSTVAR_NV ODHOSTVAR
#include "HostAppServicesVars.def"
  std::vector<std::string> ours;
  for (const VarRow& row : varRows()) {
    if (row.host)
      ours.push_back(row.name);
  }
  EXPECT_EQ(ours, library);

  OdStaticRxObject<OdDbHostAppServices> sdk;
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  EXPECT_TRUE(sdk.get##NAME() == host->get##NAME()) << #NAME;
#include "cvyappvariables.def"
}

// Construction leaves every value object at its default, without a single announcement.
TEST_F(HostVarsTest, ConstructionSetsEveryDefault)
{
  SysVarRecorder& events = recorder();
  host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  hub.host = host.get();
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) \
  if (!((FLAGS)&kVarSpecialGet)) {                               \
    EXPECT_TRUE(host->get##NAME() == TYPE(DEFAULT)) << #NAME;    \
  }
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) \
  EXPECT_TRUE(host->get##NAME() == TYPE(DEFAULT)) << #NAME;
#include "cvyappvariables.def"
  EXPECT_TRUE(events.events.empty());
}

// Every ranged row at and just beyond its limits, through the setter and through the load.
struct BoundaryCase
{
  size_t row;
  double value;
  bool accepted;
  const char* label;
};

class VariableBoundaryTest : public HostVarsTest, public ::testing::WithParamInterface<BoundaryCase>
{};

std::vector<BoundaryCase> boundaryCases()
{
  std::vector<BoundaryCase> cases;
  const std::vector<VarRow>& rows = varRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const VarRow& row = rows[i];
    if (!row.numeric)
      continue;
    const double step = row.integral ? 1.0 : 0.5;
    auto add = [&](double value, bool accepted, const char* label) {
      if (value >= row.lowest && value <= row.highest)
        cases.push_back({i, value, accepted, label});
    };
    switch (row.rule.kind) {
    case CVyVariableRule::kRange:
      add(row.rule.lo, true, "min");
      add(row.rule.hi, true, "max");
      add(row.rule.lo - step, false, "min_minus_1");
      add(row.rule.hi + step, false, "max_plus_1");
      break;
    case CVyVariableRule::kAtLeast:
      add(row.rule.lo, true, "min");
      add(row.rule.lo - step, false, "min_minus_1");
      add(row.highest, true, "max");
      break;
    case CVyVariableRule::kOneOf: {
      const double* first = row.rule.values;
      const double* last = row.rule.values + row.rule.count;
      add(*std::min_element(first, last), true, "min");
      add(*std::max_element(first, last), true, "max");
      add(*std::min_element(first, last) - 1, false, "min_minus_1");
      add(*std::max_element(first, last) + 1, false, "max_plus_1");
      break;
    }
    case CVyVariableRule::kAny:
      if (row.integral) {
        add(row.lowest, true, "min");
        add(row.highest, true, "max");
      }
      break;
    default:
      break;
    }
  }
  return cases;
}

TEST_P(VariableBoundaryTest, SetterAndLoadApplyTheRule)
{
  const BoundaryCase& c = GetParam();
  const VarRow& row = varRows()[c.row];
  EXPECT_EQ(row.rule.acceptsNumber(c.value), c.accepted);
  if (row.flags & kVarSpecialSet)
    return; // served elsewhere: only the rule is the table's

  if (c.accepted) {
    EXPECT_EQ(refusedName([&] { row.set(*host, c.value); }), "");
    if (!(row.flags & kVarSpecialGet)) {
      EXPECT_EQ(row.get(*host), c.value);
    }
  } else {
    EXPECT_EQ(refusedName([&] { row.set(*host, c.value); }), row.name);
    EXPECT_EQ(row.get(*host), row.defaultValue);
  }

  // The load check of a stored value is the same test; a refused value loads as the default.
  if (row.host || row.store == CVyVarStore::FIXED || (row.flags & kVarSpecialGet))
    return;
  host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  hub.host = host.get();
  MemorySettings settings;
  settings.put(CVyString::from_ansi_str(row.name), CVyString(QString::number(c.value, 'g', 17)));
  host->LoadVariables(&settings);
  EXPECT_EQ(row.get(*host), c.accepted ? c.value : row.defaultValue);
}

INSTANTIATE_TEST_SUITE_P(Rows, VariableBoundaryTest, ::testing::ValuesIn(boundaryCases()),
                         [](const ::testing::TestParamInfo<BoundaryCase>& info) {
                           return varRows()[info.param.row].name + "_" + info.param.label;
                         });

// The tests that are no plain range.
TEST_F(HostVarsTest, ValidatorRowsRefuseWhatTheirCheckRejects)
{
  for (int weight : {25, -3, -2, -1, 0, 211})
    EXPECT_EQ(refusedName([&] { host->setLWDEFAULT(static_cast<OdDb::LineWeight>(weight)); }), "") << weight;
  for (int weight : {24, 1, 10, 212, -4})
    EXPECT_EQ(refusedName([&] { host->setLWDEFAULT(static_cast<OdDb::LineWeight>(weight)); }), "LWDEFAULT")
      << weight;

  EXPECT_EQ(refusedName([&] { host->setCOMPARECOLOR1(OdString(L"no colour")); }), "COMPARECOLOR1");
  EXPECT_EQ(refusedName([&] { host->setCOMPARECOLOR1(OdString(L"none")); }), "COMPARECOLOR1");
  EXPECT_EQ(host->getCOMPARECOLOR1(), OdString(L"82"));
  EXPECT_EQ(refusedName([&] { host->setCOMPARECOLOR2(OdString(L"BYLAYER")); }), "");

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile file(folder.filePath("a.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const OdString existing = CVyString(folder.path()).toOdString();
  EXPECT_EQ(refusedName([&] { host->setLOGFILEPATH(existing); }), "");
  EXPECT_EQ(host->getLOGFILEPATH(), existing);
  EXPECT_EQ(refusedName([&] { host->setLOGFILEPATH(CVyString(folder.filePath("a.txt")).toOdString()); }),
            "LOGFILEPATH");
  EXPECT_EQ(refusedName([&] { host->setSAVEFILEPATH(CVyString(folder.filePath("missing")).toOdString()); }),
            "SAVEFILEPATH");
  EXPECT_EQ(refusedName([&] { host->setSAVEFILEPATH(OdString()); }), "");

  // A stored folder that no longer exists, or a stored text that is no colour, loads as the default.
  MemorySettings settings;
  settings.put(L"LOGFILEPATH", CVyString(folder.filePath("gone")));
  settings.put(L"COMPARECOLOR1", L"no colour");
  host->LoadVariables(&settings);
  EXPECT_EQ(host->getLOGFILEPATH(), OdString());
  EXPECT_EQ(host->getCOMPARECOLOR1(), OdString(L"82"));
}

// A change is announced before and after it, once; an unchanged or refused value is not.
TEST_F(HostVarsTest, OnlyAnEffectiveChangeIsAnnounced)
{
  SysVarRecorder& events = recorder();
  host->set3DMSENSITIVITY(60);
  host->setAUTONEWNAME(OdString(L"NONAME_"));
  EXPECT_EQ(refusedName([&] { host->set3DMSENSITIVITY(101); }), "3DMSENSITIVITY");
  EXPECT_TRUE(events.events.empty());

  host->set3DMSENSITIVITY(50);
  host->setAUTONEWNAME(OdString(L"noname_")); // case counts
  const std::vector<CVyString> expected = {L"will:3DMSENSITIVITY", L"changed:3DMSENSITIVITY",
                                           L"will:AUTONEWNAME", L"changed:AUTONEWNAME"};
  ASSERT_EQ(events.events.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(events.events[i].compare(expected[i]), 0) << events.events[i].ansi_str();
  // No document is active: the announcements name no drawing.
  for (OdDbDatabase* db : events.databases)
    EXPECT_EQ(db, nullptr);
  EXPECT_EQ(host->get3DMSENSITIVITY(), 50);
}

// A host variable keeps the library's copy in step, but only on a real change.
TEST_F(HostVarsTest, HostSetterWritesTheLibraryCopyOnChange)
{
  OdDbHostAppServices& sdk = *host;
  host->setOSMODE(100);
  EXPECT_EQ(host->getOSMODE(), 100);
  EXPECT_EQ(sdk.OdDbHostAppServices::getOSMODE(), 100);

  // The library changes its copy behind the object's back; an unchanged value leaves it so.
  sdk.OdDbHostAppServices::setATTREQ(false);
  host->setATTREQ(true);
  EXPECT_FALSE(sdk.OdDbHostAppServices::getATTREQ());

  // A refused value changes neither copy; the error carries the mixed-case name.
  EXPECT_EQ(refusedName([&] { host->setMtMode(4); }), "MtMode");
  EXPECT_EQ(host->getMtMode(), 0);
  EXPECT_EQ(sdk.OdDbHostAppServices::getMtMode(), 0);
}

// The three variables the library keeps itself are loaded into the library's copy; the object's
// own accessors keep the value object.
TEST_F(HostVarsTest, LibraryHeldVariablesLoadIntoTheLibrary)
{
  OdDbHostAppServices& sdk = *host;
  MemorySettings settings;
  settings.put(L"VerticalApplicationsMode", L"123");
  settings.put(L"PDFIMPORTIMAGEPATH", L"/tmp/images");
  settings.put(L"PersistentUndoMode", L"1");
  host->LoadVariables(&settings);
  EXPECT_EQ(sdk.getVerticalApplicationsMode(), 123u);
  EXPECT_EQ(sdk.getPDFIMPORTIMAGEPATH(), OdString(L"/tmp/images"));
  EXPECT_TRUE(sdk.getPersistentUndoMode());
  EXPECT_EQ(host->getVerticalApplicationsMode(), 4294967295u);
  EXPECT_EQ(host->getPDFIMPORTIMAGEPATH(), OdString());
  EXPECT_FALSE(host->getPersistentUndoMode());

  host->setPersistentUndoMode(true);
  EXPECT_TRUE(host->getPersistentUndoMode());
  host->setVerticalApplicationsMode(7);
  EXPECT_EQ(sdk.getVerticalApplicationsMode(), 7u);
}

TEST_F(HostVarsTest, TextGetterReturnsACopy)
{
  OdString text = host->getFCTEMPLATE();
  text += L"x";
  EXPECT_EQ(host->getFCTEMPLATE(), OdString(L"standard.dwt"));
}

// What a profile's settings make of the variables.
TEST_F(HostVarsTest, LoadVariablesFollowsTheStorageKinds)
{
  SysVarRecorder& events = recorder();
  MemorySettings empty;
  host->LoadVariables(&empty);
  EXPECT_TRUE(events.events.empty()); // everything already held its default

  MemorySettings settings;
  settings.put(L"AUDITCTL", L"abc");    // not a number: 0, which the test accepts
  settings.put(L"3DMVELOCITY", L"abc"); // 0 is refused: the default
  settings.put(L"SSMPOLLTIME", L"10");  // out of range: the default
  settings.put(L"RASTERDPI", L"70000"); // does not fit 16 bits: the default
  settings.put(L"ACADVER", L"99.0");    // fixed: never read
  settings.put(L"EXPERT", L"3");        // read
  settings.put(L"AUTONEWNAME", L"Zeichnung_");
  settings.put(L"GFCLRLUM", L"2.0");
  settings.put(L"OSMODE", L"511"); // host: converted and set
  settings.put(L"ATTREQ", L"");    // present but empty: the converter's fallback, not the default
  host->LoadVariables(&settings);
  EXPECT_EQ(host->getAUDITCTL(), 0);
  EXPECT_EQ(host->get3DMVELOCITY(), 60);
  EXPECT_EQ(host->getSSMPOLLTIME(), 60);
  EXPECT_EQ(host->getRASTERDPI(), 300);
  EXPECT_EQ(host->getACADVER(), OdString(L"17.0"));
  EXPECT_EQ(host->getEXPERT(), 3);
  EXPECT_EQ(host->getAUTONEWNAME(), OdString(L"Zeichnung_"));
  EXPECT_EQ(host->getGFCLRLUM(), 1.0);
  EXPECT_EQ(host->getOSMODE(), 511);
  EXPECT_FALSE(host->getATTREQ());

  // A fixed variable changed during the run goes back to its default at the next load.
  host->setBLOCKEDITOR(1);
  host->LoadVariables(&empty);
  EXPECT_EQ(host->getBLOCKEDITOR(), 0);
}

// A stored host value that its setter refuses stops the load there.
TEST_F(HostVarsTest, RefusedHostValueStopsTheLoad)
{
  MemorySettings settings;
  settings.put(L"AUTONEWNAME", L"first_");
  settings.put(L"OSMODE", L"-1");
  settings.put(L"PICKBOX", L"7"); // after OSMODE
  EXPECT_EQ(refusedName([&] { host->LoadVariables(&settings); }), "OSMODE");
  EXPECT_EQ(host->getAUTONEWNAME(), OdString(L"first_"));
  EXPECT_EQ(host->getOSMODE(), 37);
  EXPECT_EQ(host->getPICKBOX(), 3);

  MemorySettings scale;
  scale.put(L"LWDISPSCALE", L"0.05");
  EXPECT_EQ(refusedName([&] { host->LoadVariables(&scale); }), "LWDISPSCALE");
}

// Saving writes the saved and host variables and nothing else; what it writes loads back.
TEST_F(HostVarsTest, SavedValuesLoadBackUnchanged)
{
  OdDbHostAppServices& sdk = *host;
  host->setAUTONEWNAME(OdString(L"Plan_\u00e9"));
  host->setGFCLRLUM(0.25);
  host->setDYNMODE(-2);
  host->setAPBOX(true);
  host->setEXPERT(4);
  host->setLWDISPSCALE(0.3);
  host->setLWDEFAULT(OdDb::kLnWt211);
  host->setMAXHATCHDENSITY(4000000000u);
  host->setPLOTTRANSPARENCYOVERRIDE(2);
  host->setOLEHIDE(3);
  host->setFONTALT(OdString(L"txt.shx"));
  sdk.setVerticalApplicationsMode(4000000000u);

  MemorySettings settings;
  host->SaveVariables(&settings);
  EXPECT_EQ(settings.writes, 289 + 85);
  EXPECT_TRUE(settings.stored(L"EXPERT").isNull());
  EXPECT_TRUE(settings.stored(L"ACADVER").isNull());

  OdSmartPtr<CVyHostAppServicesImpl> loaded = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  hub.host = loaded.get();
  loaded->LoadVariables(&settings);
  OdDbHostAppServices& loadedSdk = *loaded;
  EXPECT_EQ(loaded->getAUTONEWNAME(), OdString(L"Plan_\u00e9"));
  EXPECT_EQ(loaded->getGFCLRLUM(), 0.25);
  EXPECT_EQ(loaded->getDYNMODE(), -2);
  EXPECT_TRUE(loaded->getAPBOX());
  EXPECT_EQ(loaded->getEXPERT(), 0); // read, never saved
  EXPECT_EQ(loaded->getLWDISPSCALE(), 0.3);
  EXPECT_EQ(loaded->getLWDEFAULT(), OdDb::kLnWt211);
  EXPECT_EQ(loaded->getMAXHATCHDENSITY(), 4000000000u);
  EXPECT_EQ(loaded->getPLOTTRANSPARENCYOVERRIDE(), 2);
  EXPECT_EQ(loaded->getOLEHIDE(), 3);
  EXPECT_EQ(loaded->getFONTALT(), OdString(L"txt.shx"));
  EXPECT_EQ(loadedSdk.getVerticalApplicationsMode(), 4000000000u);
  hub.host = host.get();
}

// Limits and defaults checked against the variable lists independently of the table, so that a
// mistyped row cannot pass by testing itself.
TEST_F(HostVarsTest, SpotChecksAgreeWithTheVariableLists)
{
  struct Spot
  {
    const char* name;
    double value;
    bool accepted;
  };
  const Spot spots[] = {
    {"3DMSENSITIVITY", 100, true},
    {"3DMSENSITIVITY", 101, false},
    {"3DMVELOCITY", 0, false},
    {"ACISOUTVER", 19, false},
    {"ACISOUTVER", 15, true},
    {"ACISOUTVER", 71, false},
    {"ABORTINTERVALMIN", 10001, false},
    {"CDEFAULTCOLOR", 16777215, true},
    {"CDEFAULTCOLOR", 16777216, false},
    {"DYNMODE", -3, true},
    {"DYNMODE", -4, false},
    {"HIGHLIGHTCOLOR", 254, true},
    {"HIGHLIGHTCOLOR", 255, false},
    {"HPGAPTOL", 5000, true},
    {"HPGAPTOL", 5000.5, false},
    {"OPENGLTEXTURESIZEMAX", 511, false},
    {"OPENGLTEXTURESIZEMAX", 32768, true},
    {"3DOSMODE", 0, false},
    {"PICKAUTO", -7, true},
    {"PICKAUTO", -8, false},
    {"RASTERDPI", 99, false},
    {"TSPACEFAC", 0.25, true},
    {"TSPACEFAC", 4.0, true},
    {"TSPACEFAC", 4.5, false},
    {"TSPACETYPE", 0, false},
    {"SETBYLAYERMODE", 255, true},
    {"POLARANG", 360.5, false},
    {"COMPAREPROPS", 127, true},
    {"COMPAREPROPS", -1, false},
    {"INPUTSEARCHDELAY", 99, false},
    {"EXPERT", 5, true},
    {"EXPERT", 6, false},
    {"APERTURE", 0, false},
    {"APERTURE", 50, true},
    {"LWDISPSCALE", 0.05, false},
    {"LWDISPSCALE", 0.1, true},
    {"GRIPCOLOR", 256, false},
    {"LAYLOCKFADECTL", -90, true},
    {"LAYLOCKFADECTL", -91, false},
    {"XFADECTL", -1, false},
    {"THUMBSIZE", 9, false},
    {"TEXTALIGNMODEMODE", 11, true},
    {"POINTCLOUDPOINTMAXLEGACY", 1499999, false},
    {"POINTCLOUDPOINTMAXLEGACY", 10000000, true},
    {"POINTCLOUDLOD", 11, false},
    {"OLEHIDE", 3, true},
    {"PLOTTRANSPARENCYOVERRIDE", 3, false},
    {"PROXYSHOW", 2, true},
    {"PROXYSHOW", 3, false},
    {"MtMode", 3, true},
  };
  for (const Spot& spot : spots) {
    auto it = std::find_if(varRows().begin(), varRows().end(),
                           [&](const VarRow& row) { return row.name == spot.name; });
    ASSERT_NE(it, varRows().end()) << spot.name;
    EXPECT_EQ(it->rule.acceptsNumber(spot.value), spot.accepted) << spot.name << " " << spot.value;
  }

  EXPECT_EQ(host->get3DMSENSITIVITY(), 60);
  EXPECT_EQ(host->getOSMODE(), 37);
  EXPECT_EQ(host->getACTDB(), -1);
  // The current profile's name, and no name while no profile is current.
  EXPECT_TRUE(host->getCPROFILE().isEmpty());
  EXPECT_EQ(host->getCDEFAULTCOLOR(), 16291880);
  EXPECT_EQ(host->getLWDISPSCALE(), 0.55);
  EXPECT_EQ(host->getLWDEFAULT(), OdDb::kLnWt025);
  EXPECT_EQ(host->getVerticalApplicationsMode(), 4294967295u);
  EXPECT_EQ(host->getINIFILENAME(), OdString(L"APPLICATION.INI"));
  EXPECT_EQ(host->getSCREENSIZE(), OdGePoint2d(0.0, 0.0));
}

// Through the program's own settings file: what is saved comes back from the file unchanged,
// texts with non-ASCII folders and the full unsigned range included.
TEST_F(HostVarsTest, ValuesSurviveTheSettingsFile)
{
  UserAppDataOverride::Refresh();
  CVySystemFilesImpl::UpdateSystemPaths();
  CVySettingsImpl::OnCreate();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const CVyString file(dir.filePath(QStringLiteral("Profile.xml")));

  const OdString folder(L"/home/j\u00fcrgen/Zeichnungen/\u56fe\u7eb8");
  OdDbHostAppServices& sdk = *host;
  host->setLASTOPENFOLDER(folder);
  host->setFONTALT(folder + L"/romans.shx");
  host->setHPGAPTOL(0.125);
  host->setCOMPAREPROPS(100);
  host->setAPBOX(true);
  host->setDEVOPTIONS(-5);
  host->setMAXHATCHDENSITY(4000000000u);
  host->setLWDEFAULT(OdDb::kLnWtByLayer);
  host->setPROXYSHOW(OdDb::kProxyBoundingBox);
  host->setAcisProxyMode(0);
  host->setR12SaveDeviation(0.5);
  host->setRestoreHatchFromBlkRef(false);
  sdk.setVerticalApplicationsMode(4294967295u);
  {
    CVySettingsImpl store(QSettings::UserScope, file, false);
    ASSERT_TRUE(store.BeginLoad());
    store.BeginSave();
    host->SaveVariables(&store);
    ASSERT_TRUE(store.EndSave());
  }

  OdSmartPtr<CVyHostAppServicesImpl> loaded = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  hub.host = loaded.get();
  OdDbHostAppServices& loadedSdk = *loaded;
  loadedSdk.setVerticalApplicationsMode(1u);
  CVySettingsImpl store(QSettings::UserScope, file, false);
  ASSERT_TRUE(store.BeginLoad());
  loaded->LoadVariables(&store);
  EXPECT_EQ(loaded->getLASTOPENFOLDER(), folder);
  EXPECT_EQ(loaded->getFONTALT(), folder + L"/romans.shx");
  EXPECT_EQ(loaded->getHPGAPTOL(), 0.125);
  EXPECT_EQ(loaded->getCOMPAREPROPS(), 100);
  EXPECT_TRUE(loaded->getAPBOX());
  EXPECT_EQ(loaded->getDEVOPTIONS(), -5);
  EXPECT_EQ(loaded->getMAXHATCHDENSITY(), 4000000000u);
  EXPECT_EQ(loaded->getLWDEFAULT(), OdDb::kLnWtByLayer);
  EXPECT_EQ(loaded->getPROXYSHOW(), OdDb::kProxyBoundingBox);
  EXPECT_EQ(loaded->getAcisProxyMode(), 0);
  EXPECT_EQ(loaded->getR12SaveDeviation(), 0.5);
  EXPECT_FALSE(loaded->getRestoreHatchFromBlkRef());
  EXPECT_EQ(loadedSdk.getVerticalApplicationsMode(), 4294967295u);
  EXPECT_EQ(loaded->get3DMSENSITIVITY(), 60);
  hub.host = host.get();
}
