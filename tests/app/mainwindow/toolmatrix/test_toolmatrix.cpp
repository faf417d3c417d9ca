// The tool matrix: placement by index with placeholders, the small view's group buttons, the
// column fit test, the views' switch and the matrix style's arrows.
#include <QAction>
#include <QApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include "support/mainwindow/mainwindowtestsupport.h"
#include "../toolbars/toolbartestsupport.h"
#include "cvyaccessors.h"
#include "cvyresources.h"
#include "docking/cvydockwidgetimpl.h"
#include "mainwindow/cvymatrixtoolbar.h"
#include "mainwindow/cvytoolbarimpl.h"
#include "mainwindow/cvytoolbarsimpl.h"

using namespace noru::test::toolbars;

namespace
{
// A toolbar item that keeps the matrix index, visibility and expanded state it is given.
class MatrixItem : public FakeToolbarItem
{
public:
  using FakeToolbarItem::FakeToolbarItem;
  // -1 stands for "not given a place yet"; a matrix that takes the item writes the real index
  // here, which is how the tests see the renumbering.
  int index = -1;
  bool visibleInMatrix = true;
  bool expanded = true;
  int GetMatrixToolbarIndex() const override { return index; }
  void SetMatrixToolbarIndex(int value) override { index = value; }
  bool IsVisibleInMatrixToolbar() const override { return visibleInMatrix; }
  void SetVisibleInMatrixToolbar(bool value) override { visibleInMatrix = value; }
  bool IsExpanded() const override { return expanded; }
  void SetExpanded(bool value) override { expanded = value; }
};

class ToolMatrixTest : public noru::test::mainwindow::MainWindowTest
{
protected:
  // The cast is unchecked, so this holds while the window's matrix toolbar is a CVyMatrixToolbar;
  // it also passes null through, which the first test below rules out.
  CVyMatrixToolbar* matrix() const { return static_cast<CVyMatrixToolbar*>(window->GetMatrixToolbar()); }

  // A toolbar whose entries are buttons named by the list; "|" is a separator.
  MatrixItem& toolbar(const wchar_t* uid, const QStringList& entries)
  {
    items.push_back(std::make_unique<MatrixItem>(uid, uid));
    // Refers to the object and not to the vector's slot, so it stays valid while the loop below
    // adds entries to the same vector.
    MatrixItem& bar = *items.back();
    for (const QString& entry : entries) {
      items.push_back(std::make_unique<MatrixItem>(L"e", L"e"));
      MatrixItem& child = *items.back();
      // A separator gets no action, so code that walks the entries meets a null action there.
      child.separator = entry == QLatin1String("|");
      if (!child.separator) {
        child.action = new QAction(entry, &owner);
        // The object name repeats the text, which lets the tests name the command a button or menu
        // holds.
        child.action->setObjectName(entry);
      }
      bar.children.Add(&child);
    }
    return bar;
  }

