// The gate from the command libraries: registered before main, the preconditions of the document
// tabs, the choice of the docked palette of an area, the old palettes of an area, the menu items,
// the dock-widget flag fixed by its first answer and the note editor refused without a drawing.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>

#include <set>

#include "DbEntity.h"
#include "moduleservices/cvyimbraqtgatehost.h"
#include "moduleservices/cvyimbraqtgateimpl.h"
#include "StaticRxObject.h"
#include "cvydocument.h"
#include "support/stubcommandcontext.h"

namespace noru::test::moduleservices
{
namespace
{
// Palettes are dock widgets whose object name begins with "new" or "old".
class Host : public CVyIMBRAQTGateHost
{
public:
  QMainWindow window;
  QTabBar tabs;
  bool withTabBar = true;
  // These fields are the switches a test turns to change the host's answers. The starting values
  // show a usable tab bar.
  int fileTabState = 1;
  int debugMode2 = 0;
  std::vector<std::string> calls;
  std::set<QWidget*> autohidden;

  QMainWindow* GetMainWindow() override { return &window; }
  int GetFILETABSTATE() override { return fileTabState; }
  int GetDEBUGMODE2() override { return debugMode2; }
  QTabBar* GetDocumentTabBar() override { return withTabBar ? &tabs : nullptr; }
  // The shift by 10 keeps document numbers apart from tab indexes: the fixture's three tabs are
  // documents 10 to 12, so mixing up the two shows at once.
  int GetDocumentNumberByTabIndex(int index) override { return index + 10; }
  // The kind comes from the object name alone, so a test picks it by naming the dock widget. Other
  // names are no palette.
  PaletteKind GetPaletteKind(QWidget* widget) override
  {
    const QString name = widget->objectName();
    return name.startsWith("new") ? kNewPalette : name.startsWith("old") ? kOldPalette : kNoPalette;
  }
  // Each entry is the call, the widget's name and the flag, as in "ex newFirst 1". Calls without a
  // flag of their own record 1. Tests compare the whole list, so order and extra calls count too.
  void note(const char* what, QWidget* w, bool flag)
  {
    calls.push_back(std::string(what) + " " + w->objectName().toStdString() + (flag ? " 1" : " 0"));
  }
  void SetAutohideEnabledEx(QWidget* w, bool on) override { note("ex", w, on); }
  void HideContentWidgetEx(QWidget* w) override { note("hideEx", w, true); }
  void ShowContentWidgetEx(QWidget* w) override { note("showEx", w, true); }
  // The getter answers from the set a test fills and records nothing, so asking does not disturb
  // the list of calls.
  bool GetAutohideEnabledEx(QWidget* w) override { return autohidden.count(w) != 0; }
  void SetAutohideEnabled(QWidget* w, bool on) override { note("old", w, on); }
  void HideNowAutohiddenContent(QWidget* w) override { note("hideOld", w, true); }
  void ShowNowAutohiddenContent(QWidget* w) override { note("showOld", w, true); }
  bool HasUIManager() override { return true; }
  void SetMenuItemEnable(CVyUIMenuItem*, bool enable) override { calls.push_back(enable ? "enable" : "disable"); }
};

class GateTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (const char* name : {"A", "B", "C"})
      host.tabs.addTab(name);
  }
  // The main window is the parent and deletes the dock widget, so tests hold plain pointers.
  QDockWidget* dock(const char* name, Qt::DockWidgetArea area)
  {
    auto* widget = new QDockWidget(&host.window);
    widget->setObjectName(name);
    host.window.addDockWidget(area, widget);
    return widget;
  }

  Host host;
  // The order of these members matters. The scope takes the address of the host declared above it,
  // and destruction runs backwards, so the gate and the scope are gone before the host.
  CVyIMBRAQTGateHostScope scope{&host};
  // A new gate for each test keeps an answer it has fixed from reaching the next test.
  CVyIMBRAQTGateImpl gate;
};

