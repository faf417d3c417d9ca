// The document tab bar on program drawings behind a hub that records the commands it is sent:
// tabs in opening order with "*" for unsaved changes, relabelling after a save under another
// name, Ctrl+Tab cycling, the strip's overflow arrows and list, and closing the other drawings;
// the commands that files dropped on a drawing send.
#include <algorithm>
#include <cstdarg>
#include <random>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <QToolButton>

#include <QImage>

#include <gtest/gtest.h>

#include "DbDictionary.h"
#include "EdCommandStack.h"
#include "DbDxfIo.h"
#include "DbLayout.h"
#include "DbLayoutManager.h"
#include "RxObjectImpl.h"
#include "ResBuf.h"
#include "cvyfiledata.h"
#include "cvyaccessors.h"
#include "cvycustblockutils.h"
#include "mainwindow/cvycipdrawingtabsrecorder.h"
#include "cvyutils.h"
#include "mainwindow/cvydocumenttabbar.h"
#include "mainwindow/cvydocumentwindowimpl.h"
#include "mainwindow/cvydropgeometry.h"
#include "support/documents/drawingtestsupport.h"
#include "namedcommand.h"

namespace
{
using namespace noru::test::documents;

// Drives the tab bar, its strip, the layout preview and the document window with fakes in place of
// the application. A fixture test opens numbered documents; they go into the listing manager,
// which its reactors are told about, and the hub turns outgoing commands into plain strings to
// compare. That manager and the recorded strings are the state the tests share, so a strip has to
// be made before the drawings whose tabs are checked, and records are cleared just before the step
// under test. Plain tests at the end and in between cover picture decoding, path shortening,
// dropped files and drop tokens without the fixture.
class NumberedDocument : public FakeDocument
{
public:
  short number = 0;
  short GetVyNumber() const override { return number; }
};

// Walks a plain vector by index. The position equal to the list's size means done, and an empty
// list is done from the start.
class ListIterator : public CVyDocumentIterator
{
public:
  std::vector<CVyDocument*> list;
  size_t at = 0;
  bool Done() const override { return at >= list.size(); }
  void Step() override { ++at; }
  // Null once the walk is past the end, so a caller that skips Done() gets no out-of-range access.
  CVyDocument* Document() override { return Done() ? nullptr : list[at]; }
  bool Seek(CVyDocument* document) override
  {
    // For a document not in the list std::find gives end(), so the position becomes the list's
    // size: the call answers false and the iterator is left done, not where it was before.
    at = std::find(list.begin(), list.end(), document) - list.begin();
    return !Done();
  }
  void Start() override { at = 0; }
};

// Adds to the fake manager what the bar needs to follow drawings: the registered reactors and an
// iterator over the documents. It sends no notice itself; the fixture walks the reactors.
class ListingManager : public FakeDocumentManager
{
public:
  std::vector<CVyDocumentManagerReactor*> reactors;
  void AddReactor(CVyDocumentManagerReactor* reactor) override { reactors.push_back(reactor); }
  void RemoveReactor(CVyDocumentManagerReactor* reactor) override
  {
    // Removes each entry equal to the reactor, so one registered twice is gone after one call, and
    // an unknown one changes nothing.
    reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
  }
  CVyDocumentIteratorPtr NewIterator() override
  {
    OdSmartPtr<ListIterator> it = OdRxObjectImpl<ListIterator>::createObject();
    // The iterator gets its own copy of the list, so drawings opened or dropped during a walk do
    // not disturb it.
    it->list = documents;
    // The returned pointer takes its own reference before the local one is released, which keeps
    // the iterator alive for the caller.
    return CVyDocumentIteratorPtr(it.get());
  }
};

// Typed lists arrive as their texts, a cancel written "^C"; document-form macros with the
// document's number. A close of a number in keepOpen answers -5002.
class TabHub : public DrawingTestHub
{
public:
  ListingManager listing;
  QStringList sent;
  // Messages written for the user, kept apart from the commands in sent.
  QStringList written;
  void Write(const CVyString& text, CVyDocument*) override { written << text.toQString(); }
  // Cast to the style enumeration on each query, so a test changes the theme by assigning a
  // number: the tests here use 0 and 1 as light and 3 as dark.
  int theme = 0;
  CVyUIStyle::UIStyle GetRibbonTheme() const override { return static_cast<CVyUIStyle::UIStyle>(theme); }
  std::vector<int> keepOpen;
  CVyDocumentManager* GetVyDocumentManager() override { return &listing; }
  // Reads the variable arguments as a flat run of type codes, each followed by its value if it has
  // one. The codes -5002, -5002, 5005 "_SETACTIVEDOCUMENT", 5005 "_NU", 5005 "4", 5000 become the
  // single entry "^C ^C _SETACTIVEDOCUMENT _NU 4".
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, int type, ...) override
  {
    va_list args;
    va_start(args, type);
    QStringList parts;
    // 5000 ends the list. A cancel takes no further argument and a 5005 takes one wide string; at
    // any other code the reading has to stop, because the size of the value after it is not known
    // and va_arg would go out of step.
    for (; type != 5000; type = va_arg(args, int)) {
      if (type == -5002)
        parts << QStringLiteral("^C");
      else if (type == 5005)
        parts << QString::fromWCharArray(va_arg(args, const wchar_t*));
      else
        break;
    }
    va_end(args);
    sent << parts.join(' ');
    return OdResBufPtr();
  }
  // Records the string of the first link only and answers null, like the typed form above.
  OdResBufPtr SendStringToExecute(const CVyExpressionParserData*, const OdResBufPtr& chain) override
  {
    sent << QString::fromStdWString(chain->getString().c_str());
    return OdResBufPtr();
  }
  OdResBufPtr SendStringToExecute(CVyDocument* document, const CVyExpressionParserData*,
                                  const OdResBufPtr& chain) override
  {
    const QString text = QString::fromStdWString(chain->getString().c_str());
    // The number of the receiving document is part of the record, so a test can tell which drawing
    // a macro went to and in what order.
    sent << QStringLiteral("%1 to %2").arg(text).arg(document->GetVyNumber());
    const bool kept = std::count(keepOpen.begin(), keepOpen.end(), document->GetVyNumber()) > 0;
    // The reply is what the sender can decide on: -5002 for a drawing in keepOpen, 5100 for the
    // others.
    return OdResBuf::newRb(kept ? -5002 : 5100);
  }
};

// Puts the recording hub in place of the base fixture's hub for the length of one test and owns
// what the documents, drawings and strip need to live.
class DocumentTabsTest : public DrawingTest
{
protected:
  void SetUp() override
  {
    // The base set-up comes first because the recording hub borrows the host made there.
    DrawingTest::SetUp();
    tabHub.host = host.get();
    SetVySystemServices(&tabHub);
  }
  void TearDown() override
  {
    // The strip goes while the recording hub is still the installed service, so whatever its
    // destruction asks for reaches the manager it was registered with. Only then is the base hub
    // put back; the recording one dies with the fixture and must not stay installed.
    strip.reset();
    SetVySystemServices(&hub);
    DrawingTest::TearDown();
  }

