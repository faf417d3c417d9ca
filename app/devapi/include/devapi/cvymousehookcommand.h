#pragma once

#include "cvycommand.h"

// "_MOUSEHOOK": the main tracker sends it with a button code and two points; it hands them to the
// add-in's mouse hook.
class CVyMouseHookCommand : public CVyCommand
{
public:
  static constexpr OdInt32 kFlags = 0x1800000 | 0x2;
  static CVyMouseHookCommand* s_pCommandMouseHook;

  // Makes the command and the process's mouse reactor and adds the command to the command stack;
  // Destroy takes both away.
  static void Create();
  static void Destroy();

  CVyMouseHookCommand();
  const OdString globalName() const override;
  int Execute(OdEdCommandContext* context) override;
};