TEST(Gate, TheProcessGateIsRegisteredBeforeMain)
{
  EXPECT_EQ(GetVyIMBRAQTGate(), &CVyIMBRAQTGateImpl::Instance());
}

TEST_F(GateTest, MovingATabNeedsBothIndexesInsideTheBar)
{
  struct Case
  {
    int from;
    int to;
    bool moved;
  };
  // The bar has three tabs, so 3 is the first index past the end. Each bad index is paired with a
  // good one to show that either alone is enough to refuse.
  for (const Case& c : {Case{-1, 0, false}, Case{0, -1, false}, Case{3, 0, false}, Case{0, 3, false},
                        Case{2, 0, true}}) {
    EXPECT_EQ(gate.MoveDocumentTab(c.from, c.to), c.moved) << c.from << " " << c.to;
  }
  // Moving the tab from 2 to 0 turns A, B, C into C, A, B.
  EXPECT_EQ(host.tabs.tabText(0), "C");
}

TEST_F(GateTest, TabsAreOutOfReachWhenHiddenOrMissing)
{
  EXPECT_EQ(gate.GetDocNumberByTabIndex(1), 11);
  host.fileTabState = 0;
  EXPECT_EQ(gate.GetDocNumberByTabIndex(1), -1);
  // Both indexes are inside the bar, so the refusal can come only from the tab state.
  EXPECT_FALSE(gate.MoveDocumentTab(0, 1));
  host.fileTabState = 1;
  host.withTabBar = false;
  EXPECT_EQ(gate.GetTabIndexByDocNumber(11), -1);
  EXPECT_FALSE(gate.MoveDocumentTab(0, 1));
}

TEST_F(GateTest, OnlyTheFirstDockedVisibleNewPaletteOfTheAreaChanges)
{
  QDockWidget* floating = dock("newFloating", Qt::LeftDockWidgetArea);
  QDockWidget* hidden = dock("newHidden", Qt::LeftDockWidgetArea);
  dock("oldLeft", Qt::LeftDockWidgetArea);
  dock("newFirst", Qt::LeftDockWidgetArea);
  dock("newSecond", Qt::LeftDockWidgetArea);
  dock("newRight", Qt::RightDockWidgetArea);
  // A child widget is visible only once its window is, so the window is shown before one palette
  // is floated and another hidden.
  host.window.show();
  floating->setFloating(true);
  hidden->hide();

  gate.setAutoHidePaletteForDockedNew(Qt::LeftDockWidgetArea, true);
  // Floating, hidden and old palettes are passed over, and newSecond and newRight are left alone.
  // Switching on enables auto-hide first and then hides the content.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"ex newFirst 1", "hideEx newFirst 1"}));
  EXPECT_FALSE(gate.getAutoHidePaletteForDockedNew(Qt::TopDockWidgetArea));
}

TEST_F(GateTest, EveryOldPaletteOfTheWidgetsAreaChangesAlsoHiddenOnes)
{
  QDockWidget* first = dock("oldA", Qt::BottomDockWidgetArea);
  QDockWidget* hidden = dock("oldB", Qt::BottomDockWidgetArea);
  dock("newC", Qt::BottomDockWidgetArea);
  dock("oldTop", Qt::TopDockWidgetArea);
  hidden->hide();
  // The widget passed serves to find the area. Switching off disables auto-hide and then shows the
  // content, palette by palette. The new palette in the same area and the old one at the top stay
  // untouched.
  gate.setAutoHidePaletteOld(first, false);
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"old oldA 0", "showOld oldA 1", "old oldB 0", "showOld oldB 1"}));
}

