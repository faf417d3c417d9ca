// ANNOAUTOSCALE, kept in the current profile's drafting preferences, and the security variables,
// kept in the machine-wide settings store.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

#include "cvymachinesettings.h"
#include "preferences/cvysettingsimpl.h"
#include "environmenttestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
class AnnoAutoScaleTest : public EnvironmentTest
{
protected:
  // Uses the fixture's own profile object, so the stored values can be checked whether or not that
  // profile is current.
  CVyPreferencesDraftingImpl* drafting() { return profile->GetPreferences()->Drafting(); }
};
} // namespace

TEST_F(AnnoAutoScaleTest, ModelSpaceAndLayoutsKeepTheirOwnValue)
{
  makeProfileCurrent();
  SpyDatabasePtr drawing = newSpyDrawing();
  openDocument(drawing.get());
  ASSERT_TRUE(drawing->getTILEMODE());
  // Both values start at -4, so a later change to the wrong one of them would show.
  ASSERT_EQ(host->getANNOAUTOSCALE(), -4);

  drawing->startUndoRecord();
  recorder().events.clear();
  host->setANNOAUTOSCALE(3);
  // TILEMODE is on, so the write reaches the model value alone and the sheet value keeps -4.
  EXPECT_EQ(drafting()->GetModelAnnoautoscaleValue(), 3);
  EXPECT_EQ(drafting()->GetSheetAnnoautoscaleValue(), -4);
  EXPECT_EQ(host->getANNOAUTOSCALE(), 3);
  EXPECT_TRUE(recorder().events.empty());
  // The value lives in the profile and not in the drawing, so undo leaves it at 3 and no record
  // numbered 4156 appears.
  drawing->undo();
  for (const SeenRecord& record : drawing->seen)
    EXPECT_NE(record.id, 4156);
  EXPECT_EQ(drafting()->GetModelAnnoautoscaleValue(), 3);

  // The same accessor now works on the sheet value: it reads -4 although the model value is still
  // 3, and the next write leaves that 3 alone.
  drawing->setTILEMODE(false);
  EXPECT_EQ(host->getANNOAUTOSCALE(), -4);
  host->setANNOAUTOSCALE(-2);
  EXPECT_EQ(drafting()->GetSheetAnnoautoscaleValue(), -2);
  EXPECT_EQ(drafting()->GetModelAnnoautoscaleValue(), 3);
  drawing->setTILEMODE(true);
  EXPECT_EQ(host->getANNOAUTOSCALE(), 3);
}

TEST_F(AnnoAutoScaleTest, RefusedOutOfRangeAndWithoutADrawing)
{
  makeProfileCurrent();
  // Two different values, so the read below shows which one is used when no drawing is open.
  drafting()->SetModelAnnoautoscaleValue(2);
  drafting()->SetSheetAnnoautoscaleValue(1);
  // No drawing: the model value is read, and nothing can be written.
  EXPECT_EQ(host->getANNOAUTOSCALE(), 2);
  EXPECT_EQ(refusedName([&] { host->setANNOAUTOSCALE(1); }), "ANNOAUTOSCALE");

  CVyDatabaseImplPtr drawing = newDrawing();
  openDocument(drawing.get());
  // 5 and -5 lie just outside the accepted range of -4 to 4, and 32767 is the largest short.
  for (short value : {short(5), short(-5), short(32767)}) {
    EXPECT_EQ(refusedName([&] { host->setANNOAUTOSCALE(value); }), "ANNOAUTOSCALE") << value;
  }
  // Both ends of the range are accepted. The 4 is written last and is what remains, with the sheet
  // value still at 1.
  host->setANNOAUTOSCALE(-4);
  host->setANNOAUTOSCALE(4);
  EXPECT_EQ(drafting()->GetModelAnnoautoscaleValue(), 4);
  EXPECT_EQ(drafting()->GetSheetAnnoautoscaleValue(), 1);

  // A drawing but no current profile to keep the value.
  profiles.ProfileSetCurrent(nullptr);
  EXPECT_EQ(refusedName([&] { host->setANNOAUTOSCALE(1); }), "ANNOAUTOSCALE");
  // The detached profile still holds 4; the default of -4 shows that the getter no longer looks
  // there.
  EXPECT_EQ(host->getANNOAUTOSCALE(), -4);
}

