#pragma once

#include <QString>

#include "cvystring.h"
#include "preferences/cvysettingsimpl.h"

// How every preference value is loaded: the stored value when the settings have both the group
// and the key, else the key's fixed default (whatever the member held before). The store converts
// a value of another type, and one that does not convert reads as zero, false or empty.
template <class T>
T VyPreferenceValue(CVySettingsImpl* settings, const CVyString& group, const wchar_t* key, const T& fallback)
{
  const CVyString name(key);
  if (settings && settings->HasGroup(group) && settings->HasKey(group, name))
    return settings->Read<T>(group, name);
  return fallback;
}

// The same rule for text values; only the QString form exists.
template <class T>
void vyPreferenceImplLoad(const CVyString& key, const T& defaultValue, T& target, const CVyString& group,
                          CVySettingsImpl* settings);
template <>
void vyPreferenceImplLoad<QString>(const CVyString& key, const QString& defaultValue, QString& target,
                                   const CVyString& group, CVySettingsImpl* settings);
