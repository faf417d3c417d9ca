/*
 * Models a numbered button that runs a definition, plus the collection holding such buttons, and
 * moves both between XML, a CUI tree and difference records. A button points at a definition it
 * does not own; SetDefinition changes that pointer so that reference counting and the group check
 * go along with it. The collection finds buttons by number, and its difference records use the
 * same number as their key. Definitions are stored as ids and looked up again through a group, so
 * loading needs the group at hand.
 */
#include "customisation/cvyuibuttonimpl.h"

#include <QDomDocument>

#include <algorithm>

namespace
{
// A decimal number; anything else is 0.
int decimal(const QString& text)
{
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}

// Names the button that a record is about. The separate "button_num" attribute inside a changed
// record gives that button a new number, so the two keys must stay distinct.
const QString kNumberKey = QStringLiteral("button_number");
} // namespace

// The definition goes through SetDefinition instead of the initialiser list so that its reference
// is counted.
CVyUIButtonImpl::CVyUIButtonImpl(CVyUIItemDefinition* definition, int number, const CVyString&)
  : m_number(number)
{
  SetDefinition(definition);
}

CVyUIButtonImpl::~CVyUIButtonImpl()
{
  // The definition may outlive the button; it must not count it any longer.
  CVyUIMoveReference(m_definition, nullptr);
}

// The reference moves while m_definition still holds the old pointer, because both ends are needed
// to release one and take the other. Null is accepted and clears the definition. The group check
// comes last so that it sees the new pointer.
void CVyUIButtonImpl::SetDefinition(CVyUIItemDefinition* definition)
{
  CVyUIMoveReference(m_definition, definition);
  m_definition = definition;
  CheckDefinitionGroup(this);
}

void CVyUIButtonImpl::SetOwnerGroup(CVyUIGroup* group)
{
  CVyUIItemImpl::SetOwnerGroup(group);
  CheckDefinitionGroup(this);
}

// A missing group fails before anything is changed. Absent attributes do not fail: text becomes
// empty and the number becomes 0.
bool CVyUIButtonImpl::LoadXML(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(QStringLiteral("UID"))));
  m_name = CVyString(element.attribute(QStringLiteral("name")));
  SetDefinition(CVyUIFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
  m_number = decimal(element.attribute(QStringLiteral("button_num")));
  SetObsolete(CVyUIReadObsolete(element));
  return true;
}

// Appends a "click" element to the parent, the same element ApplyDiff looks for inside an "added"
// record. The definition is written as its id, not its content.
bool CVyUIButtonImpl::SaveXML(QDomElement& parent) const
{
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("click"));
  if (!GetUID().isEmpty())
    element.setAttribute(QStringLiteral("UID"), GetUID().toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(m_definition));
  element.setAttribute(QStringLiteral("button_num"), QString::number(m_number));
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  parent.appendChild(element);
  return true;
}

// The number is the caller's, since it follows from the entry's position, and the name is taken
// from the macro's definition. On failure m_number may already have changed, so the button should
// be dropped, as the collection does.
bool CVyUIButtonImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group, int number)
{
  if (!group)
    return false;
  m_number = number;
  const QDomElement item = CVyUIFirstBelow(element, QStringLiteral("MenuItem"));
  CVyUIItemDefinition* definition = CVyUIMacroDefinition(item, group);
  if (!definition)
    return false;
  m_name = definition->GetName();
  SetDefinition(definition);
  return true;
}

// Writes just the attributes that differ and tells whether there were any, so that the caller can
// leave out an empty record.
bool CVyUIButtonImpl::CreateDiff(QDomElement& changed, const CVyUIButtonImpl& reference) const
{
  bool wrote = false;
  if (m_number != reference.m_number) {
    changed.setAttribute(QStringLiteral("button_num"), QString::number(m_number));
    wrote = true;
  }
  if (CVyUIDiffNameAndDefinition(changed, m_name, reference.m_name, m_definition, reference.m_definition))
    wrote = true;
  return wrote;
}

void CVyUIButtonImpl::ApplyDiff(const QDomElement& changed)
{
  if (changed.hasAttribute(QStringLiteral("button_num")))
    m_number = decimal(changed.attribute(QStringLiteral("button_num")));
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(changed.attribute(QStringLiteral("name")));
  // An absent attribute means unchanged, while an empty id clears the definition. Without an owner
  // group there is nowhere to look the id up, so the definition stays.
  if (changed.hasAttribute(QStringLiteral("definition_ref")) && GetOwnerGroup()) {
    CVyUIItemDefinitionCollection* definitions = GetOwnerGroup()->GetUIItemDefinitions();
    const QString id = changed.attribute(QStringLiteral("definition_ref"));
    SetDefinition(definitions && !id.isEmpty() ? definitions->FindItem(CVyString(id)) : nullptr);
  }
}

