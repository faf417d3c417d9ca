#pragma once

#include "custblocks_export.h"

class QEvent;

// Events the model posts to the main window: the properties window's forced update, a document's
// close request. The module's registry installs the poster at load; without one, as without a
// main window, the event is dropped.
using CVyCustBlockEventPoster = void (*)(QEvent* event);
CUSTBLOCKS_EXPORT void VySetCustBlockEventPoster(CVyCustBlockEventPoster poster);
// Takes the event: posted, or deleted when nothing receives it.
CUSTBLOCKS_EXPORT void VyPostCustBlockEventToMainWindow(QEvent* event);
