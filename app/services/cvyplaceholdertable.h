#pragma once

#include <utility>
#include <vector>

#include "cvystring.h"

// The program's placeholders ("%VY_APPDATA_PATH%" and the like) with which stored paths are
// written independent of the machine: one table of (name, folder) rows, rebuilt from the folders
// as they are now. Main thread only.
class CVyPlaceholderTable
{
public:
  using Rows = std::vector<std::pair<CVyString, CVyString>>;

  // The marks around a name in a stored path.
  static constexpr const wchar_t* kTokenBegin = L"%";
  static constexpr const wchar_t* kTokenEnd = L"%";

  // The program folder's parent, the user-data folder of this version and of the previous one,
  // the temporary, documents and home folders; a row whose folder is unknown is left out.
  static void Rebuild();
  static const Rows& GetRows();

  // Every "%NAME%" token (any letter case) anywhere in the text by its folder.
  static void Expand(CVyString& path);
  // A known folder that begins the text, or a ";"-separated part of it, by its token. Only whole
  // leading folders are folded, with letter case; the first row that fits wins.
  static void Fold(CVyString& path);

private:
  static Rows s_rows;
};
