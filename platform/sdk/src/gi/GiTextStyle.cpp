#include "Gi/GiTextStyle.h"

#include <string>

#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"

OdGiTextStyle::OdGiTextStyle() = default;

bool OdGiTextStyle::isTtfFont() const
{
  OdString name = m_fileName;
  name.makeLower();
  const std::wstring s(name.c_str());
  for (const wchar_t* suffix : {L".ttf", L".ttc", L".otf"}) {
    const std::wstring end(suffix);
    if (s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

namespace
{
// The drawing library's own vector font, always there.
bool isBuiltInFont(const OdString& name)
{
  OdString lower = name;
  lower.makeLower();
  return lower == L"txt" || lower == L"txt.shx";
}

// A style's font file as the drawing is loaded for display: one the host cannot find is replaced
// by its preferable font or, failing that, by the substitute the host answers (which may ask the
// user); without either the name stays.
void resolveFont(OdDbDatabase* pDb, OdString& name, OdFontType type)
{
  OdDbHostAppServices* host = pDb ? pDb->appServices() : nullptr;
  if (!host || name.isEmpty() || isBuiltInFont(name))
    return;
  if (!host->findFile(name, pDb, kFontFile).isEmpty())
    return;
  const OdString preferable = host->getPreferableFont(name, type);
  if (!preferable.isEmpty() && !host->findFile(preferable, pDb, kFontFile).isEmpty()) {
    name = preferable;
    return;
  }
  const OdString substitute = host->getSubstituteFont(name, type);
  if (!substitute.isEmpty())
    name = substitute;
}

bool endsWithNoCase(const OdString& text, const wchar_t* suffix)
{
  OdString lower = text;
  lower.makeLower();
  const std::wstring value(lower.c_str());
  const std::wstring end(suffix);
  return value.size() >= end.size() && value.compare(value.size() - end.size(), end.size(), end) == 0;
}
} // namespace

bool OdGiTextStyle::loadStyleRec(OdDbDatabase* pDb)
{
  if (!pDb || m_styleName.isEmpty())
    return false;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(pDb->getTextStyleTableId().openObject());
  if (table.isNull())
    return false;
  const OdDbObjectId id = table->getAt(m_styleName);
  if (id.isNull())
    return false;
  OdDbTextStyleTableRecordPtr rec = OdDbTextStyleTableRecord::cast(id.openObject());
  if (rec.isNull())
    return false;
  giFromDbTextStyle(rec.get(), *this);
  // A TrueType font falls back to the system's fonts by its description; only shape fonts are
  // replaced by name.
  const bool trueType = endsWithNoCase(m_fileName, L".ttf") || endsWithNoCase(m_fileName, L".ttc");
  if (!trueType)
    resolveFont(pDb, m_fileName, m_shape ? kFontTypeShape : kFontTypeShx);
  resolveFont(pDb, m_bigFontFileName, kFontTypeBig);
  return true;
}

void giFromDbTextStyle(const OdDbTextStyleTableRecord* pRec, OdGiTextStyle& style)
{
  if (!pRec)
    return;
  style.m_styleName = pRec->getName();
  style.m_textSize = pRec->textSize();
  style.m_xScale = pRec->xScale();
  style.m_oblique = pRec->obliquingAngle();
  style.m_fileName = pRec->fileName();
  style.m_bigFontFileName = pRec->bigFontFileName();
  style.m_shape = pRec->isShapeFile();
  style.m_vertical = pRec->isVertical();
  style.m_backward = (pRec->flagBits() & 2) != 0;
  style.m_upsideDown = (pRec->flagBits() & 4) != 0;
  style.m_record = pRec->objectId();
}

void giFromDbTextStyle(const OdDbObjectId& styleId, OdGiTextStyle& style)
{
  if (styleId.isNull())
    return;
  OdDbTextStyleTableRecordPtr rec = OdDbTextStyleTableRecord::cast(styleId.openObject());
  giFromDbTextStyle(rec.get(), style);
}
