#include <QCoreApplication>
#include <QEvent>

#include "OdError.h"
#include "startup/cvyapplication.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "customisation/cvyuiimpl.h"
#include "customisation/cvyuiworkspaceimpl.h"
#include "uistatetestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// Counts the deferred interface updates that reach the watched object.
class DeferredUpdateCounter : public QObject
{
public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == 1285)
      ++count;
    return false;
  }
};

OdResBufPtr textRb(const wchar_t* text)
{
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
  value->setString(text);
  return value;
}
} // namespace

class WorkspaceTest : public UIStateTest
{
protected:
  void SetUp() override
  {
    UIStateTest::SetUp();
    ui.AddWorkspace(new CVyUIWorkspaceImpl(L"Drafting and Annotation", L"drafting.xml"));
    ui.AddWorkspace(new CVyUIWorkspaceImpl(L"3D Modeling", L"modeling.xml"));
    ui.SetCurrentWorkspace(ui.GetWorkspace(L"Drafting and Annotation"));
    uiHub.ui = &ui;
    window->installEventFilter(&updates);
  }
  void TearDown() override
  {
    uiHub.ui = nullptr;
    UIStateTest::TearDown();
  }

  CVyString current() { return ui.GetCurrentWorkspace() ? ui.GetCurrentWorkspace()->GetName() : CVyString(); }

  CVyUIImpl ui;
  DeferredUpdateCounter updates;
};

TEST_F(WorkspaceTest, ReadsTheCurrentWorkspace)
{
  EXPECT_EQ(CVyString(host->getWSCURRENT()), CVyString(L"Drafting and Annotation"));
  OdResBufPtr byName = newDrawing()->getSysVar(L"WSCURRENT");
  EXPECT_EQ(CVyString(byName->getString()), CVyString(L"Drafting and Annotation"));

  ui.SetCurrentWorkspace(nullptr);
  EXPECT_TRUE(host->getWSCURRENT().isEmpty());
  uiHub.ui = nullptr;
  EXPECT_TRUE(host->getWSCURRENT().isEmpty());
}

// The switch is announced around the change with the active drawing, leaves no undo record and
// asks for one deferred rebuild of the interface.
TEST_F(WorkspaceTest, SwitchesWorkspace)
{
  SpyDatabasePtr db = newSpyDrawing();
  openDocument(db.get());
  db->startUndoRecord();
  host->set3DMSENSITIVITY(50);
  recorder().events.clear();
  recorder().databases.clear();

  host->setWSCURRENT(L"3d modeling");
  EXPECT_EQ(current(), CVyString(L"3D Modeling"));
  EXPECT_EQ(CVyString(host->getWSCURRENT()), CVyString(L"3D Modeling"));
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:WSCURRENT", L"changed:WSCURRENT"}));
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{db.get(), db.get()}));

  // By name as well, and two updates in a row are served once.
  db->setSysVar(L"WSCURRENT", textRb(L"Drafting and Annotation"));
  EXPECT_EQ(current(), CVyString(L"Drafting and Annotation"));
  QCoreApplication::processEvents();
  EXPECT_EQ(updates.count, 1);

  db->undo();
  ASSERT_EQ(db->seen.size(), 1u);
  EXPECT_EQ(db->seen[0].id, 4149);
  EXPECT_EQ(current(), CVyString(L"Drafting and Annotation"));
}

TEST_F(WorkspaceTest, SwitchWithoutDrawingAnnouncesWithoutDatabase)
{
  host->setWSCURRENT(L"3D Modeling");
  EXPECT_EQ(current(), CVyString(L"3D Modeling"));
  EXPECT_EQ(recorder().databases, (std::vector<OdDbDatabase*>{nullptr, nullptr}));
}

TEST_F(WorkspaceTest, SameNameInOtherCaseDoesNothing)
{
  CVyUIWorkspace* before = ui.GetCurrentWorkspace();
  host->setWSCURRENT(L"DRAFTING AND ANNOTATION");
  EXPECT_EQ(ui.GetCurrentWorkspace(), before);
  EXPECT_TRUE(recorder().events.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(updates.count, 0);
}

TEST_F(WorkspaceTest, RefusesUnknownNames)
{
  EXPECT_EQ(refusedName([&] { host->setWSCURRENT(L"Classic"); }), "WSCURRENT");
  EXPECT_EQ(refusedName([&] { newDrawing()->setSysVar(L"WSCURRENT", textRb(L"")); }), "WSCURRENT");
  EXPECT_EQ(current(), CVyString(L"Drafting and Annotation"));
  EXPECT_TRUE(recorder().events.empty());

  // Nothing to switch without a UI manager or a current workspace.
  ui.SetCurrentWorkspace(nullptr);
  EXPECT_EQ(refusedName([&] { host->setWSCURRENT(L"3D Modeling"); }), "WSCURRENT");
  uiHub.ui = nullptr;
  EXPECT_EQ(refusedName([&] { host->setWSCURRENT(L"3D Modeling"); }), "WSCURRENT");
}

// Inside the block editor the service tells the user and the write is refused, not taken for
// done.
TEST_F(WorkspaceTest, RefusedInsideTheBlockEditor)
{
  FakeCustBlockUtils blocks;
  blocks.editorOpen = true;
  EXPECT_EQ(refusedName([&] { host->setWSCURRENT(L"3D Modeling"); }), "WSCURRENT");
  EXPECT_EQ(current(), CVyString(L"Drafting and Annotation"));
  EXPECT_TRUE(recorder().events.empty());
  EXPECT_EQ(uiHub.lines,
            (std::vector<CVyString>{L"Cannot change \"WSCURRENT\" while block editor is active"}));

  // With the editor closed the service lets the switch pass.
  blocks.editorOpen = false;
  host->setWSCURRENT(L"3D Modeling");
  EXPECT_EQ(current(), CVyString(L"3D Modeling"));
  EXPECT_EQ(uiHub.lines.size(), 1u);
}
