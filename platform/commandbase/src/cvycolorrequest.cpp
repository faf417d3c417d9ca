/*
 * Asks for a color through a chooser function installed at run time and checks the answer against
 * what the caller allows.
 */
#include "cvycolorrequest.h"

#include <QCoreApplication>

#include "cvyuserio.h"

namespace
{
CVyColorChooser& chooser()
{
  // Being local, the chooser is constructed on first use, so it can be installed even during
  // static initialization.
  static CVyColorChooser s_chooser;
  return s_chooser;
}

int refuse(CVyUserIO* io, const char* text)
{
  if (io)
    io->Write(CVyString(QStringLiteral("\n") + QCoreApplication::translate("CVyColorRequest", text)));
  return -5001;
}
} // namespace

void SetVyColorChooser(const CVyColorChooser& value) { chooser() = value; }

int GetColor(CVyUserIO* io, OdCmColor& color, bool allowByLayer, bool allowByBlock, const CVyString& prompt,
             bool allowTrueColor, bool)
{
  if (!chooser())
    return refuse(io, "No color selection is available.");
  // The chooser writes to a copy, so the caller's color stays unchanged after a cancel or a
  // refusal.
  OdCmColor chosen = color;
  const int result = chooser()(prompt, color, chosen);
  if (result != 5100)
    return result == -5002 ? -5002 : -5001;
  if ((chosen.isByLayer() && !allowByLayer) || (chosen.isByBlock() && !allowByBlock) ||
      (chosen.isByColor() && !allowTrueColor))
    return refuse(io, "That color is not allowed here.");
  color = chosen;
  return 5100;
}
