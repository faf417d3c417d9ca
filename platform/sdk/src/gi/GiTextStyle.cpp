#include "Gi/GiTextStyle.h"

#include "DbDatabase.h"
#include "DbTextStyleTable.h"
#include "DbTextStyleTableRecord.h"

OdGiTextStyle::OdGiTextStyle() = default;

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