CVyUIButtonImpl* CVyUIButtonsCollectionImpl::GetButton(int number) const
{
  for (CVyUIButtonImpl* button : Items()) {
    if (button->GetButtonNumber() == number)
      return button;
  }
  return nullptr;
}

void CVyUIButtonsCollectionImpl::SetOwnerGorup(CVyUIGroup* group)
{
  SetOwnerGroup(group);
  for (CVyUIButtonImpl* button : Items())
    button->SetOwnerGroup(group);
}

bool CVyUIButtonsCollectionImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  for (QDomElement alias = element.firstChildElement(); !alias.isNull(); alias = alias.nextSiblingElement()) {
    if (CVyUILocalName(alias) == QLatin1String("Alias"))
      m_aliases.append(alias.text());
  }
  bool result = true;
  // The number advances when a button has been added, so a rejected entry leaves no gap: if the
  // second of three entries fails, the first gets 2 and the third gets 3.
  int number = 2;
  for (QDomElement entry = element.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
    if (CVyUILocalName(entry) != QLatin1String("ButtonItem"))
      continue;
    auto* button = new CVyUIButtonImpl();
    result = button->LoadCUI(entry, group, number);
    if (!result) {
      delete button;
      continue;
    }
    if (Add(button))
      ++number;
    else
      delete button;
  }
  return result;
}

bool CVyUIButtonsCollectionImpl::CreateDiff(QDomElement& section, const CVyUIXmlSection& reference) const
{
  const auto* other = dynamic_cast<const CVyUIButtonsCollectionImpl*>(&reference);
  // Holds the reference's buttons that are still unmatched. Each match is taken out, and what
  // remains at the end is written as removed.
  std::vector<CVyUIButtonImpl*> left = other ? other->Items() : std::vector<CVyUIButtonImpl*>();
  QDomDocument document = section.ownerDocument();
  bool wrote = false;
  for (CVyUIButtonImpl* button : Items()) {
    if (button->IsRuntime())
      continue;
    CVyUIButtonImpl* match = other ? other->GetButton(button->GetButtonNumber()) : nullptr;
    auto it = std::find(left.begin(), left.end(), match);
    if (it == left.end())
      match = nullptr;
    // The old button stays in the unmatched list here, so one number yields both a "removed" and
    // an "added" record.
    if (match && button->GetDefinition() && match->GetDefinition() &&
        CVyUIDefinitionId(button->GetDefinition()) != CVyUIDefinitionId(match->GetDefinition())) {
      // Another command on the same button is another button: the old one goes, this one comes.
      button->SetUID(CVyUINewUID());
      match = nullptr;
    }
    if (!match) {
      QDomElement added = document.createElement(QStringLiteral("added"));
      button->SaveXML(added);
      section.appendChild(added);
      wrote = true;
      continue;
    }
    // Taken out even when nothing differs; otherwise an unchanged button would be reported as
    // removed.
    left.erase(it);
    QDomElement changed = document.createElement(QStringLiteral("changed"));
    changed.setAttribute(kNumberKey, QString::number(match->GetButtonNumber()));
    if (button->CreateDiff(changed, *match)) {
      section.appendChild(changed);
      wrote = true;
    }
  }
  for (CVyUIButtonImpl* button : left) {
    QDomElement removed = document.createElement(QStringLiteral("removed"));
    removed.setAttribute(kNumberKey, QString::number(button->GetButtonNumber()));
    section.appendChild(removed);
    wrote = true;
  }
  return wrote;
}

// Removals come first because a replaced command on button 3 arrives as "removed" 3 and "added" 3:
// in the other order the lookup by number could hit the new button instead of the old one.
void CVyUIButtonsCollectionImpl::ApplyDiff(const QDomElement& section)
{
  for (QDomElement record = section.firstChildElement(QStringLiteral("removed")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("removed"))) {
    if (CVyUIButtonImpl* button = GetButton(decimal(record.attribute(kNumberKey)))) {
      Remove(button);
      Discard(button);
    }
  }
  for (QDomElement record = section.firstChildElement(QStringLiteral("changed")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("changed"))) {
    if (CVyUIButtonImpl* button = GetButton(decimal(record.attribute(kNumberKey))))
      button->ApplyDiff(record);
  }
  for (QDomElement record = section.firstChildElement(QStringLiteral("added")); !record.isNull();
       record = record.nextSiblingElement(QStringLiteral("added"))) {
    auto* button = new CVyUIButtonImpl();
    // Set before loading, because LoadXML calls SetDefinition, which runs the group check on this
    // button.
    button->SetOwnerGroup(GetOwnerGroup());
    button->LoadXML(record.firstChildElement(QStringLiteral("click")), GetOwnerGroup());
    if (!Add(button))
      delete button;
  }
}
