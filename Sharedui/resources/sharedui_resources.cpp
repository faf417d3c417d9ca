// The kit's compiled resource tree. Included here rather than compiled on its own, so that its
// register and unregister functions take the library's export declaration; the tree registers
// itself when the library is loaded.
#include "sharedui/cvyuistyle.h"

#include "qrc_sharedui_qt.cpp"
