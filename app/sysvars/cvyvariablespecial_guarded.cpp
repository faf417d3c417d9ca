#include "cvyvariablespecial.h"
#include "cvyvariablespecial_placeholder.h"

CVY_STORED_GET(4228, short) // FILETABSTATE

CVY_STORED_SET(4331, bool) // SDI
CVY_STORED_SET(4228, short) // FILETABSTATE
CVY_STORED_SET(4338, short) // SELECTIONEFFECT
CVY_STORED_SET(4306, short) // PRESELECTIONEFFECT
