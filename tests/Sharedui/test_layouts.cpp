// Layouts: placement and size policies, the flow arrangement, key presses passed to the parent,
// and the busy spinner laid over a layout.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QButtonGroup>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMovie>
#include <QPointer>
#include <QWidget>

#include "sharedui/cvyflowlayoutimpl.h"
#include "sharedui/cvyuiflowlayout.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuiverticallayout.h"
#include "sharedui/cvywidgetspinner.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyFlowLayoutImpl;
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIFlowLayout;
using VyUIKit::CVyUIHorizontalLayout;
using VyUIKit::CVyUIObject;
using VyUIKit::CVyUIVerticalLayout;
using VyUIKit::CVyWidgetSpinner;

namespace
{
QWidget* WidgetOf(const CVyUIObject& object) { return qobject_cast<QWidget*>(object.getHandle()); }

// A widget of a fixed size hint.
class Block : public QWidget
{
public:
  // Hint and minimum are the same fixed size, so the positions below follow from plain arithmetic
  // and not from fonts or style.
  Block(int w, int h) : m_hint(w, h) {}
  QSize sizeHint() const override { return m_hint; }
  QSize minimumSizeHint() const override { return m_hint; }

private:
  QSize m_hint;
};

// A view adopting a Qt object of the caller's choice.
class Adopted : public CVyUIBaseView
{
public:
  // Lets a test use any QObject as a view's handle, even one that is not a widget. The view owns
  // the object and deletes it.
  explicit Adopted(QObject* object) : m_object(object) { setHandle(object); }
  ~Adopted() override
  {
    // Detached first, so the base destructor finds no handle and the object is deleted once, on
    // the next line.
    setHandle(nullptr);
    delete m_object;
  }

private:
  QObject* m_object;
};

// Top-left corners in item order, valid after setGeometry has arranged the items.
QList<QPoint> Positions(const CVyFlowLayoutImpl& layout)
{
  QList<QPoint> positions;
  for (int i = 0; i < layout.count(); ++i)
    positions << layout.itemAt(i)->geometry().topLeft();
  return positions;
}
} // namespace

TEST(FlowLayout, WrapsIntoLinesLikeWords)
{
  QWidget host;
  CVyFlowLayoutImpl flow(&host, 0, 6, 6);
  for (int i = 0; i < 3; ++i)
    flow.addWidget(new Block(50, 20));
  // The blocks are 50 wide with gaps of 6: the first starts at 0 and the second at 56. The third
  // would run from 112 to 162, past 120, so it wraps to y = 20 + 6 = 26.
  flow.setGeometry(QRect(0, 0, 120, 100));
  EXPECT_EQ(Positions(flow), (QList<QPoint>{{0, 0}, {56, 0}, {0, 26}}));
  // The second line starts at 26 and is 20 high, which makes 46. At 200 the 162 pixels fit and one
  // line of 20 remains.
  EXPECT_EQ(flow.heightForWidth(120), 46);
  EXPECT_EQ(flow.heightForWidth(200), 20) << "all three fit on one line";
}

TEST(FlowLayout, WideItemStillStartsTheFirstLineAndMarginsCount)
{
  QWidget host;
  CVyFlowLayoutImpl flow(&host, 4, 6, 6);
  flow.addWidget(new Block(300, 10));
  flow.addWidget(new Block(10, 10));
  flow.setGeometry(QRect(0, 0, 100, 100));
  // The first block is wider than the 92 pixels between the margins, but wrapping an empty line
  // would not help, so it stays at (4, 4). The next one goes to y = 4 + 10 + 6 = 20.
  EXPECT_EQ(Positions(flow), (QList<QPoint>{{4, 4}, {4, 20}}));
  EXPECT_EQ(flow.heightForWidth(100), 4 + 10 + 6 + 10 + 4);
}

TEST(FlowLayout, EmptyFlowMeasuresItsMargins)
{
  CVyFlowLayoutImpl flow(0, -1, -1);
  flow.setContentsMargins(2, 3, 4, 5);
  EXPECT_EQ(flow.heightForWidth(100), 3 + 5);
  // With no items the size starts from an invalid QSize of -1 by -1, and the margins are added to
  // that: 6 - 1 = 5 and 8 - 1 = 7.
  EXPECT_EQ(flow.minimumSize(), QSize(2 + 4 - 1, 3 + 5 - 1));
  EXPECT_EQ(flow.horizontalSpacing(), -1) << "no parent to take a spacing from";
  // Out-of-range indexes give null instead of failing; Qt relies on this to walk through a
  // layout's items.
  EXPECT_EQ(flow.itemAt(0), nullptr);
  EXPECT_EQ(flow.takeAt(-1), nullptr);
}

