#pragma once

#include <functional>

#include "DbDatabase.h"
#include "OdString.h"
#include "SmartPtr.h"
#include "Drawcomparecore/Core/drawcomparecore_export.h"

// What the engine asks of the program that runs it: progress, abort, messages, translation and
// the drawings it reads and writes. The engine knows nothing of windows, documents or threads of
// the program; everything of that kind goes through this object, which the caller implements and
// hands to CDrawcomparecoreUtils::setExternalImplementation (not owned).
//
// The five operations from readFile to ExportDrawing are the host's to give; every other one
// answers as if the program offered nothing of it (no progress, never aborted, no message, texts
// untranslated), and Run carries the run out synchronously on the calling thread.
//
// Threads: IsAborted, getTranslate and the progress operations are called from the thread that
// runs Process and from the thread pool's workers, so they must be safe from any thread.
// InvalidatePreviewActive comes from the thread that runs Process too (a stage that fails or is
// aborted discards what it made), while the preview may be on screen. The engine holds no lock of
// its own while it calls the host.
class DRAWCOMPARECORE_EXPORT CVyExternalImplementation
{
public:
  virtual ~CVyExternalImplementation() {}

  // Carries the run out: must call the facade's Process() and then OnFinished(), or OnAborted()
  // when it abandons the run. The engine passes (false, false); the flags are the host's own.
  // Default: Process() and OnFinished() in the calling thread.
  virtual void Run(bool first, bool second);
  // Runs the function on the program's main thread; wait: return once it has run. Default: calls
  // it at once (an empty function raises std::bad_function_call).
  virtual void ExecuteInMainThread(std::function<void()> function, bool wait);
  // Asked before and during every stage and inside the workers' loops; true ends the stage with
  // Aborted.
  virtual bool IsAborted() const { return false; }
  // Called with false when a stage ended with Aborted.
  virtual void Abort(bool) {}
  // The label of the stage that begins (already translated).
  virtual void ProgressorSetDefaultProgressLabel(const OdString&) {}
  // The share of the whole run (in percent) that the following work fills.
  virtual void ProgressorSetInterval(int, int) {}
  virtual void ProgressorBeginNestedObject(int) {}
  virtual void ProgressorMeter() {}
  virtual void ProgressorEndNestedObject() {}
  // A message to the user: flags 16 for a failure, 0 for information.
  virtual void ShowMessageBox(const OdString&, int) {}
  // A successful run has a valid preview drawing: show it now.
  virtual void PostProcess() {}
  // The preview drawing is no longer valid or shown: stop showing it and drop every reference to
  // it; restoreView also brings the display of the current drawing back to normal.
  virtual void InvalidatePreviewActive(bool restoreView) {}
  // Opens the reference drawing; an OdError or a null answer makes loading fail.
  virtual OdSmartPtr<OdDbDatabase> readFile(const OdString& path) = 0;
  // A new, empty drawing for the engine's working, preview and result drawings.
  virtual OdSmartPtr<OdDbDatabase> createDatabase() = 0;
  // Makes the engine's copy of the current drawing (the options' database) and stores it in the
  // cache's sourceDatabase; false fails the run.
  virtual bool ReadSourceDatabase() = 0;
  // The short name of a compared drawing, for the labels of the preview.
  virtual OdString getResultFileName(OdSmartPtr<OdDbDatabase> database) = 0;
  // Writes the result drawing to the options' exportFileName; false fails the run.
  virtual bool ExportDrawing(OdSmartPtr<OdDbDatabase> database) = 0;
  // Whether the drawing refers to an external reference that cannot be found.
  virtual bool IsXRefMissing(OdDbDatabase*) { return false; }
  // Every text the engine shows or writes into a drawing passes through here, in English.
  virtual OdString getTranslate(const OdString& text) { return text; }
};
