// Where the histories live: a program document carries its command history, which its input
// engine feeds; every drawing makes its tracker of erased objects; the program's one editor
// reactor is attached to the editor and detached again. Also the variable rows that reach the
// active document's input point manager and display device.

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "EdCommand.h"
#include "RxObjectImpl.h"
#include "cvycustomosnapmanager.h"
#include "cvygsmodelimpl.h"
#include "documents/cvydocumentimpl.h"
#include "documents/cvyeditorreactorimpl.h"
#include "documents/cvyrecentlyerasedimpl.h"
#include "support/documents/drawingtestsupport.h"

using namespace noru::test::documents;

namespace
{
// Runs a real program document, attached to a new drawing and set as the active one, and checks
// that its parts are wired together: the input engine feeds the command history, each drawing has
// its own tracker of erased objects, and variable changes pass through the editor reactor to the
// input engine or the host. Most tests fire the engine's or the reactor's notifications in begin
// and end pairs and then read the resulting lists or modes. The command here has an empty execute,
// since its name is what the history and the tracker are given to work with.
class GlobalCommand : public OdEdCommand
{
public:
  OdString name;
  const OdString groupName() const override { return OdString(L"TEST"); }
  const OdString globalName() const override { return name; }
  void execute(OdEdCommandContext*) override {}
};

class InstallationTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    DrawingTest::SetUp();
    db = newDrawing();
    document = OdRxObjectImpl<CVyDocumentImpl>::createObject();
    hub.manager.documents.push_back(document.get());
    hub.manager.active = document.get();
    document->AttachDatabase(db);
  }
  void TearDown() override
  {
    // The manager was given plain pointers, so they are removed before the document is released.
    hub.manager.active = nullptr;
    hub.manager.documents.clear();
    document.release();
    db.release();
    DrawingTest::TearDown();
  }
  // Adds the line to the model space and returns its id, through which a test can reopen and erase
  // it later.
  OdDbObjectId addLine()
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    return space->appendOdDbEntity(line);
  }
  // Requires that the document's input object is a CVyUserIOImpl; the cast result is used without
  // a check.
  CVyUserIOImpl& engine() { return *dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()); }

  CVyDatabaseImplPtr db;
  OdSmartPtr<CVyDocumentImpl> document;
};

TEST_F(InstallationTest, ProgramDocumentCarriesTheHistoryItsInputEngineFeeds)
{
  CVyCommandsHistoryImpl* history = VyCommandsHistoryOf(document.get());
  ASSERT_EQ(history, &document->GetCommandsHistory());
  EXPECT_EQ(VyCommandsHistoryOf(nullptr), nullptr);

  engine().Fire_BeginGetDistance();
  // The history is busy between a begin and its end, and quiescent again after either result.
  EXPECT_FALSE(history->IsQuiescentMode());
  engine().Fire_EndGetDistance(RTNORM, 4.5);
  engine().Fire_BeginGetDistance();
  engine().Fire_EndGetDistance(-5002, 9.0); // cancelled: not kept
  EXPECT_TRUE(history->IsQuiescentMode());
  const auto& distances = history->GetList(CVyCommandsHistoryImpl::kDistances).Items();
  ASSERT_EQ(distances.size(), 1u);
  EXPECT_EQ(distances[0]->getDouble(), 4.5);

  OdStaticRxObject<GlobalCommand> line;
  line.name = L"_LINE";
  history->SetCurrentCommand(&line);
  // One command followed by none leaves a single entry; the null adds nothing of its own.
  history->SetCurrentCommand(static_cast<OdEdCommand*>(nullptr));
  EXPECT_EQ(document->GetHistory().size(), 1u);

}

TEST_F(InstallationTest, EveryDrawingTracksWhatItsErasingCommandsErase)
{
  CVyRecentlyErasedImpl* tracker = db->GetRecentlyErased();
  ASSERT_NE(tracker, nullptr);
  const OdDbObjectId first = addLine(), second = addLine();
  OdStaticRxObject<GlobalCommand> erase;
  erase.name = L"_DELETE";
  tracker->GetEditorReactor()->commandWillStart(&erase, document.get());
  // Erased in the reverse order of creation, so the result shows that the tracker lists objects as
  // they were erased.
  second.safeOpenObject(OdDb::kForWrite)->erase(true);
  first.safeOpenObject(OdDb::kForWrite)->erase(true);
  tracker->GetEditorReactor()->commandEnded(&erase, document.get());
  const OdArray<OdDbObjectId> published = tracker->GetObjects();
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0], second);
  EXPECT_EQ(published[1], first);

  // Another drawing has its own tracker, which heard nothing.
  CVyDatabaseImplPtr other = newDrawing();
  ASSERT_NE(other->GetRecentlyErased(), tracker);
  EXPECT_EQ(other->GetRecentlyErased()->GetObjects().size(), 0u);
}

