#pragma once

#include <QKeySequence>
#include <QList>
#include <QShortcut>

#include "customisation/cvyuiitemdefinitionimpl.h"
#include "customisation/cvyuiitemimpl.h"

class CVyDocument;
class QWidget;

// Hands the key to the in-place note editor when one runs in the document, which then takes the
// application's shortcuts; false when none runs.
bool VyHandShortcutToNoteEditor(CVyDocument* document, const QKeySequence& key);

// The live key of a shortcut item on one window: pressing it sends the definition's command as
// a menu macro at once. Named by the key's portable text.
class CVyShortcut : public QShortcut
{
  Q_OBJECT
public:
  CVyShortcut(CVyUIItemDefinitionImpl* definition, const QKeySequence& key, QWidget* window,
              const char* member = nullptr, const char* ambiguousMember = nullptr,
              Qt::ShortcutContext context = Qt::WindowShortcut);
  CVyUIItemDefinitionImpl* GetDefinition() const { return m_definition; }
  void SetDefinition(CVyUIItemDefinitionImpl* definition) { m_definition = definition; }

public slots:
  void OnShortcut();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CVyUIItemDefinitionImpl* m_definition;
  bool m_busy = false;
};

// A key sequence bound to a definition. From the moment it has a key it owns one runtime
// shortcut per shortcut window, which takes the key over from whatever held it there.
class CVyUIAcceleratorImpl : public CVyUIItemImpl<CVyUIAccelerator>
{
public:
  explicit CVyUIAcceleratorImpl(const CVyString& uid = CVyString());
  ~CVyUIAcceleratorImpl() override;
  CVyUIAcceleratorImpl(const CVyUIAcceleratorImpl&) = delete;
  CVyUIAcceleratorImpl& operator=(const CVyUIAcceleratorImpl&) = delete;

  CVyString GetName() const override { return m_name; }
  void SetName(const CVyString& name) override { m_name = name; }
  void SetDefinition(CVyUIItemDefinition* definition) override;
  CVyUIItemDefinition* GetDefinition() const override { return m_definition; }
  void SetOwnerGroup(CVyUIGroup* group) override;
  QKeySequence GetKeySequence() const { return m_keys; }
  void SetKeySequence(const QKeySequence& keys);
  // Forgets the key without touching any window: its shortcuts belong to another item now.
  void DropKeySequence() { m_keys = QKeySequence(); }

  bool LoadXML(const QDomElement& element, CVyUIGroup* group);
  bool SaveXML(QDomElement& parent) const;
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);
  bool SaveCUI(QDomElement&) const { return false; }
  bool CreateDiff(QDomElement& changed, const CVyUIAcceleratorImpl& reference) const;
  void ApplyDiff(const QDomElement& changed);

  // The windows that carry shortcuts: the main window (none without it).
  static QList<QWidget*> GetAcceleratorWindows();
  // Deletes the runtime shortcut of that key on every shortcut window.
  static void RemoveKeySequence(const QKeySequence& keys);
  // Gives each shortcut window the fixed function keys it has no shortcut for.
  static void RestorePredefinedKeys();

private:
  CVyUIItemDefinition* m_definition = nullptr;
  CVyString m_name;
  QKeySequence m_keys;
};

// The shortcut items of a group ("shortcut_keys").
class CVyUIAcceleratorsCollectionImpl
  : public CVyUICollectionImpl<CVyUIAcceleratorsCollection, CVyUIAccelerator, CVyUIAcceleratorImpl>
{
public:
  explicit CVyUIAcceleratorsCollectionImpl(CVyUIGroup* owner = nullptr) { SetOwnerGroup(owner); }
  CVyString GetCollectionPrefix() const override { return CVyString(L"MA"); }
  using CVyUICollectionImpl::Remove;
  // Takes the first item with that key out; its definition and runtime shortcuts stay.
  bool Remove(const QKeySequence& keys);
  // Takes out the first item other than the given one that holds the key; null for none.
  CVyUIAcceleratorImpl* TakeByKey(const QKeySequence& keys, const CVyUIAcceleratorImpl* except);
  bool ResolveDefinition(const CVyUIItemDefinition* definition, QKeySequence& keys) const;
  bool ResolveDefinitionById(const CVyUIItemDefinition* definition, QKeySequence& keys) const;
  bool LoadXML(const QDomElement& section, bool merge) override;
  bool LoadCUI(const QDomElement& element, CVyUIGroup* group);

protected:
  QString ItemTag() const override { return QStringLiteral("shortcut"); }
  void Removed(CVyUIAcceleratorImpl* item) override;
};
