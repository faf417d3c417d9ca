#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "documentvarstestsupport.h"

using namespace noru::test;
using namespace noru::test::hostservices;
using namespace noru::test::documents;
using namespace noru::test::sysvars;

namespace
{
// The gate of a device with shader support: every highlighting kind.
class GlowGate : public CVyRenderBaseGateImpl
{
public:
  bool IsHighlightSupported(HighlightType) const override { return true; }
};

const CVyString kSdiRefused(L"The SDI variable cannot be reset unless there is only one drawing open.");
const CVyString kFileTabsRefused(L"Value not supported when SDI = 1");
const CVyString kNoColoredHighlight(L"Colored entity highlighting is not supported by detected hardware.");

class GuardedVarsTest : public DocumentVarsTest
{
protected:
  void TearDown() override
  {
    SetVyRenderBaseGate(nullptr);
    DocumentVarsTest::TearDown();
  }
};
} // namespace

// With two drawings open SDI stays off: the refusal is raised, and told when a drawing is active.
// Once SDI is on, switching it on again does nothing, however many drawings are open.
TEST_F(GuardedVarsTest, SdiWithTwoDrawingsIsRefused)
{
  CVyDatabaseImplPtr a = newDrawing(), b = newDrawing();
  CVyDocumentImpl& first = open(a.get(), false);
  open(b.get(), false);
  EXPECT_EQ(refusedName([&] { host->setSDI(true); }), "SDI");
  EXPECT_TRUE(documents.lines.empty());

  documents.manager.SetActiveDocument(&first);
  EXPECT_EQ(refusedName([&] { host->setSDI(true); }), "SDI");
  EXPECT_FALSE(host->getSDI());
  EXPECT_EQ(host->getFILETABSTATE(), 1);
  EXPECT_EQ(documents.lines, (std::vector<CVyString>{kSdiRefused}));
  EXPECT_TRUE(recorder().events.empty());
}

TEST_F(GuardedVarsTest, SdiOnAgainDoesNothing)
{
  CVyDatabaseImplPtr a = newDrawing(), b = newDrawing();
  open(a.get());
  host->setSDI(true);
  open(b.get(), false);
  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { host->setSDI(true); }), "");
  EXPECT_TRUE(recorder().events.empty());
  EXPECT_TRUE(documents.lines.empty());
}

// SDI on: FILETABSTATE goes to 0 first, a change of its own with its own undo record; SDI off:
// FILETABSTATE goes back to 1 after. With SDI on already, a second "on" does nothing.
TEST_F(GuardedVarsTest, SdiCouplesFileTabState)
{
  SpyDatabasePtr db = newSpyDrawing();
  open(db.get());
  db->startUndoRecord();
  host->setSDI(true);
  EXPECT_TRUE(host->getSDI());
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:FILETABSTATE", L"changed:FILETABSTATE",
                                                       L"will:SDI", L"changed:SDI"}));
  EXPECT_TRUE(documents.lines.empty());

  recorder().events.clear();
  host->setSDI(false);
  EXPECT_FALSE(host->getSDI());
  EXPECT_EQ(host->getFILETABSTATE(), 1);
  EXPECT_EQ(recorder().events, (std::vector<CVyString>{L"will:SDI", L"changed:SDI", L"will:FILETABSTATE",
                                                       L"changed:FILETABSTATE"}));

  // Undo takes back the group: both variables, each through its own record.
  db->undo();
  EXPECT_EQ(idsOf(db->seen), (std::vector<int>{4228, 4331, 4331, 4228}));
  EXPECT_FALSE(host->getSDI());
  EXPECT_EQ(host->getFILETABSTATE(), 1);
}

