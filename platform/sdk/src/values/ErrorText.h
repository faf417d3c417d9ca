#pragma once

#include "OdResult.h"
#include "OdString.h"

// The installed system services' text of a code; empty when there are none or they have no text.
OdString odErrorMessageText(OdResult code);