  // Declared before the items, so it is destroyed after them and the actions outlive the entries
  // that point to them.
  QObject owner;
  std::vector<std::unique_ptr<MatrixItem>> items;
};

TEST_F(ToolMatrixTest, TheMainWindowDocksTheToolMatrixPanelOnTheRight)
{
  ASSERT_NE(matrix(), nullptr);
  EXPECT_EQ(matrix()->objectName(), QStringLiteral("CVyMatrixToolbar"));
  EXPECT_EQ(matrix()->windowTitle(), QStringLiteral("Tool Matrix"));
  // The matrix is the inner widget; its frame has to be asked for, as the dock area belongs to the
  // frame.
  auto* dock = qobject_cast<QDockWidget*>(window->GetDockWidgetByInternalWidget(matrix())->GetVyWidget());
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
}

TEST_F(ToolMatrixTest, AToolbarInsertedAtFiveLeavesFivePlaceholdersAndRenumberingGivesItZero)
{
  MatrixItem& bar = toolbar(L"DRAW", {QStringLiteral("line")});
  // The matrix is empty, so places 0 to 4 are filled with null and the toolbar takes the sixth.
  // Code that walks widgets() must expect these nulls.
  ASSERT_TRUE(matrix()->InsertToolbar(&bar, 5));
  ASSERT_EQ(matrix()->widgets().size(), 6);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(matrix()->widgets().at(i), nullptr) << i;
  EXPECT_EQ(matrix()->GetIndexOf(CVyString(L"DRAW")), 5);
  EXPECT_EQ(bar.index, 5);
  EXPECT_TRUE(bar.inMatrix);

  // Drops the placeholders and writes the new places back into the items: five nulls and DRAW
  // become DRAW alone at index 0.
  matrix()->UpdateToolbarsIndices();
  EXPECT_EQ(matrix()->widgets().size(), 1);
  EXPECT_EQ(bar.index, 0);
  EXPECT_EQ(matrix()->GetIndexOf(CVyString(L"DRAW")), 0);
  // Names compare exactly.
  EXPECT_EQ(matrix()->GetIndexOf(CVyString(L"draw")), -1);

  // A second insert of the same toolbar only records the new index.
  EXPECT_FALSE(matrix()->InsertToolbar(&bar, 3));
  EXPECT_EQ(bar.index, 3);
  EXPECT_EQ(matrix()->widgets().size(), 1);

  // Placeholders are filled, not pushed: index 1 of [null, null, X] is taken in place.
  MatrixItem& other = toolbar(L"EDIT", {});
  MatrixItem& third = toolbar(L"VIEW", {});
  // The list is [DRAW] here, and this makes it [DRAW, null, null, EDIT].
  ASSERT_TRUE(matrix()->InsertToolbar(&other, 3));
  // Index 2 is a placeholder, so VIEW takes it and the list becomes [DRAW, null, VIEW, EDIT]; EDIT
  // keeps index 3.
  ASSERT_TRUE(matrix()->InsertToolbar(&third, 2));
  EXPECT_EQ(matrix()->GetIndexOf(CVyString(L"VIEW")), 2);
  EXPECT_EQ(matrix()->GetIndexOf(CVyString(L"EDIT")), 3);
  matrix()->RemoveToolbar(CVyString(L"DRAW"));
  // An unknown name is accepted and leaves the other toolbars in place.
  matrix()->RemoveToolbar(CVyString(L"UNKNOWN"));
  EXPECT_FALSE(matrix()->HasToolbar(CVyString(L"DRAW")));
  EXPECT_TRUE(matrix()->HasToolbar(CVyString(L"EDIT")));
}

TEST_F(ToolMatrixTest, TheSmallViewGroupsTheRunsBetweenSeparatorsIntoOneButtonEach)
{
  MatrixItem& bar = toolbar(
    L"T", {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("|"), QStringLiteral("third")});
  CVyMatrixToolbarWidget widget(false);
  widget.setToolbarItem(&bar);
  widget.setSmallView(true);
  const auto groups =
    widget.getGroupButtonWidget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  // The entries are two commands, a separator and one command, which gives runs of two and one.
  // The search takes direct children, so tool buttons nested deeper do not disturb the count.
  ASSERT_EQ(groups.size(), 2);
  ASSERT_NE(groups[0]->menu(), nullptr);
  QStringList inMenu;
  for (QAction* action : groups[0]->menu()->actions())
    inMenu << action->objectName();
  EXPECT_EQ(inMenu, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
  EXPECT_EQ(groups[0]->defaultAction()->objectName(), QStringLiteral("first"));
  // A run of one command has nothing to choose from, so its button gets no menu and holds the
  // command directly.
  EXPECT_EQ(groups[1]->menu(), nullptr);
  EXPECT_EQ(groups[1]->defaultAction()->objectName(), QStringLiteral("third"));
  // The expanded view keeps one button per entry.
  EXPECT_EQ(
    widget.getButtonWidget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);

  // A pick from the menu becomes the group button's command; a disabled one never does.
  QAction* second = groups[0]->menu()->actions().at(1);
  // Emitting the menu's signal stands for a click on the entry, without opening the menu or
  // running the command.
  emit groups[0]->menu()->triggered(second);
  EXPECT_EQ(groups[0]->defaultAction(), second);
  QAction* first = groups[0]->menu()->actions().at(0);
  first->setEnabled(false);
  // The button already shows the second command, so a wrongly accepted pick would change it back
  // to the first.
  emit groups[0]->menu()->triggered(first);
  EXPECT_EQ(groups[0]->defaultAction(), second);
  EXPECT_EQ(widget.objectName(), QStringLiteral("T"));
}

TEST_F(ToolMatrixTest, TheArrowAndTheHeaderClickCollapseAndExpandTheButtons)
{
  MatrixItem& bar = toolbar(L"T", {QStringLiteral("first")});
  // Set before the item is handed over, as the widget takes its first state from the item.
  bar.expanded = false;
  CVyMatrixToolbarWidget widget(false);
  widget.setToolbarItem(&bar);
  EXPECT_FALSE(widget.isExpanded());
  EXPECT_EQ(widget.arrowButton()->arrowType(), Qt::DownArrow);
  widget.arrowButton()->click();
  EXPECT_TRUE(widget.isExpanded());
  // The new state is written back to the item, where it can be saved, and the arrow turns from
  // down to up.
  EXPECT_TRUE(bar.expanded);
  EXPECT_EQ(widget.arrowButton()->arrowType(), Qt::UpArrow);
  // A press and release at one spot of the header toggles; a release elsewhere does not.
  widget.show();
  QWidget* header = widget.findChild<QWidget*>(QStringLiteral("textFrame"));
  ASSERT_NE(header, nullptr);
  QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(widget.isExpanded());
  QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  // The release is 3 pixels to the right of the press, so it does not count as a click and the
  // buttons stay collapsed.
  QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, QPoint(5, 2));
  EXPECT_FALSE(widget.isExpanded());
}

TEST(ToolMatrixColumnTest, AColumnOf400PixelsTakesWidgetsWhileTheStackStaysBelow360)
{
  CVyToolMatrixColumn column(false);
  column.resize(60, 400);
  // The chevron takes 30 of the 400 pixels, and the limit tested below is 10 less than what
  // remains: 400 - 30 - 10 = 360.
  ASSERT_EQ(column.chevron()->height(), 30);
  std::vector<std::unique_ptr<CVyMatrixToolbarWidget>> stacked;
  for (int i = 0; i < 3; ++i) {
    stacked.push_back(std::make_unique<CVyMatrixToolbarWidget>(false));
    stacked.back()->setFixedHeight(100);
    // Starts as true so that the check also fails when Insert leaves the flag unset.
    bool overflow = true;
    column.Insert(stacked.back().get(), i, &overflow);
    EXPECT_FALSE(overflow) << i;
  }
  EXPECT_EQ(column.GetCount(), 3);
  struct Case
  {
    int height;
    bool fits;
  } cases[] = {{59, true}, {60, false}, {100, false}};
  // The three stacked widgets take 300. With 59 the stack is 359 and fits; with 60 it reaches 360
  // exactly, which is already too much.
  for (const Case& c : cases) {
    CVyMatrixToolbarWidget candidate(false);
    candidate.setFixedHeight(c.height);
    EXPECT_EQ(column.AbleToFitItem(&candidate, 3, 60), c.fits) << c.height;
  }
  // A hidden toolbar takes no height.
  stacked[0]->hide();
  CVyMatrixToolbarWidget candidate(false);
  candidate.setFixedHeight(150);
  // The first widget no longer counts, so the stack is 200 + 150 = 350. Were it still counted, 450
  // would not fit.
  EXPECT_TRUE(column.AbleToFitItem(&candidate, 3, 60));
  // Asking whether a widget fits does not insert it, so place 3 is still empty.
  EXPECT_EQ(column.GetAt(3), nullptr);
  // A hidden widget gives up its height but not its index, so the second widget is still at 1.
  EXPECT_EQ(column.GetAt(1), stacked[1].get());
  for (auto& widget : stacked)
    column.Remove(widget.get());
  EXPECT_TRUE(column.IsEmpty());
  // An empty column answers 0 for both ends and not -1, so these values do not tell that it is
  // empty; IsEmpty() does.
  EXPECT_EQ(column.GetStartIndex(), 0);
  EXPECT_EQ(column.GetLastIndex(), 0);
}

TEST_F(ToolMatrixTest, TheSwitchButtonTogglesTheViewsAndKeepsTheToolbars)
{
  MatrixItem& bar = toolbar(L"DRAW", {QStringLiteral("line"), QStringLiteral("|"), QStringLiteral("arc")});
  addDocument(1, true);
  // Called after a document exists; the assertion below checks that the matrix then has its layout
  // switched on, which the insert and the switch here build on.
  matrix()->DocumentCreated(nullptr);
  ASSERT_TRUE(matrix()->isLayoutEnabled());
  ASSERT_TRUE(matrix()->InsertToolbar(&bar, 0));
  // Either view may be the first one, so the checks compare with this value and not with a fixed
  // view.
  const bool startedSmall = matrix()->isSmallView();
  matrix()->switchButton()->click();
  EXPECT_NE(matrix()->isSmallView(), startedSmall);
  // Just the small view spreads the widgets over columns, so the column checks run when the click
  // led there.
  if (matrix()->isSmallView()) {
    ASSERT_FALSE(matrix()->columns().isEmpty());
    EXPECT_TRUE(matrix()->columns().first()->Has(matrix()->widgets().first()));
    EXPECT_TRUE(matrix()->widgets().first()->isSmall());
  }
  matrix()->switchButton()->click();
  EXPECT_EQ(matrix()->isSmallView(), startedSmall);
  EXPECT_TRUE(matrix()->HasToolbar(CVyString(L"DRAW")));
  EXPECT_EQ(matrix()->widgets().first()->isSmall(), startedSmall);
  // A forbidden small view stays expanded and hides the switch.
  matrix()->allowOnlyExtendedView(false);
  EXPECT_FALSE(matrix()->isSmallView());
  // isHidden() asks whether the button itself was hidden, so the answer does not depend on the
  // main window being shown.
  EXPECT_TRUE(matrix()->switchButton()->isHidden());
}

// The colour most of the painted triangle has, from the pixels below the rectangle's centre.
QColor arrowColour(QStyle* style, QStyle::PrimitiveElement element, const QColor& background)
{
  QImage image(40, 40, QImage::Format_ARGB32);
  // A known background lets the caller tell painted pixels from untouched ones, and
  // half-transparent paint has something to blend with.
  image.fill(background);
  QPainter painter(&image);
  QStyleOption option;
  option.rect = QRect(0, 0, 40, 40);
  option.direction = Qt::LeftToRight;
  style->drawPrimitive(element, &option, &painter, nullptr);
  // The painter has to end before the image is read, so that the painting is complete.
  painter.end();
  // Below the centre the down triangle is wide; above it there is nothing.
  EXPECT_EQ(image.pixelColor(21, 8), background);
  // This point lies inside the triangle and away from its edges, so smoothing does not mix the
  // colours there.
  return image.pixelColor(20, 20);
}

TEST(ToolMatrixStyleTest, TheThemedStylePaintsAWhiteDownwardTriangle)
{
  CVyResourcesImpl resources(QStringLiteral("/nonexistent"));
  ASSERT_TRUE(resources.IsThemed());
  // Remembered because the resources set below live on this test's stack; the global pointer must
  // go back before they are destroyed.
  CVyResources* before = GetVyResources();
  SetVyResources(&resources);
  CVyMacStyle style;
  style.setTheme(Qtitan::OfficeStyle::DarkTheme);
  ASSERT_TRUE(style.isThemed());
  const QColor black(0, 0, 0);
  EXPECT_EQ(arrowColour(&style, QStyle::PE_IndicatorArrowDown, black), QColor(255, 255, 255));
  // Its tip points down: a row under the centre is wider than one over it.
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(black);
  {
    // The inner block ends the painter before the rows are counted.
    QPainter painter(&image);
    QStyleOption option;
    option.rect = QRect(0, 0, 40, 40);
    option.direction = Qt::LeftToRight;
    style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, nullptr);
  }
  // Counts the light pixels of one row. The limit of 128 puts a smoothed edge pixel on one side or
  // the other, so the count is a whole width.
  auto whiteIn = [&](int y) {
    int n = 0;
    for (int x = 0; x < 40; ++x)
      n += image.pixelColor(x, y).red() > 128 ? 1 : 0;
    return n;
  };
  // The triangle narrows downwards: row 19 is wider than row 24, and the next check shows that row
  // 23 still has some of it.
  EXPECT_GT(whiteIn(19), whiteIn(24));
  EXPECT_GT(whiteIn(23), 0);
  // The theme 0 turns the themed drawing off again.
  style.setTheme(0);
  EXPECT_FALSE(style.isThemed());
  SetVyResources(before);
}

