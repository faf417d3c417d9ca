#pragma once

#include <QDomElement>

#include "cvystring.h"
#include "cvyui.h"
#include "customisation/cvyuiitemimpl.h"
#include "customisation/cvyuixmlitems.h"

class CVyUIImageItemImpl;

// An ordered list of image items: a group's image menus or the content of one image menu. It
// owns its items and records differences by UID and position.
class CVyUIImageItemCollectionImpl
  : public CVyUITreeCollectionImpl<CVyUIImageItemCollection, CVyUIImageItem, CVyUIImageItemImpl>
{
public:
  explicit CVyUIImageItemCollectionImpl(CVyUIImageItemImpl* ownerItem = nullptr) : CVyUITreeCollectionImpl(ownerItem) {}
  ~CVyUIImageItemCollectionImpl() override;
  CVyUIImageItemCollectionImpl(const CVyUIImageItemCollectionImpl&) = delete;
  CVyUIImageItemCollectionImpl& operator=(const CVyUIImageItemCollectionImpl&) = delete;

  // An item without UID gets one that no item here has.
  bool Add(CVyUIImageItem* item) override;
  // Takes the item out (not destroyed) and lets its definition go.
  bool Remove(CVyUIImageItem* item) override;
  CVyString GetCollectionPrefix() const { return CVyString(L"IMI"); }
  // The first item of that name: with letter case, or without in Find.
  CVyUIImageItemImpl* GetItem(const CVyString& name) const;
  using CVyUITreeCollectionImpl::GetItem;
  CVyUIImageItemImpl* Find(const CVyString& name) const;

  // The "imagemenu" child elements; an element that does not load is left out. With merge an
  // element whose UID an item has is read again into it.
  bool LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge);
  bool LoadXML(const QDomElement& section, bool merge) override { return LoadXML(section, m_owner, merge); }
  bool SaveXML(QDomElement& element) const override;
  // "added", "changed", "moved" and "removed" records against the base; true when any was written.
  bool CreateDiff(QDomElement& element, const CVyUIXmlSection& base) const override;
  void ApplyDiff(const QDomElement& element) override;
};

// An image menu (a grid of tiles in a dialog), a tile that runs its definition with its picture,
// or a separator; told apart by their properties alone.
class CVyUIImageItemImpl : public CVyUIItemImpl<CVyUIImageItem>
{
public:
  explicit CVyUIImageItemImpl(const CVyString& name = CVyString(), const CVyString& uid = CVyString());
  ~CVyUIImageItemImpl() override;
  CVyUIImageItemImpl(const CVyUIImageItemImpl&) = delete;
  CVyUIImageItemImpl& operator=(const CVyUIImageItemImpl&) = delete;

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetUITitleName() const override { return m_title; }
  void SetUITitleName(const CVyString& title) { m_title = title; }
  CVyString GetImageLibFile() const { return m_library; }
  void SetImageLibFile(const CVyString& file) { m_library = file; }
  CVyString GetImageName() const { return m_image; }
  void SetImageName(const CVyString& name) { m_image = name; }
  CVyUIItemDefinition* GetDefinition() const override { return m_definition; }
  // Counts the new definition before it lets the old go, then keeps it in the item's group.
  void SetDefinition(CVyUIItemDefinition* definition) override;
  void SetOwnerGroup(CVyUIGroup* group) override;
  CVyUIImageItemImpl* GetParent() const { return m_parent; }
  void SetParent(CVyUIImageItemImpl* parent) { m_parent = parent; }
  CVyUIImageItemCollection* GetChildren() override { return &m_children; }
  CVyUIImageItemCollectionImpl* GetChildrenImpl() { return &m_children; }
  const CVyUIImageItemCollectionImpl* GetChildrenImpl() const { return &m_children; }
  bool IsSeparator() const override { return m_separator; }
  // Drops the definition and the name.
  void SetToSeparator();
  // A tile names a definition, found or not; an image menu names none.
  bool IsTile() const { return m_definition || !m_unresolvedRef.isEmpty(); }
  int GetColumns() const { return m_columns; }
  void SetColumns(int columns) { m_columns = columns; }
  int GetRows() const { return m_rows; }
  void SetRows(int rows) { m_rows = rows; }

  bool LoadXML(const QDomElement& element, CVyUIGroup* group, bool merge);
  void SaveXML(QDomElement& parent) const;
  // The properties that differ from the base item, then the children's records; true when any.
  bool CreateDiff(QDomElement& changed, const CVyUIImageItemImpl& base) const;
  void ApplyDiff(const QDomElement& changed);

private:
  QString DefinitionRef() const;

  CVyUIItemDefinition* m_definition = nullptr;
  CVyUIImageItemImpl* m_parent = nullptr;
  CVyUIImageItemCollectionImpl m_children{this};
  CVyString m_name;
  CVyString m_title;
  CVyString m_library;
  CVyString m_image;
  // A tile's definition that no group knows: written back as read.
  QString m_unresolvedRef;
  bool m_separator = false;
  int m_columns = 4;
  int m_rows = 4;
};
