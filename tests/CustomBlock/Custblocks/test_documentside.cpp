// What the block service does to the program's documents: the name the test block window takes,
// its window background while it is shown and once it is detached, and the main selection that
// a switch of the visibility state empties.
#include "support/custblocks/custblocktestsupport.h"

#include "Custblocks/Database/VyCustBlockMainWindowEvents.h"
#include "Custblocks/Module/VyCustBlockModuleRegistry.h"
#include "Custblocks/Database/VyCustBlockTestData.h"
#include "Custblocks/Database/VyCustBlockUtilsImpl.h"

#include "DbBlockTable.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "cvydatabase.h"
#include "cvydisplaydevice.h"
#include "cvyfiledata.h"
#include "cvyselectionsetimplprivate.h"
#include "preferences/cvypreferencesimpl.h"
#include "preferences/cvyprofileimpl.h"
#include "support/services/hubtestsupport.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace noru::test;
using namespace noru::test::custblocks;

namespace
{
// A program drawing with a file record, whose shown block and layout the test chooses.
class WindowDatabase : public CVyDatabase
{
  ODRX_DECLARE_MEMBERS(WindowDatabase);

public:
  bool SaveFile(const CVyFileData*, bool) override { return false; }
  bool LockFile(bool) override { return false; }
  CVyUnitsFormatter* GetUnitsFormatter() override { return nullptr; }
  // Hands out the record itself, so a test changes the file name through the file member and the
  // code under test sees it at once.
  CVyFileData* GetFileData() override { return file.get(); }
  void SetFileData(const CVyFileData&) const override {}
  OdGsModel* GetVyGsModel() override { return nullptr; }
  const OdGsModel* GetVyGsModel() const override { return nullptr; }
  void StartUndoRecord(const CVyString&) override {}
  CVyDatabaseHistory* GetDatabaseHistory() override { return nullptr; }
  // Without a chosen block the drawing shows its model space, as a newly opened one would.
  OdDbObjectId GetActiveBlockId() override { return shown.isNull() ? getModelSpaceId() : shown; }
  bool IsModelLayoutActive() override { return model; }
  OdDbObjectId GetActiveViewportId() override { return OdDbObjectId(); }

  CVyFileDataPtr file = CVyFileData::Create();
  OdDbObjectId shown;
  bool model = true;
};
// The variant with a constructor is needed because the host names this class in databaseClass, and
// the drawings of these tests are created from there.
ODRX_CONS_DEFINE_MEMBERS(WindowDatabase, OdDbDatabase, NEWOBJ_CONSTR)

class WindowHost : public services::HostServices
{
public:
  OdRxClass* databaseClass() const override { return WindowDatabase::desc(); }
};

// A document of one drawing, with the window device and main selection the test gives it.
class WindowDocument : public services::Document
{
public:
  CVyDatabase* GetVyDatabase() override { return db; }
  CVySelectionSet* GetVyMainSelectionSet() override { return selection; }
  CVyDisplayDeviceBase* GetVyDisplayDevice() override { return device; }
  bool IsRefeditActive() const override { return refedit; }
  bool IsBEditActive() const override { return bedit; }

  // The pointers are borrowed: the test owns the objects and has to keep them alive while the
  // document is used. Null stands for a document that lacks the thing, which several tests rely
  // on.
  WindowDatabase* db = nullptr;
  CVySelectionSet* selection = nullptr;
  CVyDisplayDeviceBase* device = nullptr;
  bool refedit = false;
  bool bedit = false;
};

// Knows the documents a test enters in byDrawing and nothing else. Opening, closing and reactors
// do nothing, so the active document changes only when a test or the code under test sets it.
class Documents : public CVyDocumentManager
{
public:
  CVyDocument* NewDocument(const CVyString&) override { return nullptr; }
  CVyDocument* OpenDocument(const CVyString&, OdCodePageId*, int, const CVyString&) override
  {
    return nullptr;
  }
  void SetActiveDocument(CVyDocument* document) override { active = document; }
  CVyDocument* GetActiveDocument() override { return active; }
  bool CloseDocument(CVyDocument*) override { return false; }
  CVyDocument* GetVyDocument(const OdDbDatabase* database) override
  {
    const auto it = byDrawing.find(database);
    // A drawing that is not entered has no document. The last part of the visibility test uses
    // this by clearing the map.
    return it == byDrawing.end() ? nullptr : it->second;
  }
  int GetDocumentCount() const override { return int(byDrawing.size()); }
  void AddReactor(CVyDocumentManagerReactor*) override {}
  void RemoveReactor(CVyDocumentManagerReactor*) override {}
  CVyDocumentIteratorPtr NewIterator() override { return CVyDocumentIteratorPtr(); }

