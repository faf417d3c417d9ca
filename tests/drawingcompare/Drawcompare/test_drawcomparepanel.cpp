// The compare panel offscreen, without a program around it: its controls, texts, tooltips and
// starting states; the shortened labels; the merge of version lists with its codes.
#include <gtest/gtest.h>

#include "sharedui/cvyuicombobox.h"
#include "sharedui/cvyuicontainerviews.h"
#include "sharedui/cvyuihorizontallayout.h"
#include "sharedui/cvyuilabel.h"
#include "sharedui/cvyuipushbutton.h"
#include "sharedui/cvyuitextedit.h"
#include "sharedui/cvyuitoolbutton.h"
#include "Drawcompare/Panel/CVyDlgDrawingCompare.h"
#include "Drawcompare/ui/CVyCollapsibleGroupBox.h"
#include "Drawcompare/ui/CVyUISlider.h"

namespace
{
using VyCommonFile::IItem;
using VyCommonFile::IItemPtr;

// A stored item: an id, a kind and whether it has a local copy.
class Item : public IItem
{
public:
  Item(const wchar_t* id, int type, const wchar_t* name, bool local = true)
    : m_id(id), m_type(type), m_name(name), m_local(local)
  {}
  CVyString GetId() const override { return m_id; }
  int GetType() const override { return m_type; }
  CVyString GetFullName() const override { return m_name; }
  CVyString GetAccessName() const override { return m_local ? m_name : CVyString(); }
  bool IsLocalFile() const override { return false; }
  CVyString GetLabel() const override { return m_name; }
  std::vector<IItemPtr> GetVersions() const override { return {}; }
  void RequestVersions(VyCommonFile::IItemReactor*, bool) override {}
  bool RequestAccessName(VyCommonFile::IItemReactor*, bool) override { return false; }
  bool IsSame(const IItem& other) const override
  {
    return GetType() == other.GetType() && GetFullName().compare(other.GetFullName()) == 0;
  }

private:
  CVyString m_id;
  int m_type;
  CVyString m_name;
  bool m_local;
};

IItemPtr stored(const wchar_t* name, bool local = true)
{
  return std::make_shared<Item>(L"F", IItem::kStoredFile, name, local);
}
IItemPtr version(const wchar_t* name) { return std::make_shared<Item>(L"F", IItem::kVersion, name); }
IItemPtr other(const wchar_t* name) { return std::make_shared<Item>(L"G", IItem::kLocalPath, name); }

QStringList names(const CVyDlgDrawingCompare::ItemVersions& versions)
{
  QStringList rows;
  for (const auto& entry : versions.entries) {
    QStringList items;
    for (const IItemPtr& item : entry)
      items << item->GetFullName().toQString();
    rows << items.join('+');
  }
  return rows;
}

TEST(DrawcomparePanel, ItsControlsTextsAndStartingStates)
{
  CVyDlgDrawingCompare panel;
  const Ui_VyDlgDrawingCompare& ui = panel.Form();
  EXPECT_EQ(panel.objectName(), QStringLiteral("VyDlgDrawingCompare"));
  EXPECT_EQ(ui.pbLoadFile->text(), QStringLiteral("Load file..."));
  EXPECT_EQ(ui.lCloudSeparator->text(), QStringLiteral("/"));
  EXPECT_EQ(ui.gBoxDifferences->TitleButton()->text(), QStringLiteral("Differences"));
  EXPECT_EQ(ui.gBoxRevCloud->TitleButton()->text(), QStringLiteral("Clouds"));
  EXPECT_EQ(ui.gBoxFilters->TitleButton()->text(), QStringLiteral("Filters"));
  EXPECT_EQ(ui.l_NotInCurrDwg->text(), QStringLiteral("Not in current drawing"));
  EXPECT_EQ(ui.label_2->text(), QStringLiteral("Current drawing display"));
  EXPECT_EQ(ui.l_Size->text(), QStringLiteral("Size"));
  EXPECT_EQ(ui.tbRefresh->toolTip(), QStringLiteral("Refresh"));
  EXPECT_EQ(ui.horizontalSlider->toolTip(),
            QStringLiteral("Controls margines between differences and cloud"));
  EXPECT_EQ(ui.l_OnlyInCurrDwg->toolTip(), QStringLiteral("Only in current drawing"));
  // The rows of the groups, in order.
  const auto rowNames = [](VyUIKit::CVyUIVerticalLayout* group) {
    QStringList rows;
    for (VyUIKit::CVyUIObject* child : group->children())
      rows << child->objectName();
    return rows;
  };
  EXPECT_EQ(rowNames(ui.verticalLayout_3), (QStringList{"horizontalLayout_2", "horizontalLayout_3",
                                                        "horizontalLayout_4", "horizontalLayout_8"}));
  EXPECT_EQ(rowNames(ui.verticalLayout_5),
            (QStringList{"horizontalLayout_6", "horizontalLayout_7", "horizontalLayoutExplosion"}));
  // The option lists and their data.
  EXPECT_EQ(ui.cboDisplayOrder->itemText(0), QStringLiteral("Front"));
  EXPECT_EQ(ui.cboDisplayOrder->itemData(1).toInt(), 0);
  EXPECT_EQ(ui.cboShowExplosion->currentText(), QStringLiteral("Primitives"));
  EXPECT_EQ(ui.cboCloudShapes->itemText(1), QStringLiteral("Polygon"));
  EXPECT_EQ(ui.horizontalSlider->minimum(), 1);
  EXPECT_EQ(ui.horizontalSlider->maximum(), 25);
  EXPECT_EQ(ui.horizontalSlider->value(), 5);
  EXPECT_EQ(ui.leCurrentCloud->maximumHeight(), 24) << "a light style";
  // Disabled until a reference is valid; the versions list hidden; nothing displayed.
  EXPECT_FALSE(ui.toolButtonsLayout->isEnabled());
  EXPECT_FALSE(ui.scrollArea->isEnabled());
  EXPECT_FALSE(ui.tbZoomNext->isEnabled());
  EXPECT_FALSE(ui.tbExport->isEnabled());
  EXPECT_FALSE(ui.comboBoxFileName->isVisible());
  EXPECT_FALSE(ui.horizontalLayoutExplosion->isVisible());
  EXPECT_TRUE(panel.Options().hidden);
  EXPECT_EQ(panel.Options().explosion, 2);
  EXPECT_EQ(panel.CurrentCloud(), -1);
  // Without a program there are no clouds: stepping changes nothing.
  panel.OnZoom(true);
  EXPECT_EQ(panel.CurrentCloud(), -1);
}

TEST(DrawcomparePanel, LongLabelsAreShortened)
{
  const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
  EXPECT_EQ(CVyDlgDrawingCompare::elidedLabel(thirty, 23), QStringLiteral("abcdefghijklmnopqrst..."));
  EXPECT_EQ(CVyDlgDrawingCompare::elidedLabel(thirty.left(23), 23), thirty.left(23));
}

TEST(DrawcomparePanel, VersionListsMergeWithTheirCodes)
{
  CVyDlgDrawingCompare::ItemVersions versions;
  // Nothing chosen, an empty list: kept.
  EXPECT_EQ(versions.Update(std::vector<IItemPtr>{}), 0);
  // A first item replaces.
  EXPECT_EQ(versions.Update(stored(L"file")), 1);
  EXPECT_EQ(names(versions), QStringList{"file"});
  // Its versions arrive: the first joins entry 0, the others get entries of their own.
  EXPECT_EQ(versions.Update({version(L"v1"), version(L"v2"), version(L"v3")}), 0);
  EXPECT_EQ(names(versions), (QStringList{"file+v1", "v2", "v3"}));
  EXPECT_EQ(versions.GetItem(0, true)->GetFullName().toQString(), QStringLiteral("file"));
  EXPECT_EQ(versions.GetItem(0, false)->GetFullName().toQString(), QStringLiteral("v1"));
  EXPECT_EQ(versions.GetItem(3, true), nullptr);
  // The second chosen; a new list that still has it keeps it, carrying entry 0's local item.
  versions.selected = 1;
  EXPECT_EQ(versions.Update({version(L"v0"), version(L"v1"), version(L"v2")}), 0);
  EXPECT_EQ(versions.selected, 2u);
  EXPECT_EQ(names(versions), (QStringList{"v0", "file+v1", "v2"}));
  // A list without it: the selection is lost.
  EXPECT_EQ(versions.Update({version(L"v7"), version(L"v8")}), 2);
  EXPECT_EQ(versions.selected, 0u);
  // Stored items without a local copy leave every entry but the first.
  versions.entries = {{version(L"a")}, {stored(L"nocopy", false), version(L"b")}};
  versions.selected = 1;
  EXPECT_EQ(versions.Update({version(L"a"), version(L"b")}), 0);
  EXPECT_EQ(names(versions), (QStringList{"a", "b"}));
  // Another file replaces the list; an empty list drops a chosen item.
  EXPECT_EQ(versions.Update(other(L"elsewhere.dxf")), 1);
  EXPECT_EQ(versions.Update(std::vector<IItemPtr>{}), 2);
  EXPECT_TRUE(versions.entries.empty());
}
} // namespace
