/*
 * Checks a font file's first bytes against an expected font type, resolves a font name to an
 * installed family, and looks for a marker entry in a drawing's named objects dictionary. Only the
 * name lookup uses the TrueType database.
 */
#include <QFile>
#include <QFileInfo>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "OdError.h"
#include "cvyttfdatabase.h"
#include "cvyutils.h"

namespace
{
// The first bytes of the file, enough for any font signature.
QByteArray headOf(const CVyString& path)
{
  QFile file(path.toQString());
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.read(32);
}
} // namespace

// Returns 0 when the file fits the type, 1 when it is missing, empty or unreadable, and 2 when its
// head does not match or the type is unknown.
int CVyUtils::ValidateFontType(int fontType, const CVyString& path)
{
  if (path.isEmpty() || !QFileInfo(path.toQString()).isFile())
    return 1;
  const QByteArray head = headOf(path);
  if (head.isEmpty())
    return 1;
  switch (fontType) {
  case 2: {
    // The length is given because the signature holds zero bytes: read as a C string it would be
    // empty, and every file starts with an empty string.
    static const QByteArray signatures[] = {QByteArray("\x00\x01\x00\x00", 4), QByteArray("true"),
                                            QByteArray("ttcf"), QByteArray("OTTO")};
    for (const QByteArray& signature : signatures) {
      if (head.startsWith(signature))
        return 0;
    }
    return 2;
  }
  case 1:
    return head.startsWith("AutoCAD-86 shapes") || head.startsWith("AutoCAD-86 unifont") ? 0 : 2;
  case 3:
    return head.startsWith("AutoCAD-86 shapes") ? 0 : 2;
  case 4:
    return head.startsWith("AutoCAD-86 bigfont") ? 0 : 2;
  default:
    return 2;
  }
}

// On failure resolved is left as it was and the style is null. A style returned points into the
// database.
bool CVyUtils::ResolveFontName(const CVyString& name, const CVyTTFStyle** style, CVyString& resolved,
                               OdDbDatabase*)
{
  if (style)
    *style = nullptr;
  CVyTTFDatabase* database = CVyTTFDatabase::instance();
  if (!database || name.isEmpty())
    return false;
  // A file name of a TrueType font resolves to its family through the file's base name.
  const QString text = name.toQString().trimmed();
  const CVyTTFFamily* family = database->getFamily(CVyString(text));
  if (!family) {
    // Only the last suffix goes: "My.Font.ttf" is compared as "My.Font".
    const QString base = QFileInfo(text).completeBaseName();
    for (const CVyString& candidate : database->familyNames()) {
      const CVyTTFFamily* known = database->getFamily(candidate);
      for (const CVyTTFStyle& known_style : known->styles) {
        if (QFileInfo(known_style.fontFile.toQString()).completeBaseName().compare(base, Qt::CaseInsensitive) == 0) {
          resolved = known->name;
          if (style)
            *style = &known_style;
          return true;
        }
      }
    }
    return false;
  }
  resolved = family->name;
  // The first style listed stands for the family, whatever its weight or slant.
  if (style && !family->styles.empty())
    *style = &family->styles.front();
  return true;
}

bool CVyUtils::isMechanicalDWG(OdDbDatabase* database)
{
  if (!database)
    return false;
  try {
    OdDbDictionaryPtr named = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
    return !named.isNull() && named->has(OdString(L"ACMAPPVERSION"));
  } catch (const OdError&) {
    return false;
  }
}
