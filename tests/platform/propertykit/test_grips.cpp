// Grip extensions: chains on a class, custom grips routing only the callbacks of their mask, and
// multi-mode grip menus.
#include <gtest/gtest.h>

#include "DbBlockReference.h"
#include "DbLine.h"
#include "cvygrips.h"
#include "cvyproperties.h"
#include "support/sdk/dbtestsupport.h"

using namespace noru::test;

namespace
{
// The custom grips are created inside the proxy, so a test holds no typed pointer to them. Their
// callbacks report through these process-wide counters, which SetUp zeroes before each test.
int g_clicks = 0;
int g_hovers = 0;

class CountingGrip : public CVyCustomGrip
{
public:
  using CVyCustomGrip::CVyCustomGrip;
  // Returns a status other than eOk, so a test can tell that Click on the set hands back this very
  // result.
  OdResult OnClick(const OdDbObjectId&, int) override
  {
    ++g_clicks;
    return eGripOpGetNewGripPoints;
  }
  OdResult OnHover(const OdDbObjectId&, int) override
  {
    ++g_hovers;
    return eOk;
  }
  CVyString GetToolTip() const override { return L"Flip"; }
};

// The insertion point of a reference as its one plain grip.
class InsertionGrips : public CVyGripPointsPE
{
public:
  // The single appended point gets index 0, the index moveGripPointsAt looks for. The cast is
  // unchecked, so the extension may be attached to the block reference class or one derived from
  // it, not to a more general class.
  OdResult getGripPoints(const OdDbEntity* entity, OdGePoint3dArray& points) const override
  {
    points.push_back(static_cast<const OdDbBlockReference*>(entity)->position());
    return eOk;
  }
  // The index form of the move. Overriding it hides the base's other overloads of the same name;
  // the using declarations below bring them back, and the tests need that to call the grip-data
  // form on this type.
  OdResult moveGripPointsAt(OdDbEntity* entity, const OdDbGripIndexArray& indices,
                            const OdGeVector3d& offset) override
  {
    // Counted before the indices are looked at, so the number tells how often a move arrived here,
    // whether or not it changed the position.
    ++moves;
    auto* reference = static_cast<OdDbBlockReference*>(entity);
    // Anything but exactly the one grip leaves the reference in place and still answers eOk. With
    // index 0 and offset (1, 0, 0), a reference at (5, 5, 0) goes to (6, 5, 0).
    if (indices.size() == 1 && indices[0] == 0)
      reference->setPosition(reference->position() + offset);
    return eOk;
  }
  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
  int moves = 0;
};

class FlipGripProxy : public CVyGripPointsPEProxy
{
public:
  explicit FlipGripProxy(int mask) : m_mask(mask) {}

protected:
  // Adds to the grips already in the array rather than replacing them. The tests expect the
  // predecessor's grip at index 0 and this one at index 1.
  void AddCustomGrips(const OdDbEntity* entity, OdDbGripDataPtrArray& grips, double unit) const override
  {
    // The distance from the insertion point scales with the unit. At a unit of 1, a reference at
    // (5, 5, 0) gets its custom grip at (15, 5, 0).
    const OdGePoint3d at = static_cast<const OdDbBlockReference*>(entity)->position();
    // The new grip is not kept or deleted by this class; it leaves with the array.
    grips.push_back(new CountingGrip(OdGePoint3d(at.x + 10 * unit, at.y, at.z), m_mask));
  }

private:
  int m_mask;
};

class GripsTest : public DbTest
{
protected:
  // The property kit starts after the base fixture and is shut down before it, so it runs wholly
  // within the base fixture's lifetime.
  static void SetUpTestSuite()
  {
    DbTest::SetUpTestSuite();
    vyPropertyKitInit();
  }
  static void TearDownTestSuite()
  {
    vyPropertyKitUninit();
    DbTest::TearDownTestSuite();
  }
  // Resets the counters but detaches nothing: a test that puts an extension on a class takes it
  // off itself, or the next test would find it in the chain.
  void SetUp() override { g_clicks = g_hovers = 0; }
};
} // namespace

