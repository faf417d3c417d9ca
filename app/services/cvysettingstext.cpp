/*
 * Reads and writes texts in a settings store, with a path variant of each that passes through the
 * placeholder table. WritePath folds before writing and ReadPath expands after reading, so a
 * stored path follows the folders of the machine that reads it. The placeholder table must have
 * been rebuilt before, or paths pass through unchanged.
 */
#include "cvysettingstext.h"

#include "OdError.h"
#include "ResBuf.h"
#include "cvyplaceholdertable.h"
#include "cvysettings.h"

QString CVySettingsText::Read(CVySettings* settings, const CVyString& group, const CVyString& key)
{
  if (!settings)
    return QString();
  try {
    const OdResBufPtr value = settings->Read(group, key, CVySettings::kText);
    return value.isNull() ? QString() : CVyString(value->getString()).toQString();
  } catch (const OdError&) {
    // A value of another kind under the key reads as no text.
    return QString();
  }
}

void CVySettingsText::Write(CVySettings* settings, const CVyString& group, const CVyString& key,
                            const CVyString& text)
{
  if (!settings)
    return;
  OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtString);
  value->setString(text);
  settings->Write(group, key, value);
}

QString CVySettingsText::ReadPath(CVySettings* settings, const CVyString& group, const CVyString& key)
{
  CVyString text = Read(settings, group, key);
  CVyPlaceholderTable::Expand(text);
  return text;
}

void CVySettingsText::WritePath(CVySettings* settings, const CVyString& group, const CVyString& key,
                                const CVyString& path)
{
  // Fold changes its argument in place, so it works on a copy.
  CVyString folded = path;
  CVyPlaceholderTable::Fold(folded);
  Write(settings, group, key, folded);
}
