/*
 * Tests what a document does as drawings are attached, replaced and detached: it corrects the
 * header, builds a display device, listens to the drawing, takes ownership of it and has the
 * manager announce it. Most tests get their document from openProgramDocument, which attaches the
 * given drawing or, with null, none. Tests that need another manager, profile or LISP module
 * install a hub of their own through SetVySystemServices before they create the document, and put
 * the fixture's hub back when they are done. Header values and the render engine are likewise set
 * before the document opens, because attaching is the moment they take effect.
 */
#include <gtest/gtest.h>

#include "RxDictionary.h"
#include "RxSysRegistry.h"
#include "StaticRxObject.h"
#include "commands/cvylispmodule.h"
#include "cvyaccessors.h"
#include "cvydocumentmanagerimpl.h"
#include "cvygsmodelimpl.h"
#include "cvydatabasehistory.h"
#include "documents/cvyhistorystacks.h"
#include "support/documents/documenttestsupport.h"
#include "preferences/cvyprofileimpl.h"
#include "preferences/cvypreferencessystemimpl.h"
#include "cvyprofilemanager.h"
#include "cvytestutils.h"
#include "startup/vygraphicssettings.h"

using namespace noru::test::documents;

namespace
{
using AttachTest = DocumentTest;

// Counts what the manager announces about drawings.
class DrawingEvents : public CVyDocumentManagerReactor
{
public:
  int attached = 0;
  int detached = 0;
  void DatabaseAttached(CVyDocument*) override { ++attached; }
  void DatabaseDetached(CVyDocument*) override { ++detached; }
};

// Serves a CVyDocumentManagerImpl, so the announcements under test come from the program's own
// manager.
class ManagerHub : public DrawingTestHub
{
public:
  CVyDocumentManagerImpl documents;
  CVyDocumentManager* GetVyDocumentManager() override { return &documents; }
};

TEST_F(AttachTest, DrawingWithoutTextHeightGetsTheOneOfItsMeasurementSystem)
{
  struct Row
  {
    OdDb::MeasurementValue measurement;
    double textSize;
    double expected;
  };
  // A height of 1e-11 is not zero, yet it counts as missing and becomes 2.5 in a metric drawing. A
  // height of 0.5 is kept in both measurement systems.
  const Row rows[] = {
    {OdDb::kMetric, 0.0, 2.5}, {OdDb::kEnglish, 0.0, 0.2}, {OdDb::kMetric, 1e-11, 2.5},
    {OdDb::kMetric, 0.5, 0.5}, {OdDb::kEnglish, 0.5, 0.5},
  };
  for (const Row& row : rows) {
    CVyDatabaseImplPtr db = newDrawing(row.measurement);
    db->setTEXTSIZE(row.textSize);
    CVyDocumentImpl& document = openProgramDocument(db.get());
    EXPECT_DOUBLE_EQ(db->getTEXTSIZE(), row.expected) << row.measurement << " " << row.textSize;
    // The correction changed a header value, yet the attached drawing counts as unmodified.
    EXPECT_EQ(db->getDBMOD(), 0);
    EXPECT_EQ(document.GetVyDatabase(), db.get());
  }
}

TEST_F(AttachTest, RenderEngineChoosesTheDisplayDevice)
{
  for (short engine : {0, 1, 2, 3, 4, 5}) {
    host->setRENDERENGINE(engine);
    CVyDatabaseImplPtr db = newDrawing();
    CVyDocumentImpl& document = openProgramDocument(db.get());
    ASSERT_NE(document.GetVyPaintingDevice(), nullptr);
    // The || binds tighter than the ?:, so engines 2 and 5 expect device type 0 while 0, 1, 3 and
    // 4 expect type 1.
    EXPECT_EQ(document.GetVyPaintingDevice()->GetDeviceType(), engine == 2 || engine == 5 ? 0 : 1) << engine;
  }
  // A test run whose driver blacklist asks for the painter gets the painter for OpenGL too.
  EXPECT_EQ(VyChooseDisplayDeviceType(2, true, true), 1);
  // Engine 2 changes from type 0 to type 1 only when both flags are true; either one alone leaves
  // it at 0. Engine 3 gives type 1 in any case.
  EXPECT_EQ(VyChooseDisplayDeviceType(2, true, false), 0);
  EXPECT_EQ(VyChooseDisplayDeviceType(2, false, true), 0);
  EXPECT_EQ(VyChooseDisplayDeviceType(3, true, true), 1);
}

// In the automated test mode the installed driver's blacklist may ask for the painter; outside
// it the blacklist is not asked.
TEST_F(AttachTest, TheBlacklistsPainterWishCountsInTheTestMode)
{
  class PainterDriver : public CVyGraphicsDriver
  {
  public:
    bool UseQPainterRenderer() override { return true; }
  } driver;
  // Locals are destroyed in reverse order, so the scope ends while the driver it was given still
  // exists.
  const CVyGraphicsDriverScope scope(driver);
  host->setRENDERENGINE(2);
  for (const bool testMode : {false, true}) {
    // Set before the document opens, because the device type is settled while the drawing is being
    // attached.
    CVyTestUtils::SetATFMode(testMode);
    CVyDatabaseImplPtr db = newDrawing();
    CVyDocumentImpl& document = openProgramDocument(db.get());
    ASSERT_NE(document.GetVyPaintingDevice(), nullptr);
    EXPECT_EQ(document.GetVyPaintingDevice()->GetDeviceType(), testMode ? 1 : 0) << testMode;
  }
  // The mode is set without any object and so outlasts this test; the last pass left it on, which
  // would change the device type in later tests.
  CVyTestUtils::SetATFMode(false);
}

TEST_F(AttachTest, AttachBuildsTheDisplayAndDetachTakesItDown)
{
  CVyDatabaseImplPtr db = newDrawing();
  // The attach count is read through the implementation class; the cast gives null if the
  // drawing's model is of another class.
  auto* model = dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel());
  ASSERT_NE(model, nullptr);
  CVyDocumentImpl& document = openProgramDocument(db.get());
  CVyDisplayDevice* device = document.GetVyPaintingDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->GetLayoutId(), db->currentLayoutId());
  EXPECT_TRUE(device->IsRegenerationEnabled());
  EXPECT_EQ(model->GetAttachCount(), 1);
  EXPECT_NE(document.GetActiveVyView(), nullptr);

  // The document hears the drawing only while attached.
  db->setLTSCALE(2.0);
  // Only the bit with value 4 is compared, so other bits of DBMOD may be set without failing the
  // test.
  EXPECT_EQ(db->getDBMOD() & 4, 4);
  document.DetachDatabase();
  EXPECT_EQ(document.GetVyDatabase(), nullptr);
  EXPECT_EQ(document.GetVyDisplayDevice(), nullptr);
  EXPECT_EQ(document.GetActiveVyView(), nullptr);
  // Clears what the attached change left behind; otherwise the zero expected below could not show
  // that the next change went unheard. That change uses 3.0, not 2.0 again, so the value really
  // differs.
  db->setDBMOD(0);
  db->setLTSCALE(3.0);
  EXPECT_EQ(db->getDBMOD(), 0);
  // A second detach, and a detach of a document that never had a drawing, change nothing.
  document.DetachDatabase();
  CVyDocumentImpl& empty = openProgramDocument(nullptr);
  empty.DetachDatabase();
  EXPECT_EQ(empty.GetVyDatabase(), nullptr);
}

