/*
 * Reads environment variables in three string types and finds the name of the current user. The Qt
 * and CVyString forms convert the name and pass it to the narrow form, which does the actual
 * look-up.
 */
#include "cvyutilsbase.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string CVyUtilsBase::getenvA(const char* name, bool* exists)
{
  // A null or empty name counts as not set. The exists flag is what tells an unset variable from
  // one set to an empty text, as both return an empty string.
  const char* value = (name && *name) ? std::getenv(name) : nullptr;
  if (exists)
    *exists = value != nullptr;
  return value ? std::string(value) : std::string();
}

QString CVyUtilsBase::getenv(const QString& name, bool* exists)
{
  return QString::fromStdString(getenvA(name.toUtf8().constData(), exists));
}

CVyString CVyUtilsBase::getenvW(const CVyString& name, bool* exists)
{
  return CVyString::from_ansi_str(getenvA(name.ansi_str().c_str(), exists));
}

QString CVyUtilsBase::getUserName()
{
  // The account database first: USER can be changed by anyone who starts the program.
  if (const passwd* pw = ::getpwuid(::geteuid())) {
    if (pw->pw_name && *pw->pw_name)
      return QString::fromUtf8(pw->pw_name);
  }
  for (const char* var : {"USER", "LOGNAME"}) {
    const std::string value = getenvA(var);
    if (!value.empty())
      return QString::fromStdString(value);
  }
  return QString();
}
