#pragma once

#include <vector>

#include <QDomElement>
#include <QString>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuiitemimpl.h"
#include "customisation/cvyuixmlitems.h"

class QAction;
class QObject;
class QWidget;
class CVyUIToolbarItemImpl;

// An ordered list of toolbar items: a group's toolbars or the entries of one toolbar. It owns its
// items (run-time items stay their program's) and keeps each one's parent at its owner item.
class CVyUIToolbarItemCollectionImpl
  : public CVyUITreeCollectionImpl<CVyUIToolbarItemCollection, CVyUIToolbarItem, CVyUIToolbarItemImpl>
{
public:
  explicit CVyUIToolbarItemCollectionImpl(CVyUIToolbarItemImpl* ownerItem = nullptr)
    : CVyUITreeCollectionImpl(ownerItem)
  {
  }
  ~CVyUIToolbarItemCollectionImpl() override;
  CVyUIToolbarItemCollectionImpl(const CVyUIToolbarItemCollectionImpl&) = delete;
  CVyUIToolbarItemCollectionImpl& operator=(const CVyUIToolbarItemCollectionImpl&) = delete;

  // Takes the item out (not destroyed) and lets its definition go; a group's toolbar also
  // leaves every workspace's toolbars.
  bool Remove(CVyUIToolbarItem* item) override;
  // The first item of that name, with letter case.
  CVyUIToolbarItemImpl* FindByName(const CVyString& name) const;
  // The first item with that alias, with letter case; the items' entries are not searched.
  CVyUIToolbarItemImpl* FindByAliases(const CVyString& alias) const;
  CVyString GetCollectionPrefix() const { return CVyString(L"TTB"); }

  // The "toolbar" child elements; with merge an element whose UID an item has is read again
  // into it.
  bool LoadXML(const QDomElement& element, CVyUIGroup* group, bool topLevel, bool merge);
  bool SaveXML(QDomElement& element, bool topLevel) const;
  // "added", "changed", "moved" and "removed" records against the base; true when any was written.
  bool CreateDiff(QDomElement& element, const CVyUIToolbarItemCollectionImpl& base, bool topLevel) const;
  // Removed, then changed, then the added and moved items in the order of their target index.
  void ApplyDiff(const QDomElement& element, bool topLevel);

  // The group's "toolbars" section: top-level toolbars.
  bool LoadXML(const QDomElement& section, bool merge) override { return LoadXML(section, m_owner, true, merge); }
  bool SaveXML(QDomElement& section) const override { return SaveXML(section, true); }
  bool CreateDiff(QDomElement& section, const CVyUIXmlSection& base) const override;
  void ApplyDiff(const QDomElement& section) override { ApplyDiff(section, true); }
  // The "Toolbar" elements of a customisation file's "ToolbarRoot"; a flyout's target alias
  // then becomes the UID of the toolbar carrying it.
  bool LoadCUI(const QDomElement& root, CVyUIGroup* group);
};

// A toolbar of a group, or one of its entries: a button, a control, a flyout or a separator.
class CVyUIToolbarItemImpl : public CVyUIItemImpl<CVyUIToolbarItem>
{
public:
  enum Orientation
  {
    kDockLeft = 1,
    kDockRight = 2,
    kDockTop = 4,
    kDockBottom = 8,
    kFloating = 16,
  };

  explicit CVyUIToolbarItemImpl(int type = kButton, const CVyString& name = CVyString());
  ~CVyUIToolbarItemImpl() override;
  CVyUIToolbarItemImpl(const CVyUIToolbarItemImpl&) = delete;
  CVyUIToolbarItemImpl& operator=(const CVyUIToolbarItemImpl&) = delete;

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyUIItemDefinition* GetDefinition() const override { return m_definition; }
  // Counts the new definition before it lets the old go, then keeps it in the item's group.
  void SetDefinition(CVyUIItemDefinition* definition) override;
  void SetOwnerGroup(CVyUIGroup* group) override;
  CVyUIGroup* GetOwnerGroup() const override { return CVyUIItemImpl::GetOwnerGroup(); }
  CVyUIToolbarItemImpl* GetParent() const { return m_parent; }
  void SetParent(CVyUIToolbarItemImpl* parent) { m_parent = parent; }
  CVyUIToolbarItemCollection* GetChildren() override { return &m_children; }
  CVyUIToolbarItemCollectionImpl* GetChildrenImpl() { return &m_children; }
  const CVyUIToolbarItemCollectionImpl* GetChildrenImpl() const { return &m_children; }
  int GetType() const override { return m_type; }
  void SetType(int type) { m_type = type; }
  const std::vector<CVyString>& GetAliases() const { return m_aliases; }
  // An empty alias is ignored; no duplicate test.
  void AddAlias(const CVyString& alias);
  bool HasAlias(const CVyString& alias) const override;
  CVyString GetFlyoutID() const override { return m_flyoutId; }
  // A non-empty id makes a flyout; an empty one leaves the type.
  void SetFlyoutID(const CVyString& id);
  CVyString GetObjectName() const override { return m_objectName; }
  void SetObjectName(const CVyString& name) { m_objectName = name; }
  bool hasOwnIcon() const override { return m_ownIcon; }
  void SetOwnIcon(bool own) { m_ownIcon = own; }
  // No children.
  bool IsAction() const { return m_children.GetCount() == 0; }
  // No definition, no flyout id and a name of blanks and line feeds at most.
  bool IsSeparator() const override;
  // Leaves the flyout id: a flyout stays one.
  void SetToSeparator();