TEST_F(AttachTest, ReattachingReplacesTheDrawingAndItsDevice)
{
  CVyDatabaseImplPtr first = newDrawing();
  CVyDatabaseImplPtr second = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(first.get());
  // There is no detach before this call: attaching the second drawing has to release the first by
  // itself.
  document.AttachDatabase(second);
  EXPECT_EQ(document.GetVyDatabase(), second.get());
  ASSERT_NE(document.GetVyPaintingDevice(), nullptr);
  // The first drawing no longer reaches the document.
  first->setDBMOD(0);
  first->setLTSCALE(2.0);
  EXPECT_EQ(first->getDBMOD(), 0);
  // Attaching nothing only detaches.
  document.AttachDatabase(OdSmartPtr<CVyDatabase>());
  EXPECT_EQ(document.GetVyDatabase(), nullptr);
  EXPECT_EQ(document.GetVyDisplayDevice(), nullptr);
}

// The last point reads the document of its drawing from the drawing: it follows attach and
// detach, and a document letting go of a drawing another has taken since leaves it to that one.
TEST_F(AttachTest, TheDrawingKnowsTheDocumentThatHoldsIt)
{
  CVyDatabaseImplPtr first = newDrawing();
  CVyDatabaseImplPtr second = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(first.get());
  EXPECT_EQ(first->GetOwnerDocument(), &document);
  document.AttachDatabase(second);
  EXPECT_EQ(first->GetOwnerDocument(), nullptr);
  EXPECT_EQ(second->GetOwnerDocument(), &document);

  // The second document takes the drawing although the first has not let go of it. The detach that
  // follows therefore comes from a former holder and must leave the owner alone; clearing it
  // without a check would cut the drawing off from the document that now has it.
  CVyDocumentImpl& other = openProgramDocument(second.get());
  EXPECT_EQ(second->GetOwnerDocument(), &other);
  document.DetachDatabase();
  EXPECT_EQ(second->GetOwnerDocument(), &other);
  // The current holder lets go, and this time the owner does become null. Attaching a null drawing
  // works here as a detach.
  other.AttachDatabase(OdSmartPtr<CVyDatabase>());
  EXPECT_EQ(second->GetOwnerDocument(), nullptr);
}