TEST_F(InstallationTest, TheProgramsEditorReactorHearsTheEditorWhileAttached)
{
  OdEditorPtr editor = odedEditor();
  ASSERT_FALSE(editor.isNull());
  ASSERT_TRUE(VyAttachEditorReactor());
  // A second attach also reports success but does not register the reactor twice: the single
  // detach below is enough to silence it.
  ASSERT_TRUE(VyAttachEditorReactor()); // once only
  host->setDYNASNAP(63);
  db->setORTHOMODE(true);
  editor->fire_sysVarChanged(db.get(), OdString(L"ORTHOMODE"));
  EXPECT_EQ(host->getDYNASNAP(), 63 & ~8);

  VyDetachEditorReactor();
  host->setDYNASNAP(63);
  // ORTHOMODE is still on and the bit 8 is set again, so only the detachment explains why DYNASNAP
  // stays at 63.
  editor->fire_sysVarChanged(db.get(), OdString(L"ORTHOMODE"));
  EXPECT_EQ(host->getDYNASNAP(), 63);
  VyDetachEditorReactor(); // nothing attached: nothing happens
}

TEST_F(InstallationTest, SnapModesReachTheActiveInputPointManagerWithCustomModesAsABit)
{
  CVyEditorReactorImpl& reactor = VyEditorReactor();
  host->setOSMODE(0x25);
  reactor.sysVarChanged(db.get(), OdString(L"osmode")); // names are exact
  // Makes sure that the engine does not hold 0x25 already, or the next check would prove nothing.
  EXPECT_NE(engine().GetCurrentOSMODE(), 0x25);
  reactor.sysVarChanged(db.get(), OdString(L"OSMODE"));
  EXPECT_EQ(engine().GetCurrentOSMODE(), 0x25);

  CVyCustomOsnapMode mode(CVyString(L"Centroid"), CVyString(L"_Centroid"));
  CVyCustomOsnapManager* custom = GetVyCustomOsnapManager();
  ASSERT_TRUE(custom->addCustomOsnapMode(&mode));
  reactor.sysVarChanged(db.get(), OdString(L"OSMODE"));
  EXPECT_EQ(engine().GetCurrentOSMODE(), 0x25); // registered but not active
  ASSERT_TRUE(custom->activateOsnapMode(CVyString(L"Centroid")));
  reactor.sysVarChanged(db.get(), OdString(L"OSMODE"));
  // An active custom mode is passed on as the extra bit 0x8000, so 0x25 becomes 0x8025, while the
  // host's OSMODE needs no such bit.
  EXPECT_EQ(engine().GetCurrentOSMODE(), 0x25 | 0x8000);
  // mode is a local and the manager was given its address, so it must be removed before the test
  // ends.
  custom->removeCustomOsnapMode(&mode);
}

TEST_F(InstallationTest, KeywordsAreOfferedOnlyWhenTheWaitingRequestHasThemInTheirLocalForm)
{
  CVyCommandsHistoryImpl& history = document->GetCommandsHistory();
  // Fills the keyword list from oldest to newest: Yes, Other, No, Later.
  for (const wchar_t* answer : {L"Yes", L"Other", L"No", L"Later"}) {
    history.BeginGetKeyword(nullptr);
    history.EndGetKeyword(RTNORM, nullptr, CVyString(answer));
  }
  // The two lists pair up by position: Yes is offered as Ja and No as Nein. The history holds the
  // global words, so browsing has to translate them.
  engine().Initget(0, {CVyString(L"Yes"), CVyString(L"No")}, {CVyString(L"Ja"), CVyString(L"Nein")});
  // Makes the request the waiting one; its keywords decide which entries are offered.
  engine().BeginInput();
  history.BeginGetKeyword(nullptr);
  // Turns a missing item into the text "null", so the end of the list compares like any other
  // answer.
  auto text = [](const OdResBufPtr& item) {
    return item.isNull() ? std::string("null") : CVyString(item->getString()).toQString().toStdString();
  };
  EXPECT_EQ(text(history.GetPrevHistory(false)), "Nein"); // "Later" is skipped
  EXPECT_EQ(text(history.GetPrevHistory(false)), "Ja");   // "Other" is skipped
  // At the oldest entry the way back turns forward to the first keyword.
  EXPECT_EQ(text(history.GetPrevHistory(false)), "Ja");
  EXPECT_EQ(text(history.GetNextHistory(false)), "Nein");
  EXPECT_EQ(text(history.GetNextHistory(false)), "null");
  history.Reset();
  engine().EndInput();
}

TEST_F(InstallationTest, BrowsedPointsShowInTheLastPointTrackerOnlyWhenAsked)
{
  CVyCommandsHistoryImpl& history = document->GetCommandsHistory();
  history.BeginGetPoint(nullptr);
  history.EndGetPoint(RTNORM, nullptr, OdGePoint3d(1, 2, 3));
  // The first request put a point in the list; this second one is still open, and browsing takes
  // place during it.
  history.BeginGetPoint(nullptr);
  ASSERT_FALSE(history.GetPrevHistory(true).isNull());
  ASSERT_NE(history.GetBrowsedPoint(), nullptr);
  EXPECT_EQ(*history.GetBrowsedPoint(), OdGePoint3d(1, 2, 3));
  history.GetNextHistory(true); // past the newest: nothing to show
  EXPECT_EQ(history.GetBrowsedPoint(), nullptr);
  // The browsing step is the same, but with false the point is not shown in the tracker.
  history.GetPrevHistory(false);
  EXPECT_EQ(history.GetBrowsedPoint(), nullptr);
  history.GetPrevHistory(true);
  // The point is on show again at this moment, so the reset has something to take away.
  history.Reset();
  EXPECT_EQ(history.GetBrowsedPoint(), nullptr);
}
} // namespace