  CVyDocument* active = nullptr;
  std::map<const OdDbDatabase*, CVyDocument*> byDrawing;
};

// One profile, with the preferences the program keeps.
class Profiles : public services::ProfileManager
{
public:
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfileImpl profile{CVyString(), false};
};

class Hub : public FakeSystemServices
{
public:
  // The manager is a member, so a test can change its documents while the hub is already in use.
  CVyDocumentManager* GetVyDocumentManager() override { return &documents; }
  Documents documents;
};

// Counts the events of one type that reach a widget.
class EventCounter : public QObject
{
public:
  explicit EventCounter(int type) : m_type(type) {}
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == m_type)
      ++count;
    // False lets the event go on to the widget, so counting does not change what happens.
    return false;
  }
  int count = 0;

private:
  int m_type;
};

class DocumentSideTest : public CustBlockTest
{
protected:
  static void SetUpTestSuite()
  {
    CustBlockTest::SetUpTestSuite();
    // The base suite's setup has to come first, since it brings up what the class registration
    // builds on.
    WindowDatabase::rxInit();
  }
  static void TearDownTestSuite()
  {
    WindowDatabase::rxUninit();
    CustBlockTest::TearDownTestSuite();
  }
  void SetUp() override
  {
    // The hub is filled before the scope makes it the program's services, and the drawing is
    // created after that, so the hub in place is complete by then. The last two lines tie drawing
    // and document together in both directions.
    hub.hostServices = &host;
    hub.profileManager = &profiles;
    hub.mainFrame = &frame;
    scope = std::make_unique<SystemServicesScope>(&hub);
    db = host.createDatabase(true, OdDb::kEnglish);
    source.db = db.get();
    hub.documents.byDrawing[db.get()] = &source;
  }
  // Takes the hub out of service while its members still exist.
  void TearDown() override { scope.reset(); }

  OdDbObjectId block(const OdString& name)
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return table->add(record);
  }

  // The order of these members matters. They are destroyed from the last to the first, so the
  // drawing goes before the hub and the host that made it, and the service goes before the
  // document it may hold a session for.
  OdStaticRxObject<WindowHost> host;
  Profiles profiles;
  FakeMainFrame frame;
  Hub hub;
  std::unique_ptr<SystemServicesScope> scope;
  OdSmartPtr<WindowDatabase> db;
  OdStaticRxObject<WindowDocument> source;
  CVyCustBlockUtilsImpl utils;
};