// While SDI is on FILETABSTATE reads 0 and refuses 1 with its message; 0 is an ordinary change.
TEST_F(GuardedVarsTest, FileTabStateUnderSdi)
{
  CVyDatabaseImplPtr db = newDrawing();
  open(db.get());
  host->setSDI(true);
  EXPECT_EQ(host->getFILETABSTATE(), 0);
  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { host->setFILETABSTATE(1); }), "FILETABSTATE");
  EXPECT_EQ(documents.lines, (std::vector<CVyString>{kFileTabsRefused}));
  EXPECT_TRUE(recorder().events.empty());
  EXPECT_EQ(refusedName([&] { host->setFILETABSTATE(0); }), "");
  EXPECT_EQ(refusedName([&] { host->setFILETABSTATE(2); }), "FILETABSTATE"); // also refused without SDI

  host->setSDI(false);
  EXPECT_EQ(host->getFILETABSTATE(), 1);
  host->setFILETABSTATE(0);
  EXPECT_EQ(host->getFILETABSTATE(), 0);
}

// On a gate with the glow highlight the two selection effects keep one value, each with its
// own change, SELECTIONEFFECT first; an invalid value is refused before the partner is touched.
TEST_F(GuardedVarsTest, SelectionEffectsCoupleOnAGlowGate)
{
  SetVyRenderBaseGate(new GlowGate);
  CVyDatabaseImplPtr db = newDrawing();
  open(db.get());
  host->setSELECTIONEFFECT(0);
  EXPECT_EQ(host->getSELECTIONEFFECT(), 0);
  EXPECT_EQ(host->getPRESELECTIONEFFECT(), 0);
  EXPECT_EQ(recorder().events,
            (std::vector<CVyString>{L"will:SELECTIONEFFECT", L"changed:SELECTIONEFFECT",
                                    L"will:PRESELECTIONEFFECT", L"changed:PRESELECTIONEFFECT"}));

  recorder().events.clear();
  host->setPRESELECTIONEFFECT(1);
  EXPECT_EQ(host->getSELECTIONEFFECT(), 1);
  EXPECT_EQ(recorder().events,
            (std::vector<CVyString>{L"will:PRESELECTIONEFFECT", L"changed:PRESELECTIONEFFECT",
                                    L"will:SELECTIONEFFECT", L"changed:SELECTIONEFFECT"}));

  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { host->setSELECTIONEFFECT(3); }), "SELECTIONEFFECT");
  EXPECT_EQ(host->getSELECTIONEFFECT(), 1);
  EXPECT_EQ(host->getPRESELECTIONEFFECT(), 1);
  EXPECT_TRUE(recorder().events.empty());
  EXPECT_TRUE(documents.lines.empty());
}

// A gate without the glow highlight refuses 1 with the message and changes nothing; 0 works.
TEST_F(GuardedVarsTest, SelectionEffectNeedsTheGlowHighlight)
{
  SetVyRenderBaseGate(new CVyRenderBaseGateImpl);
  CVyDatabaseImplPtr db = newDrawing();
  open(db.get());
  host->setSELECTIONEFFECT(0);
  EXPECT_EQ(host->getPRESELECTIONEFFECT(), 0);

  recorder().events.clear();
  EXPECT_EQ(refusedName([&] { host->setSELECTIONEFFECT(1); }), "SELECTIONEFFECT");
  EXPECT_EQ(refusedName([&] { host->setPRESELECTIONEFFECT(1); }), "PRESELECTIONEFFECT");
  EXPECT_EQ(host->getSELECTIONEFFECT(), 0);
  EXPECT_EQ(host->getPRESELECTIONEFFECT(), 0);
  EXPECT_EQ(documents.lines, (std::vector<CVyString>{kNoColoredHighlight, kNoColoredHighlight}));
  EXPECT_TRUE(recorder().events.empty());

  // An invalid value passes the plain-kind guard and is refused by the change itself.
  EXPECT_EQ(refusedName([&] { host->setSELECTIONEFFECT(5); }), "SELECTIONEFFECT");
  EXPECT_EQ(documents.lines.size(), 2u);
}
