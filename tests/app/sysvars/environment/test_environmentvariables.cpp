// Variables read from the program's environment, and the four written into the current
// profile's system files.
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <string>

#include "cvyaccessors.h"
#include "cvyresources.h"
#include "cvysheetgroupinterface.h"
#include "environmenttestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// Accessors answer OdString while the expectations are built from Qt paths, so both sides are
// compared as QString.
QString text(const OdString& value) { return CVyString(value).toQString(); }

// The sheet group module as the variables see it: answers one sheet set for one drawing.
class FakeSheetGroups : public CVySheetGroupInterface
{
public:
  CVyString knownDrawing;
  CVyString sheetSet;
  // Paths in the order they were asked for, so a test can also prove that no question was asked.
  std::vector<CVyString> asked;

  CVyString GetCurrentDwgSheetSet(const CVyString& drawingPath) override
  {
    asked.push_back(drawingPath);
    return drawingPath == knownDrawing ? sheetSet : CVyString();
  }
};
} // namespace

TEST_F(EnvironmentTest, SearchPrefixJoinsTheExistingFoldersInOrder)
{
  QTemporaryDir support, drivers, gone;
  ASSERT_TRUE(support.isValid() && drivers.isValid() && gone.isValid());
  const QString missing = gone.path();
  // Removed by hand after its path was kept: the path is well formed but names no folder.
  gone.remove();

  EXPECT_TRUE(host->getACADPREFIX().isEmpty()); // no current profile
  makeProfileCurrent();
  CVySystemFilesImpl* files = profile->GetSystemFilesImpl();
  files->SetSupportPath({CVyString(support.path()), CVyString(missing)});
  // This folder already ends with a slash and the support folder does not; the result must have
  // exactly one after each.
  files->SetDriversPath({CVyString(drivers.path() + "/")});

  // With support /tmp/a and drivers /tmp/b/ the text is "/tmp/a/;/tmp/b/". The missing folder
  // between them leaves no empty entry behind.
  EXPECT_EQ(text(host->getACADPREFIX()), support.path() + "/;" + drivers.path() + "/");

  files->SetSupportPath({CVyString(missing)});
  files->SetDriversPath({});
  EXPECT_TRUE(host->getACADPREFIX().isEmpty());
}

TEST_F(EnvironmentTest, UserDataPrefixAlwaysEndsWithASeparator)
{
  // This test wants the real user-data folder rule, not the per-test override.
  const QByteArray overrideDir = qgetenv("VY_VELKRANE_APPDATA_DIR");
  // Refresh follows each change of the variable, here and at the end, so that the override in use
  // matches the environment.
  qunsetenv("VY_VELKRANE_APPDATA_DIR");
  UserAppDataOverride::Refresh();

  makeProfileCurrent();
  EXPECT_EQ(text(host->getROAMABLEROOTPREFIX()), QString(QDir::separator())); // no version known

  // A known version is not enough: while its folder does not exist, the answer stays the bare
  // separator.
  profiles.SetUserVersion(L"21.2");
  EXPECT_EQ(text(host->getROAMABLEROOTPREFIX()), QString(QDir::separator())); // folder missing
  const QString product =
    CVySystemFilesImpl::GetPath(CVySystemFilesImpl::kUserData, false, true, false).toQString();
  ASSERT_FALSE(product.isEmpty());
  // mkpath also succeeds when the folder is already there, so an earlier run does not disturb this
  // one. From here on the same read gives the product folder plus "/21.2/".
  ASSERT_TRUE(QDir(product).mkpath(QStringLiteral("21.2")));
  EXPECT_EQ(text(host->getROAMABLEROOTPREFIX()), QDir::toNativeSeparators(product + "/21.2/"));

  // The version folder still exists, but without a manager there is no version to look it up by.
  dropProfileManager();
  EXPECT_EQ(text(host->getROAMABLEROOTPREFIX()), QString(QDir::separator()));

  qputenv("VY_VELKRANE_APPDATA_DIR", overrideDir);
  UserAppDataOverride::Refresh();
}

TEST_F(EnvironmentTest, ProfileProgramAndSystemTexts)
{
  EXPECT_TRUE(host->getCPROFILE().isEmpty());
  EXPECT_TRUE(host->getTEMPPREFIX().isEmpty());
  makeProfileCurrent();
  EXPECT_EQ(text(host->getCPROFILE()), QStringLiteral("Drafting and Annotation"));

  QTemporaryDir temp;
  // The doubled slash must shrink to one: "/tmp/x//" reads back as "/tmp/x/".
  profile->GetSystemFilesImpl()->SetTempPath(CVyString(temp.path() + "//"));
  EXPECT_EQ(text(host->getTEMPPREFIX()), temp.path() + "/");

  // No resources file in the folder: the product's own names.
  QTemporaryDir noResources;
  CVyResourcesImpl resources(noResources.path());
  SetVyResources(&resources);
  EXPECT_FALSE(host->getPRODUCT().isEmpty());
  EXPECT_EQ(text(host->getPRODUCT()), text(host->getPROGRAM()));
  EXPECT_EQ(text(host->getPROGRAM()), resources.GetProductName().toQString());
  // Cleared while the local object is still alive, so that no later reader is handed a destroyed
  // one.
  SetVyResources(nullptr);

  envHub.version = L"21.2.1.3523";
  EXPECT_EQ(text(host->getBUILDVERSION()), QStringLiteral("21.2.1.3523"));
  EXPECT_FALSE(host->getPLATFORM().isEmpty());
  // The amount depends on the machine and the moment, so only its sign can be checked.
  EXPECT_GT(host->getMEMORYSIZE(), 0);
  // Qt may know no documents folder at all; the variable is then expected to be empty.
  const QStringList documents = QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(text(host->getMYDOCUMENTSPREFIX()), documents.isEmpty() ? QString() : documents.first());
}

