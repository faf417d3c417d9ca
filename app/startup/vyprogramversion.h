#pragma once

#include <QString>

// The program version as the hub reports it: the four numbers joined with ".", the first cut to
// its last two digits. The crash set-up needs it before the hub exists.
QString vyProgramVersionText();
