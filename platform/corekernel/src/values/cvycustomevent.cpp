#include "cvycustomevent.h"

// Out of line so that the class has one home for its type information across libraries.
CVyCustomEvent::~CVyCustomEvent() = default;
