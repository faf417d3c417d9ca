// A program document joins its input engine: the main selection set it makes with its drawing is
// the set of the engine's pickfirst requests and of the drawing library's pickfirst, its main
// tracker takes the idle mouse of its input point manager from OnCreate to OnDestroy, the
// library's LASTPOINT is the drawing's, and the grip update reactor empties the set after a
// top-level command.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWheelEvent>

#include <functional>
#include <sstream>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSelectionSet.h"
#include "EdCommand.h"
#include "EdUserIO.h"
#include "RxDictionary.h"
#include "RxSysRegistry.h"
#include "cvyeditor.h"
#include "StaticRxObject.h"
#include "cvyview.h"
#include "documents/cvygripupdatereactorimpl.h"
#include "support/documents/documenttestsupport.h"

using namespace noru::test::documents;

namespace
{
// The hub that keeps every command chain sent to run at once.
class SendingHub : public DrawingTestHub
{
public:
  std::vector<std::string> sent;
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr& chain) override
  {
    std::ostringstream text;
    for (OdResBuf* rb = chain.get(); rb; rb = rb->next()) {
      if (rb->restype() == 5005)
        text << CVyString(rb->getString()).toQString().toStdString();
      else if (rb->restype() == 5009)
        text << "(" << rb->getPoint3d().x << "," << rb->getPoint3d().y << ")";
    }
    sent.push_back(text.str());
    return OdResBufPtr();
  }
};

class InputJoinTest : public DocumentTest
{
protected:
  void SetUp() override
  {
    DocumentTest::SetUp();
    drawing = newDrawing();
    document = &openProgramDocument(drawing.get());
    sending.host = host.get();
    sending.manager.documents = hub.manager.documents;
    sending.manager.active = hub.manager.active;
    SetVySystemServices(&sending);
  }
  void TearDown() override
  {
    sending.manager.documents.clear();
    sending.manager.active = nullptr;
    SetVySystemServices(&hub);
    drawing = CVyDatabaseImplPtr();
    DocumentTest::TearDown();
  }
  CVyUserIOImpl& io() { return *dynamic_cast<CVyUserIOImpl*>(document->GetVyUserIO()); }
  OdDbObjectId addLine(double x)
  {
    OdDbBlockTableRecordPtr space = drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(x, 0, 0));
    line->setEndPoint(OdGePoint3d(x, 1, 0));
    return space->appendOdDbEntity(line);
  }
  // The event as the drawing window hands it to the document's input point manager.
  void deliver(QEvent* event)
  {
    io().InitializeHitTestInfo(document->GetActiveVyView(), event);
    io().UpdateTrackers(event);
  }
  void pressAt(Qt::MouseButton button)
  {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 30), button, button, Qt::NoModifier);
    deliver(&press);
  }
  std::vector<std::string> mainSelects() const
  {
    std::vector<std::string> out;
    for (const std::string& s : sending.sent)
      if (s.rfind("._MAINSELECT ", 0) == 0)
        out.push_back(s);
    return out;
  }

  SendingHub sending;
  CVyDatabaseImplPtr drawing;
  CVyDocumentImpl* document = nullptr;
};

TEST_F(InputJoinTest, TheDrawingBringsTheMainSetThatTheEngineAndTheKernelUse)
{
  CVyMainSelectionSet* main = document->GetMainSelectionSet();
  ASSERT_NE(nullptr, main);
  EXPECT_EQ(main, io().GetMainSelectionSet());
  EXPECT_EQ(static_cast<CVySelectionSet*>(main), document->GetVyMainSelectionSet());
  EXPECT_EQ(drawing.get(), main->GetDatabase());
  ASSERT_NE(nullptr, document->GetVyWorkingSelectionSet());
  EXPECT_NE(static_cast<CVySelectionSetImplPrivate*>(main), document->GetVyWorkingSelectionSet());

  // A second drawing gets sets of its own; without one the engine holds no set any more.
  CVyDatabaseImplPtr other = newDrawing();
  document->AttachDatabase(other);
  ASSERT_NE(nullptr, document->GetMainSelectionSet());
  EXPECT_EQ(other.get(), document->GetMainSelectionSet()->GetDatabase());
  EXPECT_EQ(document->GetMainSelectionSet(), io().GetMainSelectionSet());
  document->DetachDatabase();
  EXPECT_EQ(nullptr, document->GetMainSelectionSet());
  EXPECT_EQ(nullptr, document->GetVyWorkingSelectionSet());
  EXPECT_EQ(nullptr, io().GetMainSelectionSet());
  EXPECT_EQ(nullptr, document->GetVyMainSelectionSet());
}