  // A drawing at the path, numbered, listed by the manager and announced to its reactors.
  NumberedDocument& open(short number, const QString& path, bool readOnly = false)
  {
    drawings.push_back(newDrawing());
    CVyFileDataPtr data = CVyFileData::Create(CVyString(path));
    // Set before the data is handed to the drawing, so that the read-only state is there when the
    // tab is made.
    data->SetReadOnly(readOnly);
    drawings.back()->SetFileData(*data);
    // Each document sits behind its own pointer, so the references returned by earlier calls stay
    // valid when the vector grows. OdStaticRxObject is not deleted by reference counting, which
    // leaves the unique_ptr as the one owner.
    documents.push_back(std::make_unique<OdStaticRxObject<NumberedDocument>>());
    NumberedDocument& document = *documents.back();
    document.number = number;
    document.database = drawings.back().get();
    // Number, database, listing and active document are all set before any reactor is told, since
    // a reactor may ask for them from inside the notice.
    tabHub.listing.documents.push_back(&document);
    tabHub.listing.active = &document;
    // Creation is announced before activation: a tab has to exist before it can be made current.
    // With no strip made there may be no reactor, and the call then only builds the document.
    for (CVyDocumentManagerReactor* reactor : tabHub.listing.reactors) {
      reactor->DocumentCreated(&document);
      reactor->DocumentActivated(&document);
    }
    return document;
  }
  void activate(NumberedDocument& document)
  {
    // The manager's answer changes first, so a reactor that asks for the active document during
    // the notice gets the new one. Nothing is recorded in sent by this helper itself.
    tabHub.listing.active = &document;
    for (CVyDocumentManagerReactor* reactor : tabHub.listing.reactors)
      reactor->DocumentActivated(&document);
  }
  QStringList texts() const
  {
    QStringList shown;
    for (int i = 0; i < bar().count(); ++i)
      shown << bar().tabText(i);
    return shown;
  }
  // Dereferences the strip, so makeStrip() must have run earlier in the test.
  CVyDocumentTabBar& bar() const { return *strip->GetTabBar(); }
  void makeStrip() { strip = std::make_unique<CVyDrawingTabCtrl>(nullptr); }

  TabHub tabHub;
  std::vector<CVyDatabaseImplPtr> drawings;
  std::vector<std::unique_ptr<OdStaticRxObject<NumberedDocument>>> documents;
  // Declared last and so destroyed first, before the documents, drawings and hub it works with.
  std::unique_ptr<CVyDrawingTabCtrl> strip;
};

TEST_F(DocumentTabsTest, TabsFollowOpeningOrderChangesAndSavesUnderAnotherName)
{
  makeStrip();
  open(1, QStringLiteral("/drawings/a.dxf"));
  NumberedDocument& b = open(2, QStringLiteral("/drawings/b.dxf"), true);
  open(3, QStringLiteral("/drawings/c.dxf"));
  EXPECT_EQ(texts(), (QStringList{"a.dxf", "b.dxf", "c.dxf"}));
  // The drawing opened last is the active one, so its tab is current.
  EXPECT_EQ(bar().currentIndex(), 2);
  EXPECT_TRUE(bar().isMovable());
  EXPECT_FALSE(bar().tabIcon(1).isNull()) << "a read-only drawing shows the lock";

  // A command that changed the drawing marks it; switching drawings does not relabel.
  activate(b);
  b.database->setDBMOD(1);
  // DBMOD is already 1 here, yet the label must stay: ending a switch between drawings is no
  // reason to look at the mark.
  bar().OnCommandEnded(OdString(L"SETACTIVEDOCUMENT"));
  EXPECT_EQ(bar().tabText(1), QStringLiteral("b.dxf"));
  bar().OnCommandEnded(OdString(L"LINE"));
  EXPECT_EQ(bar().tabText(1), QStringLiteral("b.dxf*"));

  // Saved elsewhere under another name: new label, no mark, no lock.
  b.database->setDBMOD(0);
  // The new path comes only with this notice. The drawing's own file data still holds b.dxf and
  // the read-only flag from open().
  bar().OnSaveComplete(b.database, OdString(L"/elsewhere/renamed.dxf"));
  EXPECT_EQ(texts(), (QStringList{"a.dxf", "renamed.dxf", "c.dxf"}));
  EXPECT_TRUE(bar().tabIcon(1).isNull());

  // A drawing that goes takes its tab with it.
  for (CVyDocumentManagerReactor* reactor : tabHub.listing.reactors)
    reactor->DocumentDestroyed(&b, CVyString());
  // The document is still in the manager's list at this point, so the tab has to go because of the
  // notice alone.
  EXPECT_EQ(texts(), (QStringList{"a.dxf", "c.dxf"}));
}

// The check after each command remembers where the active drawing's tab was: tabs that go or
// move before it must not make it mark another drawing's tab.
TEST_F(DocumentTabsTest, MarksFollowTheDrawingWhenTabsGoOrMove)
{
  makeStrip();
  NumberedDocument& a = open(1, QStringLiteral("/drawings/a.dxf"));
  open(2, QStringLiteral("/drawings/b.dxf"));
  NumberedDocument& c = open(3, QStringLiteral("/drawings/c.dxf"));
  activate(c);
  // Ends a command while nothing has changed, so that the check has already noted c's tab at index
  // 2 before the mark appears.
  bar().OnCommandEnded(OdString(L"LINE"));
  c.database->setDBMOD(1);
  bar().OnCommandEnded(OdString(L"LINE"));
  EXPECT_EQ(texts(), (QStringList{"a.dxf", "b.dxf", "c.dxf*"}));

  // The first tab goes: c's tab is now the second.
  for (CVyDocumentManagerReactor* reactor : tabHub.listing.reactors)
    reactor->DocumentDestroyed(&a, CVyString());
  // The mark has to be taken off at index 1 now. A position still remembered as 2 would leave the
  // star on c.
  c.database->setDBMOD(0);
  bar().OnCommandEnded(OdString(L"LINE"));
  EXPECT_EQ(texts(), (QStringList{"b.dxf", "c.dxf"}));

  // Moved to the front, then changed again.
  bar().moveTab(1, 0);
  // After the move c is at index 0 and b at index 1, so a position kept from before the move would
  // put the star on b.
  c.database->setDBMOD(1);
  bar().OnCommandEnded(OdString(L"LINE"));
  EXPECT_EQ(texts(), (QStringList{"c.dxf*", "b.dxf"}));
}

using noru::test::NamedCommand;

// Run through the command stack, a command relabels the active drawing's tab when its mark or
// path changed; switching drawings and picking leave it as it stands, whatever changed.
TEST_F(DocumentTabsTest, TheTabIsRelabelledAfterCommandsButSwitchingAndPicking)
{
  makeStrip();
  open(1, QStringLiteral("/drawings/a.dxf"));
  NumberedDocument& b = open(2, QStringLiteral("/drawings/b.dxf"));
  OdStaticRxObject<NamedCommand> command;
  // The rows build on each other: the drawing and its tab keep their state from one row to the
  // next, with b, at index 1, active throughout. DBMOD set to 1 in the second row stays unseen
  // through the switch and the pick and shows at the first _LINE after them. In the same way the
  // path moved.dxf, set during a switch, appears only after _SAVEAS.
  const struct
  {
    const wchar_t* name;
    int dbmod;
    const char* path;
    // Put on the tab before the command, from elsewhere.
    const char* putOnTab;
    // The labels expected after the row's command. The last two rows show the difference: "other"
    // survives a pick, while _LINE brings moved.dxf back although neither mark nor path changed in
    // between.
    QStringList shown;
  } steps[] = {
    {L"_LINE", 0, nullptr, nullptr, {"a.dxf", "b.dxf"}},
    {L"_SETACTIVEDOCUMENT", 1, nullptr, nullptr, {"a.dxf", "b.dxf"}},
    {L"_MAINSELECT", 1, nullptr, nullptr, {"a.dxf", "b.dxf"}},
    {L"_LINE", 1, nullptr, nullptr, {"a.dxf", "b.dxf*"}},
    {L"_LINE", 1, nullptr, nullptr, {"a.dxf", "b.dxf*"}},
    {L"_MAINSELECT", 0, nullptr, nullptr, {"a.dxf", "b.dxf*"}},
    {L"_ERASE", 0, nullptr, nullptr, {"a.dxf", "b.dxf"}},
    {L"_SETACTIVEDOCUMENT", 0, "/drawings/moved.dxf", nullptr, {"a.dxf", "b.dxf"}},
    {L"_SAVEAS", 0, nullptr, nullptr, {"a.dxf", "moved.dxf"}},
    {L"_MAINSELECT", 0, nullptr, "other", {"a.dxf", "other"}},
    {L"_LINE", 0, nullptr, "other", {"a.dxf", "moved.dxf"}},
  };
  int step = 0;
  for (const auto& s : steps) {
    // Set before the command, since the comparison takes place when the command ends.
    b.database->setDBMOD(s.dbmod);
    if (s.path)
      b.database->SetFileData(*CVyFileData::Create(CVyString(s.path)));
    if (s.putOnTab)
      bar().setTabText(1, QString::fromLatin1(s.putOnTab));
    command.name = s.name;
    // The test does not call the bar here: it must hear of the command through the command stack,
    // under the name with its leading underscore.
    odedRegCmds()->executeCommand(&command, nullptr);
    EXPECT_EQ(texts(), s.shown) << "step " << step;
    ++step;
  }
}