TEST_F(AttachTest, DocumentLifecycle)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(db.get());
  // The document is valid before OnCreate and stays so after it; OnDestroy ends that and also
  // detaches the drawing.
  EXPECT_TRUE(document.IsValid());
  document.OnCreate();
  EXPECT_TRUE(document.IsValid());
  EXPECT_FALSE(document.IsRefeditActive());
  EXPECT_FALSE(document.IsBEditActive());
  document.OnDestroy();
  EXPECT_FALSE(document.IsValid());
  EXPECT_EQ(document.GetVyDatabase(), nullptr);

  // Without a drawing there is no in-place edit either; without a device nothing is drawn.
  CVyDocumentImpl& empty = openProgramDocument(nullptr);
  EXPECT_FALSE(empty.IsRefeditActive());
  EXPECT_FALSE(empty.IsBEditActive());
  // These two calls carry no expectation of their own: they have to return normally with no
  // drawing attached.
  empty.Redraw();
  empty.ShrinkMemory();
  empty.OnDestroy();
  EXPECT_FALSE(empty.IsValid());
}

TEST_F(AttachTest, InPlaceEditsAreToldByTheDrawingsHistory)
{
  CVyDatabaseImplPtr db = newDrawing();
  CVyDocumentImpl& document = openProgramDocument(db.get());
  // Both entries have the same class and are told apart by the name they are fetched with, so a
  // wrong name would not show up in the cast.
  auto* refedit = dynamic_cast<CVyRefEditHistory*>(db->GetDatabaseHistory()->Get(CVyString(L"REFEDIT")));
  auto* bedit = dynamic_cast<CVyRefEditHistory*>(db->GetDatabaseHistory()->Get(CVyString(L"BEDIT")));
  ASSERT_NE(refedit, nullptr);
  ASSERT_NE(bedit, nullptr);
  // Giving the entry a name is what makes the edit count as active. The block edit stays inactive,
  // which shows that the two states are read from separate entries.
  refedit->SetREFEDITNAME(CVyString(L"XREF1"));
  EXPECT_TRUE(document.IsRefeditActive());
  EXPECT_FALSE(document.IsBEditActive());
  bedit->SetBEDITNAME(CVyString(L"BLOCK1"));
  EXPECT_TRUE(document.IsBEditActive());
}

