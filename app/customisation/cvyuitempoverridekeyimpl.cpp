/*
 * Keeps temporary override keys, which pair a key sequence with one macro for the press and one
 * for the release, and reads and writes them as XML, as CUI and as differences from a base key.
 * The table kTexts ties the text attributes to their getters and setters, and loading and both
 * diff directions loop over it. CreateDiff writes the changed attributes and ApplyDiff sets just
 * those, so the two must agree on names and key format. The collection looks keys up by their
 * sequence.
 */
#include "customisation/cvyuitempoverridekeyimpl.h"

#include <QDomDocument>
#include <QShortcut>

namespace
{
// A key as text: written portable, read native (which takes the portable modifier names too).
QString portable(const QKeySequence& sequence) { return sequence.toString(QKeySequence::PortableText); }
QKeySequence readKey(const QString& text) { return QKeySequence::fromString(text, QKeySequence::NativeText); }

// A row added here is picked up by LoadXML, CreateDiff and ApplyDiff. SaveXML writes its
// attributes one by one, so it needs the same name added by hand.
const struct
{
  const char* name;
  CVyString (CVyUITempOverrideKeyImpl::*get)() const;
  void (CVyUITempOverrideKeyImpl::*set)(const CVyString&);
} kTexts[] = {
  {"name", &CVyUITempOverrideKeyImpl::GetName, &CVyUITempOverrideKeyImpl::SetName},
  {"description", &CVyUITempOverrideKeyImpl::GetDescription, &CVyUITempOverrideKeyImpl::SetDescription},
  {"macrodown", &CVyUITempOverrideKeyImpl::GetKeyDownMacro, &CVyUITempOverrideKeyImpl::SetKeyDownMacro},
  {"macroup", &CVyUITempOverrideKeyImpl::GetKeyUpMacro, &CVyUITempOverrideKeyImpl::SetKeyUpMacro},
};
} // namespace

CVyUITempOverrideKeyImpl::CVyUITempOverrideKeyImpl(const CVyUITempOverrideKeyImpl& other)
  : CVyUIItemImpl(other), m_name(other.m_name), m_description(other.m_description),
    m_keySequence(other.m_keySequence), m_keyDownMacro(other.m_keyDownMacro), m_keyUpMacro(other.m_keyUpMacro),
    m_shortcut(other.m_shortcut)
{
  // Clears whatever UID the base class copy brought along, so the copy does not go by the UID of
  // the original.
  SetUID(CVyString());
}

// Takes over the content but not the base class part, so this key keeps its own UID.
CVyUITempOverrideKeyImpl& CVyUITempOverrideKeyImpl::operator=(const CVyUITempOverrideKeyImpl& other)
{
  m_name = other.m_name;
  m_description = other.m_description;
  m_keyDownMacro = other.m_keyDownMacro;
  m_keyUpMacro = other.m_keyUpMacro;
  SetKeySequence(other.m_keySequence);
  // The key holds no shortcut after an assignment, and UpdateContext does nothing until it has one
  // again.
  m_shortcut = nullptr;
  return *this;
}

// The number is cast without a check, so it must be a value of Qt::ShortcutContext, such as 2 for
// Qt::ApplicationShortcut.
void CVyUITempOverrideKeyImpl::UpdateContext(int context)
{
  if (m_shortcut)
    m_shortcut->setContext(static_cast<Qt::ShortcutContext>(context));
}

// A missing attribute reads as empty and is set all the same, so the texts of an earlier load do
// not survive. ApplyDiff differs in this.
bool CVyUITempOverrideKeyImpl::LoadXML(const QDomElement& element, CVyUIGroup*)
{
  SetUID(CVyString(element.attribute(QStringLiteral("uid"))));
  for (const auto& text : kTexts)
    (this->*text.set)(CVyString(element.attribute(QLatin1String(text.name))));
  SetObsolete(CVyUIReadObsolete(element));
  SetKeySequence(readKey(element.attribute(QStringLiteral("accelerator"))));
  return true;
}

bool CVyUITempOverrideKeyImpl::SaveXML(QDomElement& parent) const
{
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("key"));
  parent.appendChild(element);
  element.setAttribute(QStringLiteral("uid"), GetUID().toQString());
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("description"), m_description.toQString());
  // Portable text does not depend on the platform or the language, so the file reads the same
  // elsewhere.
  element.setAttribute(QStringLiteral("accelerator"), portable(m_keySequence));
  element.setAttribute(QStringLiteral("macrodown"), m_keyDownMacro.toQString());
  element.setAttribute(QStringLiteral("macroup"), m_keyUpMacro.toQString());
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  return true;
}