  bool GetOnByDefault() const override { return m_onByDefault; }
  void SetOnByDefault(bool on) override { m_onByDefault = on; }
  int GetOrientation() const { return m_orientation; }
  void SetOrientation(int orientation) override { m_orientation = orientation; }
  int GetDefXLocation() const { return m_defX; }
  void SetDefXLocation(int x) { m_defX = x; }
  int GetDefYLocation() const { return m_defY; }
  void SetDefYLocation(int y) { m_defY = y; }
  int GetRows() const { return m_rows; }
  void SetRows(int rows) { m_rows = rows; }
  int GetDockRow() const { return m_dockRow; }
  void SetDockRow(int row) { m_dockRow = row; }
  int GetDockColumn() const { return m_dockColumn; }
  void SetDockColumn(int column) { m_dockColumn = column; }
  bool GetMovable() const override { return m_movable; }
  // Only while a main window exists; applied to the item's Qt toolbar when it has one.
  void SetMovable(bool movable);
  int GetFloatingX() const { return m_floatingX; }
  void SetFloatingX(int x) { m_floatingX = x; }
  int GetFloatingY() const { return m_floatingY; }
  void SetFloatingY(int y) { m_floatingY = y; }
  bool IsInMatrixToolbar() const override { return m_inMatrix; }
  // Leaving the tool matrix also hides the toolbar there.
  void SetInMatrixToolbar(bool in) override;
  bool IsVisibleInMatrixToolbar() const override { return m_visibleInMatrix; }
  void SetVisibleInMatrixToolbar(bool visible) override { m_visibleInMatrix = visible; }
  int GetMatrixToolbarIndex() const override { return m_matrixIndex; }
  void SetMatrixToolbarIndex(int index) override { m_matrixIndex = index; }
  bool IsExpanded() const override { return m_expanded; }
  void SetExpanded(bool expanded) override { m_expanded = expanded; }

  // A button's action, its tool tip the name; a control's widget.
  void SetAction(QAction* action) override;
  void SetAction(QWidget* widget);
  // A button's action refreshed from the definition it shows; a control's widget; else null.
  QAction* GetAction() const override;
  QWidget* GetControl() const { return m_type == kControl ? m_widget : nullptr; }
  // A new action from the definition, owned by parent.
  QAction* CreateToolbarAction(QObject* parent) override;
  // A control's combo box from its definition, kept as the entry's widget.
  QWidget* CreateControl(QWidget* parent) override;
  ToolBarData GetData() const override;
  // Forgets the actions of the toolbar and of the toolbars its flyouts open.
  void destroy() override;

  bool LoadXML(const QDomElement& element, CVyUIGroup* group, bool topLevel, bool merge);
  // A "toolbar" element with the entries; a run-time item writes nothing (false).
  bool SaveXML(QDomElement& parent, bool topLevel) const;
  // A "Toolbar" of a customisation file with its buttons and flyouts; always false.
  bool LoadToolbar(const QDomElement& element, CVyUIGroup* group);
  // A "ToolbarButton" or "ToolbarFlyout"; false when the button's macro is not the group's.
  bool LoadButton(const QDomElement& element, CVyUIGroup* group);

  // The changed attributes (and, for a toolbar, entries) against the base item; true when any.
  bool CreateDiff(QDomElement& changed, const CVyUIToolbarItemImpl& base, bool topLevel) const;
  void ApplyDiff(const QDomElement& changed, bool topLevel);

  // The tool matrix state of a group's toolbar in the current profile's settings; nothing
  // without a profile. Saving a toolbar outside the matrix removes its state.
  void LoadMatrixState();
  void SaveMatrixState() const;

private:
  void destroy(std::vector<const CVyUIToolbarItemImpl*>& done);
  CVyString objectNameFor(CVyUIGroup* group) const;

  CVyUIItemDefinition* m_definition = nullptr;
  bool m_ownIcon = false;
  CVyUIToolbarItemImpl* m_parent = nullptr;
  CVyUIToolbarItemCollectionImpl m_children{this};
  CVyString m_name;
  CVyString m_flyoutId;
  std::vector<CVyString> m_aliases;
  CVyString m_objectName;
  int m_type = kButton;
  QAction* m_action = nullptr;
  QWidget* m_widget = nullptr;
  bool m_onByDefault = true;
  int m_orientation = kFloating;
  int m_defX = 200;
  int m_defY = 200;
  int m_rows = 1;
  int m_dockRow = 0;
  int m_dockColumn = 0;
  bool m_movable = true;
  int m_floatingX = -1;
  int m_floatingY = -1;
  bool m_inMatrix = false;
  bool m_expanded = true;
  bool m_visibleInMatrix = false;
  int m_matrixIndex = -1;
};
