/*
 * Binds keys to command definitions and keeps a live shortcut on the main window for each binding.
 * Items and shortcuts are not linked by pointer: a shortcut carries the portable text of its key
 * as object name and is looked up by that. SetKeySequence is the centre, as loading and patching
 * both go through it; it takes the key from an earlier holder, removes the old shortcut and makes
 * the new one. When triggered, a shortcut offers its key to the note and table editors before it
 * sends its definition's command. The collection puts predefined keys back after a load or a
 * removal.
 */
#include "customisation/cvyuiacceleratorimpl.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <memory>

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvynoteeditorsettings.h"
#include "cvysystemservices.h"
#include "cvytableeditor.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "mainwindow/cvypredefinedshortcut.h"
#include "startup/cvyapplication.h"

namespace
{
// This form is also the object name that shortcutOn searches for, so naming and lookup must both
// use it.
QString portable(const QKeySequence& keys) { return keys.toString(QKeySequence::PortableText); }

QKeySequence parseNative(const QString& text) { return QKeySequence(text, QKeySequence::NativeText); }

QShortcut* shortcutOn(QWidget* window, const QKeySequence& keys)
{
  return window->findChild<QShortcut*>(portable(keys));
}

// Takes the key from whichever item of a registered group holds it (the later definition of a
// key wins, across groups); that item leaves its collection and is destroyed.
void displaceHolder(const QKeySequence& keys, const CVyUIAcceleratorImpl* self)
{
  // At most one holder is taken per call, as the search ends with the first. The item asking for
  // the key is passed as self, so that it does not displace itself.
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  if (!ui)
    return;
  std::unique_ptr<CVyUIIterator> groups(ui->CreateGroupIterator());
  for (; groups && !groups->Done(); groups->Next()) {
    auto* group = static_cast<CVyUIGroup*>(groups->GetItem());
    auto* accelerators =
      group ? dynamic_cast<CVyUIAcceleratorsCollectionImpl*>(group->GetAccelerators()) : nullptr;
    if (!accelerators)
      continue;
    if (CVyUIAcceleratorImpl* held = accelerators->TakeByKey(keys, self)) {
      // The key is dropped before the item is deleted, because the destructor removes the
      // shortcuts of a key the item still holds.
      held->DropKeySequence();
      // A runtime item leaves the collection but is not destroyed here.
      if (!held->IsRuntime())
        delete held;
      return;
    }
  }
}

// Deletes at once rather than with deleteLater: SetKeySequence searches by name straight
// afterwards and must not find the old shortcut again.
void deleteShortcut(QShortcut* shortcut)
{
  if (QWidget* window = shortcut->parentWidget())
    window->removeEventFilter(shortcut);
  shortcut->disconnect();
  delete shortcut;
}
} // namespace

// ---- runtime shortcut ----

CVyShortcut::CVyShortcut(CVyUIItemDefinitionImpl* definition, const QKeySequence& key, QWidget* window,
                         const char* member, const char* ambiguousMember, Qt::ShortcutContext context)
  : QShortcut(key, window, member, ambiguousMember, context), m_definition(definition)
{
  connect(this, &QShortcut::activated, this, &CVyShortcut::OnShortcut);
  // A key Qt finds ambiguous in the window still runs its command.
  connect(this, &QShortcut::activatedAmbiguously, this, &CVyShortcut::OnShortcut);
  if (window)
    window->installEventFilter(this);
}

bool VyHandShortcutToNoteEditor(CVyDocument* document, const QKeySequence& key)
{
  QObject* tracker = document ? NOTE_EDITOR_COMMAND_SETTINGS_CLS::GetEditorTrackerObject(document) : nullptr;
  if (!tracker)
    return false;
  // While the editor runs the key is its own, also when it offers no slot for it.
  QMetaObject::invokeMethod(tracker, "executeShortcut", Qt::DirectConnection, Q_ARG(QKeySequence, key));
  return true;
}