TEST_F(AttachTest, OutputKeepsTheConfiguredLineCountWithinItsRange)
{
  struct Row
  {
    const int* configured;
    int expected;
  };
  const int ten = 10, many = 10000, some = 500;
  // A null pointer means that nothing is configured and gives 100. The range runs from 25 to 4096:
  // 10 is raised to 25, 10000 is lowered to 4096, and 500 lies inside and is kept.
  const Row rows[] = {{nullptr, 100}, {&ten, 25}, {&many, 4096}, {&some, 500}};
  for (const Row& row : rows)
    EXPECT_EQ(VyOutputLineLimit(row.configured), row.expected);
  CVyDocumentImpl& document = openProgramDocument(nullptr);
  EXPECT_EQ(document.GetOutputContent()->maximumBlockCount(), 100);
}

// The current profile's System page says how many lines of command output a new document keeps.
class LineCountProfiles : public CVyProfileManager
{
public:
  // The current and the fixed profile are the same object, so a setting made in the test is found
  // whichever of the two is asked for.
  CVyProfile* ProfileGetCurrent() override { return &profile; }
  CVyProfile* ProfileGetFixed() override { return &profile; }
  // Reactors are dropped, so nobody hears of a changed setting through this manager.
  void addReactor(CVyProfileManagerReactor*) override {}
  void removeReactor(CVyProfileManagerReactor*) override {}
  CVyString GetUserVersion() override { return CVyString(L"R1"); }
  CVyProfileImpl profile{CVyString(L"lines"), false};
};

class LineCountHub : public DrawingTestHub
{
public:
  CVyProfileManager* GetVyProfileManager() override { return &profiles; }
  LineCountProfiles profiles;
};

TEST_F(AttachTest, ANewDocumentKeepsTheOutputLinesTheProfileConfigures)
{
  LineCountHub lineHub;
  lineHub.host = host.get();
  SetVySystemServices(&lineHub);
  for (const auto& [configured, expected] : {std::pair{30, 30}, {10, 25}, {10000, 4096}}) {
    // The value is set before the document is created, and every value gets a new document, since
    // the limit is checked as it stands right after creation.
    lineHub.profiles.profile.GetPreferences()->System()->SetOutputMaxLineCount(configured);
    OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
    EXPECT_EQ(document->GetOutputContent()->maximumBlockCount(), expected) << configured;
  }
  // The hub above is a local, so the fixture's hub has to be back before this function returns.
  SetVySystemServices(&hub);
}
} // namespace