TEST_F(GripsTest, CustomGripRoutesOnlyTheCallbacksOfItsMask)
{
  // kOdRxObjAttach makes the smart pointer take over the reference that new created instead of
  // adding a second one.
  OdSmartPtr<InsertionGrips> plain(new InsertionGrips, kOdRxObjAttach);
  OdSmartPtr<FlipGripProxy> proxy(new FlipGripProxy(CVyCustomGrip::kClick | CVyCustomGrip::kToolTip),
                                  kOdRxObjAttach);
  // Order matters: the extension attached first becomes the predecessor of the next, so the proxy
  // finds the plain grips below it.
  plain->AttachTo(OdDbBlockReference::desc());
  proxy->AttachTo(OdDbBlockReference::desc());

  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setPosition(OdGePoint3d(5, 5, 0));
  CVyGripPointSetEx set;
  ASSERT_TRUE(set.Collect(reference));
  ASSERT_EQ(set.GetCount(), 2) << "the predecessor's grip, then the custom one";

  // The hit is an index into the set. The custom grip lies at x = 15, so 15.5 is within the
  // aperture of 1.0, while x = 30 is 15 units away and gives -1.
  EXPECT_EQ(set.HitTest(OdGePoint3d(15.5, 5, 0), 1.0), 1);
  EXPECT_EQ(set.HitTest(OdGePoint3d(30, 5, 0), 1.0), -1);
  // Read from the set as it is now; the Collect calls further down fill the set anew, so this
  // pointer is used before them.
  OdDbGripData* custom = set.GetAt(1);
  EXPECT_NE(custom->hotGripFunc(), nullptr);
  EXPECT_NE(custom->toolTipFunc(), nullptr);
  EXPECT_EQ(custom->hoverFunc(), nullptr) << "mask 0x11 leaves hover out";
  EXPECT_EQ(custom->worldDrawFunc(), nullptr);
  EXPECT_EQ(custom->gripOpStatFunc(), nullptr);

  EXPECT_EQ(set.Click(1, OdDbObjectId()), eGripOpGetNewGripPoints);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(set.ToolTip(1).str(), L"Flip");
  EXPECT_EQ(set.Click(0, OdDbObjectId()), eNotApplicable) << "a plain grip has no click callback";
  EXPECT_EQ(set.ToolTip(0).str(), L"");

  // Moving both grips moves the reference once, through the plain grip only.
  OdDbVoidPtrArray both;
  // The grip-data form of the move identifies grips by their appData. The list mixes both kinds,
  // and the proxy has to pass on the predecessor's alone.
  both.push_back(set.GetAt(0)->appData());
  both.push_back(custom->appData());
  ASSERT_EQ(proxy->moveGripPointsAt(reference, both, OdGeVector3d(1, 0, 0), 0), eOk);
  // Had the custom grip been forwarded too, there would be a second move, or a list of two indices
  // that InsertionGrips ignores. One move and x = 5 + 1 = 6 rule out both.
  EXPECT_EQ(plain->moves, 1);
  EXPECT_DOUBLE_EQ(reference->position().x, 6.0);

  // Unloading the proxy leaves the plain grips.
  proxy->DetachFrom(OdDbBlockReference::desc());
  // The set keeps what it gathered, so a change in the chain shows after collecting again.
  ASSERT_TRUE(set.Collect(reference));
  EXPECT_EQ(set.GetCount(), 1);
  plain->DetachFrom(OdDbBlockReference::desc());
  // The drawing SDK's own grip of the reference comes back.
  ASSERT_TRUE(set.Collect(reference));
  ASSERT_EQ(set.GetCount(), 1);
  EXPECT_TRUE(set.GetAt(0)->gripPoint().isEqualTo(reference->position()));
}

TEST_F(GripsTest, AModuleExtensionOverTheGenericGripsAnswersInsteadOfThem)
{
  // The SDK's generic grips stand under whatever a module puts on the class.
  OdDbGripPointsPEPtr generic = OdDbGripPointsPE::cast(OdDbBlockReference::desc()->getX(OdDbGripPointsPE::desc()));
  // Fetched before anything is attached, so that it can be compared with the module's predecessor
  // and, at the end, with what is left on the class.
  ASSERT_FALSE(generic.isNull());
  OdSmartPtr<InsertionGrips> module(new InsertionGrips, kOdRxObjAttach);
  module->AttachTo(OdDbBlockReference::desc());
  EXPECT_EQ(module->GetPredecessor(), generic.get());

  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setPosition(OdGePoint3d(5, 5, 0));
  CVyGripPointSetEx set;
  ASSERT_TRUE(set.Collect(reference));
  ASSERT_EQ(set.GetCount(), 1) << "the module's grip, not the generic one beside it";
  // Makes the grips within 0.5 of the point hot; GetActiveGrips then returns those, and their
  // appData forms the list to drag.
  set.SetHotAt(OdGePoint3d(5, 5, 0), 0.5);
  OdDbVoidPtrArray hot;
  for (const CVyGripPointEx& grip : set.GetActiveGrips())
    hot.push_back(grip.appData());
  // The move goes through the free function with the module's extension as its target, and has to
  // end in the index form that InsertionGrips overrides: (5, 5, 0) + (1, 2, 0) = (6, 7, 0).
  ASSERT_EQ(VyMoveGripData(module.get(), reference, hot, OdGeVector3d(1, 2, 0), 0), eOk);
  EXPECT_EQ(module->moves, 1) << "the drag reaches the module's own move";
  EXPECT_TRUE(reference->position().isEqualTo(OdGePoint3d(6, 7, 0)));

  // An extension answering neither form itself passes the generic grips through.
  OdSmartPtr<FlipGripProxy> proxy(new FlipGripProxy(CVyCustomGrip::kClick), kOdRxObjAttach);
  // The module goes before the proxy comes, so the proxy stands directly on the generic grips.
  module->DetachFrom(OdDbBlockReference::desc());
  proxy->AttachTo(OdDbBlockReference::desc());
  ASSERT_TRUE(set.Collect(reference));
  ASSERT_EQ(set.GetCount(), 2) << "the generic insertion grip, then the custom one";
  EXPECT_TRUE(set.GetAt(0)->gripPoint().isEqualTo(OdGePoint3d(6, 7, 0)));
  OdDbVoidPtrArray first;
  first.push_back(set.GetAt(0)->appData());
  // The proxy has no move of its own, so the generic extension below must do it, taking x from 6
  // to 7.
  ASSERT_EQ(proxy->moveGripPointsAt(reference, first, OdGeVector3d(1, 0, 0), 0), eOk);
  EXPECT_TRUE(reference->position().isEqualTo(OdGePoint3d(7, 7, 0)));
  proxy->DetachFrom(OdDbBlockReference::desc());
  // Compares pointers: detaching has to put back the very same generic extension, not an equal
  // one.
  EXPECT_EQ(OdDbBlockReference::desc()->getX(OdDbGripPointsPE::desc()).get(), generic.get());
}