TEST(ToolMatrixStyleTest, TheLightMatrixStyleDrawsDimArrowsAndAGreyToolBarGradient)
{
  CVyMacStyleMatrixToolbar* style = CVyMacStyleMatrixToolbar::GetInstance();
  // Two calls give the same object, which the tests share and must not delete.
  ASSERT_EQ(style, CVyMacStyleMatrixToolbar::GetInstance());
  const QColor white(255, 255, 255);
  const QColor arrow = arrowColour(style, QStyle::PE_IndicatorArrowDown, white);
  // Black at alpha 135 over white.
  EXPECT_NEAR(arrow.red(), 255 - 135, 2);

  QImage bar(20, 50, QImage::Format_ARGB32);
  // The transparent start makes sure that the colours read below were painted by the style.
  bar.fill(Qt::transparent);
  QPainter painter(&bar);
  QStyleOptionToolBar option;
  option.rect = bar.rect();
  option.state = QStyle::State_Horizontal;
  style->drawControl(QStyle::CE_ToolBar, &option, &painter, nullptr);
  painter.end();
  // In a horizontal toolbar the gradient runs from top to bottom, so row 2 is lighter than row 47,
  // and the middle row is near 220.
  EXPECT_GT(bar.pixelColor(10, 2).red(), bar.pixelColor(10, 47).red());
  EXPECT_NEAR(bar.pixelColor(10, 25).red(), 220, 3);
}

