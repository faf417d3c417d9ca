// Labels and image views: what the label shows against what it stores, its font setters, and the
// image view's render pass.
#include <gtest/gtest.h>

#include "qstringprinter.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "sharedui/cvyuiimageview.h"
#include "sharedui/cvyuilabel.h"

namespace noru::test::sharedui
{
using VyUIKit::CVyUIBaseView;
using VyUIKit::CVyUIImageView;
using VyUIKit::CVyUILabel;
using VyUIKit::CVyUIPaintEvent;
using VyUIKit::CVyUIResizeEvent;

namespace
{
// The label's stored values and those of this QLabel can differ, so the tests read both sides.
QLabel* LabelOf(const CVyUILabel& label) { return qobject_cast<QLabel*>(label.getHandle()); }

// Keeps the size of each resize event that the frontend hands to the kit label.
class SizedLabel : public CVyUILabel
{
public:
  void resizeEvent(CVyUIResizeEvent* event) override { sizes.push_back(event->size()); }
  std::vector<QSize> sizes;
};

class CountingImage : public CVyUIImageView
{
public:
  void paintEvent(CVyUIPaintEvent* event) override
  {
    rects.push_back(event->rect());
    // Sampled during the pass, because the painter is no longer available once update() has
    // returned.
    painterInside = GetPainter() != nullptr;
    // Calls the base class so that its own painting still takes place around the recording.
    CVyUIImageView::paintEvent(event);
  }
  std::vector<QRect> rects;
  bool painterInside = false;
};
} // namespace

TEST(Label, IconShowsAt25PixelsAndTheTextStaysStored)
{
  CVyUILabel label;
  label.setText(QStringLiteral("caption"));
  QPixmap big(64, 64);
  big.fill(Qt::red);
  // The icon takes the place of the text in the QLabel, scaled from 64 to 25 pixels, while text()
  // still answers from the kit's copy.
  label.setIcon(QIcon(big));
  EXPECT_EQ(LabelOf(label)->pixmap(Qt::ReturnByValue).size(), QSize(25, 25));
  EXPECT_EQ(label.text(), QStringLiteral("caption"));
  // Clears the stored text as well, not just what is shown.
  label.clear();
  EXPECT_EQ(label.text(), QString());
  EXPECT_EQ(LabelOf(label)->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  EXPECT_EQ(LabelOf(label)->styleSheet(), QStringLiteral("QLabel { }"));
}

TEST(Label, FontSettersCombine)
{
  CVyUILabel label;
  label.setBoldText(true);
  label.setFontSize(18);
  // The setter takes a number: any value but zero, such as this 3, means italic.
  label.setItalic(3);
  const QFont font = LabelOf(label)->font();
  EXPECT_EQ(font.pixelSize(), 18);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic());
  label.setItalic(0);
  EXPECT_FALSE(LabelOf(label)->font().italic());
  // Each setter changes the label's current font instead of building a new one, so the size of 18
  // survives the change of slant.
  EXPECT_EQ(LabelOf(label)->font().pixelSize(), 18);
}

TEST(Label, ElidesToItsWidthAndReportsItsSize)
{
  SizedLabel label;
  const QString text = QStringLiteral("A note far too long to fit into a narrow label");
  label.setElideTextEnabled(true);
  // Resized before setText, because the text is cut to the width the label has at that moment.
  LabelOf(label)->resize(70, 20);
  label.setText(text);
  EXPECT_EQ(label.text(), text);
  EXPECT_EQ(LabelOf(label)->text(),
            QFontMetrics(LabelOf(label)->font()).elidedText(text, Qt::ElideRight, 70));
  // Without this check the one above would also pass for a text that fits and is never cut.
  EXPECT_NE(LabelOf(label)->text(), text);
  // A hidden widget holds its resize events back, so the label is shown before the resize that the
  // test looks for.
  LabelOf(label)->show();
  LabelOf(label)->resize(90, 20);
  ASSERT_FALSE(label.sizes.empty());
  // Looks at the last entry, since showing the label may already have reported an earlier size.
  EXPECT_EQ(label.sizes.back(), QSize(90, 20));
  EXPECT_EQ(label.width(), 90);
}

TEST(Label, AlignmentSelectionAndWrapping)
{
  CVyUILabel label;
  label.setTextAlignment(CVyUIBaseView::kAlignCenter);
  EXPECT_EQ(LabelOf(label)->alignment(), Qt::AlignCenter);
  label.setTextSelectable(true);
  EXPECT_TRUE(label.isTextSelectable());
  // Selection is by mouse alone; no other interaction, such as keyboard selection or links, is
  // switched on.
  EXPECT_EQ(LabelOf(label)->textInteractionFlags(), Qt::TextSelectableByMouse);
  label.setWordWrap(true);
  EXPECT_TRUE(label.wordWrap());
  EXPECT_TRUE(LabelOf(label)->wordWrap());
  CVyUILabel buddy;
  label.setBuddy(&buddy);
  // The kit label is translated into its QLabel, since Qt links widgets and knows nothing of kit
  // objects.
  EXPECT_EQ(LabelOf(label)->buddy(), LabelOf(buddy));
}

TEST(ImageView, RendersOncePerUpdateWithAPainterOnlyInside)
{
  CountingImage view;
  QPixmap picture(10, 10);
  picture.fill(Qt::blue);
  view.setPixmap(picture);
  EXPECT_TRUE(view.rects.empty()) << "setPixmap does not render";
  view.update();
  // An update without an area is dropped, not saved up: the count below is 1, not 2.
  EXPECT_TRUE(view.rects.empty()) << "nothing renders at size 0";
  view.resize(200, 100);
  view.update();
  // Rendering happens inside update(), with no event loop needed. A count of 1 also shows that
  // resize() does not render by itself.
  ASSERT_EQ(view.rects.size(), 1u);
  EXPECT_EQ(view.rects.front(), QRect(0, 0, 200, 100));
  EXPECT_TRUE(view.painterInside);
  EXPECT_EQ(view.GetPainter(), nullptr);
  EXPECT_EQ(view.getHandle(), nullptr) << "no frontend on this platform";
  // The picture keeps its own size; the view's 200 by 100 does not change the stored pixmap.
  EXPECT_EQ(view.pixmap()->size(), QSize(10, 10));
}
} // namespace noru::test::sharedui
