#pragma once

// The script engine, for the application object that holds it for the run.
#include "../../cvyscriptengineimpl.h"