TEST(ToolMatrixStyleTest, APressedIconIsDarker)
{
  QImage icon(4, 4, QImage::Format_ARGB32);
  icon.fill(QColor(200, 120, 120, 200));
  const QImage pressed = CVyMacStyleMatrixToolbar::pressedImage(icon);
  const QColor before = icon.pixelColor(1, 1);
  const QColor after = pressed.pixelColor(1, 1);
  // The colour (200, 120, 120) has value 200, so the pressed one has 100.
  EXPECT_EQ(after.value(), before.value() / 2);
  // The saturation is 80 / 200 of 255, which is 102. Doubled it would be 204, so the cap of 100
  // decides; the tolerance covers the way back through RGB.
  EXPECT_NEAR(after.saturation(), qMin(2 * before.saturation(), 100), 1);
  EXPECT_EQ(after.alpha(), 200);
}

TEST(ToolMatrixStyleTest, TheSwitchAndChevronArrowsHaveImagesAndOtherCodesNone)
{
  for (int code : {84, 85, 86, 87}) {
    const QIcon icon = CVyMatrixToolbar::GetCustomIcon(code);
    ASSERT_FALSE(icon.isNull()) << code;
    const QImage image = icon.pixmap(16, 16).toImage();
    // An icon can be non-null and still empty, so the test looks for one pixel that is not fully
    // transparent and then stops both loops.
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y)
      for (int x = 0; x < image.width() && !drawn; ++x)
        drawn = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn) << code;
  }
  EXPECT_TRUE(CVyMatrixToolbar::GetCustomIcon(83).isNull());
}
} // namespace