TEST_F(DocumentTabsTest, CyclingWrapsBothWaysAndTheActiveTabSendsNothing)
{
  makeStrip();
  NumberedDocument& first = open(4, QStringLiteral("/d/one.dxf"));
  open(7, QStringLiteral("/d/two.dxf"));
  NumberedDocument& last = open(9, QStringLiteral("/d/three.dxf"));
  // Opening may have sent something, so the record starts empty for the cycling.
  tabHub.sent.clear();
  bar().TraverseDocument(true); // from the last: the first
  activate(first);
  bar().TraverseDocument(false); // from the first: the last
  activate(last);
  // Number 9 is active already, so this adds no third entry to the record.
  bar().ActivateDocumentByDocumentNumber(9);
  EXPECT_EQ(tabHub.sent, (QStringList{"^C ^C _SETACTIVEDOCUMENT _NU 4", "^C ^C _SETACTIVEDOCUMENT _NU 9"}));
  // The last tab has no right-hand neighbour, so the answer is the one to its left, drawing 7.
  EXPECT_EQ(bar().getNextDocument(&last), static_cast<CVyDocument*>(documents[1].get()));
}

TEST_F(DocumentTabsTest, CloseOtherDrawingsStopsAtTheFirstKeptOpen)
{
  makeStrip();
  for (short n = 1; n <= 4; ++n)
    open(n, QStringLiteral("/d/%1.dxf").arg(n));
  // Drawing 3 answers its close with -5002, as when the user chooses to keep it open.
  tabHub.keepOpen = {3};
  tabHub.sent.clear();
  // Built for tab index 1, which is drawing 2: that one is to stay, the others are to close.
  QMenu* menu = bar().BuildContextMenu(1);
  QAction* closeOthers = nullptr;
  QStringList entries;
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator())
      entries << action->text();
    if (action->text() == QLatin1String("Close Other Drawings"))
      closeOthers = action;
  }
  EXPECT_EQ(entries, (QStringList{"New...", "Open...", "Save", "Save All", "Save As...", "Close", "Close All",
                                  "Close Other Drawings", "Make First Tab", "Make Last Tab",
                                  "Open Containing Folder"}));
  // Stops the test here if the entry is missing, since the next line dereferences it.
  ASSERT_NE(closeOthers, nullptr);
  closeOthers->trigger();
  // After the menu's own cancel, each close is preceded by one more: drawing 1 closes, 2 is passed
  // over as the menu's own tab, and 3 refuses. The refusal ends the run, so no macro goes to 4.
  EXPECT_EQ(tabHub.sent, (QStringList{"^C ^C", "^C ^C", "^C^C_CLOSE to 1", "^C ^C", "^C^C_CLOSE to 3"}))
    << "drawing 4 stays open after 3 was kept";
}

TEST_F(DocumentTabsTest, StripShowsTheTabsThatFitThenArrowsAndTheList)
{
  struct Row
  {
    int tabs;
    int visible;
    bool scroll;
  };
  // With tabs 130 wide in a strip of 1000, seven take 910 and fit, while eight would need 1040.
  // From there on seven stay visible and scrolling is switched on.
  const Row rows[] = {{0, 0, false}, {1, 1, false}, {7, 7, false}, {8, 7, true}, {12, 7, true}};
  for (const Row& row : rows) {
    // Round brackets matter: this is row.tabs entries of 130 each, while braces would make a list
    // of the two numbers. For the first row it is empty.
    const std::vector<int> widths(row.tabs, 130);
    const CVyDrawingTabLayout layout = CVyDrawingTabCtrl::Layout(1000, 24, 24, 24, widths, 0);
    EXPECT_EQ(layout.visible, row.visible) << row.tabs << " tabs";
    EXPECT_EQ(layout.scroll, row.scroll) << row.tabs << " tabs";
    if (row.tabs == 0)
      EXPECT_EQ(layout.newButtonX, 1);
  }

  // The widget itself: enough drawings that some tabs are hidden bring the arrows and the list.
  makeStrip();
  strip->resize(1000, 30);
  for (short n = 1; n <= 3; ++n)
    open(n, QStringLiteral("/d/%1.dxf").arg(n));
  EXPECT_TRUE(strip->GetListButton()->isHidden());
  // The real width depends on font and style, so it is measured instead of assumed.
  const int tabWidth = bar().tabSizeHint(0).width();
  // Goes to three more drawings than whole tabs fit in the width. At a tab width of 130 that is 7
  // + 3 = 10 tabs, 1300 wide, so an overflow is certain whatever the font.
  for (short n = 4; n <= 1000 / tabWidth + 3; ++n)
    open(n, QStringLiteral("/d/%1.dxf").arg(n));
  EXPECT_FALSE(strip->GetListButton()->isHidden());
  EXPECT_FALSE(strip->GetLeftArrow()->isHidden());
  EXPECT_FALSE(strip->GetRightArrow()->isHidden());
}

// Records the layout the preview asks for.
class PickRecorder : public CVyLayoutPreviewInterface
{
public:
  QStringList picked;
  void ActivateLayout(CVyDocument*, const OdString& name) override
  {
    picked << QString::fromStdWString(name.c_str());
  }
};

