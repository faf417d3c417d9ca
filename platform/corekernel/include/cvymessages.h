#pragma once

#include <QString>

#include "corekernel_export.h"

class QWidget;

// The program's message boxes for code that builds without Qt Widgets (the model of a module):
// the box CVyMessageBox shows, scripted answers and the unattended default included, with no title,
// over the main window or over nothing.
namespace CVyMessages
{
enum class Buttons
{
  Ok,
  YesNo,
  OkCancel
};

enum class Over
{
  MainWindow,
  Nothing
};

// The main window as the parent of a box or dialog; null without the program's window.
COREKERNEL_EXPORT QWidget* MainWindow();
// True when the user took Ok or Yes.
COREKERNEL_EXPORT bool Warning(const QString& text, Buttons buttons = Buttons::Ok, Over over = Over::MainWindow);
COREKERNEL_EXPORT bool Question(const QString& text, Buttons buttons, Over over = Over::MainWindow);
} // namespace CVyMessages
