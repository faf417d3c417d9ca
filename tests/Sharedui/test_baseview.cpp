// Base view: containment rules, widget state stored and applied, aboutToShow, palette colours,
// kit events delivered by a frontend, and the release of the frontend.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include "sharedui/cvyuibaseview.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuiverticallayout.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIFocusEvent;
using VyUIKit::CVyUIHideEvent;
using VyUIKit::CVyUIHorizontalLayout;
using VyUIKit::CVyUIObject;
using VyUIKit::CVyUIPaintEvent;
using VyUIKit::CVyUIResizeEvent;
using VyUIKit::CVyUIShowEvent;
using VyUIKit::CVyUIVerticalLayout;

namespace
{
QWidget* WidgetOf(const CVyUIObject& object) { return qobject_cast<QWidget*>(object.getHandle()); }

// Writes each event it receives into one string, so a test can compare order and content together.
class EventColumn : public CVyUIVerticalLayout
{
public:
  void showEvent(CVyUIShowEvent*) override { log += "show;"; }
  void hideEvent(CVyUIHideEvent*) override { log += "hide;"; }
  void resizeEvent(CVyUIResizeEvent* event) override
  {
    // The old size is taken from the kit event, not from the Qt event behind it; the resize test
    // below depends on that difference.
    log += QStringLiteral("resize %1x%2 from %3x%4;")
             .arg(event->size().width())
             .arg(event->size().height())
             .arg(event->oldSize().width())
             .arg(event->oldSize().height());
  }
  QString log;
};
} // namespace

TEST(BaseView, AddLeavesAViewWithAParentWhereItIsInsertMovesIt)
{
  CVyUIVerticalLayout first;
  CVyUIVerticalLayout second;
  auto* child = new CVyUIHorizontalLayout;
  first.addView(child);
  // The child already has a parent, so this call changes neither the kit parent nor the Qt parent
  // widget. Callers who want to move a view need insertView or a removeView first.
  second.addView(child);
  EXPECT_EQ(child->parent(), &first);
  EXPECT_EQ(WidgetOf(*child)->parentWidget(), WidgetOf(first));

  // Inserting takes the child out of its former container: the kit parent, both index lists and
  // the Qt parent widget change together.
  second.insertView(child, 0);
  EXPECT_EQ(child->parent(), &second);
  EXPECT_EQ(first.indexOf(child), -1);
  EXPECT_EQ(second.indexOf(child), 0);
  EXPECT_EQ(WidgetOf(*child)->parentWidget(), WidgetOf(second));

  first.removeView(child); // not first's child: nothing happens
  EXPECT_EQ(child->parent(), &second);
}

