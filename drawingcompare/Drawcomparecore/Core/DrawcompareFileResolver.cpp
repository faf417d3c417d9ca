/*
 * Reduces both kinds of resolver, fixed path and callback, to one stored function, so that reading
 * and comparing need no distinction between them.
 */
#include "DrawcompareFileResolver.h"

// The lambda keeps its own copy of the path.
CDrawcompareFileResolver::CDrawcompareFileResolver(const OdString& path)
  : m_function([path](bool) { return path; })
{}

CDrawcompareFileResolver::CDrawcompareFileResolver(std::function<OdString(bool)> function)
  : m_function(std::move(function))
{}

CDrawcompareFileResolver::operator OdString() const { return GetString(true); }

OdString CDrawcompareFileResolver::GetString(bool fetch) const
{
  return m_function ? m_function(fetch) : OdString();
}

bool CDrawcompareFileResolver::operator==(const CDrawcompareFileResolver& other) const
{
  // Calling an empty std::function would throw, so this case is settled first.
  if (!m_function || !other.m_function)
    return !m_function && !other.m_function;
  const OdString mine = m_function(false);
  const OdString theirs = other.m_function(false);
  if (mine.isEmpty() && theirs.isEmpty())
    return false;
  return mine == theirs;
}