// Passes the key along in a fixed order: note editor, table editor, then the definition's command.
// The first that takes it ends the matter. Without a document, only a definition that does not
// require one is run.
void CVyShortcut::OnShortcut()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (document) {
    if (VyHandShortcutToNoteEditor(document, key()))
      return;
    if (CVyTableEditor::IsInTableEdit(document) && CVyTableEditor::ProcessShortcuts(key()))
      return;
  }
  if (!m_definition || (!document && m_definition->IsDocumentRequired()))
    return;
  if (!GetApp() || !GetApp()->GetMainFrameImpl() || (document && !document->GetVyDatabase()))
    return;
  CVySystemServices* hub = GetVySystemServices();
  if (!hub)
    return;
  // The previous state is kept and put back, so that an activation nested within the sending does
  // not clear the flag for the outer one.
  const bool wasBusy = m_busy;
  m_busy = true;
  CVySystemServices::CVyExpressionParserData data;
  // A menu macro, so that "^C" and the other codes work.
  data.ignoreMacroSymbols = false;
  // Read as a menu item's macro is: its end is an Enter, so "^C^C_LINE" starts the command.
  data.ignoreWhiteSpace = false;
  // Held in a local so that the text c_str points to lives until the call returns.
  const CVyString command = m_definition->GetCommand();
  hub->SendStringToExecute(&data, 1000, command.c_str(), 5000);
  m_busy = wasBusy;
}

// Only watches: it returns false in each case, so the window still gets its events. A key release
// seen while a command is being sent ends the busy state, provided a document is active.
bool CVyShortcut::eventFilter(QObject*, QEvent* event)
{
  if (m_busy && event->type() == QEvent::KeyRelease) {
    if (ACTIVE_DOCUMENT())
      m_busy = false;
  }
  return false;
}

// ---- item ----

CVyUIAcceleratorImpl::CVyUIAcceleratorImpl(const CVyString& uid) { SetUID(uid); }

// An item that still holds a key takes the key's shortcut with it. Code that has given the key to
// another holder must therefore drop it from this item first.
CVyUIAcceleratorImpl::~CVyUIAcceleratorImpl()
{
  if (!m_keys.isEmpty())
    RemoveKeySequence(m_keys);
}

void CVyUIAcceleratorImpl::SetDefinition(CVyUIItemDefinition* definition)
{
  CVyUIMoveReference(m_definition, definition);
  m_definition = definition;
  CheckDefinitionGroup(this);
  // The live shortcuts run the definition the item holds now.
  if (!m_keys.isEmpty()) {
    for (QWidget* window : GetAcceleratorWindows()) {
      // The cast leaves a shortcut of another class with the same name alone, since only
      // CVyShortcut has a definition to replace.
      if (auto* live = dynamic_cast<CVyShortcut*>(shortcutOn(window, m_keys)))
        live->SetDefinition(dynamic_cast<CVyUIItemDefinitionImpl*>(m_definition));
    }
  }
}

void CVyUIAcceleratorImpl::SetOwnerGroup(CVyUIGroup* group)
{
  CVyUIItemImpl::SetOwnerGroup(group);
  CheckDefinitionGroup(this);
}

// Makes this item the holder of the key on each accelerator window. An empty key just removes the
// present shortcut. An obsolete item remembers its key but gets no live shortcut, and without a
// main window only the key is stored.
void CVyUIAcceleratorImpl::SetKeySequence(const QKeySequence& keys)
{
  for (QWidget* window : GetAcceleratorWindows()) {
    // An empty key has no runtime shortcut: its name would match unnamed shortcuts of others.
    if (!keys.isEmpty()) {
      if (QShortcut* held = shortcutOn(window, keys)) {
        displaceHolder(keys, this);
        // Looked up again, because the pointer may be stale once the former holder is gone. What
        // is still found belongs to no other item, such as this item's own shortcut when the same
        // key is set twice; it is deleted, and a fresh one is made below.
        if ((held = shortcutOn(window, keys)))
          deleteShortcut(held);
      }
    }
    if (!m_keys.isEmpty()) {
      if (QShortcut* own = shortcutOn(window, m_keys))
        deleteShortcut(own);
    }
    if (!IsObsolete() && !keys.isEmpty()) {
      auto* shortcut = new CVyShortcut(dynamic_cast<CVyUIItemDefinitionImpl*>(m_definition), keys, window);
      shortcut->setObjectName(portable(keys));
    }
  }
  // Assigned last, as the loop needs the old key to find the old shortcut on each window.
  m_keys = keys;
}

