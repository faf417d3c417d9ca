#pragma once

#include "commandbase_export.h"

class CVyRenderBaseGateImpl;

// The process-wide render gate. Installing one hands it over: the gate installed before is
// deleted; installing null deletes the current one. Null before the program installs a gate.
COMMANDBASE_EXPORT void SetVyRenderBaseGate(CVyRenderBaseGateImpl* gate);
COMMANDBASE_EXPORT CVyRenderBaseGateImpl* GetVyRenderBaseGate();
