/*
 * Checks dialog widgets by their laid-out geometry, visibility and signals. The button box tests
 * run under a style that orders buttons differently, so a fixed order can't come from the desktop
 * by chance. Widgets are shown and pending events processed before positions are read, since the
 * layout isn't settled until then.
 */
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "cvycollapsiblegroupbox.h"
#include "cvyqtdialogbuttonbox.h"
#include "cvyqtscrollareawidgetcontents.h"
#include "cvyqttitlelabel.h"

namespace
{
// Lays out and shows a widget the way a dialog would, offscreen.
void showLaidOut(QWidget& widget)
{
  // At least 400 by 200, or larger if the widget asks for it, so the contents have room to spread
  // out.
  widget.resize(widget.sizeHint().expandedTo(QSize(400, 200)));
  widget.show();
  QApplication::processEvents();
}

// A desktop whose convention puts Help first and OK last, as GNOME's does.
class GnomeOrderStyle : public QProxyStyle
{
public:
  // Builds on Fusion, so the result does not depend on the style of the machine running the tests.
  GnomeOrderStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override
  {
    // Just the hint for the button order is changed; the rest goes on to the base style.
    if (hint == QStyle::SH_DialogButtonLayout)
      return QDialogButtonBox::GnomeLayout;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Runs the test under that desktop's style and puts the usual one back afterwards.
class DialogButtonBox : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Keeps the name and not the pointer, because setStyle deletes the style it replaces.
    m_previousStyle = QApplication::style()->objectName();
    QApplication::setStyle(new GnomeOrderStyle);
  }
  void TearDown() override
  {
    QStyle* previous = QStyleFactory::create(m_previousStyle);
    // The factory returns null for a name it does not know; Fusion then takes its place.
    QApplication::setStyle(previous ? previous : QStyleFactory::create(QStringLiteral("Fusion")));
  }

private:
  QString m_previousStyle;
};
} // namespace

TEST_F(DialogButtonBox, StandsOkCancelHelpInThatOrderWhateverTheDesktopsConvention)
{
  {
    // The fixture's desktop does order a plain box differently.
    QWidget dialog;
    auto* plain =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, &dialog);
    (new QVBoxLayout(&dialog))->addWidget(plain);
    showLaidOut(dialog);
    // Ok stands to the right of Help in a plain box. If it did not, the checks below would prove
    // nothing, so the test stops here.
    ASSERT_GT(plain->button(QDialogButtonBox::Ok)->x(), plain->button(QDialogButtonBox::Help)->x());
  }

  struct Case
  {
    QDialogButtonBox::StandardButtons buttons;
    Qt::Orientation orientation;
  };
  // The same three buttons in both directions, as the order has to hold from left to right and
  // from top to bottom.
  const Case cases[] = {
    {QDialogButtonBox::Help | QDialogButtonBox::Cancel | QDialogButtonBox::Ok, Qt::Horizontal},
    {QDialogButtonBox::Help | QDialogButtonBox::Cancel | QDialogButtonBox::Ok, Qt::Vertical},
  };
  for (const Case& c : cases) {
    QWidget dialog;
    auto* box = new CVyQtDialogButtonBox(c.buttons, c.orientation, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    showLaidOut(dialog);

    // Centres are compared, so buttons of different widths don't disturb the order.
    const QPoint ok = box->button(QDialogButtonBox::Ok)->geometry().center();
    const QPoint cancel = box->button(QDialogButtonBox::Cancel)->geometry().center();
    const QPoint help = box->button(QDialogButtonBox::Help)->geometry().center();
    if (c.orientation == Qt::Horizontal) {
      EXPECT_LT(ok.x(), cancel.x());
      EXPECT_LT(cancel.x(), help.x());
    } else {
      EXPECT_LT(ok.y(), cancel.y());
      EXPECT_LT(cancel.y(), help.y());
    }
  }
}

TEST_F(DialogButtonBox, KeepsTheOrderForButtonsAddedLaterAndStillSignals)
{
  QWidget dialog;
  auto* box = new CVyQtDialogButtonBox(&dialog);
  // Added in the reverse of the expected order, so the box has to arrange them itself.
  box->addButton(QDialogButtonBox::Help);
  box->addButton(QDialogButtonBox::Cancel);
  box->addButton(QDialogButtonBox::Ok);
  (new QHBoxLayout(&dialog))->addWidget(box);
  showLaidOut(dialog);

  EXPECT_LT(box->button(QDialogButtonBox::Ok)->x(), box->button(QDialogButtonBox::Cancel)->x());
  EXPECT_LT(box->button(QDialogButtonBox::Cancel)->x(), box->button(QDialogButtonBox::Help)->x());

  // The spies are set up before the clicks, and each button must raise its own signal exactly
  // once.
  QSignalSpy accepted(box, &QDialogButtonBox::accepted);
  QSignalSpy rejected(box, &QDialogButtonBox::rejected);
  QSignalSpy help(box, &QDialogButtonBox::helpRequested);
  box->button(QDialogButtonBox::Ok)->click();
  box->button(QDialogButtonBox::Cancel)->click();
  box->button(QDialogButtonBox::Help)->click();
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_EQ(help.count(), 1);
}

