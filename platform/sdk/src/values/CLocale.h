#pragma once

#include <clocale>
#include <locale.h>

namespace od
{
// The C locale on this thread for the scope's lifetime: SDK numbers never follow the user's locale
// (Qt sets the environment's locale at start-up, where a decimal comma would break files).
class CLocaleScope
{
public:
  CLocaleScope()
  {
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    m_previous = cLocale ? uselocale(cLocale) : static_cast<locale_t>(0);
  }
  ~CLocaleScope()
  {
    if (m_previous)
      uselocale(m_previous);
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  locale_t m_previous;
};
} // namespace od
