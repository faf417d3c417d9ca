#include "cvyactionrecordertracker.h"

CVyActionRecorderTracker::CVyActionRecorderTracker() : CVyTracker(CVyString(L"ActionRecorderTracker")) {}

CVyActionRecorderTracker::~CVyActionRecorderTracker() = default;

int CVyActionRecorderTracker::Update(CVyTrackerContext*, CVyHitTestInfo*) { return 0; }

void CVyActionRecorderTracker::DrawTracker(CVyTrackerContext*) {}

void CVyActionRecorderTracker::DrawDDTracker(CVyTrackerContext*) {}

// The events belong to the request that runs; a recording only watches.
bool CVyActionRecorderTracker::DoAction(CVyTrackerContext*, CVyHitTestInfo*) { return false; }