TEST_F(DocumentSideTest, TheTestWindowIsNamedAfterTheBlockTheEditorsNameOrTheDrawingFile)
{
  const OdDbObjectId window = block(L"Window");
  // Anonymous blocks (an instance block, say) have no name a drawing may take.
  const OdDbObjectId anonymous = block(L"*U");
  // Makes sure of the precondition: the block added as *U must still have a name that begins with
  // an asterisk, or the rows below would test an ordinary block.
  ASSERT_TRUE(QString::fromStdWString(OdDbBlockTableRecordPtr(anonymous.safeOpenObject())->getName().c_str())
                .startsWith(QLatin1Char('*')));
  // Stands in as the active document when the edited one is meant to be in the background.
  OdStaticRxObject<WindowDocument> other;
  // Each row blocks one more source of the name. The block's own name wins if it has one; then the
  // editor's name, if the document is active and the name is usable; then the file name without
  // folder and last extension, so plan.v1.dxf gives plan.v1; and at the end the word block. Door/2
  // is passed over for its slash.
  const struct
  {
    const char* why;
    OdDbObjectId original;
    bool active;
    const wchar_t* editorName;
    const wchar_t* file;
    const wchar_t* expected;
  } cases[] = {
    {"the block's own name first", window, true, L"Door", L"/drawings/plan.dxf", L"Window"},
    {"the editor's name of an anonymous block", anonymous, true, L"Door", L"/drawings/plan.dxf", L"Door"},
    {"the editor's name speaks of the active drawing only", anonymous, false, L"Door",
     L"/drawings/plan.v1.dxf", L"plan.v1"},
    {"an editor's name no drawing may take", anonymous, true, L"Door/2", L"/drawings/plan.dxf", L"plan"},
    {"nothing usable at all", anonymous, true, L"", L"", L"block"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    utils.AfterBEDITStarted(&source, db->getModelSpaceId(), c.original, false);
    hub.documents.active = c.active ? &source : static_cast<CVyDocument*>(&other);
    host.setBEDITNAME(OdString(c.editorName));
    db->file->SetFileName(CVyString(c.file));
    EXPECT_EQ(CVyCustBlockTestData::GetBlockName(&source).toQString(), QString::fromWCharArray(c.expected));
    // Without this the start in the next row would find a session open and change nothing, and the
    // row would run with the previous block.
    utils.BeforeBEDITEnded(&source, false);
  }
}

TEST_F(DocumentSideTest, ADetachedTestWindowTakesTheBackgroundOfWhatItShows)
{
  CVyPreferencesDisplay* display = profiles.profile.GetPreferences()->Display();
  display->SetGraphicsWinModelBackgrndColor(0x112233);
  display->SetGraphicsWinLayoutBackgrndColor(0x445566);
  display->SetRefeditBackgrndColor(0x778899);
  OdSmartPtr<WindowDatabase> testDb = host.createDatabase(true, OdDb::kEnglish);
  OdStaticRxObject<WindowDocument> test;
  test.db = testDb.get();
  CVyDisplayDevice device(&test, nullptr);
  test.device = &device;
  // In model space the model colour is taken even while refedit is on. On a layout refedit makes
  // the difference: 0x445566 without it, 0 with it.
  const struct
  {
    bool model;
    bool refedit;
    ODCOLORREF expected;
  } cases[] = {{true, false, 0x112233}, {true, true, 0x112233}, {false, false, 0x445566}, {false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " refedit " << c.refedit);
    // Starts each row from a colour that none of them expects, so a detach that changes nothing
    // fails.
    device.SetBackgroundColor(display->GetRefeditBackgrndColor());
    testDb->model = c.model;
    test.refedit = c.refedit;
    // The test data is a temporary for one detach, with the window's document first and the
    // document it came from second.
    CVyCustBlockTestData(&test, &source, CVyString(L"Window")).DetachTestDocument();
    EXPECT_EQ(device.GetBackgroundColor(), c.expected);
  }
  // A window whose drawing went keeps what it shows.
  device.SetBackgroundColor(display->GetRefeditBackgrndColor());
  // With the drawing gone there is no space to choose a colour for, so the colour set just before
  // has to remain.
  test.db = nullptr;
  CVyCustBlockTestData(&test, &source, CVyString(L"Window")).DetachTestDocument();
  EXPECT_EQ(device.GetBackgroundColor(), ODCOLORREF(0x778899));
}

// The window shows the profile's colour of the space it shows; an edit running keeps its own.
TEST_F(DocumentSideTest, AWindowTakesTheProfilesBackgroundOfItsSpaceButNotDuringAnEdit)
{
  CVyPreferencesDisplay* display = profiles.profile.GetPreferences()->Display();
  display->SetGraphicsWinModelBackgrndColor(0x112233);
  display->SetGraphicsWinLayoutBackgrndColor(0x445566);
  OdSmartPtr<WindowDatabase> drawing = host.createDatabase(true, OdDb::kEnglish);
  OdStaticRxObject<WindowDocument> window;
  window.db = drawing.get();
  CVyDisplayDevice device(&window, nullptr);
  window.device = &device;
  EXPECT_EQ(device.GetBackgroundColor(), ODCOLORREF(0)) << "a device starts black";
  // The first two rows take the colour of the space shown. In the other two an edit of either kind
  // is running, and the colour set at the top of the loop has to survive the call.
  const struct
  {
    bool model, refedit, bedit;
    ODCOLORREF expected;
  } cases[] = {{true, false, false, 0x112233},
               {false, false, false, 0x445566},
               {true, true, false, 0x778899},
               {false, false, true, 0x778899}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " refedit " << c.refedit << " bedit "
                                    << c.bedit);
    device.SetBackgroundColor(0x778899);
    drawing->model = c.model;
    window.refedit = c.refedit;
    window.bedit = c.bedit;
    device.ShowProfileBackground();
    EXPECT_EQ(device.GetBackgroundColor(), c.expected);
    // The palette follows: colour 7 draws black on a light background, white on a dark one.
    const bool light = c.expected == 0x778899;
    // The mask leaves the three colour bytes and drops the top one. Only 0x778899 counts as light
    // here, so the two rows that keep it expect black and the others white.
    EXPECT_EQ(device.GetPalette()[7] & 0xFFFFFFu, light ? ODRGB(0, 0, 0) : ODRGB(255, 255, 255));
  }
}

