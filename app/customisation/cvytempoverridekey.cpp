/*
 * Runs one macro when a key goes down and another when it comes up again. Each object is a
 * shortcut on a window and also a filter on the whole application, because the release may reach
 * some other widget than the one that had the press. While no command runs, a key that is Shift
 * and a single character is passed to the command line as typing instead. CreateForGroup makes the
 * shortcuts for a group's items, and RemoveAll takes them away again.
 */
#include "customisation/cvytempoverridekey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "cvyaccessors.h"
#include "cvycommandcontext.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "customisation/cvyuiacceleratorimpl.h"
#include "customisation/cvyuitempoverridekeyimpl.h"
#include "mainwindow/cvymainwindowimpl.h"
#include "startup/cvyapplication.h"

namespace
{
bool commandRunning(CVyDocument* document)
{
  CVyCommandContext* context = document ? document->GetCommandContext() : nullptr;
  return context && context->IsCommandActive();
}
} // namespace

CVyTempOverrideKey::CVyTempOverrideKey(const QKeySequence& key, const CVyString& keyDownMacro,
                                       const CVyString& keyUpMacro, QWidget* parent)
  : QShortcut(key, parent), m_macro(keyDownMacro), m_keyUpMacro(keyUpMacro)
{
  // A held key would send its key-down macro again and again.
  setAutoRepeat(false);
  connect(this, &QShortcut::activated, this, &CVyTempOverrideKey::OnShortcut);
  // The command line takes Shift and a letter for typing before any shortcut sees it; during a
  // command the key must reach this shortcut instead, and its release must be seen anywhere.
  if (qApp)
    qApp->installEventFilter(this);
}

CVyTempOverrideKey::~CVyTempOverrideKey()
{
  if (qApp)
    qApp->removeEventFilter(this);
}

void CVyTempOverrideKey::send(const CVyString& macro)
{
  CVySystemServices* hub = GetVySystemServices();
  if (!hub || macro.isEmpty())
    return;
  CVySystemServices::CVyExpressionParserData data;
  // A menu macro: its "^C" and the other codes take effect.
  data.ignoreMacroSymbols = false;
  data.ignoreWhiteSpace = false;
  hub->SendStringToExecute(&data, 1000, macro.c_str(), 5000);
}

// The note editor gets the key first, and if it takes it, neither macro is sent. Without an active
// document nothing happens, so a later release is not waited for either.
void CVyTempOverrideKey::OnShortcut()
{
  CVyDocument* document = ACTIVE_DOCUMENT();
  if (!document || m_macro.isEmpty())
    return;
  if (VyHandShortcutToNoteEditor(document, key()))
    return;
  send(m_macro);
  // The key-up macro runs when this key comes up.
  m_down = !m_keyUpMacro.isEmpty();
}

// Accepts only Shift with one character: "Shift+A" splits into "Shift" and "A" and gives the text
// "A" and the code 65. "Ctrl+Shift+A" fails as its first part is not Shift, and "Shift+F2" fails
// as its last part has two characters.
bool CVyTempOverrideKey::getKeyType(const QShortcutEvent* event, QString& text, int& code)
{
  if (!event)
    return false;
  const QStringList parts = event->key().toString(QKeySequence::PortableText).split(QLatin1Char('+'));
  if (parts.size() < 2 || parts.first().compare(QLatin1String("Shift"), Qt::CaseInsensitive) != 0 ||
      parts.last().size() != 1)
    return false;
  text = parts.last();
  code = static_cast<signed char>(parts.last().at(0).toLatin1());
  return true;
}

// Modifiers are left out of the comparison, since Shift may come up before the letter does.
// Releases made by auto-repeat do not count: the key is still held.
bool CVyTempOverrideKey::isOwnRelease(const QKeyEvent* event) const
{
  if (event->isAutoRepeat() || key().isEmpty())
    return false;
  const int own = key()[0] & ~static_cast<int>(Qt::KeyboardModifierMask);
  return event->key() == own;
}

// Unlike the release, a press must match with its modifiers. The keypad flag is masked out, so it
// makes no difference which block the key is on.
bool CVyTempOverrideKey::isOwnPress(const QKeyEvent* event) const
{
  if (key().isEmpty())
    return false;
  const int modifiers = static_cast<int>(event->modifiers() & ~Qt::KeypadModifier);
  return (event->key() | modifiers) == key()[0];
}