TEST_F(AnnoAutoScaleTest, ValuesTravelWithTheProfilesSettings)
{
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("profile.xml"));
  {
    // Gone at the end of this block, so the values checked below can only come from the file.
    CVyProfileImpl saved{CVyString(file), false};
    saved.SetImportedProfileName(L"Saved");
    saved.GetPreferences()->Drafting()->SetModelAnnoautoscaleValue(3);
    saved.GetPreferences()->Drafting()->SetSheetAnnoautoscaleValue(-1);
    // BeginSave comes first and EndSave completes the save; both results are checked, so a failed
    // write is not mistaken for a failed load.
    ASSERT_NE(saved.BeginSave(), nullptr);
    ASSERT_TRUE(saved.EndSave());
  }
  CVyProfileImpl loaded{CVyString(file), false};
  ASSERT_NE(loaded.BeginLoad(0), nullptr);
  loaded.EndLoad();
  EXPECT_EQ(loaded.GetName(), CVyString(L"Saved"));
  EXPECT_EQ(loaded.GetPreferences()->Drafting()->GetModelAnnoautoscaleValue(), 3);
  EXPECT_EQ(loaded.GetPreferences()->Drafting()->GetSheetAnnoautoscaleValue(), -1);
  // Reads the raw entry to pin down the section and key names. Changing either would make files
  // already saved read as the default.
  EXPECT_EQ(loaded.GetSettingsImpl()->Read<int>(L"preferences_drafting", L"ModelAnnoautoscaleValue"), 3);

  // Keys missing from the settings read as the default.
  CVyProfileImpl fresh{CVyString(folder.filePath(QStringLiteral("fresh.xml"))), false};
  // Set away from the default first, so that the -4 below must come from the load and not from a
  // value left untouched.
  fresh.GetPreferences()->Drafting()->SetModelAnnoautoscaleValue(1);
  // Nothing has written fresh.xml, so the load finds no keys. Its result is not checked, only the
  // values it leaves.
  fresh.BeginLoad(0);
  EXPECT_EQ(fresh.GetPreferences()->Drafting()->GetModelAnnoautoscaleValue(), -4);
  EXPECT_EQ(fresh.GetPreferences()->Drafting()->GetSheetAnnoautoscaleValue(), -4);
}

namespace
{
// The machine-wide store redirected into a folder of the test.
class SecurityVariablesTest : public EnvironmentTest
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_machine.isValid());
    // Redirected before the base setup, so that nothing started there can open the real
    // machine-wide store. QSettings applies a new path only to objects created afterwards.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_machine.path());
    EnvironmentTest::SetUp();
  }

  QVariant stored(const QString& key)
  {
    // Opens the store anew under the program's own names and skips the host services, so it shows
    // what was really written. A missing key gives an invalid QVariant.
    QSettings store(QSettings::NativeFormat, QSettings::SystemScope, CVyMachineSettings::OrganizationName(),
                    CVyMachineSettings::ApplicationName());
    return store.value(key);
  }

  // A new folder for each test, as the fixture object is built anew, so no test sees keys written
  // by another.
  QTemporaryDir m_machine;
};
} // namespace

TEST_F(SecurityVariablesTest, MissingKeysReadTheirDefaults)
{
  // Three of these defaults are not zero or false, so a missing key must be told apart from a
  // stored 0 or false.
  EXPECT_EQ(host->getSECURELOAD(), 1);
  EXPECT_TRUE(host->getTRUSTEDPATHS().isEmpty());
  EXPECT_FALSE(host->getLEGACYCODESEARCH());
  EXPECT_TRUE(host->getACADLSPASDOC());
  EXPECT_TRUE(host->getSECUREREMOTEACCESS());
}