namespace
{
// Adds a shown main window to the matrix fixture, since dropping and dragging work with points on
// the screen.
class ToolMatrixDropTest : public ToolMatrixTest
{
protected:
  void SetUp() override
  {
    ToolMatrixTest::SetUp();
    window->SetInitialized(true);
    // The matrix and the toolbars find each other through the hub's main window.
    hub.mainFrame = window.get();
    window->resize(1000, 700);
    window->show();
    // Widget positions on the screen are dependable once the window is exposed, and the tests map
    // their points through them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    addDocument(1, true);
    matrix()->DocumentCreated(nullptr);
    // Brings the matrix to the expanded view whichever view it started in, so that the tests aim
    // at full widgets.
    if (matrix()->isSmallView())
      matrix()->toggleSmallView();
    ASSERT_TRUE(matrix()->isLayoutEnabled());
  }
  void TearDown() override
  {
    // Cleared before the base teardown, so the hub does not hold the window while the fixture is
    // taken apart.
    hub.mainFrame = nullptr;
    ToolMatrixTest::TearDown();
  }
  QStringList order() const
  {
    QStringList names;
    // Placeholders and widgets without an item are skipped, so the list shows the order of the
    // toolbars and not their indices.
    for (CVyMatrixToolbarWidget* widget : matrix()->widgets())
      if (widget && widget->toolbarItem())
        names << widget->toolbarItem()->GetUID().toQString();
    return names;
  }
  CVyMatrixToolbarWidget* widgetOf(const wchar_t* uid) const
  {
    return matrix()->GetMatrixTooBarWidget(CVyString(uid));
  }
  // The point a quarter or three quarters down the widget's middle.
  static QPoint anchor(const QWidget* widget, bool upper)
  {
    // Both points keep clear of the middle, where the drop changes from before to after: at a
    // height of 40 they lie at 10 and 30.
    return widget->mapToGlobal(
      QPoint(widget->width() / 2, upper ? widget->height() / 4 : widget->height() * 3 / 4));
  }
};
} // namespace