TEST_F(InputJoinTest, PickfirstRequestsAnswerWithTheDocumentsOwnSet)
{
  const OdDbObjectId a = addLine(0), b = addLine(3);
  addLine(6);
  struct Case
  {
    const char* name;
    std::function<std::vector<OdDbObjectId>()> ask;
  };
  const Case cases[] = {
    {"implied selection",
     [this] {
       CVySelectionSetImplPrivate set(document);
       set.SetDatabase(drawing.get());
       EXPECT_EQ(5100, io().DoSSGet(CVyUserIOImpl::kSelectImplied, &set, 0, CVyString(), CVyString(), nullptr,
                                      nullptr, false, 0, nullptr));
       return set.GetIds();
     }},
    {"automatic selection takes the pickfirst set",
     [this] {
       CVySelectionSetImplPrivate set(document);
       set.SetDatabase(drawing.get());
       EXPECT_EQ(5100, io().DoSSGet(CVyUserIOImpl::kSelectAuto, &set, 0x7f1ff, CVyString(), CVyString(), nullptr,
                                      nullptr, false, 0, nullptr));
       return set.GetIds();
     }},
    {"the drawing library's pickfirst",
     [this] {
       OdDbSelectionSetPtr set = document->userIO()->pickfirst();
       EXPECT_FALSE(set.isNull());
       std::vector<OdDbObjectId> ids;
       if (!set.isNull())
         for (const OdDbObjectId& id : set->objectIdArray())
           ids.push_back(id);
       return ids;
     }},
  };
  for (const Case& c : cases) {
    document->GetMainSelectionSet()->SetIdArray({a, b});
    EXPECT_EQ((std::vector<OdDbObjectId>{a, b}), c.ask()) << c.name;
  }
}

TEST_F(InputJoinTest, TheLibrarysLastPointAndPickfirstAreTheDocuments)
{
  OdEdUserIO* sdk = document->userIO();
  ASSERT_NE(nullptr, sdk);
  EXPECT_EQ(io().GetSdkUserIO(), sdk) << "the document hands out its engine's adapter";

  // The drawing keeps the points of commands (not of LISP programs), as for the engine's own.
  document->PushToken(CVyCommandToken(CVyString(L"LINE"), nullptr));
  sdk->setLASTPOINT(OdGePoint3d(4, 5, 6));
  EXPECT_EQ(OdGePoint3d(4, 5, 6), drawing->getLASTPOINT());
  drawing->setLASTPOINTImpl(OdGePoint3d(-1, 2, 0));
  EXPECT_EQ(OdGePoint3d(-1, 2, 0), sdk->getLASTPOINT());
  document->PopToken();

  const OdDbObjectId a = addLine(0);
  OdDbSelectionSetPtr given = OdDbSelectionSet::createObject(drawing.get());
  given->append(a);
  sdk->setPickfirst(given.get());
  EXPECT_EQ(std::vector<OdDbObjectId>{a}, document->GetMainSelectionSet()->GetIds());
  sdk->setPickfirst(nullptr);
  EXPECT_TRUE(document->GetMainSelectionSet()->IsEmpty());

  document->DetachDatabase();
  EXPECT_EQ(OdGePoint3d(0, 0, 0), sdk->getLASTPOINT()) << "no drawing, no last point";
  sdk->setLASTPOINT(OdGePoint3d(1, 1, 1));
  EXPECT_TRUE(sdk->pickfirst().isNull());
}

TEST_F(InputJoinTest, ALeftPressReachesTheMainTrackerFromOnCreateToOnDestroy)
{
  ASSERT_NE(nullptr, document->GetActiveVyView());
  pressAt(Qt::LeftButton);
  EXPECT_TRUE(mainSelects().empty()) << "before OnCreate the document has no idle tracker";

  document->OnCreate();
  EXPECT_EQ(&document->GetMainTracker(), io().GetDefaultTracker());
  const OdGePoint3d rubber(7, 8, 0);
  io().SetRubberLinePoint(&rubber);
  pressAt(Qt::LeftButton);
  ASSERT_EQ(1u, mainSelects().size());

  // While a request waits, its left press answers the request and selects nothing.
  io().BeginInput();
  pressAt(Qt::LeftButton);
  io().EndInput();
  EXPECT_EQ(1u, mainSelects().size());

  document->OnDestroy();
  EXPECT_EQ(nullptr, io().GetDefaultTracker());
  EXPECT_EQ(nullptr, io().GetActiveView()) << "the destroyed device's views are forgotten";
  EXPECT_EQ(nullptr, io().GetHitTestInfo().GetVyView());
  pressAt(Qt::LeftButton);
  EXPECT_EQ(1u, mainSelects().size());
}

