// The compare panel's kit views offscreen: the colour box's rows, its shared custom colours and
// its single colorChanged per choice; the section frame's folding and busy display.
#include <gtest/gtest.h>

#include <QStringList>

#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuiverticallayout.h"
#include "Drawcompare/ui/CVyCollapsibleGroupBox.h"
#include "Drawcompare/ui/CVyUIColorComboBox.h"

namespace
{
QStringList Rows(const CVyUIColorComboBox& box)
{
  QStringList rows;
  for (int i = 0; i < box.count(); ++i)
    rows << box.itemText(i);
  return rows;
}

OdCmColor Rgb(int r, int g, int b)
{
  OdCmColor color;
  color.setRGB(static_cast<OdUInt8>(r), static_cast<OdUInt8>(g), static_cast<OdUInt8>(b));
  return color;
}

OdCmColor Index(int index)
{
  OdCmColor color;
  color.setColorIndex(static_cast<OdInt16>(index));
  return color;
}

struct Emissions
{
  explicit Emissions(CVyUIColorComboBox& box)
  {
    box.colorChanged().connect([this](const OdCmColor& color) { colors.push_back(color); });
  }
  std::vector<OdCmColor> colors;
};

const QStringList kStandard = {"Red", "Yellow", "Green", "Cyan", "Blue", "Magenta", "White"};

// The custom colours are the process's: these cases run in this order in one test.
TEST(ColorComboBoxTest, ListsStandardAndSharedCustomColoursAndEmitsOncePerChoice)
{
  CVyUIColorComboBox first;
  EXPECT_EQ(Rows(first), kStandard + QStringList{"Specify..."});
  EXPECT_TRUE(first.getColor().isByACI());
  EXPECT_EQ(first.getColor().colorIndex(), 1);
  EXPECT_EQ(first.currentIndex(), 0);

  Emissions seen(first);
  // A true colour with the components of red is red.
  first.setColor(Rgb(255, 0, 0));
  ASSERT_EQ(seen.colors.size(), 1u);
  EXPECT_TRUE(seen.colors[0].isByACI());
  EXPECT_EQ(seen.colors[0].colorIndex(), 1);
  EXPECT_EQ(first.currentIndex(), 0);

  first.setColor(Index(5));
  EXPECT_EQ(seen.colors.size(), 2u);
  EXPECT_EQ(first.currentIndex(), 4);

  // A colour by layer is no choice.
  OdCmColor byLayer;
  byLayer.setColorMethod(OdCmEntityColor::kByLayer);
  first.setColor(byLayer);
  EXPECT_EQ(seen.colors.size(), 2u);
  EXPECT_EQ(first.getColor().colorIndex(), 5);

  // A custom colour shows in every box, true colours after the index colours.
  CVyUIColorComboBox second;
  first.setColor(Rgb(255, 0, 1));
  first.setColor(Index(9));
  EXPECT_EQ(seen.colors.size(), 4u);
  const QStringList withCustoms = kStandard + QStringList{"Color 9", "RGB: 255, 0, 1", "Specify..."};
  EXPECT_EQ(Rows(first), withCustoms);
  EXPECT_EQ(Rows(second), withCustoms);
  EXPECT_EQ(first.currentIndex(), 7);
  // The other box keeps its own choice.
  EXPECT_EQ(second.getColor().colorIndex(), 1);
  EXPECT_EQ(second.currentIndex(), 0);

  // The same custom colour again is listed once.
  second.setColor(Rgb(255, 0, 1));
  EXPECT_EQ(Rows(second), withCustoms);
  EXPECT_EQ(second.currentIndex(), 8);

  // The user's pick of a row: one emission, of that row's colour.
  seen.colors.clear();
  first.setCurrentIndex(2);
  ASSERT_EQ(seen.colors.size(), 1u);
  EXPECT_EQ(seen.colors[0].colorIndex(), 3);

  // Blocked: the selection follows, nothing is emitted.
  first.blockSignals(true);
  first.setColor(Index(6));
  first.blockSignals(false);
  EXPECT_EQ(seen.colors.size(), 1u);
  EXPECT_EQ(first.currentIndex(), 5);
}

TEST(CollapsibleGroupBoxTest, FoldsOnAnyHeaderButtonAndShowsItsBusyViewInPlaceOfTheContent)
{
  CVyCollapsibleGroupBox box;
  box.setTitle(QStringLiteral("Revision clouds"));
  box.setVisible(true);
  EXPECT_FALSE(box.IsCollapsed());
  EXPECT_EQ(box.Header()->objectName(), QStringLiteral("headerHorizontalLayout"));
  // The leading button has no icon and stays hidden.
  EXPECT_FALSE(box.LeadingButton()->isVisible());
  const QIcon expanded = box.CollapseButton()->icon();
  EXPECT_FALSE(expanded.isNull());

  box.TitleButton()->clicked().Emit(false);
  EXPECT_TRUE(box.IsCollapsed());
  EXPECT_FALSE(box.Content()->isVisible());
  EXPECT_NE(box.CollapseButton()->icon().cacheKey(), expanded.cacheKey());

  // Added while folded: hidden with the content.
  auto* label = new VyUIKit::CVyUILabel();
  box.addView(label);
  EXPECT_FALSE(box.Content()->isVisible());

  box.CollapseButton()->clicked().Emit(false);
  EXPECT_FALSE(box.IsCollapsed());
  EXPECT_TRUE(box.Content()->isVisible());

  box.SetCollapse(true);
  box.OnStartSpinner();
  EXPECT_TRUE(box.BusyView()->isVisible());
  EXPECT_FALSE(box.Content()->isVisible());
  bool unused = false;
  box.OnStopSpinner(unused);
  // The content is back even though the box was folded; the fold button keeps its icon.
  EXPECT_TRUE(box.Content()->isVisible());
  EXPECT_FALSE(box.BusyView()->isVisible());
  EXPECT_TRUE(box.IsCollapsed());
  EXPECT_NE(box.CollapseButton()->icon().cacheKey(), expanded.cacheKey());
  // A second busy spell works the same.
  box.OnStartSpinner();
  EXPECT_TRUE(box.BusyView()->isVisible());
  box.OnStopSpinner(unused);
  EXPECT_TRUE(box.Content()->isVisible());
}

// The panel builds its boxes by calling CreateUI once more: the box keeps its one header and
// title, so no empty header stands above the titled one.
TEST(CollapsibleGroupBoxTest, BuildingAgainKeepsTheOneHeader)
{
  CVyCollapsibleGroupBox box;
  VyUIKit::CVyUIHorizontalLayout* header = box.Header();
  VyUIKit::CVyUIPushButton* title = box.TitleButton();
  box.CreateUI();
  box.setTitle(QStringLiteral("Clouds"));
  EXPECT_EQ(box.Header(), header);
  EXPECT_EQ(box.TitleButton(), title);
  EXPECT_EQ(title->text(), QStringLiteral("Clouds"));
}
} // namespace