namespace
{
TEST_F(AttachTest, ManagerAnnouncesOnlyForTheDocumentItListsForTheDrawing)
{
  ManagerHub managerHub;
  managerHub.host = host.get();
  SetVySystemServices(&managerHub);
  // The static object wrapper lets a reference-counted reactor live on the stack, where releasing
  // it does not delete it.
  OdStaticRxObject<DrawingEvents> events;
  managerHub.documents.AddReactor(&events);

  CVyDatabaseImplPtr db = newDrawing();
  OdSmartPtr<CVyDocumentImpl> listed = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  // Puts the document on the manager's list. This has to come before the attach, or the drawing
  // would arrive in an unlisted document and not be announced.
  managerHub.documents.AdoptDocument(listed.get());
  listed->AttachDatabase(db.get());
  EXPECT_EQ(events.attached, 1);
  // A document the manager does not list is not announced.
  OdSmartPtr<CVyDocumentImpl> stranger = OdRxObjectImpl<CVyDocumentImpl>::createObject();
  CVyDatabaseImplPtr other = newDrawing();
  stranger->AttachDatabase(other.get());
  stranger->DetachDatabase();
  EXPECT_EQ(events.attached, 1);
  // The stranger was detached as well, so neither direction is announced for a document off the
  // list.
  EXPECT_EQ(events.detached, 0);
  listed->DetachDatabase();
  EXPECT_EQ(events.detached, 1);
  // Nothing attached, nothing announced.
  listed->DetachDatabase();
  EXPECT_EQ(events.detached, 1);

  // The reactor is declared after the hub and is destroyed first, so it is taken off the manager
  // while both still exist.
  managerHub.documents.RemoveReactor(&events);
  SetVySystemServices(&hub);
}
class LispHub : public DrawingTestHub
{
public:
  CVyLISPModule module;
  CVyLISPModule* GetVyLISPModule() override { return &module; }
};

// The document's LISP kernel is there from the start and serves that document; the first drawing
// gives it its engine, which a later drawing keeps, and expressions run in it.
TEST_F(AttachTest, TheFirstDrawingGivesTheDocumentsLispKernelItsEngine)
{
  LispHub lispHub;
  lispHub.host = host.get();
  ASSERT_TRUE(lispHub.module.Load());
  SetVySystemServices(&lispHub);
  {
    // The inner block releases the document and its drawings before the hub is replaced and the
    // module is unloaded.
    OdSmartPtr<CVyDocumentImpl> document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
    // The processor is the kernel object itself, present from creation, while the engine stays
    // null until a drawing arrives.
    ASSERT_EQ(document->GetLISPProcessor(), &document->GetLISPKernel());
    EXPECT_EQ(document->GetLISPKernel().GetVyDocument(), document.get());
    EXPECT_EQ(document->GetVyLISP(), nullptr);

    CVyDatabaseImplPtr first = newDrawing();
    document->AttachDatabase(first.get());
    CVyLISP* engine = document->GetVyLISP();
    ASSERT_NE(engine, nullptr);
    CVyDatabaseImplPtr second = newDrawing();
    document->AttachDatabase(second.get());
    // The same pointer after the second attach shows that the engine is not made anew for each
    // drawing.
    EXPECT_EQ(document->GetVyLISP(), engine);

    OdResBufPtr result;
    document->GetLISPKernel().ExecuteLISP(CVyString(L"(* 6 7)"), result, true);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->getInt32(), 42);
    document->DetachDatabase();
  }
  SetVySystemServices(&hub);
  lispHub.module.Unload();
}
} // namespace

namespace
{
TEST_F(AttachTest, DocumentClassIsRegisteredBetweenInitAndUninit)
{
  CVyDocumentImpl& document = openProgramDocument(nullptr);
  // Keeps the class reported before registration, to compare with the one reported after rxUninit.
  const OdRxClass* plain = document.isA();
  CVyDocumentImpl::rxInit();
  OdRxClass* cls = CVyDocumentImpl::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->name(), OdString(L"CVyDocumentImpl"));
  EXPECT_EQ(cls->dxfName(), OdString(L"CVyDocumentImpl"));
  EXPECT_EQ(cls->appName(), OdString(L"VYARX"));
  EXPECT_EQ(static_cast<int>(cls->getClassVersion()), 33);
  EXPECT_EQ(cls->myParent(), OdRxObject::desc());
  // The descriptor can be looked up by name, but it creates no objects.
  EXPECT_TRUE(cls->create().isNull());
  EXPECT_EQ(odrxClassDictionary()->getAt(L"CVyDocumentImpl").get(), cls);
  EXPECT_EQ(document.isA(), cls);
  // queryX returns a pointer that already carries a reference. The attach flag takes that
  // reference over without adding another, so it is released exactly once, when the smart pointer
  // goes.
  OdRxObjectPtr self(document.queryX(cls), kOdRxObjAttach);
  EXPECT_EQ(self.get(), static_cast<OdRxObject*>(static_cast<CVyDocument*>(&document)));

  CVyDocumentImpl::rxUninit();
  EXPECT_EQ(CVyDocumentImpl::desc(), nullptr);
  EXPECT_TRUE(odrxClassDictionary()->getAt(L"CVyDocumentImpl").isNull());
  // Unregistering also changes what an existing object reports: it falls back to the class it had
  // before.
  EXPECT_EQ(document.isA(), plain);
}
} // namespace
