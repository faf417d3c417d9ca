/*
 * Items here keep their data as a private XML element, so getters and setters work directly on
 * attributes instead of on separate fields. Each item owns a small document with that element as
 * its root, and the definition's icon accessors translate between names and attribute keys.
 */
#include "customisation/cvyuixmlitems.h"

#include <QTextStream>

CVyUIXmlItemData::CVyUIXmlItemData(const QDomElement& element, const QString& keyAttribute)
  : m_keyAttribute(keyAttribute)
{
  // A deep copy, because a DOM node belongs to one document; later changes to the source do not
  // reach the item.
  m_element = m_document.importNode(element, true).toElement();
  m_document.appendChild(m_element);
}

CVyUIXmlItemData::~CVyUIXmlItemData() = default;

void CVyUIXmlItemData::Replace(const QDomElement& element)
{
  const QDomElement copy = m_document.importNode(element, true).toElement();
  m_document.replaceChild(copy, m_element);
  // The member must follow the swap, or later edits would go to the detached old element.
  m_element = copy;
}

QString CVyUIXmlItemData::Text() const
{
  QString text;
  QTextStream stream(&text);
  m_element.save(stream, 0);
  return text;
}

CVyString CVyUIXmlDefinition::GetDarkIconInfo(CVyString& resource) const
{
  resource = Attribute(QStringLiteral("iconRecource"));
  return Attribute(QStringLiteral("darkIconName"));
}

// The resource attribute is shared with the light icon, so setting it here changes what
// GetLightIconInfo returns too.
void CVyUIXmlDefinition::SetDarkIconInfo(const CVyString& name, const CVyString& resource)
{
  SetAttribute(QStringLiteral("darkIconName"), name.toQString());
  SetAttribute(QStringLiteral("iconRecource"), resource.toQString());
}

CVyString CVyUIXmlDefinition::GetLightIconInfo(CVyString& resource) const
{
  resource = Attribute(QStringLiteral("iconRecource"));
  return Attribute(QStringLiteral("lightIconName"));
}

void CVyUIXmlDefinition::SetLightIconInfo(const CVyString& name, const CVyString& resource)
{
  SetAttribute(QStringLiteral("lightIconName"), name.toQString());
  SetAttribute(QStringLiteral("iconRecource"), resource.toQString());
}

CVyUIXmlSection::~CVyUIXmlSection() = default;

CVyUIXmlDefinitions::CVyUIXmlDefinitions(CVyUIGroup* owner)
  : CVyUIXmlCollectionT({QStringLiteral("definition"), QStringLiteral("id"), QStringLiteral("id"), true},
                        owner)
{}

// Compares addresses only and never dereferences the argument; an equal copy is not found.
bool CVyUIXmlDefinitions::Has(const CVyUIItemDefinition* definition) const
{
  for (CVyUIItemDefinition* held : Items()) {
    if (held == definition)
      return true;
  }
  return false;
}
