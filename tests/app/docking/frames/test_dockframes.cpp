// The old and new palettes' dock frames, one frame body over two palettes, side by side in an
// offscreen main window: each tells its moves by its own positionChanged signal, and each keeps
// its palette's way with content (the new frame takes a second content, the old keeps its first)
// and with dialog flags (the new frame counts the stays-on-top hint as set, the old only its
// exact flags), and both restore a record's visibility, the forced one too.
#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "docking/newcvydockwidgetwin.h"
#include "docking/oldcvydockwidgetwin.h"
#include "fakesystemservices.h"

namespace noru::test::docking
{
namespace
{
// What each frame does where the two differ.
struct NewFrame
{
  using Frame = NewCVyDockWidgetWin;
  static constexpr bool kTakesASecondContent = true;
  static constexpr bool kStaysOnTopCountsAsDialog = true;
};

struct OldFrame
{
  using Frame = OldCVyDockWidgetWin;
  static constexpr bool kTakesASecondContent = false;
  static constexpr bool kStaysOnTopCountsAsDialog = false;
};

template <class Kind>
class DockFrames : public ::testing::Test
{
protected:
  using Frame = typename Kind::Frame;

  void SetUp() override
  {
    window.setCentralWidget(new QWidget);
    window.resize(900, 600);
    window.show();
    QCoreApplication::processEvents();
  }

  Frame* addFrame(QWidget* content)
  {
    auto* frame = new Frame(&window);
    frame->SetObjectName(CVyString(L"PropertyWindow"));
    frame->hide();
    frame->setWindowTitle(QStringLiteral("Properties"));
    frame->SetInternalWidget(content);
    frame->setMinimumSize(200, 100);
    window.addDockWidget(Qt::RightDockWidgetArea, frame);
    frame->show();
    settle();
    return frame;
  }

  static void settle()
  {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(5);
    }
  }

  FakeSystemServices hub;
  SystemServicesScope hubScope{&hub};
  QMainWindow window;
};

using Kinds = ::testing::Types<NewFrame, OldFrame>;
TYPED_TEST_SUITE(DockFrames, Kinds);

TYPED_TEST(DockFrames, AMoveOfTheFloatingFrameIsToldByItsPositionChangedSignal)
{
  using Frame = typename TypeParam::Frame;
  Frame* frame = this->addFrame(new QWidget);
  frame->setFloating(true);
  this->settle();
  QSignalSpy moved(frame, &Frame::positionChanged);
  const QPoint from = frame->pos();
  frame->move(from + QPoint(40, 25));
  this->settle();
  ASSERT_GE(moved.count(), 1);
  EXPECT_EQ(moved.last().at(1).toPoint(), from + QPoint(40, 25));
}

TYPED_TEST(DockFrames, EachFrameKeepsItsPalettesWayWithContentAndDialogFlags)
{
  auto* first = new QWidget;
  auto* second = new QWidget;
  auto* frame = this->addFrame(first);
  frame->SetInternalWidget(second);
  EXPECT_EQ(frame->GetInternalWidget(), TypeParam::kTakesASecondContent ? second : first)
    << "a second content";
  if (!TypeParam::kTakesASecondContent)
    delete second;

  DockWidgetData record = frame->SaveState();
  record.visible = false;
  frame->RestoreState(record);
  this->settle();
  EXPECT_FALSE(frame->isVisible()) << "hidden as the record says";
  frame->SetForceVisibleRestart(true);
  frame->RestoreState(record);
  this->settle();
  EXPECT_TRUE(frame->isVisible()) << "shown, as its visibility is forced at a restart";
  frame->SetForceVisibleRestart(false);

  // A floating frame with its title bar, shown again with a tool window's type and the
  // stays-on-top hint: only a frame that counts the hint as the dialog flags leaves them.
  frame->setFloating(true);
  this->settle();
  ASSERT_NE(frame->titleBarWidget(), nullptr);
  frame->hide();
  frame->setWindowFlags((frame->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool | Qt::WindowStaysOnTopHint);
  frame->show();
  this->settle();
  EXPECT_EQ(frame->windowFlags() & Qt::WindowType_Mask,
            TypeParam::kStaysOnTopCountsAsDialog ? Qt::Tool : Qt::Dialog);
  EXPECT_TRUE(frame->windowFlags() & Qt::WindowStaysOnTopHint);
}

} // namespace
} // namespace noru::test::docking
