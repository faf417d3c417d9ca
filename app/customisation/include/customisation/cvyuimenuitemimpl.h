#pragma once

#include <vector>

#include <QDomElement>
#include <QString>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuiitemimpl.h"
#include "customisation/cvyuixmlitems.h"

class QAction;
class QMenu;
class QXmlStreamReader;
class QXmlStreamWriter;
class CVyMenuImpl;
class CVyUIMenuItemImpl;

// An ordered list of menu items: a group's menus or context menus, the children of a menu item,
// a workspace's or a temporary list. It owns its items (run-time items stay their program's) and
// keeps each one's parent at its owner item.
class CVyUIMenuItemCollectionImpl
  : public CVyUITreeCollectionImpl<CVyUIMenuItemCollection, CVyUIMenuItem, CVyUIMenuItemImpl>
{
public:
  explicit CVyUIMenuItemCollectionImpl(CVyUIMenuItemImpl* ownerItem = nullptr) : CVyUITreeCollectionImpl(ownerItem) {}
  ~CVyUIMenuItemCollectionImpl() override;
  CVyUIMenuItemCollectionImpl(const CVyUIMenuItemCollectionImpl&) = delete;
  // A deep copy of the other's items, destroying what this held; the copies are no group's.
  CVyUIMenuItemCollectionImpl& operator=(const CVyUIMenuItemCollectionImpl& other);

  // Takes the item out (not destroyed); a group's item also leaves every workspace's menus.
  bool Remove(CVyUIMenuItem* item) override;
  using CVyUITreeCollectionImpl::GetItem;
  // The first item of that name, with letter case.
  CVyUIMenuItemImpl* GetItem(const CVyString& name) const { return Find(name); }
  CVyUIMenuItemImpl* Find(const CVyString& name) const;
  CVyString GetCollectionPrefix() const { return CVyString(L"PMI"); }
  // The first context menu of that type; an object menu needs its DXF name, a command menu its
  // command (both without letter case).
  CVyUIMenuItemImpl* GetContextMenu(int type, const CVyString& dxfName, const CVyString& command) const;

  // The "menu" child elements; with merge an element whose UID an item has is read again into it.
  bool LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge);
  bool LoadXML(const QDomElement& section, bool merge) override { return LoadXML(section, m_owner, merge); }
  // The same from a file read as a stream, one item at a time: the reader stands at the start of
  // the element that holds the items and is left at its end.
  bool LoadXML(QXmlStreamReader& reader, CVyUIGroup* group, bool merge);
  bool SaveXML(QDomElement& element) const override;
  void SaveXML(QXmlStreamWriter& writer) const;

private:
  // One "menu" element the reader stands at the start of, with its children.
  bool loadItem(QXmlStreamReader& reader, CVyUIGroup* group, bool merge);

public:
  // "added", "changed", "moved" and "removed" records against the base; true when any was written.
  bool CreateDiff(QDomElement& element, const CVyUIXmlSection& base) const override;
  // Removed, then changed, then the added and moved items in the order of their target index.
  void ApplyDiff(const QDomElement& element) override;
};

