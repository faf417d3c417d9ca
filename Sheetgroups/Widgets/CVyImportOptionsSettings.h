#pragma once

#include <QList>

#include "cvystring.h"

// What the new sheet set's "Choose Sheets" page imports with: the folders in the order added,
// then whether sheet titles begin with the drawing's name ("ImportOptTitle"), whether folders
// become subsets ("ImportOptSubsets") and whether the top folder is left out of that
// ("ImportOptIgnore"), all of "PaperSetManagerSettings".
struct CVyImportOptionsSettings
{
  QList<CVyString> folders;
  bool prefixTitles = false;
  bool createSubsets = false;
  bool ignoreTopFolder = false;
};