TEST_F(GripsTest, MaskBitsEachRouteTheirCallback)
{
  struct Case
  {
    // The rows try no bit, each bit alone and all five together (0x1F), so two swapped callbacks
    // would fail on the single-bit rows.
    int mask;
    bool click, hover, draw, status, tip;
  } cases[] = {
    {0x00, false, false, false, false, false}, {0x01, true, false, false, false, false},
    {0x02, false, true, false, false, false},  {0x04, false, false, true, false, false},
    {0x08, false, false, false, true, false},  {0x10, false, false, false, false, true},
    {0x1F, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    CountingGrip grip(OdGePoint3d(), c.mask);
    // The mask is printed in decimal on failure: 0x10 shows as 16 and 0x1F as 31.
    EXPECT_EQ(grip.hotGripFunc() != nullptr, c.click) << c.mask;
    EXPECT_EQ(grip.hoverFunc() != nullptr, c.hover) << c.mask;
    EXPECT_EQ(grip.worldDrawFunc() != nullptr, c.draw) << c.mask;
    EXPECT_EQ(grip.gripOpStatFunc() != nullptr, c.status) << c.mask;
    EXPECT_EQ(grip.toolTipFunc() != nullptr, c.tip) << c.mask;
    // Holds for a mask of 0 as well: a grip is recognised as custom whichever callbacks it routes.
    EXPECT_TRUE(CVyCustomGrip::IsCustomGripData(grip.appData()));
  }
  int dummy = 0;
  // A foreign address must be turned down, since a move list can hold the appData of custom and
  // other grips side by side.
  EXPECT_FALSE(CVyCustomGrip::IsCustomGripData(&dummy));
}

namespace
{
class TwoModes : public CVyMultiModesGripPE
{
public:
  // Offers three modes, one for each outcome of a choice: Stretch keeps the default action, Flip
  // sends a command and Reset acts at once. The current mode comes from m_mode, so a menu's check
  // mark follows setMode.
  bool getGripModes(OdDbEntity*, OdDbGripData*, std::vector<CVyGripMode>& modes, unsigned& current) const override
  {
    CVyGripMode stretch;
    stretch.Mode = 0;
    stretch.DisplayString = L"Stretch";
    CVyGripMode flip;
    flip.Mode = 1;
    flip.DisplayString = L"Flip";
    flip.Action = CVyGripMode::kCommand;
    flip.CommandString = L"._FLIPREF\n";
    CVyGripMode reset;
    reset.Mode = 2;
    reset.DisplayString = L"Reset";
    reset.Action = CVyGripMode::kImmediate;
    modes = {stretch, flip, reset};
    current = m_mode;
    return true;
  }
  bool setMode(OdDbEntity*, OdDbGripData*, unsigned mode) override
  {
    // Valid modes are 0 to 2; a higher one is refused and the stored mode stays.
    if (mode > 2)
      return false;
    m_mode = mode;
    return true;
  }
  unsigned m_mode = 0;
};
} // namespace

TEST_F(GripsTest, GripMenuRunsTheCommandStringOfACommandMode)
{
  OdSmartPtr<TwoModes> modes(new TwoModes, kOdRxObjAttach);
  // Registered straight on the class rather than through AttachTo, so the test removes it with
  // delX below.
  OdDbBlockReference::desc()->addX(CVyMultiModesGripPE::desc(), modes);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  OdDbGripData grip;

  std::vector<std::wstring> sent;
  // Captured by reference, so changing it later makes the same menu's runner report failure.
  bool runnerWorks = true;
  CVyGripMenuEx menu(reference, &grip, [&](const CVyString& command) {
    sent.push_back(command.str());
    return runnerWorks;
  });
  bool extraRan = false;
  menu.AddItem(L"Properties", [&] { extraRan = true; });
  // GetCount covers the three modes, GetItemCount the added entry too. Added entries follow the
  // modes, which puts Properties at index 3.
  ASSERT_EQ(menu.GetCount(), 3);
  ASSERT_EQ(menu.GetItemCount(), 4);
  EXPECT_EQ(menu.GetItemText(1).str(), L"Flip");
  EXPECT_TRUE(menu.IsChecked(0));

  EXPECT_EQ(menu.Choose(1), CVyGripMenu::kCommandSent);
  EXPECT_EQ(sent, std::vector<std::wstring>{L"._FLIPREF\n"});
  // Choosing a command mode also stores it through setMode, so the check mark moves from 0 to 1.
  EXPECT_EQ(modes->m_mode, 1u);
  EXPECT_TRUE(menu.IsChecked(1));
  EXPECT_EQ(menu.Choose(0), CVyGripMenu::kStartDrag);
  EXPECT_EQ(menu.Choose(2), CVyGripMenu::kDone);
  EXPECT_EQ(sent.size(), 1u) << "only the command mode sends";
  runnerWorks = false;
  EXPECT_EQ(menu.Choose(1), CVyGripMenu::kCommandFailed);
  EXPECT_EQ(menu.Choose(3), CVyGripMenu::kDone);
  EXPECT_TRUE(extraRan);
  // Valid indices here run from 0 to 3; both sides of that range are refused.
  EXPECT_EQ(menu.Choose(9), CVyGripMenu::kRefused);
  EXPECT_EQ(menu.Choose(-1), CVyGripMenu::kRefused);

  OdDbBlockReference::desc()->delX(CVyMultiModesGripPE::desc());
  // With the extension gone there are no modes to list, so the menu is empty and even index 0 is
  // refused.
  CVyGripMenu none(reference, &grip, [](const CVyString&) { return true; });
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_EQ(none.Choose(0), CVyGripMenu::kRefused);
}

namespace
{
// A predecessor with nothing of its own for block references.
class SilentGrips : public CVyGripPointsPE
{
public:
  // Overrides the grip-data forms, unlike InsertionGrips, and answers that they are not
  // implemented. An extension above must take that as having no grips, not as a failure of the
  // whole chain.
  OdResult getGripPoints(const OdDbEntity*, OdDbGripDataPtrArray&, double, int, const OdGeVector3d&,
                         int) const override
  {
    return eNotImplementedYet;
  }
  OdResult moveGripPointsAt(OdDbEntity*, const OdDbVoidPtrArray&, const OdGeVector3d&, int) override
  {
    return eNotImplementedYet;
  }
  using CVyGripPointsPE::getGripPoints;
  using CVyGripPointsPE::moveGripPointsAt;
};
} // namespace

TEST_F(GripsTest, AnExtensionOverAPredecessorWithoutGripsKeepsItsOwnGrips)
{
  OdSmartPtr<SilentGrips> below(new SilentGrips, kOdRxObjAttach);
  OdSmartPtr<InsertionGrips> plain(new InsertionGrips, kOdRxObjAttach);
  // Attached first so that it lies beneath the insertion grips.
  below->AttachTo(OdDbBlockReference::desc());
  plain->AttachTo(OdDbBlockReference::desc());

  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setPosition(OdGePoint3d(5, 5, 0));
  CVyGripPointSetEx set;
  ASSERT_TRUE(set.Collect(reference));
  ASSERT_EQ(set.GetCount(), 1) << "the insertion grip, though the extension below answers none";
  OdDbVoidPtrArray moved;
  moved.push_back(set.GetAt(0)->appData());
  // The silent predecessor's answer must not replace the result of the extension's own move, which
  // takes x from 5 to 7.
  EXPECT_EQ(plain->moveGripPointsAt(reference, moved, OdGeVector3d(2, 0, 0), 0), eOk);
  EXPECT_EQ(plain->moves, 1);
  EXPECT_DOUBLE_EQ(reference->position().x, 7.0);

  plain->DetachFrom(OdDbBlockReference::desc());
  below->DetachFrom(OdDbBlockReference::desc());
}