// Gives an empty list before the main window exists; the loops over it then do nothing.
QList<QWidget*> CVyUIAcceleratorImpl::GetAcceleratorWindows()
{
  QList<QWidget*> windows;
  CVyApplication* app = GetApp();
  if (CVyMainWindowImpl* main = app ? app->GetMainFrameImpl() : nullptr)
    windows.append(main);
  return windows;
}

// Goes by name only and deletes whatever shortcut bears the key, whoever made it. Callers must be
// sure that the key is still theirs.
void CVyUIAcceleratorImpl::RemoveKeySequence(const QKeySequence& keys)
{
  if (keys.isEmpty())
    return;
  for (QWidget* window : GetAcceleratorWindows()) {
    if (QShortcut* shortcut = shortcutOn(window, keys))
      deleteShortcut(shortcut);
  }
}

void CVyUIAcceleratorImpl::RestorePredefinedKeys()
{
  for (QWidget* window : GetAcceleratorWindows())
    CVyPredefinedShortcut::CreateMissing(window);
}

// The obsolete flag and the definition are set before the key, because SetKeySequence uses both
// when it creates the shortcut.
bool CVyUIAcceleratorImpl::LoadXML(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  SetUID(CVyString(element.attribute(QStringLiteral("uid"))));
  m_name = CVyString(element.attribute(QStringLiteral("name")));
  SetObsolete(CVyUIReadObsolete(element));
  SetDefinition(CVyUIFindDefinition(group, element.attribute(QStringLiteral("definition_ref"))));
  SetKeySequence(parseNative(element.attribute(QStringLiteral("accelerator"))));
  return true;
}

bool CVyUIAcceleratorImpl::SaveXML(QDomElement& parent) const
{
  QDomElement element = parent.ownerDocument().createElement(QStringLiteral("shortcut"));
  element.setAttribute(QStringLiteral("uid"), GetUID().toQString());
  element.setAttribute(QStringLiteral("definition_ref"), CVyUIDefinitionId(m_definition));
  element.setAttribute(QStringLiteral("name"), m_name.toQString());
  element.setAttribute(QStringLiteral("accelerator"), portable(m_keys));
  if (IsObsolete())
    element.setAttribute(QStringLiteral("obsolete"), QStringLiteral("true"));
  parent.appendChild(element);
  return true;
}

bool CVyUIAcceleratorImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  if (!group)
    return false;
  // Missing elements need no test of their own: Qt gives null elements with empty attributes, and
  // the definition lookup decides whether the entry is usable.
  const QDomElement accelerator = element.elementsByTagName(QStringLiteral("Accelerator")).at(0).toElement();
  const QDomElement combo = accelerator.elementsByTagName(QStringLiteral("KeyCombo")).at(0).toElement();
  const QDomElement item = accelerator.elementsByTagName(QStringLiteral("MenuItem")).at(0).toElement();
  const QDomElement macro = item.elementsByTagName(QStringLiteral("MacroRef")).at(0).toElement();
  CVyUIItemDefinitionCollection* definitions = group->GetUIItemDefinitions();
  CVyUIItemDefinition* definition =
    definitions ? definitions->FindItem(CVyString(macro.attribute(QStringLiteral("MenuMacroID")))) : nullptr;
  if (!definition)
    return false;
  m_name = definition->GetName();
  SetDefinition(definition);
  // The two attributes are joined to one key text: "Ctrl" and "S" give "Ctrl+S".
  SetKeySequence(parseNative(combo.attribute(QStringLiteral("accKeys")) + QLatin1Char('+') +
                             combo.attribute(QStringLiteral("AccelChar"))));
  return true;
}

// Writes only what differs from the reference and returns false if nothing does, so the caller can
// tell an unchanged item.
bool CVyUIAcceleratorImpl::CreateDiff(QDomElement& changed, const CVyUIAcceleratorImpl& reference) const
{
  bool wrote = false;
  if (CVyUIDiffNameAndDefinition(changed, m_name, reference.m_name, m_definition, reference.m_definition))
    wrote = true;
  if (m_keys != reference.m_keys) {
    changed.setAttribute(QStringLiteral("accelerator"), portable(m_keys));
    wrote = true;
  }
  return wrote;
}