TEST_F(DocumentTabsTest, ThePreviewOfFifteenLayoutsOnAWideScreenShowsElevenTilesAndSlides)
{
  NumberedDocument& document = open(1, QStringLiteral("/d/sheets.dxf"));
  CVyDatabaseImpl* drawing = drawings.back().get();
  OdDbLayoutManagerPtr manager = host->layoutManager();
  // Counts the sheets a new drawing already has, so that the total below does not depend on how
  // the drawing was made.
  int sheets = 0;
  {
    OdDbDictionaryPtr layouts = drawing->getLayoutDictionaryId(true).safeOpenObject();
    // The layout dictionary holds the model as well, which is skipped here because only sheets are
    // counted.
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
      if (OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
          layout && !layout->modelType())
        ++sheets;
  }
  // Equal and zero tab orders still give every sheet its own tile.
  for (int i = sheets; i < 14; ++i) {
    const OdDbObjectId id =
      manager->createLayout(OdString(QStringLiteral("S%1").arg(i).toStdWString()), drawing);
    // Orders of 0, 1 and 2 repeat, so the tiles cannot be keyed by tab order alone without losing
    // sheets.
    OdDbLayout::cast(id.safeOpenObject(OdDb::kForWrite))->setTabOrder(i % 3);
  }
  PickRecorder picks;
  // Gap 10 and tile width 160, as the width checked below shows. Eleven tiles with a gap on each
  // side need 12 * 10 + 11 * 160 = 1880 and fit in 1920; a twelfth would need 2050.
  CVyDrawingPreview preview(nullptr, &picks, 10, 160, 180);
  preview.SetDocument(&document);
  preview.CalculateGeometryForScreen(QRect(0, 0, 1920, 1080));
  // Comes after the document and the screen are known, because the slots depend on both the number
  // of layouts and the room for them.
  preview.UpdateGeometryData();
  // Fourteen sheets and the model.
  EXPECT_EQ(preview.LayoutCount(), 15);
  EXPECT_EQ(preview.SlotCount(), 11);
  EXPECT_EQ(preview.width(), 12 * 10 + 11 * 160);
  EXPECT_FALSE(preview.LeftArrowShown());
  EXPECT_TRUE(preview.RightArrowShown());
  // More slides than there is room for: with 15 layouts in 11 slots the first visible one can be
  // at most 15 - 11 = 4, so the last two calls change nothing.
  for (int i = 0; i < 6; ++i)
    preview.SlideRight();
  EXPECT_EQ(preview.FirstVisibleLayout(), 4) << "the last layout stays in the last slot";
  EXPECT_EQ(preview.SlotTable().front(), 4);
  EXPECT_EQ(preview.SlotTable().back(), 14);
  EXPECT_FALSE(preview.RightArrowShown());
  preview.SlideLeft();
  EXPECT_EQ(preview.FirstVisibleLayout(), 3);

  // The index counts layouts, not slots: the model is layout 0 even while the slots begin at 3.
  preview.ActivateLayout(0);
  EXPECT_EQ(picks.picked, QStringList{"Model"});
  // 25 letters become the first nine, three dots and the last eight, 20 characters in all.
  EXPECT_EQ(CVyDrawingPreview::ShortName(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY")),
            QStringLiteral("ABCDEFGHI...RSTUVWXY"));
  // Y is negative because it grows downwards on screen. The tolerance has to be this fine: with
  // 22/7 for pi the results would be off by only about 2e-7 at 90 degrees and 8e-7 at 180, which a
  // looser check would let pass.
  EXPECT_NEAR(GetPolarPoint(QPointF(0, 0), 1, 90).y(), -1.0, 1e-12) << "pi, not 22/7";
  EXPECT_NEAR(GetPolarPoint(QPointF(0, 0), 1, 180).x(), -1.0, 1e-12);
}

// The block editor open in a drawing: its tiles do not show and a pick switches no layout.
class EditingBlocks : public CVyCustBlockUtils
{
public:
  // Null means that no block editor is open.
  CVyDocument* editing = nullptr;
  bool AlertChangingVariableIsNotAllowedInsideEditor(CVyDocument*, const CVyString&) override
  {
    return false;
  }
  // The null check keeps "no document" from matching "no editor", which are both null pointers.
  bool IsBEDITActive(CVyDocument* document) override { return document && document == editing; }
};

TEST_F(DocumentTabsTest, ThePreviewNeitherShowsNorSwitchesSheetsWhileTheBlockEditorIsOpen)
{
  NumberedDocument& edited = open(1, QStringLiteral("/d/edited.dxf"));
  NumberedDocument& other = open(2, QStringLiteral("/d/other.dxf"));
  PickRecorder picks;
  CVyDrawingPreview preview(nullptr, &picks, 10, 160, 180);
  preview.CalculateGeometryForScreen(QRect(0, 0, 1920, 1080));
  EditingBlocks blocks;
  // Either the preview's drawing or the active one being edited is enough.
  for (NumberedDocument* shownFor : {&edited, &other}) {
    blocks.editing = &edited;
    // Makes the other of the two drawings active, so that in each pass the edited one is either
    // the preview's drawing or the active one, but not both.
    activate(shownFor == &edited ? other : edited);
    preview.SetDocument(shownFor);
    preview.UpdateGeometryData();
    // The call with a position prepares the preview and the one without arguments then stands in
    // for the timer, so the test does not have to wait.
    preview.Show(QPoint(300, 40), CVyDrawingPreview::PreviewBelow);
    preview.Show();
    EXPECT_FALSE(preview.isVisible()) << shownFor->GetVyNumber();
    // Showing may have written something too; only the message caused by the pick is to be
    // compared.
    tabHub.written.clear();
    preview.ActivateLayout(0);
    // No pick reaches the recorder in either pass, so it needs no clearing between them.
    EXPECT_TRUE(picks.picked.isEmpty());
    EXPECT_EQ(tabHub.written, QStringList{"Sheet switching not allowed during block editing."});
  }
  // Everything else stays as the second pass left it, so the tiles can only appear because the
  // editor is closed.
  blocks.editing = nullptr;
  preview.Show(QPoint(300, 40), CVyDrawingPreview::PreviewBelow);
  preview.Show();
  EXPECT_TRUE(preview.isVisible()) << "without the editor the tiles show";
  preview.ActivateLayout(0);
  EXPECT_EQ(picks.picked, QStringList{"Model"});
}

// A picture as a drawing file keeps it: the bitmap without its file header.
std::vector<unsigned char> bareBitmap(const QImage& image)
{
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  // A BMP file starts with a 14-byte file header, and the information header follows directly
  // after it. Cutting those bytes leaves the bare form.
  return std::vector<unsigned char>(file.begin() + 14, file.end());
}

TEST_F(DocumentTabsTest, TheKeptPictureIsTheCurrentLayoutsThumbnailAndTheOthersGetPlaceholders)
{
  NumberedDocument& document = open(1, QStringLiteral("/d/pictured.dxf"));
  CVyDatabaseImpl* drawing = drawings.back().get();
  QImage picture(64, 32, QImage::Format_RGB32);
  picture.fill(QColor(200, 20, 20));
  // Stored with the database, not with a layout; the preview has to assign it to the layout that
  // is active.
  oddbSetDxfThumbnail(drawing, bareBitmap(picture));
  // No recorder is passed because this test only fetches pictures and picks no layout.
  CVyDrawingPreview preview(nullptr, nullptr, 10, 160, 180);
  preview.SetDocument(&document);
  preview.CalculateGeometryForScreen(QRect(0, 0, 1920, 1080));
  const QMap<OdDbObjectId, QImage> previews = preview.FetchLayoutPreviews();
  // With fewer than two entries the loop over the other layouts would check nothing.
  ASSERT_GE(previews.size(), 2) << "the model and at least one sheet";
  const OdDbObjectId active = drawing->getActiveLayoutBTRId();
  ASSERT_TRUE(previews.contains(active));
  const QImage kept = previews.value(active);
  // The image area is 140 by 140. The width limits the scale to 140 / 64 = 2.1875, and 32 * 2.1875
  // gives the height of 70.
  EXPECT_EQ(kept.size(), QSize(140, 70)) << "scaled into the image area, keeping its shape";
  // The middle pixel, far from edges where scaling might blend the colour.
  EXPECT_EQ(QColor(kept.pixel(70, 35)), QColor(200, 20, 20));
  for (auto it = previews.begin(); it != previews.end(); ++it) {
    if (it.key() == active)
      continue;
    // A placeholder fills the whole square area, so its size alone tells it from the 140 by 70
    // kept picture.
    EXPECT_EQ(it.value().size(), QSize(140, 140));
    // The corner tells the two kinds of placeholder apart: the model's background reaches into it,
    // a sheet leaves it transparent.
    const QRgb corner = it.value().pixel(0, 0);
    if (it.key() == drawing->getModelSpaceId())
      EXPECT_EQ(QColor(corner), QColor(46, 48, 50));
    else
      EXPECT_EQ(qAlpha(corner), 0) << "a sheet placeholder is clear around its sheet";
  }
  // Without a kept picture every layout shows a placeholder.
  oddbSetDxfThumbnail(drawing, {});
  // value() gives a null image of size 0 by 0 for a missing key, so this size also shows that the
  // active layout still has an entry.
  EXPECT_EQ(preview.FetchLayoutPreviews().value(active).size(), QSize(140, 140));
}

TEST(DrawingThumbnails, KeptPicturesReadWithOrWithoutFileHeaderAndDamagedOnesNeverCrash)
{
  QImage picture(20, 10, QImage::Format_RGB32);
  picture.fill(QColor(10, 200, 30));
  const std::vector<unsigned char> bare = bareBitmap(picture);
  EXPECT_EQ(CVyDrawingPreview::DecodeThumbnail(bare).size(), QSize(20, 10));
  QByteArray file;
  QBuffer buffer(&file);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  // This time the bytes keep their file header, and the decoder must arrive at the same picture.
  EXPECT_EQ(CVyDrawingPreview::DecodeThumbnail(std::vector<unsigned char>(file.begin(), file.end())).size(),
            QSize(20, 10));
  // Empty, a single byte of the signature, 39 zero bytes, which is one short of the 40-byte
  // information header, and that header alone with no pixels after it.
  for (const std::vector<unsigned char>& bad :
       {std::vector<unsigned char>{}, std::vector<unsigned char>{'B'}, std::vector<unsigned char>(39, 0),
        std::vector<unsigned char>(bare.begin(), bare.begin() + 40)})
    EXPECT_TRUE(CVyDrawingPreview::DecodeThumbnail(bad).isNull());
  // An indexed picture has a colour table between header and pixels, so the changes below also
  // reach the code that reads the table.
  QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
  const std::vector<unsigned char> paletted = bareBitmap(indexed);
  // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
  std::mt19937 random(80);
  for (int round = 0; round < 3000; ++round) {
    std::vector<unsigned char> bytes = round % 2 ? bare : paletted;
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int k = 0; k < changes; ++k) {
      // The size is never zero here: cutting keeps at least one byte and inserting adds one, so
      // the remainder is well defined.
      const std::size_t at = random() % bytes.size();
      switch (random() % 3) {
      case 0:
        bytes[at] = static_cast<unsigned char>(random());
        break;
      case 1:
        // Cuts the data off behind this position, so the header may announce more than is there.
        bytes.resize(at + 1);
        break;
      default:
        // An extra byte shifts everything behind it, so later header fields and pixels are read
        // one place off.
        bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<unsigned char>(random()));
      }
    }
    const QImage decoded = CVyDrawingPreview::DecodeThumbnail(bytes);
    // A changed header may claim a huge picture. The limit is 67,108,864 pixels, for instance 8192
    // by 8192, and the product is formed in 64 bits so that it cannot overflow. A null image
    // counts as 0 and passes.
    EXPECT_LE(decoded.width() * static_cast<qint64>(decoded.height()), 1ll << 26);
  }
}

