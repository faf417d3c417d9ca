/*
 * Reduces a message box to a yes-or-no answer: maps a small set of button choices to Qt's, finds
 * the parent window and returns true only for OK or Yes.
 */
#include "cvymessages.h"

#include "cvyaccessors.h"
#include "cvymainframe.h"
#include "cvymessagebox.h"
#include "cvysystemservices.h"

namespace
{
QMessageBox::StandardButtons standard(CVyMessages::Buttons buttons)
{
  switch (buttons) {
  case CVyMessages::Buttons::YesNo:
    return QMessageBox::Yes | QMessageBox::No;
  case CVyMessages::Buttons::OkCancel:
    return QMessageBox::Ok | QMessageBox::Cancel;
  // Ok leaves the switch, so it shares the last return with values the enum does not name.
  case CVyMessages::Buttons::Ok:
    break;
  }
  return QMessageBox::Ok;
}

// No, Cancel and NoButton all count as a refusal.
bool accepted(QMessageBox::StandardButton answer) { return answer == QMessageBox::Ok || answer == QMessageBox::Yes; }

QWidget* parentOf(CVyMessages::Over over) { return over == CVyMessages::Over::MainWindow ? CVyMessages::MainWindow() : nullptr; }
} // namespace

// Null while the services or the frame are missing, or if the frame is no widget; the message then
// has no parent.
QWidget* CVyMessages::MainWindow()
{
  CVySystemServices* services = GetVySystemServices();
  CVyMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  return frame ? dynamic_cast<QWidget*>(frame) : nullptr;
}

bool CVyMessages::Warning(const QString& text, Buttons buttons, Over over)
{
  return accepted(CVyMessageBox::warning(parentOf(over), QString(), text, standard(buttons)));
}

bool CVyMessages::Question(const QString& text, Buttons buttons, Over over)
{
  return accepted(CVyMessageBox::question(parentOf(over), QString(), text, standard(buttons)));
}
