/*
 * Keeps one shared poster function and hands events to it, deleting them while none is set.
 */
#include "VyCustBlockMainWindowEvents.h"

#include <QEvent>

namespace
{
CVyCustBlockEventPoster s_poster = nullptr;
} // namespace

void VySetCustBlockEventPoster(CVyCustBlockEventPoster poster) { s_poster = poster; }

void VyPostCustBlockEventToMainWindow(QEvent* event)
{
  if (s_poster)
    s_poster(event);
  else
    delete event;
}