TEST_F(ToolMatrixDropTest, AFreeToolbarDroppedOnTheMatrixLandsWhereTheIndicatorStood)
{
  MatrixItem& first = toolbar(L"FIRST", {QStringLiteral("line")});
  MatrixItem& second = toolbar(L"SECOND", {QStringLiteral("arc")});
  MatrixItem& free = toolbar(L"FREE", {QStringLiteral("circle")});
  ASSERT_TRUE(matrix()->InsertToolbar(&first, 0));
  ASSERT_TRUE(matrix()->InsertToolbar(&second, 1));
  CVyToolBarsImpl* registry = window->GetToolBarsImpl();
  registry->SetVisible(&free, true);
  CVyToolBarImpl* freeBar = registry->Find(free.GetObjectName());
  ASSERT_NE(freeBar, nullptr);
  ASSERT_TRUE(freeBar->IsWidgetVisible());
  // The layout settles in the event loop. Without a height, the upper and the lower anchor would
  // be the same point.
  ASSERT_TRUE(
    QTest::qWaitFor([&] { return widgetOf(L"SECOND")->isVisible() && widgetOf(L"SECOND")->height() > 0; }));

  // Over the lower half of the second toolbar: the indicator stands after it.
  const QPoint below = anchor(widgetOf(L"SECOND"), false);
  EXPECT_TRUE(matrix()->isMouseOverToolbar(below));
  ASSERT_TRUE(matrix()->dragToolbar(below, freeBar));
  CVyMatrixToolbarWidget* target = nullptr;
  // Both results start with the opposite of what is expected, so lookup has to set them to pass.
  bool before = true;
  ASSERT_TRUE(matrix()->lookup(below, target, before));
  EXPECT_EQ(target, widgetOf(L"SECOND"));
  EXPECT_FALSE(before);
  EXPECT_TRUE(matrix()->dropIndicator()->isVisibleTo(matrix()));

  // Away from the matrix the feedback ends and nothing can be dropped.
  const QPoint outside = window->mapToGlobal(QPoint(10, window->height() / 2));
  EXPECT_FALSE(matrix()->isMouseOverToolbar(outside));
  // The failed drop also takes the indicator away and leaves the toolbar free, so the same toolbar
  // can be dropped again below.
  EXPECT_FALSE(matrix()->dropToolbar(outside, freeBar));
  EXPECT_FALSE(matrix()->dropIndicator()->isVisible());

  // No new drag comes before this drop: the place is worked out from the point given, not from the
  // last indicator.
  ASSERT_TRUE(matrix()->dropToolbar(below, freeBar));
  EXPECT_EQ(order(), (QStringList{"FIRST", "SECOND", "FREE"}));
  EXPECT_TRUE(free.IsInMatrixToolbar());
  // The lower half of the widget at index 1 means the place after it, which is 2.
  EXPECT_EQ(free.GetMatrixToolbarIndex(), 2);
  EXPECT_FALSE(freeBar->IsWidgetVisible()) << "the free toolbar went into the matrix";
  EXPECT_FALSE(matrix()->dropIndicator()->isVisible());

  // Over the upper half of the first one: it goes first.
  MatrixItem& another = toolbar(L"ANOTHER", {QStringLiteral("ray")});
  registry->SetVisible(&another, true);
  ASSERT_TRUE(
    matrix()->dropToolbar(anchor(widgetOf(L"FIRST"), true), registry->Find(another.GetObjectName())));
  EXPECT_EQ(order(), (QStringList{"ANOTHER", "FIRST", "SECOND", "FREE"}));
  // The new toolbar takes index 0, and the indices of those behind it are written anew, so FIRST
  // goes from 0 to 1.
  EXPECT_EQ(first.GetMatrixToolbarIndex(), 1);
}