TEST_F(DocumentTabsTest, TheDarkThemeGivesTheTabsItsCloseButtonsHoverTextColourAndFrame)
{
  const QColor hover = CVyUtils::GetQuintarColor(3);
  const QString light = CVyDocumentTabBar::StyleSheetString();
  EXPECT_TRUE(light.contains(QStringLiteral("svg_icons/light/closetab.svg")));
  // The light sheet leaves the background alone, so the hover colour checked below belongs to the
  // dark one.
  EXPECT_FALSE(light.contains(QStringLiteral("background-color")));
  // The sheet is built from the hub's answer at each call, so changing the number is enough for
  // the next string.
  tabHub.theme = 3;
  const QString dark = CVyDocumentTabBar::StyleSheetString();
  EXPECT_TRUE(dark.contains(QStringLiteral("svg_icons/dark/closetab.svg")));
  EXPECT_FALSE(dark.contains(QStringLiteral("/light/")));
  EXPECT_TRUE(dark.contains(QStringLiteral("background-color: rgb( %1, %2, %3)")
                              .arg(hover.red())
                              .arg(hover.green())
                              .arg(hover.blue())));
  EXPECT_TRUE(dark.endsWith(QStringLiteral("QTabBar::tear { width: 0px;  border: none; image: none }; ")));

  makeStrip();
  open(1, QStringLiteral("/d/dark.dxf"));
  strip->resize(600, 30);
  // The strip has to be shown, because the bar takes its style sheet and text colour at that
  // moment.
  strip->show();
  CVyDocumentTabBar& tabs = bar();
  ASSERT_TRUE(tabs.isVisible());
  EXPECT_EQ(tabs.styleSheet(), dark) << "set afresh at each show";
  EXPECT_EQ(tabs.palette().color(QPalette::Active, QPalette::WindowText), CVyUtils::GetQuintarColor(7));
  const QImage shown = tabs.grab().toImage();
  // Half-way down the left edge of the tabs; the second picture is checked at the right edge of
  // the whole strip. Together they cover both ends of the frame.
  EXPECT_EQ(QColor(shown.pixel(0, shown.height() / 2)), CVyUtils::GetQuintarColor(0)) << "the dark frame";
  const QImage strip_ = strip->grab().toImage();
  EXPECT_EQ(QColor(strip_.pixel(strip_.width() - 1, strip_.height() / 2)), CVyUtils::GetQuintarColor(0));

  // Back in the light theme the next show takes the light sheet and text colour.
  tabHub.theme = 1;
  // Assigning the theme does not restyle a bar that is already visible; it takes another show to
  // do that.
  strip->hide();
  strip->show();
  // The sheet was built under theme 0 and is compared under theme 1: both give the same light
  // string.
  EXPECT_EQ(tabs.styleSheet(), light);
  EXPECT_EQ(tabs.palette().color(QPalette::Active, QPalette::WindowText), CVyUtils::GetQuintarColor(8));
}

TEST_F(DocumentTabsTest, TheListMarksChangedAndReadOnlyDrawingsAndTicksTheActiveOne)
{
  makeStrip();
  open(1, QStringLiteral("/d/plain.dxf"));
  NumberedDocument& locked = open(2, QStringLiteral("/d/locked.dxf"), true);
  // Any value other than 0 counts as changed, not just 1.
  locked.database->setDBMOD(3);
  open(3, QStringLiteral("/d/last.dxf"));
  QStringList lines;
  QStringList tips;
  QList<int> numbers;
  CVyDocumentList* list = strip->BuildDocumentList();
  for (int i = 0; i < list->count(); ++i) {
    lines << list->item(i)->text();
    tips << list->item(i)->toolTip();
    // Each line carries its document's number in this role, so a click can find the drawing even
    // if two have the same name.
    numbers << list->item(i)->data(Qt::UserRole + 1).toInt();
  }
  EXPECT_EQ(tips, (QStringList{"plain.dxf", "locked.dxf* ( Read Only )", "last.dxf"}));
  // Stops here on a wrong count, since the lines are read by index below.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], tips[0]);
  EXPECT_EQ(lines[2], tips[2]);
  // The read-only line's name gets the narrow width and may be shortened; its marks stay whole.
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("* ( Read Only )"))) << lines[1].toStdString();
  EXPECT_EQ(numbers, (QList<int>{1, 2, 3}));
  ASSERT_NE(strip->GetActiveListEntry(), nullptr);
  EXPECT_EQ(strip->GetActiveListEntry()->text(), QStringLiteral("last.dxf"));
  // A second build must clear the first one's lines; otherwise there would be six.
  EXPECT_EQ(strip->BuildDocumentList()->count(), 3) << "rebuilt, not added to";
}

