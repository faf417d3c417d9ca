/*
 * Drives CVyMainSelectionSet through picks, a saved copy and a hot grip, over the drawing that
 * SelectionTest sets up. The fixture hangs a counting reactor on the editor, so a test can read
 * how often a finished selection was announced. The ids it compares are the base fixture's
 * shortLine, circle and longLine.
 */
#include <gtest/gtest.h>

#include "Editor.h"
#include "selectiontestsupport.h"
#include "userinput/cvymainselectionset.h"

using namespace noru::test::userinput;

namespace
{
using Ids = std::vector<OdDbObjectId>;

class PickfirstReactor : public OdEditorReactor
{
public:
  int modified = 0;
  void pickfirstModified() override { ++modified; }
};

class MainSelectionTest : public SelectionTest
{
protected:
  void SetUp() override
  {
    SelectionTest::SetUp();
    main = std::make_unique<CVyMainSelectionSet>(document.get());
    main->SetDatabase(drawing.get());
    editor = odedEditor();
    editor->addReactor(&reactor);
  }
  void TearDown() override
  {
    // The reactor is a member of the fixture, so it leaves the editor before the fixture is
    // destroyed. The set goes before the base TearDown, since it was built on that fixture's
    // document and drawing.
    editor->removeReactor(&reactor);
    editor.release();
    main.reset();
    SelectionTest::TearDown();
  }
  std::unique_ptr<CVyMainSelectionSet> main;
  OdStaticRxObject<PickfirstReactor> reactor;
  OdEditorPtr editor;
};

TEST_F(MainSelectionTest, EveryEndOfASelectionTellsTheEditorOnce)
{
  main->SelectByPoint(OdGePoint3d(4, 0, 0), 0.1);
  EXPECT_EQ(1, reactor.modified);
  main->SelectByPoint(OdGePoint3d(4, 0, 0), 0.1);
  EXPECT_EQ(2, reactor.modified) << "also when the set stays as it was";
  main->SelectByPoint(OdGePoint3d(50, 50, 0), 0.1);
  EXPECT_EQ(3, reactor.modified) << "and when nothing was hit";
  EXPECT_TRUE(main->IsMainSelectionSet());
  EXPECT_TRUE(main->IsHighlighted());
}

TEST_F(MainSelectionTest, SnapshotComesBackOnlyIntoAnEmptySet)
{
  main->SetIdArray({shortLine, circle});
  main->Save();
  main->SetIdArray({longLine});
  // The set holds longLine, so Restore leaves it alone but still uses up the saved copy, as
  // HasSavedCopy shows next.
  main->Restore();
  EXPECT_EQ(Ids({longLine}), main->GetIds()) << "a command that kept a set of its own";
  EXPECT_FALSE(main->HasSavedCopy());

  main->SetIdArray({shortLine, circle});
  main->Save();
  main->Clear();
  main->Restore();
  EXPECT_EQ(Ids({shortLine, circle}), main->GetIds()) << "a command that used the set up";

  main->Clear();
  main->Restore();
  EXPECT_TRUE(main->IsEmpty()) << "nothing saved, nothing restored";
}

TEST_F(MainSelectionTest, HotGripGoesWithItsObject)
{
  main->SetIdArray({shortLine, circle});
  const OdGePoint3d grip(4, 0, 0);
  // The grip is tied to shortLine by id; removing circle must not touch it.
  io().SetGripPoint(&grip, shortLine);
  main->Remove(circle);
  OdGePoint3d still;
  EXPECT_TRUE(io().GetGripPoint(still)) << "another entity left";
  main->Remove(shortLine);
  EXPECT_FALSE(io().GetGripPoint(still));
}
} // namespace
