#pragma once

#include <QKeySequence>

#include "customisation/cvyuiitemimpl.h"

class QShortcut;

// A key held down for a moment: one macro runs when it goes down, another when it comes up.
class CVyUITempOverrideKeyImpl : public CVyUIItemImpl<CVyUITempOverrideKey>
{
public:
  explicit CVyUITempOverrideKeyImpl(const CVyString& uid = CVyString()) { SetUID(uid); }
  // The copy has no UID; it keeps the source's group, marks, texts, key and shortcut.
  CVyUITempOverrideKeyImpl(const CVyUITempOverrideKeyImpl& other);
  // Texts and key only; the shortcut goes, UID, group and marks stay.
  CVyUITempOverrideKeyImpl& operator=(const CVyUITempOverrideKeyImpl& other);

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  CVyString GetDescription() const { return m_description; }
  void SetDescription(const CVyString& description) { m_description = description; }
  QKeySequence GetKeySequence() const { return m_keySequence; }
  void SetKeySequence(const QKeySequence& sequence) { m_keySequence = sequence; }
  CVyString GetKeyDownMacro() const { return m_keyDownMacro; }
  void SetKeyDownMacro(const CVyString& macro) { m_keyDownMacro = macro; }
  CVyString GetKeyUpMacro() const { return m_keyUpMacro; }
  void SetKeyUpMacro(const CVyString& macro) { m_keyUpMacro = macro; }
  // A key runs macros, not a definition.
  void SetDefinition(CVyUIItemDefinition*) override {}
  CVyUIItemDefinition* GetDefinition() const override { return nullptr; }
  QShortcut* GetShortcut() const { return m_shortcut; }
  void SetShortcut(QShortcut* shortcut) { m_shortcut = shortcut; }
  // The shortcut's scope (a Qt::ShortcutContext): the note editor keeps the keys to itself.
  void UpdateContext(int context);

  // A "key" element; the accelerator is written in portable text.
  bool LoadXML(const QDomElement& element, CVyUIGroup* group);
  bool SaveXML(QDomElement& parent) const;
  // An "Override" of a customisation file; false without a group.
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);
  bool SaveCUI(QDomElement&) const { return false; }
  bool CreateDiff(QDomElement& changed, const CVyUITempOverrideKeyImpl& base) const;
  void ApplyDiff(const QDomElement& changed);

private:
  CVyString m_name;
  CVyString m_description;
  QKeySequence m_keySequence;
  CVyString m_keyDownMacro;
  CVyString m_keyUpMacro;
  QShortcut* m_shortcut = nullptr;
};

// A group's temporary override keys ("temp_override_keys"); differences name keys by "id".
class CVyUITempOverrideKeysCollectionImpl
  : public CVyUICollectionImpl<CVyUITempOverrideKeyCollection, CVyUITempOverrideKey, CVyUITempOverrideKeyImpl>
{
public:
  explicit CVyUITempOverrideKeysCollectionImpl(CVyUIGroup* owner = nullptr) { SetOwnerGroup(owner); }
  using CVyUICollectionImpl::GetItem;
  using CVyUICollectionImpl::Remove;
  CVyString GetCollectionPrefix() const override { return CVyString(L"TOK"); }
  // The first key of that sequence, or null.
  CVyUITempOverrideKeyImpl* GetItem(const QKeySequence& sequence) const;
  // Takes the first key of that sequence out (not destroyed); false when none has it.
  bool Remove(const QKeySequence& sequence);
  // The "Override" elements of a customisation file.
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);

protected:
  QString ItemTag() const override { return QStringLiteral("key"); }
};
