#pragma once

#include "Drawcompare/Core/drawcompare_export.h"

class CVyExternalImplementationNoru;

// Everything the drawing compare module puts into the SDK and the kernel while it is loaded: the
// engine's classes, the editor reactor that follows the main window (so that the panel lives in
// one of its dock frames), the controller and the engine's host, and DRAWINGCOMPARE and
// HIDEDRAWINGCOMPARE, each only under a name still free (a name taken keeps its owner). Uninit
// takes all of it back in the reverse order, the controller before the host; a step that fails
// half-way takes back what came before it and raises again.
namespace VyDrawcompareModuleRegistry
{
DRAWCOMPARE_EXPORT void Init();
DRAWCOMPARE_EXPORT void Uninit();
DRAWCOMPARE_EXPORT bool IsInitialized();
// The engine's host while loaded, else null.
DRAWCOMPARE_EXPORT CVyExternalImplementationNoru* Host();
} // namespace VyDrawcompareModuleRegistry
