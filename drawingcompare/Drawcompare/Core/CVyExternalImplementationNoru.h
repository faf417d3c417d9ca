#pragma once

#include <map>

#include "OdString.h"
#include "cvydraggingpreview.h"
#include "Drawcomparecore/Core/VyExternalImplementation.h"
#include "Drawcompare/Core/drawcompare_export.h"

class CDrawcompareTask;

// The engine's host in the program. The module makes one at set-up and hands it to the engine.
// The run goes to the controller's background task; what needs the main thread (the host
// services, the open drawing's name, the preview and the window it shows in) is done there. The result is drawn as a preview over the
// current drawing while the drawing itself shows in one colour; the result drawing is written as
// DXF through the shared safe-save helper.
class DRAWCOMPARE_EXPORT CVyExternalImplementationNoru : public CVyExternalImplementation
{
public:
  CVyExternalImplementationNoru();
  ~CVyExternalImplementationNoru() override;

  void Run(bool first, bool second) override;
  void ExecuteInMainThread(std::function<void()> function, bool wait) override;
  bool IsAborted() const override;
  void Abort(bool wait) override;
  void ProgressorSetDefaultProgressLabel(const OdString& label) override;
  void ProgressorSetInterval(int from, int to) override;
  void ProgressorBeginNestedObject(int count) override;
  void ProgressorMeter() override;
  void ProgressorEndNestedObject() override;
  void ShowMessageBox(const OdString& text, int flags) override;
  void PostProcess() override;
  void InvalidatePreviewActive(bool restoreView) override;
  OdSmartPtr<OdDbDatabase> readFile(const OdString& path) override;
  OdSmartPtr<OdDbDatabase> createDatabase() override;
  bool ReadSourceDatabase() override;
  OdString getResultFileName(OdSmartPtr<OdDbDatabase> database) override;
  bool ExportDrawing(OdSmartPtr<OdDbDatabase> database) override;
  bool IsXRefMissing(OdDbDatabase* database) override;
  OdString getTranslate(const OdString& text) override;

  // The preview on screen, null when none (for the tests).
  CVyEntityDraggingPreview* GetPreview() const { return m_preview.get(); }
  // The number of texts the engine may ask for.
  std::size_t TranslationCount() const { return m_translations.size(); }

private:
  static CDrawcompareTask* Task();

  std::map<OdString, OdString> m_translations;
  CVyEntityDraggingPreviewPtr m_preview;
};
