/*
 * Looks up a language's ANSI code page in a table generated from the .def list, and maps the
 * system language's page to a drawing code page.
 */
#include "cvysystemcodepage.h"

#include <map>

#include "OdCharMapper.h"

namespace
{
std::map<int, unsigned int> languageTable()
{
  std::map<int, unsigned int> table;
// emplace keeps the first row when the list names a language twice.
#define CVY_LANGUAGE_CODEPAGE(name, language, codePage) \
  table.emplace(language, OdCharMapper::acadCpToAnsiCp(codePage));
#include "cvysystemcodepage.def"
#undef CVY_LANGUAGE_CODEPAGE
  return table;
}
} // namespace

unsigned int GetUnixACP(QLocale::Language language)
{
  const std::map<int, unsigned int> table = languageTable();
  const auto found = table.find(static_cast<int>(language));
  return found != table.end() ? found->second : 0;
}

unsigned int GetUnixACP() { return GetUnixACP(QLocale::system().language()); }

OdCodePageId vyInitialSystemCodepage() { return OdCharMapper::ansiCpToAcadCp(GetUnixACP()); }