TEST_F(ToolMatrixDropTest, DraggingAToolbarOutOfTheMatrixMakesItFloatUnderThePointer)
{
  MatrixItem& first = toolbar(L"FIRST", {QStringLiteral("line")});
  MatrixItem& second = toolbar(L"SECOND", {QStringLiteral("arc")});
  ASSERT_TRUE(matrix()->InsertToolbar(&first, 0));
  ASSERT_TRUE(matrix()->InsertToolbar(&second, 1));
  CVyMatrixToolbarWidget* widget = widgetOf(L"FIRST");
  ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }));
  const QPoint at(widget->width() / 2, widget->height() / 2);
  // A move shorter than the drag distance leaves it where it is.
  QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
  // Built by hand so that the event carries the held left button; in a move event the button
  // itself is NoButton.
  QMouseEvent small(QEvent::MouseMove, at + QPoint(1, 1), widget->mapToGlobal(at + QPoint(1, 1)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // sendEvent() returns after the widget has handled the event, so the result can be checked at
  // once.
  QCoreApplication::sendEvent(widget, &small);
  EXPECT_TRUE(first.IsInMatrixToolbar());

  // Twenty pixels beyond the platform's drag distance, so the move counts as a drag whatever that
  // distance is.
  const QPoint far = at + QPoint(QApplication::startDragDistance() + 20, 0);
  QMouseEvent move(QEvent::MouseMove, far, widget->mapToGlobal(far), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
  EXPECT_FALSE(first.IsInMatrixToolbar());
  CVyToolBarImpl* dragged = window->GetToolBarsImpl()->Find(first.GetObjectName());
  ASSERT_NE(dragged, nullptr);
  ASSERT_NE(dragged->GetWidget(), nullptr);
  // Either answer will do, as a toolbar torn off may be floating in Qt's terms or be a window of
  // its own.
  EXPECT_TRUE(dragged->GetWidget()->isFloating() || dragged->GetWidget()->isWindow());
  EXPECT_TRUE(dragged->GetWidget()->isVisible());
  // SECOND moves from index 1 to 0, so no placeholder is left where the dragged toolbar was.
  EXPECT_EQ(second.GetMatrixToolbarIndex(), 0) << "the matrix renumbered what stayed";
}

TEST_F(ToolMatrixDropTest, AnAutoHiddenPaletteTurnsTheSmallViewOffAndDisablesTheSwitch)
{
  auto* dock = window->GetDockWidgetByInternalWidget(matrix())->GetVyWidget();
  // The signal is looked up by its text at run time, so the test needs no frame type; a frame
  // without it gives -1.
  const int index = dock->metaObject()->indexOfSignal("autohideStateChanged(bool)");
  ASSERT_GE(index, 0) << "the matrix sits in a palette frame";
  const QMetaMethod autohide = dock->metaObject()->method(index);
  // The fixture's layout tabs the matrix with the properties, where it keeps the expanded view
  // without a switch: here it stands alone on its side, once the window has settled its tabs.
  QCoreApplication::processEvents();
  matrix()->onDockWidgetTabified(false);
  matrix()->toggleSmallView();
  // The small view has to be on first, or the check after the signal would pass without anything
  // having changed.
  ASSERT_TRUE(matrix()->isSmallView());
  // Invoking a signal's meta method emits it, and the direct connection does so before the call
  // returns.
  ASSERT_TRUE(autohide.invoke(dock, Qt::DirectConnection, Q_ARG(bool, true)));
  EXPECT_FALSE(matrix()->isSmallView());
  EXPECT_FALSE(matrix()->switchButton()->isEnabled());
  ASSERT_TRUE(autohide.invoke(dock, Qt::DirectConnection, Q_ARG(bool, false)));
  // Ending the auto-hide gives the switch back; whether the view changes again is left open here.
  EXPECT_TRUE(matrix()->switchButton()->isEnabled());
}
