/*
 * Puts the question of a substitute font to the user in a modal dialog; chosen is written only
 * when the dialog returns 1 with a non-empty name, so a cancelled question leaves it untouched.
 */
#include "program/cvyprogramfontquestion.h"

#include <QWidget>

#include "cvyaccessors.h"
#include "cvydlgfontstyle.h"
#include "cvymainframe.h"
#include "cvysystemservices.h"

bool CVyProgramFontQuestion::AskSubstitute(int fontType, const CVyString& fontName, CVyString& chosen)
{
  CVySystemServices* hub = GetVySystemServices();
  CVyMainFrame* frame = hub ? hub->GetMainFrame() : nullptr;
  CVyDlgFontStyle dialog(fontType, fontName.toQString(), frame ? frame->GetVyWidget() : nullptr);
  if (dialog.exec() != 1 || dialog.getFontName().isEmpty())
    return false;
  chosen = CVyString(dialog.getFontName());
  return true;
}