TEST_F(DocumentTabsTest, LongNamesAreShortenedInTheMiddleAndKeepTheirMarks)
{
  makeStrip();
  const QString longName = QStringLiteral("a-very-long-drawing-name-of-the-north-wing-ground-floor-plan.dxf");
  open(1, QStringLiteral("/d/") + longName);
  // The same name as the first drawing, so any difference between the two lines comes from the
  // read-only state.
  NumberedDocument& locked = open(2, QStringLiteral("/d/") + longName, true);
  locked.database->setDBMOD(1);
  CVyDocumentList* list = strip->BuildDocumentList();
  ASSERT_EQ(list->count(), 2);
  const QString plain = list->item(0)->text();
  const QString marked = list->item(1)->text();
  EXPECT_NE(plain, longName);
  EXPECT_TRUE(plain.startsWith(QStringLiteral("a-"))) << plain.toStdString();
  EXPECT_TRUE(plain.endsWith(QStringLiteral(".dxf"))) << plain.toStdString();
  // The single ellipsis character, not three dots as in the preview's short names.
  EXPECT_TRUE(plain.contains(QChar(0x2026))) << plain.toStdString();
  EXPECT_TRUE(marked.endsWith(QStringLiteral("* ( Read Only )"))) << marked.toStdString();
  // The marks "* ( Read Only )" are 15 characters, so the subtraction leaves the shortened name by
  // itself to compare.
  EXPECT_LT(marked.size() - 15, plain.size()) << "a read-only line gets the narrower width";
  EXPECT_EQ(list->item(0)->toolTip(), longName) << "the whole name shows in the tooltip";
  EXPECT_EQ(list->item(1)->toolTip(), longName + QStringLiteral("* ( Read Only )"));
}

TEST_F(DocumentTabsTest, TheListButtonOpensAndClosesTheListAndALineActivatesItsDrawing)
{
  makeStrip();
  open(1, QStringLiteral("/d/one.dxf"));
  open(2, QStringLiteral("/d/two.dxf"));
  strip->ShowDocumentList();
  CVyDocumentListMenu* menu = strip->GetDocumentListMenu();
  EXPECT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 1) << "the list is the menu's one entry";
  // The list is rebuilt here and the line taken from the new one, so the call does not work with
  // an item of an earlier build.
  strip->OnExpansionMenuHovered(strip->BuildDocumentList()->item(0));
  ASSERT_NE(CVyDrawingPreview::m_Instance, nullptr) << "resting on a line fills the preview";
  EXPECT_EQ(CVyDrawingPreview::m_Instance->GetDocument()->GetVyNumber(), 1);
  // Closes the menu without going through the strip, which must still notice that the list is no
  // longer open.
  menu->hide();
  strip->ShowDocumentList();
  EXPECT_TRUE(menu->isVisible()) << "closed by hiding, the next click opens it again";
  tabHub.sent.clear();
  strip->OnExpansionMenuTriggered(strip->BuildDocumentList()->item(0));
  EXPECT_FALSE(menu->isVisible());
  // The line leads to the document's number, and only the switch command is sent.
  EXPECT_EQ(tabHub.sent, QStringList{"^C ^C _SETACTIVEDOCUMENT _NU 1"});
}

TEST_F(DocumentTabsTest, OpeningFromTheTabMenusRecordsTheMostDrawingsOnlyWhileStatisticsAreKept)
{
  makeStrip();
  // The service is global, so the test first makes sure that none is set before it relies on there
  // being none.
  ASSERT_EQ(GetVyCIP(), nullptr);
  EXPECT_EQ(GetDrawingTabsRecorder(), nullptr);
  open(1, QStringLiteral("/d/1.dxf"));
  bar().OnOpenDocument(); // not counted: no service

  CVyCIP service;
  SetVyCIP(&service);
  service.Start();
  ASSERT_NE(GetDrawingTabsRecorder(), nullptr);
  // The open made before the service started must not be counted later.
  EXPECT_EQ(GetDrawingTabsRecorder()->Documents(), 0);
  open(2, QStringLiteral("/d/2.dxf"));
  // Two drawings are listed now. The later calls meet five and then three, and the recorder has to
  // keep the largest.
  bar().OnOpenDocument();
  for (short n = 3; n <= 5; ++n)
    open(n, QStringLiteral("/d/%1.dxf").arg(n));
  bar().OnOpenDocument();
  // Shortens only the manager's list; the documents stay owned by the fixture. The count falls to
  // three, and the record must stay at five.
  tabHub.listing.documents.resize(3);
  bar().OnOpenDocument();
  // Read the items only after this call, which also closes the log counted below.
  service.Stop();
  QStringList items;
  for (const CVyCIP::Item& item : service.Items())
    items << QStringLiteral("%1/%2/%3=%4").arg(item.category, item.name).arg(item.item).arg(item.value);
  EXPECT_EQ(items, (QStringList{"Drawings/Documents/10=5", "Drawings/Layouts/22=0"}));
  EXPECT_EQ(service.ClosedLogs(), 1);
  // One for each OnOpenDocument call, including the one before the service existed.
  EXPECT_EQ(tabHub.sent.filter(QStringLiteral("_OPEN")).size(), 4) << "the open goes out either way";
  // The recorder has to be fetched while the service is still set, since without one the function
  // answers null. The global is cleared last because the service is a local that ends with this
  // test.
  service.RemoveRecorder(GetDrawingTabsRecorder());
  SetVyCIP(nullptr);
}

TEST(DocumentTabToolTip, LongPathsShowTheirMiddleFolderNamesShortened)
{
  EXPECT_EQ(CVyDocumentTabBar::WrapString(QStringLiteral("short")), QStringLiteral("short"));
  EXPECT_EQ(CVyDocumentTabBar::WrapString(QStringLiteral("123456789")), QStringLiteral("123456789"));
  // Up to nine characters stay whole. A longer name becomes its first six, a tilde and its last
  // two, which is nine again.
  EXPECT_EQ(CVyDocumentTabBar::WrapString(QStringLiteral("1234567890")), QStringLiteral("123456~90"));
  const QString sep = QDir::separator();
  const QString nineteen = QStringLiteral("nineteen-characters");
  QString path = sep + QStringLiteral("projects") + sep + nineteen + sep;
  // The start is 30 characters and each turn adds four until 94 is reached. The 28 characters of
  // the file name then make 122, well over the limit of 100.
  while (path.size() < 120 - 26)
    path += QStringLiteral("abc") + sep;
  path += QStringLiteral("a-very-long-drawing-name.dxf");
  // Guards the test itself: a path of 100 characters or fewer would not be shortened, and the
  // checks below would mean nothing.
  ASSERT_GT(path.size(), 100);
  const QString shown = CVyDocumentTabBar::ToolTipPath(path);
  EXPECT_TRUE(shown.contains(sep + QStringLiteral("ninete~rs") + sep)) << shown.toStdString();
  EXPECT_TRUE(shown.contains(sep + QStringLiteral("projects") + sep)) << "eight characters stay whole";
  EXPECT_TRUE(shown.endsWith(sep + QStringLiteral("a-very-long-drawing-name.dxf")))
    << "the file name stays whole";
  // One separator, 95 letters and four for the extension make exactly 100, the longest path left
  // alone.
  const QString hundred = sep + QString(95, QLatin1Char('x')) + QStringLiteral(".dxf");
  EXPECT_EQ(CVyDocumentTabBar::ToolTipPath(hundred), hundred) << "100 characters are shown as they are";
}