TEST_F(EnvironmentTest, SheetSetIsAskedForTheActiveDrawingOnly)
{
  CVyDatabaseImplPtr drawing = newDrawing();
  drawing->GetFileData()->SetFilePath(L"/work/plans/site.dwg");

  EXPECT_TRUE(host->getSSFOUND().isEmpty()); // no sheet group module
  {
    // No call registers the fake. It is found from its construction until the end of this block,
    // and the checks before and after the block rely on that.
    FakeSheetGroups sheetGroups;
    // The path is expected to arrive with the platform's separators, so the fake must know it in
    // that form.
    sheetGroups.knownDrawing = QDir::toNativeSeparators(QStringLiteral("/work/plans/site.dwg"));
    sheetGroups.sheetSet = L"Site (site.dst)";
    EXPECT_TRUE(host->getSSFOUND().isEmpty()); // no open drawing
    // Without an open drawing the module is not called at all, rather than called with an empty
    // path.
    EXPECT_TRUE(sheetGroups.asked.empty());

    openDocument(drawing.get());
    EXPECT_EQ(text(host->getSSFOUND()), QStringLiteral("Site (site.dst)"));
    drawing->GetFileData()->SetFilePath(L"/work/plans/other.dwg");
    EXPECT_TRUE(host->getSSFOUND().isEmpty()); // in no open sheet set
    // Two reads with a drawing open make two questions: the answer is not kept, so a changed file
    // path is noticed at once.
    EXPECT_EQ(sheetGroups.asked.size(), 2u);
  }
  // The module is gone again.
  EXPECT_TRUE(host->getSSFOUND().isEmpty());
}

namespace
{
struct FileTextCase
{
  // Doubles as the name a refused write must report.
  const char* name;
  std::function<void(CVyHostAppServicesImpl*, const OdString&)> set;
  std::function<OdString(CVyHostAppServicesImpl*)> get;
  // Reads the system files directly, past the host services' getter. A setter and getter that
  // agreed on a wrong place would still be caught.
  std::function<CVyString(CVySystemFilesImpl*)> stored;
};

std::vector<FileTextCase> fileTextCases()
{
  return {
    {"DCTCUST", [](CVyHostAppServicesImpl* h, const OdString& v) { h->setDCTCUST(v); },
     [](CVyHostAppServicesImpl* h) { return h->getDCTCUST(); },
     [](CVySystemFilesImpl* f) { return f->GetCustomDictionary(); }},
    {"DCTMAIN", [](CVyHostAppServicesImpl* h, const OdString& v) { h->setDCTMAIN(v); },
     [](CVyHostAppServicesImpl* h) { return h->getDCTMAIN(); },
     [](CVySystemFilesImpl* f) { return f->GetMainDictionary(); }},
    {"FONTMAP", [](CVyHostAppServicesImpl* h, const OdString& v) { h->setFONTMAP(v); },
     [](CVyHostAppServicesImpl* h) { return h->getFONTMAP(); },
     [](CVySystemFilesImpl* f) { return f->GetFontFileMap(); }},
    {"MTEXTED", [](CVyHostAppServicesImpl* h, const OdString& v) { h->setMTEXTED(v); },
     [](CVyHostAppServicesImpl* h) { return h->getMTEXTED(); },
     [](CVySystemFilesImpl* f) { return f->GetTextEditor(); }},
  };
}
} // namespace

// The profile's system files take the text at once; there is no announcement and no undo record,
// and the same text written twice is written twice.
TEST_F(EnvironmentTest, FileTextsGoToTheProfilesSystemFiles)
{
  SpyDatabasePtr drawing = newSpyDrawing();
  openDocument(drawing.get());
  makeProfileCurrent();
  CVySystemFilesImpl* files = profile->GetSystemFilesImpl();

  for (const FileTextCase& c : fileTextCases()) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, so that what is found afterwards comes from this variable alone.
    drawing->seen.clear();
    recorder().events.clear();
    // Opened before the write, so that undo would roll the text back if the write had been
    // recorded in the drawing.
    drawing->startUndoRecord();
    c.set(host.get(), L"/opt/tools/edit");
    EXPECT_EQ(c.stored(files), CVyString(L"/opt/tools/edit"));
    EXPECT_EQ(text(c.get(host.get())), QStringLiteral("/opt/tools/edit"));
    c.set(host.get(), L"/opt/tools/edit");
    EXPECT_TRUE(recorder().events.empty());

    drawing->undo();
    // Not a single record numbered 4149 or higher may turn up; an empty list passes too.
    for (const SeenRecord& record : drawing->seen)
      EXPECT_LT(record.id, 4149) << "undo record " << record.id;
    EXPECT_EQ(c.stored(files), CVyString(L"/opt/tools/edit"));
  }
}

TEST_F(EnvironmentTest, FileTextsAreRefusedWithoutAProfile)
{
  // makeProfileCurrent is not called, so the hub has a manager but no current profile. Writes are
  // refused by name, while reads quietly answer empty text.
  for (const FileTextCase& c : fileTextCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusedName([&] { c.set(host.get(), L"ed"); }), c.name);
    EXPECT_TRUE(c.get(host.get()).isEmpty());
  }
  dropProfileManager();
  EXPECT_EQ(refusedName([&] { host->setMTEXTED(L"ed"); }), "MTEXTED");
  EXPECT_TRUE(host->getFONTMAP().isEmpty());
}