TEST_F(DocumentSideTest, SwitchingTheVisibilityStateEmptiesTheMainSelectionAndRefreshesTheProperties)
{
  const OdDbObjectId window = block(L"Window");
  OdDbObjectId line;
  {
    // Everything opened in this scope is closed at its end, before the service opens the block and
    // its graph itself.
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    line = space->appendOdDbEntity(OdDbLine::createObject());
    CVyDbCustBlockStoragePtr storage = CVyDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    CVyDbCustBlockGraphPtr graph = CVyDbCustBlockGraph::createObject();
    CVyCustBlockVisibilityParameterPtr states = CVyCustBlockVisibilityParameter::createObject();
    graph->AppendNode(states);
    // The order of adding gives the index: Open is 0 and Closed is 1, the numbers used in the
    // calls below.
    states->AddState(L"Open", OdDbObjectIdArray(), CVyIntArray());
    states->AddState(L"Closed", OdDbObjectIdArray(), CVyIntArray());
    ASSERT_TRUE(storage->AppendMasterBlock(window, graph));
  }
  // The document has to show the very block whose state is switched, as it would in the block
  // editor.
  db->shown = window;
  CVySelectionSetImplPrivate picked(&source, true);
  source.selection = &picked;
  EventCounter refreshes(1268);
  frame.widget.installEventFilter(&refreshes);
  // The main window's events go where the module's registry sends them at load.
  struct PosterInstalled
  {
    // The poster is a global setting, so it is cleared by a destructor even if an ASSERT leaves
    // the test early.
    PosterInstalled() { VySetCustBlockEventPoster(&VyCustBlockModuleRegistry::PostToMainWindow); }
    ~PosterInstalled() { VySetCustBlockEventPoster(nullptr); }
  } poster;

  picked.Add(line);
  EXPECT_TRUE(utils.SetActiveVisibilityStateIndex(window, 1));
  EXPECT_TRUE(picked.IsEmpty());
  // The refresh is posted and not sent, and no event loop runs here, so it has to be delivered by
  // hand before it can be counted. The type is the one the counter was made with.
  QCoreApplication::sendPostedEvents(&frame.widget, 1268);
  EXPECT_EQ(refreshes.count, 1);
  EXPECT_EQ(utils.GetActiveVisibilityStateIndex(window), 1u);

  // A document without a main selection has nothing to refresh.
  source.selection = nullptr;
  // The switch itself succeeds without a selection. The count below stays at 1, so no second
  // refresh was posted.
  EXPECT_TRUE(utils.SetActiveVisibilityStateIndex(window, 0));
  QCoreApplication::sendPostedEvents(&frame.widget, 1268);
  EXPECT_EQ(refreshes.count, 1);
  // Nor has a drawing of no document: the state still changes.
  source.selection = &picked;
  // The selection is filled again so that finding it untouched means something: with no document
  // for the drawing, the service has no way to reach it.
  picked.Add(line);
  hub.documents.byDrawing.clear();
  EXPECT_TRUE(utils.SetActiveVisibilityStateIndex(window, 1));
  EXPECT_FALSE(picked.IsEmpty());
  // State 0 was set just before, so reading 1 here proves that this last switch took effect.
  EXPECT_EQ(utils.GetActiveVisibilityStateIndex(window), 1u);
  QCoreApplication::sendPostedEvents(&frame.widget, 1268);
  EXPECT_EQ(refreshes.count, 1);
  // The widget belongs to the fixture and outlives the counter, which is local to this test.
  frame.widget.removeEventFilter(&refreshes);
}
} // namespace
