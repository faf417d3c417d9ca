#pragma once

#include "customisation/cvyuiitemimpl.h"

// The definition that a double-click on an entity of a DXF class runs.
class CVyUIDoubleClickActionImpl : public CVyUIItemImpl<CVyUIDoubleClickAction>
{
public:
  explicit CVyUIDoubleClickActionImpl(const CVyString& dxfClassName = CVyString(),
                                      const CVyString& = CVyString());

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetDxfClassName() const override { return m_className; }
  // Moves the usage count; the definition may stay in another group (the base group's).
  void SetDefinition(CVyUIItemDefinition* definition) override;
  CVyUIItemDefinition* GetDefinition() const override { return m_definition; }

  bool LoadXML(const QDomElement& element, CVyUIGroup* group);
  bool SaveXML(QDomElement& parent) const;
  // The class name is not read from the imported element.
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);
  bool SaveCUI(QDomElement&) const { return false; }
  bool CreateDiff(QDomElement& changed, const CVyUIDoubleClickActionImpl& reference) const;
  void ApplyDiff(const QDomElement& changed);

private:
  CVyUIItemDefinition* m_definition = nullptr;
  CVyString m_name;
  CVyString m_className;
};

// The double-click actions of a group ("double_click_actions").
class CVyUIDoubleClickActionsCollectionImpl
  : public CVyUICollectionImpl<CVyUIDoubleClickActionsCollection, CVyUIDoubleClickAction,
                               CVyUIDoubleClickActionImpl>
{
public:
  explicit CVyUIDoubleClickActionsCollectionImpl(CVyUIGroup* owner = nullptr) { SetOwnerGroup(owner); }
  CVyString GetCollectionPrefix() const override { return CVyString(L"DCA"); }
  using CVyUICollectionImpl::GetItem;
  // The first action for that class name, compared with letter case; null for an empty name.
  CVyUIDoubleClickActionImpl* GetItem(const CVyString& className) const;
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);

protected:
  QString ItemTag() const override { return QStringLiteral("action"); }
};
