#pragma once

#include <QIcon>

#include <memory>
#include <utility>
#include <vector>

#include "commandbase_export.h"
#include "cvystring.h"

// One item of the sheet set trees the field dialog browses: a sheet set, subset, sheet, view
// category or sheet view with what a sheet set field needs of it. An item owns its children.
class COMMANDBASE_EXPORT CVyFieldSheetSetTreeItem
{
public:
  enum TreeItemType
  {
    kSheetSet = 1,
    kSubset = 2,
    kSheet = 3,
    kViewCategory = 4,
    kSheetView = 5
  };
  using PropertyList = std::vector<std::pair<CVyString, CVyString>>;

  // The texts are the drawing file, the layout name and the view name, as the type has them.
  CVyFieldSheetSetTreeItem(const CVyString& text, int type, const CVyString& id, const QIcon& icon,
                           const PropertyList& properties, const CVyString& first = CVyString(),
                           const CVyString& second = CVyString(), const CVyString& third = CVyString());
  ~CVyFieldSheetSetTreeItem();
  CVyFieldSheetSetTreeItem(const CVyFieldSheetSetTreeItem&) = delete;
  CVyFieldSheetSetTreeItem& operator=(const CVyFieldSheetSetTreeItem&) = delete;

  // Takes the child; at position -1 (or beyond the end) it goes last.
  void insertChild(CVyFieldSheetSetTreeItem* child, int position = -1);
  // Children by their text, ignoring case, then by the text as it stands; stable otherwise.
  void sortChildren();

  const CVyString& text() const { return m_text; }
  int type() const { return m_type; }
  const CVyString& id() const { return m_id; }
  const QIcon& icon() const { return m_icon; }
  const PropertyList& properties() const { return m_properties; }
  const CVyString& drawingFile() const { return m_first; }
  const CVyString& layoutName() const { return m_second; }
  const CVyString& viewName() const { return m_third; }
  bool isViewAssociatedToViewport() const { return m_viewAssociated; }
  void setViewAssociatedToViewport(bool associated) { m_viewAssociated = associated; }

  int childCount() const { return static_cast<int>(m_children.size()); }
  CVyFieldSheetSetTreeItem* child(int index) const;
  CVyFieldSheetSetTreeItem* parent() const { return m_parent; }

private:
  CVyString m_text;
  int m_type;
  CVyString m_id;
  QIcon m_icon;
  PropertyList m_properties;
  CVyString m_first, m_second, m_third;
  bool m_viewAssociated = false;
  CVyFieldSheetSetTreeItem* m_parent = nullptr;
  std::vector<std::unique_ptr<CVyFieldSheetSetTreeItem>> m_children;
};