TEST(TitleLabel, IsBoldAndStaysBoldWhenTheDialogChangesItsFont)
{
  QWidget dialog;
  auto* label = new CVyQtTitleLabel(QStringLiteral("Details"), &dialog);
  EXPECT_EQ(label->text(), QStringLiteral("Details"));
  EXPECT_TRUE(label->font().bold());

  // Differs from the label's font in two ways: not bold, and three points larger. That shows which
  // part of a new font the label takes over.
  QFont plain = dialog.font();
  plain.setBold(false);
  plain.setPointSize(plain.pointSize() + 3);
  dialog.setFont(plain);
  // The font comes in by two routes, inherited from the dialog above and set directly here.
  label->setFont(plain);
  EXPECT_TRUE(label->font().bold());
  // Boldness alone is held on to; the size follows the new font.
  EXPECT_EQ(label->font().pointSize(), plain.pointSize());
}

TEST(CollapsibleGroupBox, FoldsAndUnfoldsItsContentFromTheHeader)
{
  CVyCollapsibleGroupBox box(QStringLiteral("Sheet Set"));
  auto* content = new QLabel(QStringLiteral("rows"));
  box.setContentWidget(content);
  showLaidOut(box);

  // The header is the box's first child widget, as the property dialogs look it up.
  const QList<QWidget*> children = box.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(children.isEmpty());
  EXPECT_EQ(children.first(), box.headerWidget());
  EXPECT_EQ(box.headerWidget()->title(), QStringLiteral("Sheet Set"));
  EXPECT_TRUE(content->isVisible());
  // Measured while open, for comparison with the folded box.
  const int openHeight = box.sizeHint().height();

  QSignalSpy changed(&box, &CVyCollapsibleGroupBox::collapsedChanged);
  // A click near the top edge, halfway across the header, folds the box.
  QTest::mouseClick(box.headerWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(box.headerWidget()->width() / 2, 3));
  EXPECT_TRUE(box.isCollapsed());
  EXPECT_FALSE(content->isVisible());
  EXPECT_LT(box.sizeHint().height(), openHeight);

  // The key works on the header too, once it has the focus, and unfolds the box again.
  box.headerWidget()->setFocus();
  QTest::keyClick(box.headerWidget(), Qt::Key_Space);
  EXPECT_FALSE(box.isCollapsed());
  EXPECT_TRUE(content->isVisible());

  // Setting the state it already has tells no one.
  box.setCollapsed(false);
  // One signal for folding and one for unfolding; the repeated call adds none. ASSERT, because the
  // next lines index into the list.
  ASSERT_EQ(changed.count(), 2);
  EXPECT_TRUE(changed.at(0).at(0).toBool());
  EXPECT_FALSE(changed.at(1).at(0).toBool());
}

TEST(CollapsibleGroupBox, ContentSetWhileCollapsedStartsHiddenAndAReplacedOneIsDeleted)
{
  CVyCollapsibleGroupBox box;
  box.setTitle(QStringLiteral("Project"));
  box.setCollapsed(true);
  showLaidOut(box);

  // A QPointer turns null when its object is deleted, which is how the replacement is checked
  // below.
  QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
  box.setContentWidget(first);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(box.contentWidget(), first.data());

  auto* second = new QLabel(QStringLiteral("second"));
  box.setContentWidget(second);
  // The old content is gone as soon as the call returns, without an event loop having run.
  EXPECT_TRUE(first.isNull());
  box.setCollapsed(false);
  EXPECT_TRUE(second->isVisible());

  // Content deleted by its owner leaves the box working.
  delete second;
  EXPECT_EQ(box.contentWidget(), nullptr);
  // The box is open at this point, so toggling folds it, now without any content to hide.
  box.toggle();
  EXPECT_TRUE(box.isCollapsed());
}

TEST(ScrollAreaWidgetContents, TakesTheWidthOfAResizableScrollArea)
{
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* contents = new CVyQtScrollAreaWidgetContents;
  auto* layout = new QVBoxLayout(contents);
  // Five groups need more height than the 120 given to the area, so the contents must reach beyond
  // the viewport.
  for (int i = 0; i < 5; ++i)
    layout->addWidget(new CVyCollapsibleGroupBox(QStringLiteral("Group %1").arg(i)));
  area.setWidget(contents);
  area.resize(320, 120);
  area.show();
  QApplication::processEvents();

  // The name is not set in this test, so it comes from the widget itself.
  EXPECT_EQ(contents->objectName(), QStringLiteral("scrollAreaWidgetContents"));
  // The width follows the viewport, not the area, whose own width also includes the scroll bar.
  EXPECT_EQ(contents->width(), area.viewport()->width());
  EXPECT_GT(contents->height(), area.viewport()->height());
}
