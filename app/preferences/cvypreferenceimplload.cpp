#include "preferences/cvypreferenceimplload.h"

template <>
void vyPreferenceImplLoad<QString>(const CVyString& key, const QString& defaultValue, QString& target,
                                   const CVyString& group, CVySettingsImpl* settings)
{
  if (settings && settings->HasGroup(group) && settings->HasKey(group, key))
    target = settings->Read<QString>(group, key);
  else
    target = defaultValue;
}