// A node of the menus: a pull-down menu, submenu, command entry, separator, main menu or
// context menu, with its children.
class CVyUIMenuItemImpl : public CVyUIItemImpl<CVyUIMenuItem>
{
public:
  // A typed menu without UID gets a new one.
  explicit CVyUIMenuItemImpl(int type = CVyUI::kMenuItem, const CVyString& dxfName = CVyString(),
                             const CVyString& command = CVyString(), const CVyString& uid = CVyString());
  ~CVyUIMenuItemImpl() override;
  CVyUIMenuItemImpl(const CVyUIMenuItemImpl&) = delete;
  // The other's subtree as copies, its definition (counted), name, type, DXF name, command and
  // obsolete mark; UID, group, parent, aliases, reference id and enabled state stay.
  CVyUIMenuItemImpl& operator=(const CVyUIMenuItemImpl& other);

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetCommand() const { return m_command; }
  void SetCommand(const CVyString& command) { m_command = command; }
  CVyString GetDxfName() const { return m_dxfName; }
  void SetDxfName(const CVyString& name) { m_dxfName = name; }
  int GetType() const { return m_type; }
  void SetType(int type) { m_type = type; }
  CVyUIMenuItem* GetParent() const override;
  CVyUIMenuItemImpl* GetParentImpl() const { return m_parent; }
  void SetParent(CVyUIMenuItemImpl* parent) { m_parent = parent; }
  CVyUIItemDefinition* GetDefinition() const override { return m_definition; }
  // Counts the new definition before it lets the old go, then keeps it in the item's group.
  void SetDefinition(CVyUIItemDefinition* definition) override;
  CVyUIMenuItemCollection* GetChildren() { return &m_children; }
  CVyUIMenuItemCollectionImpl* GetChildrenImpl() { return &m_children; }
  const CVyUIMenuItemCollectionImpl* GetChildrenImpl() const { return &m_children; }
  const std::vector<CVyString>& GetAliases() const { return m_aliases; }
  // An empty alias is ignored.
  void AddAlias(const CVyString& alias);
  void SetReferenceId(const CVyString& id) { m_referenceId = id; }
  CVyString GetReferenceId() const { return m_referenceId; }
  bool IsReference() const { return !m_referenceId.isEmpty(); }
  // No children (a separator too).
  bool IsAction() const { return m_children.GetCount() == 0; }
  // No definition and no name.
  bool IsSeparator() const override;
  void SetToSeparator();
  // Hands the group to the subtree, which becomes a group's.
  void SetOwnerGroup(CVyUIGroup* group) override;
  // Below a context menu (types 2 to 6) at the top.
  bool IsContext() const;
  // The disabled mark "~" at the front of the label.
  void SetEnabled(bool enabled);
  void SetItemEnabled(bool enabled) { m_enabled = enabled; }
  bool IsItemEnabled() const { return m_enabled; }

  bool LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge);
  // A "menu" element with the children; a run-time item writes nothing (false).
  bool SaveXML(QDomElement& parent) const;
  // The same into a stream, each child written as it comes.
  void SaveXML(QXmlStreamWriter& writer) const;
  bool SaveCUI(QDomElement&) const { return false; }
  // A "PopMenuItem" of a customisation file; false when its macro is not the group's.
  bool LoadItem(const QDomElement& element, CVyUIGroup* group);
  // A "PopMenu" of a customisation file with its entries and references to other popups.
  bool LoadPopItem(const QDomElement& element, CVyUIGroup* group);
  // Fills each reference among the children from the first popup of the pool with its UID; the
  // popup leaves the pool (and is released), so a second reference to it stays a separator.
  void ResolveReferences(CVyUIMenuItemCollectionImpl& pool);
  // The target takes the source's content, its children included (the source keeps none).
  static void copyMenuItem(CVyUIMenuItemImpl* target, CVyUIMenuItemImpl* source);

  // The changed attributes, aliases and children against the base item; true when any.
  bool CreateDiff(QDomElement& changed, const CVyUIMenuItemImpl& base) const;
  void ApplyDiff(const QDomElement& changed);

  // The label without its marker: "~" disabled, or else "!." checked.
  static void SplitMenuModifiers(const CVyString& text, CVyString& label, bool& disabled, bool& checked);
  // The menu kind that an action's submenu stands for, from the submenu's object name.
  static int GetActionType(QAction* action, CVyString& dxfName, CVyString& command);
  // The native text of the shortcut that runs the item's definition, or empty.
  CVyString GetKeySequence() const;

  // ---- At run time ----
  // Appends this item's entry or entries to the menu; false for an obsolete item and for an
  // entry without a command (nothing added).
  bool CreateSubMenu(CVyMenuImpl* menu);
  // The open drawings "&n path", the recent files (local, then cloud) and the tool windows by
  // title.
  void AddOpenedDrawings(QMenu* menu);
  void AddRecentFiles(QMenu* menu);
  void AddToolWidgets(QMenu* menu);
  // A submenu of the active drawing's last ten different inputs, when there are any.
  static void AddRecentInput(const QString& title, QMenu* menu);

private:
  // The "menu" element with the item's attributes and aliases, without children, appended to
  // the parent.
  QDomElement saveOwnXML(QDomElement& parent) const;

  CVyUIItemDefinition* m_definition = nullptr;
  CVyUIMenuItemImpl* m_parent = nullptr;
  CVyUIMenuItemCollectionImpl m_children{this};
  CVyUICompactText m_name;
  int m_type = CVyUI::kMenuItem;
  CVyUICompactText m_dxfName;
  CVyUICompactText m_command;
  std::vector<CVyString> m_aliases;
  CVyUICompactText m_referenceId;
  bool m_enabled = true;
};
