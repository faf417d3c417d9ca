#pragma once

#include <QMessageBox>
#include <QString>

// What a message box style value shows: bits 0-3 the buttons, bits 4-7 the icon; higher bits are
// not looked at.
struct CVyMessageBoxStyle
{
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
  QMessageBox::Icon icon;
  // The picture of the dark icon set; empty without an icon.
  QString darkIcon;

  static CVyMessageBoxStyle FromStyle(unsigned int style);
  // The answer code of the button that closed the box: OK 1, Cancel 2, Retry 4, Yes and Save 6,
  // No and Discard 7, any other 1.
  static int Answer(int button);
};