// Reads the CUI form, which names macros by id; the group is needed to find their definitions.
bool CVyUITempOverrideKeyImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  m_name = CVyString(element.firstChildElement(QStringLiteral("Name")).text());
  bool ok = false;
  // The code is hexadecimal: "41" gives 65, which is Qt::Key_A. A missing or unreadable code
  // becomes 0, an empty sequence.
  int code = element.firstChildElement(QStringLiteral("Key")).attribute(QStringLiteral("Code")).toInt(&ok, 16);
  if (!ok)
    code = 0;
  SetKeySequence(QKeySequence(code));
  m_description = CVyString(element.firstChildElement(QStringLiteral("Description")).text());
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  // The command text of the definition is copied, so the key holds no reference to it. The state
  // is compared with exact case, other states are ignored, and of two entries for one state the
  // later wins.
  for (QDomElement item = element.firstChildElement(QStringLiteral("OverrideItem")); !item.isNull();
       item = item.nextSiblingElement(QStringLiteral("OverrideItem"))) {
    const QString state = item.attribute(QStringLiteral("KeyState"));
    const QString id = item.firstChildElement(QStringLiteral("MenuItem"))
                         .firstChildElement(QStringLiteral("MacroRef"))
                         .attribute(QStringLiteral("MenuMacroID"));
    CVyUIItemDefinition* definition = definitions && !id.isEmpty() ? definitions->FindItem(CVyString(id)) : nullptr;
    // An entry whose macro is not found leaves the macro as it was.
    if (!definition)
      continue;
    if (state == QLatin1String("down"))
      m_keyDownMacro = definition->GetCommand();
    else if (state == QLatin1String("up"))
      m_keyUpMacro = definition->GetCommand();
  }
  SetKeySequence(QKeySequence(code));
  return true;
}

// Returns whether anything was written, so the caller can tell an unchanged key. If only the
// description differs, "changed" gets that single attribute.
bool CVyUITempOverrideKeyImpl::CreateDiff(QDomElement& changed, const CVyUITempOverrideKeyImpl& base) const
{
  bool wrote = false;
  for (const auto& text : kTexts) {
    const QString mine = (this->*text.get)().toQString();
    if (mine != (base.*text.get)().toQString()) {
      changed.setAttribute(QLatin1String(text.name), mine);
      wrote = true;
    }
  }
  // Compares the form that is saved, so two sequences with the same text count as equal.
  if (portable(m_keySequence) != portable(base.m_keySequence)) {
    changed.setAttribute(QStringLiteral("accelerator"), portable(m_keySequence));
    wrote = true;
  }
  return wrote;
}

// Presence decides, not content: an empty attribute clears the text, an absent one leaves it
// alone.
void CVyUITempOverrideKeyImpl::ApplyDiff(const QDomElement& changed)
{
  for (const auto& text : kTexts) {
    if (changed.hasAttribute(QLatin1String(text.name)))
      (this->*text.set)(CVyString(changed.attribute(QLatin1String(text.name))));
  }
  if (changed.hasAttribute(QStringLiteral("accelerator")))
    SetKeySequence(readKey(changed.attribute(QStringLiteral("accelerator"))));
}

// Matches the whole sequence and returns the first key in list order, or null.
CVyUITempOverrideKeyImpl* CVyUITempOverrideKeysCollectionImpl::GetItem(const QKeySequence& sequence) const
{
  for (CVyUITempOverrideKeyImpl* key : Items()) {
    if (key->GetKeySequence() == sequence)
      return key;
  }
  return nullptr;
}

// Looks the key up and leaves the rest to the overload that takes a pointer; false if no key has
// the sequence.
bool CVyUITempOverrideKeysCollectionImpl::Remove(const QKeySequence& sequence)
{
  CVyUITempOverrideKeyImpl* key = GetItem(sequence);
  return key && Remove(key);
}

bool CVyUITempOverrideKeysCollectionImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  bool result = true;
  for (QDomElement entry = element.firstChildElement(QStringLiteral("Override")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("Override"))) {
    auto* key = new CVyUITempOverrideKeyImpl();
    result = key->LoadCUI(entry, group);
    // Add takes over the key when it succeeds. One that failed to load, or was refused, is still
    // owned here.
    if (!result || !Add(key))
      delete key;
  }
  return result;
}
