#pragma once

#include <memory>

#include "RxModule.h"
#include "StaticRxObject.h"
#include "Drawcompare/Core/drawcompare_export.h"
#include "Drawcompare/commands/CVyDrawingCompareCommands.h"

class CDrawcompareUtils;
class CVyExternalImplementationNoru;
class QWidget;

// The "Drawcompare" module: registers the engine's classes, makes the controller and the
// engine's host, registers DRAWINGCOMPARE and HIDEDRAWINGCOMPARE (only under names still free),
// and follows the main window so that the panel lives in one of its dock frames. Its linker and
// editor reactors stay until the linker announces the module's own unloading.
class DRAWCOMPARE_EXPORT CDrawcompareModule : public OdRxModule
{
public:
  CDrawcompareModule();
  ~CDrawcompareModule() override;

  void initApp() override;
  void uninitApp() override;

  // Idempotent by the controller.
  void Enable();
  void Disable();
  bool IsEnabled() const { return m_controller != nullptr; }

  void mainFrameCreated(QWidget* mainFrame);
  void mainFrameDestroyed(QWidget* mainFrame);
  void rxAppWillBeUnloaded(OdRxModule* module);

  // The module object while one lives (for its tests).
  static CDrawcompareModule* Current();
  CVyExternalImplementationNoru* Host() const { return m_host.get(); }

private:
  struct Reactors;

  OdStaticRxObject<CVyCommandDrawingCompare> m_drawingCompare;
  OdStaticRxObject<CVyCommandHideDrawingCompare> m_hideDrawingCompare;
  std::unique_ptr<CDrawcompareUtils> m_controller;
  std::unique_ptr<CVyExternalImplementationNoru> m_host;
  std::unique_ptr<Reactors> m_reactors;
  // The commands this module added (a name already taken keeps its owner).
  bool m_addedDrawingCompare = false;
  bool m_addedHideDrawingCompare = false;
};
