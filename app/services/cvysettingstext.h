#pragma once

#include <QString>

#include "cvystring.h"

class CVySettings;

// The texts that the system paths keep in a settings store: read as text only, written as a
// string value, as stored (Read, Write) or as paths with the program's placeholders (ReadPath
// expands them, WritePath folds the known folders into them).
class CVySettingsText
{
public:
  // Empty when there is no store or no value, and when the value under the key is of another
  // kind.
  static QString Read(CVySettings* settings, const CVyString& group, const CVyString& key);
  // Nothing when there is no store.
  static void Write(CVySettings* settings, const CVyString& group, const CVyString& key,
                    const CVyString& text);

  static QString ReadPath(CVySettings* settings, const CVyString& group, const CVyString& key);
  static void WritePath(CVySettings* settings, const CVyString& group, const CVyString& key,
                        const CVyString& path);
};