TEST(BaseView, DestroyingAContainerDestroysItsViewsButNotARemovedOne)
{
  auto* column = new CVyUIVerticalLayout;
  auto* kept = new CVyUIHorizontalLayout;
  auto* owned = new CVyUIHorizontalLayout;
  column->addView(kept);
  column->addView(owned);
  column->removeView(kept);
  // Removal hands ownership back to the caller, which is why `kept` has to be deleted by hand at
  // the end.
  EXPECT_EQ(kept->parent(), nullptr);
  // Guarded pointers turn null when the widgets die, so they can be read after the views are gone.
  QPointer<QWidget> frontend = WidgetOf(*column);
  QPointer<QWidget> ownedFrontend = WidgetOf(*owned);
  delete column;
  EXPECT_FALSE(frontend.isNull()) << "released later by the event loop";
  // Delivers the pending deferred deletions now, since no event loop runs in the test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frontend.isNull());
  EXPECT_TRUE(ownedFrontend.isNull());
  EXPECT_NE(kept->getHandle(), nullptr) << "a removed view keeps its widget";
  delete kept;
  // Deleting `kept` queues the release of its own widget; this second flush keeps it from leaking
  // into later tests.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(BaseView, SetVisibleEmitsAboutToShowOnlyWhenShowingUnblocked)
{
  CVyUIVerticalLayout view;
  int shows = 0;
  view.aboutToShow().connect([&] { ++shows; });
  // Blocking silences the kit signal but not the state change: the widget still becomes visible.
  view.blockSignals(true);
  view.setVisible(true);
  EXPECT_EQ(shows, 0);
  EXPECT_TRUE(WidgetOf(view)->isVisible());
  view.blockSignals(false);
  // Hiding with signals unblocked must not emit either, so the count moves from 0 to 1 at the next
  // show alone.
  view.setVisible(false);
  EXPECT_EQ(shows, 0);
  EXPECT_FALSE(view.isVisible());
  view.setVisible(true);
  EXPECT_EQ(shows, 1);
}

TEST(BaseView, StateIsStoredAndApplied)
{
  CVyUIVerticalLayout view;
  QWidget* widget = WidgetOf(view);
  // The disabled call is stored inverted, as enabled = false, and reaches the widget as well.
  view.setDisabled(true);
  EXPECT_FALSE(view.isEnabled());
  EXPECT_FALSE(widget->isEnabled());
  view.setEnabled(true);
  view.setToolTip(QStringLiteral("tip"));
  EXPECT_EQ(widget->toolTip(), QStringLiteral("tip"));
  view.setMinimumSize(QSize(30, 40));
  // Setting one maximum leaves the other at its default, as the height check below shows.
  view.setMaximumWidth(300);
  EXPECT_EQ(widget->minimumSize(), QSize(30, 40));
  EXPECT_EQ(view.maximumWidth(), 300);
  EXPECT_EQ(view.maximumHeight(), 16777215);
  view.resize(120, 50);
  EXPECT_EQ(widget->size(), QSize(120, 50));
  // width() and height() answer from the kit's stored size, not from the widget. Here they become
  // 200 and 30 while the widget stays at the 120 by 50 of the resize before.
  view.setPreferableSize(200, 30);
  EXPECT_EQ(view.width(), 200);
  EXPECT_EQ(view.height(), 30);
  EXPECT_EQ(widget->size(), QSize(120, 50)) << "the widget is not resized";
  EXPECT_EQ(view.backgroundRole(), 9);

  // A plain base view, in contrast to the column above: it reports width -1 and disabled until
  // something sets them.
  CVyUIBaseView bare;
  EXPECT_EQ(bare.width(), -1);
  EXPECT_FALSE(bare.isEnabled());
}

TEST(BaseView, PaletteAppliesItsColoursOnlyWhileEnabled)
{
  CVyUIVerticalLayout view;
  QPalette palette;
  // Chosen so that each colour is recognisable in the sheet: 255, 17, 34 is written in hexadecimal
  // as #ff1122.
  palette.setColor(QPalette::Base, QColor(255, 17, 34));
  palette.setColor(QPalette::Text, QColor(1, 2, 3));
  palette.setColor(QPalette::AlternateBase, QColor(0, 0, 255));

  view.setEnabled(false);
  // The sheet may hold a rule of its own already, so the test compares with this copy and not with
  // an empty string.
  const QString before = WidgetOf(view)->styleSheet();
  view.setPalette(palette);
  // While the view is disabled the palette is kept for palette() to return, but the widget's sheet
  // is left alone.
  EXPECT_EQ(WidgetOf(view)->styleSheet(), before);
  EXPECT_EQ(view.palette().color(QPalette::Base), QColor(255, 17, 34));

  view.setEnabled(true);
  // Set again after enabling, so the test makes no claim that setEnabled applies a stored palette
  // by itself.
  view.setPalette(palette);
  const QString sheet = WidgetOf(view)->styleSheet();
  EXPECT_TRUE(sheet.contains(QStringLiteral("background-color: #ff1122;"))) << sheet.toStdString();
  // The border takes its colour from AlternateBase and the background from Base.
  EXPECT_TRUE(sheet.contains(QStringLiteral("border-color: #0000ff;"))) << sheet.toStdString();
  // The text colour goes into the widget's palette instead of the sheet checks above, and it
  // reaches the Disabled group too.
  EXPECT_EQ(WidgetOf(view)->palette().color(QPalette::Disabled, QPalette::Text), QColor(1, 2, 3));
}

TEST(BaseView, ColumnFrontendDeliversShowHideAndResize)
{
  EventColumn column;
  column.setPreferableSize(10, 20);
  // The Qt event claims an old size of 1x1, while the kit holds 10x20. The two differ on purpose,
  // so the log shows which one the frontend passes on.
  QResizeEvent resize(QSize(80, 40), QSize(1, 1));
  // Sent directly, so the handler has run when the call returns. The widget itself is not resized;
  // the kit's width still becomes 80, taken from the event.
  QCoreApplication::sendEvent(WidgetOf(column), &resize);
  EXPECT_EQ(column.log, QStringLiteral("resize 80x40 from 10x20;")) << "old size: the kit's stored one";
  EXPECT_EQ(column.width(), 80);
  column.log.clear();
  column.setVisible(true);
  // Looks for the entry instead of comparing the whole log, because a first show may also deliver
  // a resize.
  EXPECT_TRUE(column.log.contains(QStringLiteral("show;")));
  column.log.clear();
  column.setVisible(false);
  EXPECT_EQ(column.log, QStringLiteral("hide;"));
}

TEST(BaseView, KitEventsCarryTheirTypes)
{
  CVyUIFocusEvent out(CVyUIFocusEvent::kFocusOut, 7);
  EXPECT_EQ(out.type(), 9);
  EXPECT_EQ(out.reason(), 7);
  // Each constructor fills just its own field: neither the region nor the rectangle is derived
  // from the other, so a handler has to know which one it was given.
  CVyUIPaintEvent fromRect(QRect(0, 0, 5, 5));
  EXPECT_TRUE(fromRect.region().isEmpty());
  CVyUIPaintEvent fromRegion{QRegion(0, 0, 5, 5)};
  EXPECT_TRUE(fromRegion.rect().isNull());
  EXPECT_EQ(fromRegion.type(), 12);
  EXPECT_EQ(CVyUIShowEvent().type(), 17);
  EXPECT_EQ(CVyUIHideEvent().type(), 18);
}
} // namespace noru::test::sharedui
