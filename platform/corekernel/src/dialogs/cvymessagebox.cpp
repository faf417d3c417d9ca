/*
 * Message box that can be answered without a user. exec takes a scripted answer first, then offers
 * the text to an installed unattended handler, and shows the real box only if that handler
 * declines and the interface is on; otherwise the default button is chosen. Choices made in code
 * click the unshown button, so clickedButton and the result code are set as they would be for a
 * user. The static forms share one path that turns the outcome into a standard button.
 */
#include "cvymessagebox.h"

#include <atomic>

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

#include "cvyscriptedanswers.h"
#include "cvylogging.h"
#include "cvytestutils.h"

namespace
{
std::atomic<CVyMessageBox::Unattended> g_unattended{nullptr};
std::atomic<CVyMessageBox::Unanswered> g_unanswered{nullptr};
} // namespace

void CVyMessageBox::SetUnattended(Unattended handler, Unanswered unanswered)
{
  // The condition is stored before the handler, and IsUnattended reads them in the opposite order,
  // so a thread that sees the new handler also sees the condition that came with it.
  g_unanswered.store(unanswered);
  g_unattended.store(handler);
}

bool CVyMessageBox::IsUnattended()
{
  if (g_unattended.load() == nullptr)
    return false;
  // Without a condition, an installed handler alone counts as unattended.
  const Unanswered unanswered = g_unanswered.load();
  return !unanswered || unanswered();
}

CVyMessageBox::CVyMessageBox(QWidget* parent) : QMessageBox(parent) {}

CVyMessageBox::CVyMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                             QWidget* parent, Qt::WindowFlags flags)
  : QMessageBox(icon, title, text, buttons, parent, flags)
{}

CVyMessageBox::~CVyMessageBox() = default;

// Null only for a box without buttons, which exec prevents by adding OK first.
QAbstractButton* CVyMessageBox::defaultChoice() const
{
  if (QPushButton* button = defaultButton())
    return button;
  // What the box would focus when shown: the first accepting button, else the first one.
  const QList<QAbstractButton*> all = buttons();
  for (QAbstractButton* button : all) {
    const ButtonRole role = buttonRole(button);
    if (role == AcceptRole || role == YesRole)
      return button;
  }
  return all.isEmpty() ? nullptr : all.first();
}

// The button must belong to this box and be enabled: click does nothing on a disabled button, and
// the result would then be whatever was set before.
int CVyMessageBox::choose(QAbstractButton* button)
{
  // A click on the (unshown) button records it as clickedButton and closes the box with the
  // code QMessageBox gives that button.
  button->click();
  return result();
}

// Lets a button's mnemonic work without Alt: with the shortcut Alt+Y, a plain Y clicks the button.
// Keys pressed with Alt, Ctrl or Meta go on to QMessageBox, while Shift is not counted as held.
void CVyMessageBox::keyPressEvent(QKeyEvent* event)
{
  constexpr Qt::KeyboardModifiers kHeld = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
  const int key = event->key() & ~Qt::KeyboardModifierMask;
  if (key && !(event->modifiers() & kHeld)) {
    for (QAbstractButton* button : buttons()) {
      const QKeySequence shortcut = button->shortcut();
      // Masking strips the modifier from the shortcut, so that Alt+Y compares equal to the bare
      // key Y.
      if (!shortcut.isEmpty() && key == (shortcut[0] & ~Qt::KeyboardModifierMask) && button->isEnabled()) {
        button->click();
        return;
      }
    }
  }
  QMessageBox::keyPressEvent(event);
}

int CVyMessageBox::exec()
{
  if (buttons().isEmpty())
    setStandardButtons(Ok);
  CVyScriptedAnswer answer;
  if (CVyScriptedAnswers::Take(CVyScriptedAnswers::kMessageBox, answer)) {
    QAbstractButton* chosen = nullptr;
    // A string value names the button by its full text, any mnemonic ampersand included, and the
    // last match wins. Without a string, the result is read as a standard button code.
    if (answer.value.type() == QVariant::String) {
      for (QAbstractButton* button : buttons()) {
        if (button->text() == answer.value.toString())
          chosen = button;
      }
    } else {
      chosen = button(static_cast<StandardButton>(answer.result));
    }
    if (chosen)
      return choose(chosen);
    // A scripted answer that fits no button falls through to the default below; the box is not
    // shown and the unattended handler is not asked.
    vyLog(QStringLiteral("Scripted answer %1 is not a button of the message box \"%2\"")
            .arg(answer.value.isValid() ? answer.value.toString() : QString::number(answer.result), text()));
  } else {
    // Nobody is there to answer: the text goes where the run's reader sees it, and the box
    // takes its default.
    Unattended unattended = g_unattended.load();
    // True from the handler means that no user will answer, so the box stays hidden even with the
    // interface on.
    const bool unanswered = unattended && unattended(windowTitle(), text());
    if (!unanswered && CVyTestUtils::IsGUIEnabled())
      return QMessageBox::exec();
  }
  QAbstractButton* fallback = defaultChoice();
  CVyScriptedAnswers::NoteDefaulted(
    CVyScriptedAnswers::kMessageBox,
    QStringLiteral("\"%1\" -> %2").arg(text(), fallback ? fallback->text() : QString()));
  return fallback ? choose(fallback) : static_cast<int>(NoButton);
}

CVyMessageBox::StandardButton CVyMessageBox::ask(Icon icon, QWidget* parent, const QString& title,
                                                 const QString& text, StandardButtons buttons,
                                                 StandardButton defaultButton)
{
  CVyMessageBox box(icon, title, text, buttons, parent);
  if (defaultButton != NoButton)
    box.setDefaultButton(defaultButton);
  // The code matters only when no button was clicked: -1 then becomes NoButton, and other values
  // are taken as a standard button.
  const int code = box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // Closed without a button (the window's close box): the escape choice, as QMessageBox answers.
  if (!clicked)
    return static_cast<StandardButton>(code == -1 ? static_cast<int>(NoButton) : code);
  return box.standardButton(clicked);
}

CVyMessageBox::StandardButton CVyMessageBox::question(QWidget* parent, const QString& title,
                                                      const QString& text, StandardButtons buttons,
                                                      StandardButton defaultButton)
{
  return ask(Question, parent, title, text, buttons, defaultButton);
}

CVyMessageBox::StandardButton CVyMessageBox::warning(QWidget* parent, const QString& title,
                                                     const QString& text, StandardButtons buttons,
                                                     StandardButton defaultButton)
{
  return ask(Warning, parent, title, text, buttons, defaultButton);
}

CVyMessageBox::StandardButton CVyMessageBox::critical(QWidget* parent, const QString& title,
                                                      const QString& text, StandardButtons buttons,
                                                      StandardButton defaultButton)
{
  return ask(Critical, parent, title, text, buttons, defaultButton);
}

CVyMessageBox::StandardButton CVyMessageBox::information(QWidget* parent, const QString& title,
                                                         const QString& text, StandardButtons buttons,
                                                         StandardButton defaultButton)
{
  return ask(Information, parent, title, text, buttons, defaultButton);
}
