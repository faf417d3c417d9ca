/*
 * Holds one double-click action, which ties a DXF class name to an item definition, and the
 * collection that finds an action by that class name. An action is read from group XML or from a
 * CUI element, and it resolves its definition through the group it is given. CreateDiff and
 * ApplyDiff carry only changed attributes between two versions of an action. SetDefinition is the
 * one place here that changes the definition pointer, so the reference bookkeeping stays with it.
 */
#include "customisation/cvyuidoubleclickactionimpl.h"

// An empty class name leaves the member at its default, and the second argument is not used.
CVyUIDoubleClickActionImpl::CVyUIDoubleClickActionImpl(const CVyString& dxfClassName, const CVyString&)
{
  if (!dxfClassName.isEmpty())
    m_className = dxfClassName;
}

void CVyUIDoubleClickActionImpl::SetDefinition(CVyUIItemDefinition* definition)
{
  // Must come before the assignment, while m_definition still holds the old definition, so that
  // the call gets both the old and the new one.
  CVyUIMoveReference(m_definition, definition);
  m_definition = definition;
}

bool CVyUIDoubleClickActionImpl::LoadXML(const QDomElement& element, CVyUIGroup* group)
{
  // The group is needed to resolve definition_ref, so without one nothing is read and the action
  // keeps its state.
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(QStringLiteral("uid"))));
  m_name = CVyString(element.attribute(QStringLiteral("name")));
  m_className = CVyString(element.attribute(QStringLiteral("class")));
  SetDefinition(CVyUIFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
  SetObsolete(CVyUIReadObsolete(element));
  return true;
}

bool CVyUIDoubleClickActionImpl::SaveXML(QDomElement& parent) const
{
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("action"));
  element.setAttribute(QStringLiteral("uid"), GetUID().toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("class"), m_className.toQString());
  element.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(m_definition));
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  parent.appendChild(element);
  return true;
}

bool CVyUIDoubleClickActionImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  m_name = CVyString(element.firstChildElement(QStringLiteral("Name")).text());
  const QString id = element.firstChildElement(QStringLiteral("MenuItem"))
                       .firstChildElement(QStringLiteral("MacroRef"))
                       .attribute(QStringLiteral("MenuMacroID"));
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  // A missing collection or an empty id clears the definition rather than keeping the earlier one.
  SetDefinition(definitions && !id.isEmpty() ? definitions->FindItem(CVyString(id)) : nullptr);
  return true;
}

bool CVyUIDoubleClickActionImpl::CreateDiff(QDomElement& changed,
                                            const CVyUIDoubleClickActionImpl& reference) const
{
  bool wrote = false;
  if (m_name.toQString() != reference.m_name.toQString()) {
    changed.setAttribute(QStringLiteral("name"), m_name.toQString());
    wrote = true;
  }
  if (m_className.toQString() != reference.m_className.toQString()) {
    changed.setAttribute(QStringLiteral("class"), m_className.toQString());
    wrote = true;
  }
  // Compared by id, because two groups hold separate definition objects and their pointers would
  // differ even for equal content.
  if (CVyUIDefinitionId(m_definition) != CVyUIDefinitionId(reference.m_definition)) {
    changed.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(m_definition));
    wrote = true;
  }
  return wrote;
}

void CVyUIDoubleClickActionImpl::ApplyDiff(const QDomElement& changed)
{
  // An absent attribute means unchanged, which is why presence is tested: an empty value that is
  // present still overwrites.
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(changed.attribute(QStringLiteral("name")));
  if (changed.hasAttribute(QStringLiteral("class")))
    m_className = CVyString(changed.attribute(QStringLiteral("class")));
  if (changed.hasAttribute(QStringLiteral("definition_ref")) && GetOwnerGroup()) {
    CVyUIItemDefinitionCollection* definitions = GetOwnerGroup()->GetUIItemDefinitions();
    SetDefinition(definitions
                    ? definitions->FindItem(CVyString(changed.attribute(QStringLiteral("definition_ref"))))
                    : nullptr);
  }
}

// The match is exact, case included, and the first action with the name wins; an empty name finds
// nothing.
CVyUIDoubleClickActionImpl* CVyUIDoubleClickActionsCollectionImpl::GetItem(const CVyString& className) const
{
  const QString name = className.toQString();
  if (name.isEmpty())
    return nullptr;
  for (CVyUIDoubleClickActionImpl* action : Items()) {
    if (action->GetDxfClassName().toQString() == name)
      return action;
  }
  return nullptr;
}

bool CVyUIDoubleClickActionsCollectionImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  bool result = true;
  for (QDomElement entry = element.firstChildElement(QStringLiteral("DoubleClickAction")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("DoubleClickAction"))) {
    auto* action = new CVyUIDoubleClickActionImpl();
    result = action->LoadCUI(entry, group);
    // The collection takes over the action only when Add succeeds; otherwise it is still owned
    // here and has to be deleted.
    if (!result || !Add(action))
      delete action;
  }
  return result;
}