TEST_F(DocumentTabsTest, RestingOnATabShowsItsPathAfterASecondButNotWhileAPressIsHeld)
{
  makeStrip();
  strip->resize(1000, 30);
  strip->show();
  open(1, QStringLiteral("/d/first.dxf"));
  open(2, QStringLiteral("/d/second.dxf"));
  CVyDocumentTabBar& tabs = bar();
  const QPoint over = tabs.tabRect(0).center();
  // No button is held, which makes this a hover. It is kept in a variable because the same move is
  // sent again after the release.
  QMouseEvent move(QEvent::MouseMove, over, tabs.mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  // sendEvent delivers at once, so the text can be checked on the next line although the tooltip
  // itself waits for its timer.
  QCoreApplication::sendEvent(&tabs, &move);
  EXPECT_EQ(tabs.ToolTipText(), QStringLiteral("/d/first.dxf"));
  QTest::qWait(500);
  EXPECT_FALSE(QToolTip::isVisible()) << "not before the mouse has rested";
  ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
  EXPECT_EQ(QToolTip::text(), QStringLiteral("/d/first.dxf"));
  QToolTip::hideText();
  // Hiding may take a moment. Without the wait an old tooltip could still be up when the press is
  // tested.
  QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);

  // A press that switches to the other drawing: moves while it is held start no tooltip.
  const QPoint other = tabs.tabRect(1).center();
  QMouseEvent press(QEvent::MouseButtonPress, over, tabs.mapToGlobal(over), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&tabs, &press);
  // A move has no button of its own; the held one is given in the second button argument, which is
  // how a drag differs from a hover.
  QMouseEvent drag(QEvent::MouseMove, other, tabs.mapToGlobal(other), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&tabs, &drag);
  // Longer than the second a resting mouse needs, so a timer that was started by mistake would
  // have fired by now.
  QTest::qWait(1300);
  EXPECT_FALSE(QToolTip::isVisible());
  QMouseEvent release(QEvent::MouseButtonRelease, other, tabs.mapToGlobal(other), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&tabs, &release);
  QCoreApplication::sendEvent(&tabs, &move);
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000))
    << "after the release it shows again";
}

TEST_F(DocumentTabsTest, WithFileTabPreviewOffTheTabHoverListsTheLayoutNamesInsteadOfTiles)
{
  NumberedDocument& document = open(1, QStringLiteral("/d/names.dxf"));
  CVyDatabaseImpl* drawing = drawings.back().get();
  OdDbLayoutManagerPtr manager = host->layoutManager();
  manager->createLayout(OdString(L"A sheet with a name of thirty chars"), drawing);
  // Makes the new sheet the active layout, the one expected to be ticked.
  manager->setCurrentLayout(OdString(L"A sheet with a name of thirty chars"), drawing);
  PickRecorder picks;
  CVyDrawingPreview preview(nullptr, &picks, 10, 160, 180);
  // Repeated before each showing, in the order the preview needs: drawing, screen, then the slots
  // worked out from both.
  auto prepare = [&] {
    preview.SetDocument(&document);
    preview.CalculateGeometryForScreen(QRect(0, 0, 1920, 1080));
    preview.UpdateGeometryData();
  };
  struct Case
  {
    short fileTabPreview;
    bool fromTabBar;
    bool list;
  };
  // The list replaces the tiles only when both conditions hold, the setting at 0 and a hover on
  // the tab bar. Each of the other two cases changes one of them.
  for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{0, false, false}}) {
    SCOPED_TRACE(testing::Message() << "FILETABPREVIEW " << c.fileTabPreview << " from the tab bar "
                                    << c.fromTabBar);
    host->setFILETABPREVIEW(c.fileTabPreview);
    prepare();
    if (c.fromTabBar)
      preview.Show(QPoint(300, 40), CVyDrawingPreview::PreviewBelow, true, 130);
    else
      preview.Show(QPoint(300, 40), CVyDrawingPreview::PreviewBelow);
    preview.Show(); // the show timer's turn
    // Fetched after showing and checked for null, since a preview that has shown only tiles need
    // not have a list.
    CVyLayoutListWidget* list = preview.GetLayoutListWidget();
    EXPECT_EQ(list && list->isVisible(), c.list);
    EXPECT_EQ(preview.isVisible(), !c.list) << "the tiles show when the list does not";
    // Puts the tiles away, and the list is hidden separately, so that the next case does not find
    // something still visible from this one.
    preview.SetHideMode(true, true);
    if (list)
      list->hide();
  }

  host->setFILETABPREVIEW(0);
  prepare();
  preview.Show(QPoint(300, 40), CVyDrawingPreview::PreviewBelow, true, 130);
  preview.Show();
  CVyLayoutListWidget* list = preview.GetLayoutListWidget();
  ASSERT_NE(list, nullptr);
  QStringList names;
  QStringList ticked;
  // The other entries carry the blank image, so that their names line up with the ticked one.
  auto painted = [](const QIcon& icon) {
    // A blank icon is not a null one, so the test looks for a pixel that is not fully transparent
    // instead of asking whether there is an icon.
    const QImage image = icon.pixmap(16, 16).toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 0)
          return true;
    return false;
  };
  for (int i = 0; i < list->count(); ++i) {
    names << list->item(i)->text();
    if (painted(list->item(i)->icon()))
      ticked << list->item(i)->text();
  }
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names.first(), QStringLiteral("Model"));
  // The 35 characters are cut to the first nine, three dots and the last eight, as for the tiles.
  EXPECT_EQ(names.last(), QStringLiteral("A sheet w...ty chars"));
  EXPECT_EQ(ticked, QStringList{"A sheet w...ty chars"}) << "the active layout is ticked";
  EXPECT_EQ(list->width(), 130);
  // The list is centred on the given point: half of its width of 130 is 65, which puts its left
  // edge at 235.
  EXPECT_EQ(list->geometry().topLeft(), QPoint(300 - 65, 40));
  // Emitting the signal stands in for a click on the first line, which must close the list and
  // pass on the full layout name.
  emit list->itemClicked(list->item(0));
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(picks.picked, QStringList{"Model"});
}

TEST_F(DocumentTabsTest, TheNewDrawingButtonSendsTheSmartNewMacro)
{
  makeStrip();
  open(1, QStringLiteral("/d/one.dxf"));
  tabHub.sent.clear();
  strip->GetNewButton()->click();
  EXPECT_EQ(tabHub.sent, QStringList{"^C^C_SMARTNEW"})
    << "no new tab, the active drawing is kept: nothing more";
}

// The frame's title marks unsaved changes as the tab does: by DBMOD, not by the database's own
// modified flag, which a new drawing carries before anything was drawn.
TEST_F(DocumentTabsTest, TheFrameTitleMarksTheDrawingOnlyWhileItHasUnsavedChanges)
{
  NumberedDocument& document = open(1, QStringLiteral("/d/plan.dxf"));
  // open() has made the document active in the recording hub's manager; the base hub's manager is
  // a separate one and needs it too.
  hub.manager.active = &document;
  QWidget frame;
  // Not deleted here: once the frame is its parent, the frame's destruction deletes it.
  auto* window = new CVyDocumentWindowImpl(&document);
  window->setParent(&frame);
  const struct
  {
    bool modifiedFlag;
    short dbmod;
    bool marked;
  } rows[] = {{true, 0, false}, {false, 1, true}, {true, 5, true}, {false, 0, false}};
  // In the first two rows the flag and DBMOD disagree, and the expected mark follows DBMOD in
  // both.
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "flag " << row.modifiedFlag << ", DBMOD " << row.dbmod);
    document.database->setModified(row.modifiedFlag);
    document.database->setDBMOD(row.dbmod);
    window->setCurrentFile(QStringLiteral("/d/plan.dxf"), false);
    // Qt keeps the "[*]" placeholder in the title text and draws a star there only while the
    // window is marked as modified. The title is therefore the same in all rows and the mark is
    // asked for separately.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("plan.dxf[*]"));
    EXPECT_EQ(frame.isWindowModified(), row.marked);
  }
  // The document belongs to the fixture, so the base manager must not keep pointing at it.
  hub.manager.active = nullptr;
}
} // namespace