TEST_F(GateTest, APaletteOfTheWrongKindAnswersFalseAndChangesNothing)
{
  QDockWidget* old = dock("oldA", Qt::LeftDockWidgetArea);
  // The host would answer true for this widget, so the false below shows that the gate checks the
  // kind of palette first.
  host.autohidden.insert(old);
  EXPECT_FALSE(gate.getAutoHidePaletteNew(old));
  gate.setAutoHidePaletteNew(old, true);
  EXPECT_FALSE(gate.getAutoHidePaletteNew(nullptr));
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(GateTest, DisablingAMenuItemAsksTheOpposite)
{
  // The address only has to be non-null. The host above ignores it, and it must not be
  // dereferenced as a menu item.
  auto* item = reinterpret_cast<CVyUIMenuItem*>(&host); // only passed through
  gate.DisableMenuItem(item, true);
  gate.DisableMenuItem(item, false);
  gate.DisableMenuItem(nullptr, true);
  // Three calls leave two entries: disabling true asks for enable false, disabling false for
  // enable true, and the null item does not reach the host.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"disable", "enable"}));
}

TEST_F(GateTest, TheDockWidgetFlagIsFixedByTheFirstAnswer)
{
  // With bit 26 set the first answer is false. Clearing the bit afterwards changes nothing for
  // this gate, while a gate first asked after that answers true, so the answer is held by each
  // gate and not shared.
  host.debugMode2 = 1 << 26;
  EXPECT_FALSE(gate.getUseNewDockWidgets());
  host.debugMode2 = 0;
  EXPECT_FALSE(gate.getUseNewDockWidgets());
  CVyIMBRAQTGateImpl other;
  EXPECT_TRUE(other.getUseNewDockWidgets());
}

// The fixture has already built a gate of its own here, and building it must not replace the
// registered one.
TEST_F(GateTest, AGateOfItsOwnLeavesTheProcessGateRegistered)
{
  EXPECT_EQ(GetVyIMBRAQTGate(), &CVyIMBRAQTGateImpl::Instance());
}
// A document without a drawing and without an input engine.
class BareDocument : public CVyDocument
{
public:
  CVyDatabase* GetVyDatabase() override { return nullptr; }
  CVyCommandContext* GetCommandContext() override { return nullptr; }
  CVyUserIO* GetVyUserIO() override { return nullptr; }
  CVySelectionSet* GetVyMainSelectionSet() override { return nullptr; }
  CVyView* GetActiveVyView() override { return nullptr; }
  QWidget* GetVyDocumentWindow() override { return nullptr; }
  CVyAPI* GetVyAPI() override { return nullptr; }
  short GetVyNumber() const override { return 0; }
  // The document counts as valid, so what it lacks is the drawing and not its validity.
  bool IsValid() const override { return true; }
  bool IsInsideModelessOperation() const override { return false; }
  void SetInsideModelessOperation(bool) override {}
};

TEST(GateNoteEditor, WithoutADrawingTheNoteEditorIsAnError)
{
  // The gate's own host answers through the document's input engine, which needs a drawing.
  CVyIMBRAQTGateHost plain;
  // The scope installs the plain host for this test, declared after the host so that it is undone
  // first.
  CVyIMBRAQTGateHostScope installed(&plain);
  CVyIMBRAQTGateImpl gate;
  // The document is declared before the context that points to it and so outlives it. Both are
  // static objects on the stack, not released through smart pointers.
  OdStaticRxObject<BareDocument> document;
  OdStaticRxObject<noru::test::StubCommandContext> withDocument;
  withDocument.document = &document;
  OdStaticRxObject<noru::test::StubCommandContext> withoutDocument;
  struct Case
  {
    const char* name;
    CVyCommandContext* context;
  };
  // The cases go one step further each time: no context, a context with no document, then a
  // document whose database is null. All must end in the same error code.
  const Case cases[] = {
    {"no context", nullptr},
    {"a context without a document", &withoutDocument},
    {"a document without a drawing", &withDocument},
  };
  for (const Case& c : cases) {
    OdSmartPtr<OdDbEntity> entity;
    EXPECT_EQ(-5001, gate.GetNoteEditor(c.context, entity, 0, 0, CVyString(L"Text"), nullptr, nullptr, false))
      << c.name;
  }
}
} // namespace
} // namespace noru::test::moduleservices