TEST_F(InputJoinTest, TheWheelZoomsThroughTheInputPointManagerAlsoDuringARequest)
{
  document->OnCreate();
  CVyView* view = document->GetActiveVyView();
  ASSERT_NE(nullptr, view);
  const double before = view->fieldHeight();
  QWheelEvent wheel(QPointF(40, 30), QPointF(40, 30), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  io().BeginInput();
  deliver(&wheel);
  io().EndInput();
  EXPECT_LT(view->fieldHeight(), before) << "a notch forward zooms in";
  EXPECT_TRUE(mainSelects().empty());
}

class FlaggedCommand : public OdEdCommand
{
public:
  OdInt32 bits = 0;
  const OdString groupName() const override { return OdString(L"TEST"); }
  const OdString globalName() const override { return OdString(L"FLAGGED"); }
  OdInt32 flags() const override { return bits; }
  void execute(OdEdCommandContext*) override {}
};

TEST_F(InputJoinTest, TheGripUpdateReactorEmptiesThePickfirstSetOnlyAfterTopLevelCommandsThatMayUseIt)
{
  const OdDbObjectId a = addLine(0);
  struct Case
  {
    const char* name;
    std::vector<const wchar_t*> tokens;
    OdInt32 flags;
    bool cleared;
  };
  const Case cases[] = {
    {"a top-level command", {L"MOVE"}, 0, true},
    {"a command that keeps the set", {L"MOVE"}, CVyGripUpdateReactorImpl::kKeepsPickfirst, false},
    {"a nested command", {L"MOVE", L"'ZOOM"}, 0, false},
    {"a command under a LISP expression", {L"(command)", L"MOVE"}, 0, true},
    {"no command token", {}, 0, false},
  };
  OdStaticRxObject<FlaggedCommand> command;
  for (const Case& c : cases) {
    CVyMainSelectionSet* main = document->GetMainSelectionSet();
    main->SetIdArray({a});
    main->SetRemoveMode(true);
    for (const wchar_t* token : c.tokens)
      document->PushToken(CVyCommandToken(CVyString(token), nullptr));
    command.bits = c.flags;
    VyGripUpdateReactor().commandEnded(&command, document);
    EXPECT_EQ(c.cleared, main->IsEmpty()) << c.name;
    EXPECT_FALSE(main->IsRemoveMode()) << c.name << ": every command ends the remove mode";
    for (std::size_t i = 0; i < c.tokens.size(); ++i)
      document->PopToken();
  }
}
// Notes every selection set the editor announces.
class SetWatcher : public CVyEditorReactor
{
public:
  std::vector<CVySelectionSet*> created;
  void selectionSetCreated(CVySelectionSet* set) override { created.push_back(set); }
};

TEST_F(InputJoinTest, TheEditorsReactorsHearOfBothSetsOfEveryAttach)
{
  CVyEditorReactor::rxInit();
  CVyEditorReactor_private::rxInit();
  CVyEditor::rxInit();
  {
    CVyEditorPtr editor = CVyEditor::createObject();
    OdEditorImplPtr sdkEditor = OdEditorImpl::cast(odedEditor().get());
    editor->CopyFrom(sdkEditor.get());
    odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, editor.get());
    odrxSysRegistry()->putAt(ODRX_EVENT_OBJECT, editor.get());
    OdStaticRxObject<SetWatcher> watcher;
    editor->addReactor(&watcher);

    CVyDatabaseImplPtr other = newDrawing();
    document->AttachDatabase(other);
    EXPECT_EQ((std::vector<CVySelectionSet*>{document->GetMainSelectionSet(), document->GetVyWorkingSelectionSet()}),
              watcher.created);

    editor->removeReactor(&watcher);
    editor->Clear();
    if (!sdkEditor.isNull()) {
      odrxSysRegistry()->putAt(ODED_EDITOR_OBJECT, sdkEditor.get());
      odrxSysRegistry()->putAt(ODRX_EVENT_OBJECT, sdkEditor.get());
    }
  }
  CVyEditor::rxUninit();
  CVyEditorReactor_private::rxUninit();
  CVyEditorReactor::rxUninit();
}
} // namespace
