#pragma once

#include <QStringList>

#include "customisation/cvyuiitemimpl.h"

// A numbered button of the mouse or the tablet that runs a definition of its group.
class CVyUIButtonImpl : public CVyUIItemImpl<CVyUIButton>
{
public:
  // The UID is not taken over: a button's UID comes from its file or from its collection.
  explicit CVyUIButtonImpl(CVyUIItemDefinition* definition = nullptr, int number = 0,
                           const CVyString& uid = CVyString());
  ~CVyUIButtonImpl() override;
  CVyUIButtonImpl(const CVyUIButtonImpl&) = delete;
  CVyUIButtonImpl& operator=(const CVyUIButtonImpl&) = delete;

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  // Moves the usage count and keeps the definition inside the button's group.
  void SetDefinition(CVyUIItemDefinition* definition) override;
  CVyUIItemDefinition* GetDefinition() const override { return m_definition; }
  int GetButtonNumber() const override { return m_number; }
  void SetOwnerGroup(CVyUIGroup* group) override;

  // A "click" element.
  bool LoadXML(const QDomElement& element, CVyUIGroup* group);
  bool SaveXML(QDomElement& parent) const;
  // A "ButtonItem" of a customisation file; the number is taken even when the macro is unknown.
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group, int number);
  bool SaveCUI(QDomElement&) const { return false; }
  bool CreateDiff(QDomElement& changed, const CVyUIButtonImpl& reference) const;
  void ApplyDiff(const QDomElement& changed);

private:
  CVyUIItemDefinition* m_definition = nullptr;
  CVyString m_name;
  int m_number = 0;
};

// The buttons of one device and modifier combination ("mouse_clicks", "tablet_shift_clicks", ...).
// Differences match buttons by number.
class CVyUIButtonsCollectionImpl
  : public CVyUICollectionImpl<CVyUIButtonsCollection, CVyUIButton, CVyUIButtonImpl>
{
public:
  explicit CVyUIButtonsCollectionImpl(CVyUIGroup* owner = nullptr) { SetOwnerGroup(owner); }
  CVyString GetCollectionPrefix() const override { return CVyString(L"MB"); }
  // The first button of that number, or null.
  CVyUIButtonImpl* GetButton(int number) const;
  // Sets the owner group of the collection and of every button.
  virtual void SetOwnerGorup(CVyUIGroup* group);
  // The "Alias" texts of an imported section; never written.
  const QStringList& GetAliases() const { return m_aliases; }

  // The "ButtonItem" elements of a section, numbered from 2; an unknown macro uses no number.
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);
  bool CreateDiff(QDomElement& section, const CVyUIXmlSection& reference) const override;
  void ApplyDiff(const QDomElement& section) override;

protected:
  QString ItemTag() const override { return QStringLiteral("click"); }

private:
  QStringList m_aliases;
};