namespace
{
TEST(DocumentWindowDrops, FilesBecomeTheCommandOfTheirKindAndPathsStayInsideTheLispString)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Creates an empty file, so whatever kind is recognised can only come from the name.
  auto make = [&](const QString& name) {
    QFile file(folder.filePath(name));
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to return
    // the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return QFileInfo(file).absoluteFilePath();
  };
  const QString dwg = make(QStringLiteral("A.DWG"));
  // Taken over unchanged, the quotes and the backslash in this name would end the LISP string
  // early and leave the rest to be read as a further expression.
  const QString lsp = make(QStringLiteral("odd \"name\\\") (command \"_ERASE.lsp"));
  const QString scr = make(QStringLiteral("run.scr"));
  const QString png = make(QStringLiteral("photo.PNG"));
  // The whole name is "dwg", with no dot. It is accepted, while "plan" below is not.
  const QString bare = make(QStringLiteral("dwg"));
  const QString other = make(QStringLiteral("plan"));
  const QString twoDots = make(QStringLiteral("plan.backup.dxf"));
  // A folder with a drawing's extension, to show that the name alone is not enough.
  QDir(folder.path()).mkdir(QStringLiteral("x.dwg"));

  struct Row
  {
    QString path;
    bool accepted;
  };
  const Row rows[] = {{dwg, true},
                      {lsp, true},
                      {scr, true},
                      {png, true},
                      {bare, true},
                      {other, false},
                      {twoDots, true},
                      {folder.filePath(QStringLiteral("x.dwg")), false},
                      {folder.filePath(QStringLiteral("missing.dxf")), false}};
  for (const Row& row : rows)
    EXPECT_EQ(CVyDocumentWindowImpl::IsAcceptableDropFile(row.path), row.accepted) << row.path.toStdString();

  // Upper-case extensions are recognised as well, and the path is handed on as written.
  EXPECT_EQ(CVyDocumentWindowImpl::DropCommand(dwg), (QStringList{"_-INSERTBLOCK", dwg}));
  EXPECT_EQ(CVyDocumentWindowImpl::DropCommand(scr), (QStringList{"_LOADSCRIPT", scr}));
  EXPECT_EQ(CVyDocumentWindowImpl::DropCommand(png), (QStringList{"_EDITIMAGE", "_Attach", png}));
  // The quote and backslash of the name are escaped: the name stays one LISP string.
  QString escaped = lsp;
  // Backslashes have to be doubled first. The other way round, the backslash just put before a
  // quote would be doubled too, and the quote would end the string after all.
  escaped.replace("\\", "\\\\").replace("\"", "\\\"");
  EXPECT_EQ(CVyDocumentWindowImpl::DropCommand(lsp), QStringList{"(LOAD \"" + escaped + "\")\n"});
}
} // namespace

namespace
{
// The path back out of "(LOAD "...")\n" as a LISP reader takes it; empty when the string ends
// early or anything but the closing parenthesis follows it.
QString loadedPath(const QString& expression)
{
  const QString head = QStringLiteral("(LOAD \"");
  if (!expression.startsWith(head))
    return QString();
  QString path;
  int i = head.size();
  for (; i < expression.size(); ++i) {
    const QChar c = expression[i];
    // Takes the character behind a backslash as it is, so an escaped quote does not end the string
    // and a doubled backslash gives one.
    if (c == QLatin1Char('\\') && i + 1 < expression.size())
      path += expression[++i];
    else if (c == QLatin1Char('"'))
      break;
    else
      path += c;
  }
  // The rest from the closing quote on must be exactly the quote, the bracket and the newline. If
  // the string was never closed the rest is empty, so the result is empty too.
  return expression.mid(i) == QLatin1String("\")\n") ? path : QString();
}

TEST(DocumentWindowDrops, GeometryDropsAreKeptUnderTokensThatResolveOnceAndOnlyWhenHandedOut)
{
  QMimeData drag;
  drag.setText(QStringLiteral("._DROPGEOMETRY"));
  drag.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dragged.dxf"))});
  drag.setData(QStringLiteral("BASE_POINT"), QByteArray("base"));
  const QString token = VyDropData::Keep(&drag);
  EXPECT_EQ(token.size(), 16);
  EXPECT_NE(VyDropData::Keep(&drag), token) << "each drop its own token";
  // Changed after the drop was kept: the picture of the drop must not follow the live object.
  drag.setData(QStringLiteral("BASE_POINT"), QByteArray("changed later"));
  // Near misses of the real token: empty, too short, with a prefix, in other letter case, and the
  // object's address in hexadecimal. A token without lower-case letters would not change in upper
  // case, so it gets an extra digit instead.
  for (const QString& forged : {QString(), QStringLiteral("0"), QStringLiteral("0x%1").arg(token),
                                token.toUpper() == token ? token.toLower() + "0" : token.toUpper(),
                                QString::number(quintptr(&drag), 16)})
    EXPECT_EQ(VyDropData::Take(forged), nullptr) << forged.toStdString();
  std::unique_ptr<QMimeData> kept = VyDropData::Take(token);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->data(QStringLiteral("BASE_POINT")), QByteArray("base")) << "a copy, taken at the drop";
  EXPECT_EQ(kept->urls(), drag.urls());
  EXPECT_EQ(VyDropData::Take(token), nullptr) << "handed over once";
  // Drops no command took are let go after some newer ones.
  const QString old = VyDropData::Keep(&drag);
  // Forty newer drops are enough to push the old one out, so drops that are never fetched do not
  // pile up.
  for (int i = 0; i < 40; ++i)
    VyDropData::Keep(&drag);
  EXPECT_EQ(VyDropData::Take(old), nullptr);
}

TEST(DocumentWindowDrops, SeededMutationsOfDroppedNamesNeverLeaveTheLispStringOrCrash)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString seeds[] = {QStringLiteral("tools.lsp"), QStringLiteral("A.DWG"), QStringLiteral("run.scr"),
                           QStringLiteral("x\\\"y.lsp"), QStringLiteral("photo.png")};
  const QString alphabet = QStringLiteral("\"\\()'; .lspdwgLSP\n\t$`ä");
  std::mt19937 random(80);
  for (int round = 0; round < 3000; ++round) {
    // Takes the seeds in turn, 600 rounds each, so every kind of file is mutated equally often.
    QString name = seeds[round % 5];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length, which means appending. That also keeps the remainder
      // defined when earlier edits have emptied the name.
      const int at = static_cast<int>(random() % (name.size() + 1));
      const QChar c = alphabet[static_cast<int>(random() % alphabet.size())];
      // Removal needs a character at the position; at the end of the name the edit becomes an
      // insertion.
      if (random() % 3 == 0 && at < name.size())
        name.remove(at, 1);
      else
        name.insert(at, c);
    }
    name.remove(QLatin1Char('/'));
    // These would name the folder itself or its parent, or nothing at all, and not a file to be
    // made.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
      continue;
    const QString path = folder.filePath(name);
    QFile file(path);
    // The file system may refuse some of these names. The file then does not exist and the drop
    // must be turned down, but the command is still built below, since that needs only the path.
    const bool made = file.open(QIODevice::WriteOnly);
    file.close();
    const bool accepted = CVyDocumentWindowImpl::IsAcceptableDropFile(path);
    if (!made)
      EXPECT_FALSE(accepted) << path.toStdString();
    const QStringList command = CVyDocumentWindowImpl::DropCommand(path);
    ASSERT_FALSE(command.isEmpty());
    // Asked of the mutated name, not of the seed, because an edit may have broken or produced the
    // extension.
    if (name.endsWith(QLatin1String(".lsp"), Qt::CaseInsensitive)) {
      ASSERT_EQ(command.size(), 1);
      // Reading the expression back must give the exact path. That covers both an escape too few
      // and one too many.
      EXPECT_EQ(loadedPath(command.front()), QFileInfo(path).absoluteFilePath()) << path.toStdString();
    } else {
      // For the other kinds the path is an entry of its own at the end of the list, without
      // escaping.
      EXPECT_EQ(command.back(), QFileInfo(path).absoluteFilePath());
    }
    // Keeps a later round from finding this file and taking it for its own.
    QFile::remove(path);
  }
}
} // namespace