TEST(FlowLayout, KitFlowPlacesAddedAndInsertedViewsAndSetsBothGaps)
{
  CVyUIFlowLayout flow;
  flow.setSpacing(6);
  auto* frontend = qobject_cast<QGroupBox*>(flow.getHandle());
  ASSERT_NE(frontend, nullptr);
  auto* layout = dynamic_cast<CVyFlowLayoutImpl*>(frontend->layout());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->horizontalSpacing(), 6);
  EXPECT_EQ(layout->verticalSpacing(), 6);
  auto* first = new CVyUIHorizontalLayout;
  auto* second = new CVyUIHorizontalLayout;
  flow.addView(first, 1.5f);
  flow.insertView(second, 0);
  ASSERT_EQ(layout->count(), 2);
  // Inserting at 0 puts the later view in front of the one added before it.
  EXPECT_EQ(layout->itemAt(0)->widget(), WidgetOf(*second));
  EXPECT_EQ(WidgetOf(*first)->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
  // Index 5 lies past the end, so the view goes last. It is already in the flow and must be taken
  // out first, or its widget would be listed twice.
  flow.insertView(second, 5);
  ASSERT_EQ(layout->count(), 2) << "inserted again: moved, not doubled";
  EXPECT_EQ(layout->itemAt(1)->widget(), WidgetOf(*second));
  flow.removeView(second);
  EXPECT_EQ(layout->count(), 1);
  // A removed view belongs to the caller again; its widget goes with the flush that follows.
  delete second;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(BoxLayouts, SizePoliciesStretchAndMargins)
{
  CVyUIHorizontalLayout row;
  CVyUIVerticalLayout column;
  auto* inRow = new CVyUIVerticalLayout;
  auto* inColumn = new CVyUIVerticalLayout;
  // The stretch is a float, but Qt's box layout takes whole numbers: the fraction is cut off, so
  // 1.9 becomes 1 and 2.2 becomes 2.
  row.addView(inRow, 1.9f);
  column.addView(inColumn, 2.2f);
  auto* rowLayout = qobject_cast<QBoxLayout*>(WidgetOf(row)->layout());
  auto* columnLayout = qobject_cast<QBoxLayout*>(WidgetOf(column)->layout());
  ASSERT_TRUE(rowLayout && columnLayout);
  EXPECT_EQ(rowLayout->direction(), QBoxLayout::LeftToRight);
  EXPECT_EQ(columnLayout->direction(), QBoxLayout::TopToBottom);
  EXPECT_EQ(rowLayout->stretch(0), 1);
  EXPECT_EQ(columnLayout->stretch(0), 2);
  EXPECT_EQ(WidgetOf(*inRow)->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
  // A column sets the vertical policy to Minimum, so its views are not squeezed below their hint,
  // while a row leaves both directions at Preferred.
  EXPECT_EQ(WidgetOf(*inColumn)->sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum));
  EXPECT_EQ(rowLayout->contentsMargins(), QMargins(0, 0, 0, 0));
  row.setContentsMargins(1, 2, 3, 4);
  EXPECT_EQ(rowLayout->contentsMargins(), QMargins(1, 2, 3, 4));
  EXPECT_EQ(WidgetOf(row)->styleSheet(), QStringLiteral("QGroupBox { border: none; padding: 0px; }"));
  auto* second = new CVyUIVerticalLayout;
  row.addView(second);
  // The view is in the row already, so this moves it to the front and the count stays at 2.
  row.insertView(second, 0);
  ASSERT_EQ(rowLayout->count(), 2);
  EXPECT_EQ(rowLayout->itemAt(0)->widget(), WidgetOf(*second));
  row.removeView(inRow);
  EXPECT_EQ(rowLayout->count(), 1) << "a removed view leaves the row";
  delete inRow;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(BoxLayouts, RadioGroupHandlePlacesNothing)
{
  CVyUIVerticalLayout column;
  // A QButtonGroup is not a widget, so there is nothing to place. The view still becomes a child
  // of the column, which then owns and deletes it.
  auto* group = new Adopted(new QButtonGroup);
  column.addView(group);
  EXPECT_EQ(group->parent(), &column);
  EXPECT_EQ(WidgetOf(column)->layout()->count(), 0);
}

TEST(LayoutKeys, AcceptedKeyPressIsConsumedOnceOtherwisePassedOn)
{
  QWidget parent;
  CVyUIVerticalLayout column;
  // The frontend gets a plain Qt parent, so a key press it does not accept has somewhere to go.
  WidgetOf(column)->setParent(&parent);
  int offered = 0;
  bool accept = true;
  column.aboutToPassEventToParent().connect([&] {
    ++offered;
    if (accept)
      column.setEventAccepted(true);
  });
  QKeyEvent first(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // Starts as ignored, so an accepted event afterwards is the frontend's doing.
  first.ignore();
  QCoreApplication::sendEvent(WidgetOf(column), &first);
  EXPECT_TRUE(first.isAccepted());

  accept = false;
  QKeyEvent second(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
  QCoreApplication::sendEvent(WidgetOf(column), &second);
  // This event started out accepted, so the frontend must have ignored it actively for Qt to offer
  // it to the parent.
  EXPECT_FALSE(second.isAccepted()) << "the flag held for one press only";
  EXPECT_EQ(offered, 2);

  column.blockSignals(true);
  QKeyEvent third(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier);
  QCoreApplication::sendEvent(WidgetOf(column), &third);
  // With signals blocked the handler is not asked, so the count stays at 2.
  EXPECT_EQ(offered, 2);
  // The column's widget is released later than the column itself. Detaching it here keeps `parent`
  // from deleting it as a child when the test ends.
  WidgetOf(column)->setParent(nullptr);
}

TEST(BusySpinner, CoversItsParentAndFollowsItsSize)
{
  QWidget parent;
  parent.resize(120, 80);
  CVyWidgetSpinner spinner(&parent);
  ASSERT_TRUE(spinner.movie()->isValid());
  EXPECT_EQ(spinner.movie()->frameCount(), 7);
  // Loads the first frame without starting the movie, so that its size and delay can be read.
  spinner.movie()->jumpToFrame(0);
  EXPECT_EQ(spinner.movie()->frameRect().size(), QSize(40, 40));
  EXPECT_EQ(spinner.movie()->loopCount(), -1) << "repeats without end";
  EXPECT_NEAR(spinner.movie()->nextFrameDelay(), 70, 5) << "70 ms frames, less what a loaded machine has already spent";
  EXPECT_EQ(spinner.movie()->parent(), &spinner) << "the spinner owns its movie";
  EXPECT_TRUE(spinner.isHidden());
  EXPECT_EQ(spinner.geometry(), QRect(0, 0, 120, 80)) << "covers the parent from the start";
  spinner.StartSpinner();
  EXPECT_FALSE(spinner.isHidden());
  EXPECT_EQ(spinner.movie()->state(), QMovie::Running);
  parent.show(); // a hidden widget gets its resize events only when shown
  parent.resize(300, 200);
  // Lets any resize work still waiting in the queue run before the geometry is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(spinner.geometry(), QRect(0, 0, 300, 200));
  spinner.StopSpinner();
  EXPECT_TRUE(spinner.isHidden());
  // Stopping has to halt the movie as well as hide the spinner, or its timer would go on running
  // unseen.
  EXPECT_EQ(spinner.movie()->state(), QMovie::NotRunning);
}

// An empty fixture that repeats the busy test for the two layouts that lay a spinner over
// themselves; the row is tested apart below.
template <class Layout>
class SpinnerLayout : public ::testing::Test
{};
using SpinnerLayouts = ::testing::Types<CVyUIVerticalLayout, CVyUIFlowLayout>;
TYPED_TEST_SUITE(SpinnerLayout, SpinnerLayouts);

TYPED_TEST(SpinnerLayout, BusyStateLaysOneSpinnerOverTheLayout)
{
  TypeParam layout;
  QWidget* frontend = WidgetOf(layout);
  // Sized before the busy state is set, because the new spinner takes its geometry from the
  // frontend.
  frontend->resize(300, 200);
  layout.setBusyState(true);
  layout.setBusyState(true); // a second start reuses the spinner
  const QList<CVyWidgetSpinner*> spinners = frontend->findChildren<CVyWidgetSpinner*>();
  ASSERT_EQ(spinners.size(), 1);
  EXPECT_EQ(spinners.first()->geometry(), QRect(0, 0, 300, 200));
  EXPECT_FALSE(spinners.first()->isHidden());
  layout.setBusyState(false);
  // The spinner leaves the widget tree at once, not merely hidden, so a later start has to make a
  // new one.
  EXPECT_TRUE(frontend->findChildren<CVyWidgetSpinner*>().isEmpty());
  layout.setBusyState(false); // nothing left to stop
}

TEST(BusyLayouts, RowOnlyRecordsTheBusyState)
{
  CVyUIHorizontalLayout row;
  row.setBusyState(true);
  // Unlike the column and the flow, a row puts no spinner on its frontend.
  EXPECT_TRUE(WidgetOf(row)->findChildren<CVyWidgetSpinner*>().isEmpty());
}
} // namespace noru::test::sharedui