bool CVyTempOverrideKey::event(QEvent* event)
{
  // A true result means that the key went to the command line as typing; the base class is then
  // not reached and the key-down macro is not sent.
  if (event->type() == QEvent::Shortcut && eventFilter(this, event))
    return true;
  return QShortcut::event(event);
}

bool CVyTempOverrideKey::eventFilter(QObject* watched, QEvent* event)
{
  if (m_down && event->type() == QEvent::KeyRelease && isOwnRelease(static_cast<QKeyEvent*>(event))) {
    // Cleared before sending, so that one press gives at most one key-up macro, also if sending
    // leads to further key events. The release itself is not swallowed.
    m_down = false;
    if (ACTIVE_DOCUMENT())
      send(m_keyUpMacro);
    return false;
  }
  // During a command the key is this shortcut's, not the focused editor's typing.
  if (event->type() == QEvent::ShortcutOverride && isEnabled() && isOwnPress(static_cast<QKeyEvent*>(event)) &&
      commandRunning(ACTIVE_DOCUMENT())) {
    event->ignore();
    return true;
  }
  if (event->type() != QEvent::Shortcut || watched != this)
    return QObject::eventFilter(watched, event);
  CVyDocument* document = ACTIVE_DOCUMENT();
  // During a command the key acts as an override; only without one can it become typing.
  if (!document || commandRunning(document))
    return QObject::eventFilter(watched, event);
  auto* shortcut = static_cast<QShortcutEvent*>(event);
  CVySystemServices* hub = GetVySystemServices();
  CVyUI* ui = hub ? hub->GetVyUI() : nullptr;
  CVyUIGroup* group = ui ? ui->GetGroup(TypingGroupName()) : nullptr;
  auto* keys = group ? dynamic_cast<CVyUITempOverrideKeysCollectionImpl*>(group->GetTempOverrideKeys()) : nullptr;
  if (!keys || !keys->GetItem(shortcut->key()))
    return QObject::eventFilter(watched, event);
  QString text;
  int code = 0;
  CVyMainWindowImpl* main = GetApp() ? GetApp()->GetMainFrameImpl() : nullptr;
  QWidget* commandLine = main ? main->GetCommandLine() : nullptr;
  if (!commandLine || !getKeyType(shortcut, text, code))
    return QObject::eventFilter(watched, event);
  // The character code of an upper-case letter is also its Qt key code.
  QCoreApplication::postEvent(commandLine, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, text, false, 1));
  return true;
}

void CVyTempOverrideKey::CreateForGroup(CVyUIGroup* group, QWidget* window)
{
  auto* keys = group ? dynamic_cast<CVyUITempOverrideKeysCollectionImpl*>(group->GetTempOverrideKeys()) : nullptr;
  if (!keys || !window)
    return;
  for (int i = 0; i < keys->GetCount(); ++i) {
    auto* item = dynamic_cast<CVyUITempOverrideKeyImpl*>(keys->GetItem(i));
    // Items that already have a shortcut are skipped, so calling this again adds only what is
    // missing.
    if (!item || item->IsObsolete() || item->GetKeySequence().isEmpty() || item->GetShortcut())
      continue;
    item->SetShortcut(
      new CVyTempOverrideKey(item->GetKeySequence(), item->GetKeyDownMacro(), item->GetKeyUpMacro(), window));
  }
}

// The items let go of their shortcuts before these are deleted, so that none is left pointing at a
// destroyed object. The deletion covers every such shortcut directly on the window, also those
// made for another group.
void CVyTempOverrideKey::RemoveAll(CVyUIGroup* group, QWidget* window)
{
  auto* keys = group ? dynamic_cast<CVyUITempOverrideKeysCollectionImpl*>(group->GetTempOverrideKeys()) : nullptr;
  for (int i = 0; keys && i < keys->GetCount(); ++i)
    if (auto* item = dynamic_cast<CVyUITempOverrideKeyImpl*>(keys->GetItem(i)))
      item->SetShortcut(nullptr);
  if (window)
    qDeleteAll(window->findChildren<CVyTempOverrideKey*>(QString(), Qt::FindDirectChildrenOnly));
}