// The counterpart of CreateDiff: an absent attribute means unchanged, while one that is present
// but empty is applied, so an empty accelerator clears the key. The definition comes before the
// key, so that a new shortcut starts with the new definition.
void CVyUIAcceleratorImpl::ApplyDiff(const QDomElement& changed)
{
  if (changed.hasAttribute(QStringLiteral("name")))
    m_name = CVyString(changed.attribute(QStringLiteral("name")));
  if (changed.hasAttribute(QStringLiteral("definition_ref")) && GetOwnerGroup()) {
    CVyUIItemDefinitionCollection* definitions = GetOwnerGroup()->GetUIItemDefinitions();
    SetDefinition(definitions
                    ? definitions->FindItem(CVyString(changed.attribute(QStringLiteral("definition_ref"))))
                    : nullptr);
  }
  if (changed.hasAttribute(QStringLiteral("accelerator")))
    SetKeySequence(parseNative(changed.attribute(QStringLiteral("accelerator"))));
}

// ---- collection ----

bool CVyUIAcceleratorsCollectionImpl::Remove(const QKeySequence& keys) { return TakeByKey(keys, nullptr); }

CVyUIAcceleratorImpl* CVyUIAcceleratorsCollectionImpl::TakeByKey(const QKeySequence& keys,
                                                                 const CVyUIAcceleratorImpl* except)
{
  for (CVyUIAcceleratorImpl* item : Items()) {
    if (item != except && item->GetKeySequence() == keys) {
      // Taken out without the steps of a removal: the key's shortcuts are the caller's now.
      std::vector<CVyUIAcceleratorImpl*>& items = const_cast<std::vector<CVyUIAcceleratorImpl*>&>(Items());
      // Erasing invalidates the iterators of the running loop, which is why the method returns at
      // once. The caller now has the item.
      items.erase(std::find(items.begin(), items.end(), item));
      return item;
    }
  }
  return nullptr;
}

// Matches the definition by address, so only that very object is found. The keys are left
// untouched when the result is false.
bool CVyUIAcceleratorsCollectionImpl::ResolveDefinition(const CVyUIItemDefinition* definition,
                                                        QKeySequence& keys) const
{
  for (CVyUIAcceleratorImpl* item : Items()) {
    if (definition && item->GetDefinition() == definition) {
      keys = item->GetKeySequence();
      return true;
    }
  }
  return false;
}

// Matches by identifier without regard to case, so a different definition object with the same
// identifier is found too.
bool CVyUIAcceleratorsCollectionImpl::ResolveDefinitionById(const CVyUIItemDefinition* definition,
                                                            QKeySequence& keys) const
{
  if (!definition)
    return false;
  const QString id = definition->GetID().toQString();
  for (CVyUIAcceleratorImpl* item : Items()) {
    if (item->GetDefinition() &&
        CVyUIDefinitionId(item->GetDefinition()).compare(id, Qt::CaseInsensitive) == 0) {
      keys = item->GetKeySequence();
      return true;
    }
  }
  return false;
}

bool CVyUIAcceleratorsCollectionImpl::LoadXML(const QDomElement& section, bool merge)
{
  const bool result = CVyUICollectionImpl::LoadXML(section, merge);
  // Setting keys during the load deletes any shortcut with the same name, so missing predefined
  // ones are created once all items are in.
  CVyUIAcceleratorImpl::RestorePredefinedKeys();
  return result;
}

void CVyUIAcceleratorsCollectionImpl::Removed(CVyUIAcceleratorImpl* item)
{
  // The order matters: the shortcut goes first, then the item forgets its key, and only then are
  // predefined keys restored. If the item kept its key, its destructor would delete whatever
  // shortcut bears that name by then.
  CVyUIAcceleratorImpl::RemoveKeySequence(item->GetKeySequence());
  item->DropKeySequence();
  CVyUIAcceleratorImpl::RestorePredefinedKeys();
}

bool CVyUIAcceleratorsCollectionImpl::LoadCUI(const QDomElement& element, CVyUIGroup* group)
{
  bool result = true;
  for (QDomElement entry = element.firstChildElement(QStringLiteral("MenuAccelerator")); !entry.isNull();
       entry = entry.nextSiblingElement(QStringLiteral("MenuAccelerator"))) {
    auto* item = new CVyUIAcceleratorImpl();
    result = item->LoadCUI(entry, group);
    // An entry that does not load, or that Add refuses, still belongs to this method. Its
    // destructor also removes a shortcut it may already have made.
    if (!result || !Add(item))
      delete item;
  }
  return result;
}
