#include "customisation/cvyuidockablewindowcollectionimpl.h"

#include "startup/cvyapplication.h"

CVyUIDockableWindowCollectionImpl::CVyUIDockableWindowCollectionImpl() = default;

CVyUIDockableWindowCollectionImpl::~CVyUIDockableWindowCollectionImpl() = default;

void CVyUIDockableWindowCollectionImpl::UpdateCurrentState()
{
  if (!GetApp() || !GetApp()->GetMainFrameImpl())
    return;
  // The preference to keep the palettes' state on a workspace switch belongs to the profile's
  // user preferences, which the profiles do not offer yet: without it nothing is recorded.
}