TEST_F(SecurityVariablesTest, ValuesRoundTripThroughTheMachineStore)
{
  recorder().events.clear();
  // Each value written here differs from its default, so a setter that stored nothing would be
  // noticed.
  host->setSECURELOAD(2);
  // The mixed separators must come back exactly as given; the text is not normalized.
  host->setTRUSTEDPATHS(L"/opt/lisp;/srv/shared\\apps");
  host->setLEGACYCODESEARCH(true);
  host->setACADLSPASDOC(false);
  host->setSECUREREMOTEACCESS(false);
  EXPECT_TRUE(recorder().events.empty());

  EXPECT_EQ(stored(QStringLiteral("security/secureload")).toInt(), 2);
  EXPECT_EQ(stored(QStringLiteral("security/trustedpaths")).toString(),
            QStringLiteral("/opt/lisp;/srv/shared\\apps"));
  EXPECT_TRUE(stored(QStringLiteral("security/legacycodesearch")).toBool());
  EXPECT_FALSE(stored(QStringLiteral("security/lspasdoc")).toBool());
  EXPECT_FALSE(stored(QStringLiteral("security/remoteaccess")).toBool());

  // Nothing is cached: fresh host services, and a change made outside the program, are seen.
  host = OdRxObjectImpl<CVyHostAppServicesImpl>::createObject();
  // The hub holds a plain pointer, which must follow the replacement or it would still point to
  // the old object.
  envHub.host = host.get();
  EXPECT_EQ(host->getSECURELOAD(), 2);
  EXPECT_EQ(CVyString(host->getTRUSTEDPATHS()).toQString(), QStringLiteral("/opt/lisp;/srv/shared\\apps"));
  EXPECT_TRUE(host->getLEGACYCODESEARCH());
  EXPECT_FALSE(host->getACADLSPASDOC());
  EXPECT_FALSE(host->getSECUREREMOTEACCESS());
  {
    // The block ends the store's life, and its destructor writes the change to disk before the
    // host services read again.
    QSettings store(QSettings::NativeFormat, QSettings::SystemScope, CVyMachineSettings::OrganizationName(),
                    CVyMachineSettings::ApplicationName());
    store.setValue(QStringLiteral("security/secureload"), 0);
  }
  EXPECT_EQ(host->getSECURELOAD(), 0);

  // The accepted range is 0 to 2. The refused 3 and -1 leave the 0 from outside in place.
  EXPECT_EQ(refusedName([&] { host->setSECURELOAD(3); }), "SECURELOAD");
  EXPECT_EQ(refusedName([&] { host->setSECURELOAD(-1); }), "SECURELOAD");
  EXPECT_EQ(host->getSECURELOAD(), 0);
}

// A store that cannot be written is an error, not a success (root may write anywhere, so the
// store lies under a regular file).
TEST_F(SecurityVariablesTest, UnwritableStoreIsRefused)
{
  QFile blocker(m_machine.filePath(QStringLiteral("not-a-folder")));
  // Opening for writing creates the file on disk; it has to exist for its path to block a folder
  // of that name.
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Lasts only for this test, since SetUp points the store at a new folder before the next one in
  // this class.
  QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                     blocker.fileName() + QStringLiteral("/etc"));

  const std::vector<std::pair<const char*, std::function<void()>>> writes = {
    {"SECURELOAD", [&] { host->setSECURELOAD(0); }},
    {"TRUSTEDPATHS", [&] { host->setTRUSTEDPATHS(L"/opt/lisp"); }},
    {"LEGACYCODESEARCH", [&] { host->setLEGACYCODESEARCH(true); }},
    {"ACADLSPASDOC", [&] { host->setACADLSPASDOC(false); }},
    {"SECUREREMOTEACCESS", [&] { host->setSECUREREMOTEACCESS(false); }},
  };
  for (const auto& write : writes)
    EXPECT_EQ(refusedName(write.second), write.first);
  // Reading still works and gives the defaults: the refused 0 and false have left no trace.
  EXPECT_EQ(host->getSECURELOAD(), 1);
  EXPECT_TRUE(host->getACADLSPASDOC());
}
