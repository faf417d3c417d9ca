#pragma once

#include "DbKeptGroups.h"

// Paragraph text: insertion point, character height, reference width, attachment and contents
// with their format codes (\P a paragraph break). Columns of 2007 and later files are kept as
// their groups hold them.
class ODSDK_EXPORT OdDbMText : public OdDbKeptGroupsEntity
{
  ODRX_DECLARE_MEMBERS(OdDbMText);

public:
  bool subWorldDraw(OdGiWorldDraw* draw) const override;
  OdDbMText();

  OdGePoint3d location() const;
  void setLocation(const OdGePoint3d& point);
  double textHeight() const;
  void setTextHeight(double height);
  double width() const;
  void setWidth(double width);
  // 1 top left ... 9 bottom right.
  int attachment() const;
  void setAttachment(int attachment);
  // The whole contents (the 3 groups in order, then the 1 group).
  OdString contents() const;
  // Splits long contents over 3 groups of at most 250 characters, as files hold them.
  void setContents(const OdString& text);
  OdGeVector3d normal() const;
  // The text style its group 7 names (Standard when it names none); null when the drawing has
  // no style of that name.
  OdDbObjectId textStyle() const;
  // Columns (2007 and later): 0 none, 1 static, 2 dynamic; their count.
  int columnType() const;
  int columnCount() const;

protected:
  bool paragraphText() const override { return true; }
};

using OdDbMTextPtr = OdSmartPtr<OdDbMText>;
