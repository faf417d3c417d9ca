#pragma once

#include <map>
#include <string>

#include "CmColor.h"
#include "DbSymbolTable.h"

// The further dimension variables a style keeps, by kind: (getter, setter, member, DXF group,
// built-in value).
#define ODDB_DIMSTYLE_REALS(X)                 \
  X(dimdli, setDimdli, m_dimdli, 43, 0.38)     \
  X(dimrnd, setDimrnd, m_dimrnd, 45, 0.0)      \
  X(dimdle, setDimdle, m_dimdle, 46, 0.0)      \
  X(dimtp, setDimtp, m_dimtp, 47, 0.0)         \
  X(dimtm, setDimtm, m_dimtm, 48, 0.0)         \
  X(dimcen, setDimcen, m_dimcen, 141, 0.09)    \
  X(dimtsz, setDimtsz, m_dimtsz, 142, 0.0)     \
  X(dimaltf, setDimaltf, m_dimaltf, 143, 25.4) \
  X(dimlfac, setDimlfac, m_dimlfac, 144, 1.0)  \
  X(dimtvp, setDimtvp, m_dimtvp, 145, 0.0)     \
  X(dimtfac, setDimtfac, m_dimtfac, 146, 1.0)
#define ODDB_DIMSTYLE_FLAGS(X)                  \
  X(dimtol, setDimtol, m_dimtol, 71, false)     \
  X(dimlim, setDimlim, m_dimlim, 72, false)     \
  X(dimtih, setDimtih, m_dimtih, 73, true)      \
  X(dimtoh, setDimtoh, m_dimtoh, 74, true)      \
  X(dimse1, setDimse1, m_dimse1, 75, false)     \
  X(dimse2, setDimse2, m_dimse2, 76, false)     \
  X(dimalt, setDimalt, m_dimalt, 170, false)    \
  X(dimtofl, setDimtofl, m_dimtofl, 172, false) \
  X(dimsah, setDimsah, m_dimsah, 173, false)    \
  X(dimtix, setDimtix, m_dimtix, 174, false)    \
  X(dimsoxd, setDimsoxd, m_dimsoxd, 175, false) \
  X(dimsd1, setDimsd1, m_dimsd1, 281, false)    \
  X(dimsd2, setDimsd2, m_dimsd2, 282, false)    \
  X(dimupt, setDimupt, m_dimupt, 288, false)
#define ODDB_DIMSTYLE_SHORTS(X)                \
  X(dimaltd, setDimaltd, m_dimaltd, 171, 2)    \
  X(dimtdec, setDimtdec, m_dimtdec, 272, 4)    \
  X(dimaltu, setDimaltu, m_dimaltu, 273, 2)    \
  X(dimalttd, setDimalttd, m_dimalttd, 274, 2) \
  X(dimaunit, setDimaunit, m_dimaunit, 275, 0) \
  X(dimjust, setDimjust, m_dimjust, 280, 0)    \
  X(dimtolj, setDimtolj, m_dimtolj, 283, 1)    \
  X(dimtzin, setDimtzin, m_dimtzin, 284, 0)    \
  X(dimaltz, setDimaltz, m_dimaltz, 285, 0)    \
  X(dimalttz, setDimalttz, m_dimalttz, 286, 0) \
  X(dimdsep, setDimdsep, m_dimdsep, 278, 46)

// A dimension style with the values that dimensions and their callers read.
class ODSDK_EXPORT OdDbDimStyleTableRecord : public OdDbSymbolTableRecord
{
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

public:
  OdDbDimStyleTableRecord();

  double dimscale() const;
  void setDimscale(double value);
  double dimasz() const;
  void setDimasz(double value);
  double dimtxt() const;
  void setDimtxt(double value);
  double dimexo() const;
  void setDimexo(double value);
  double dimexe() const;
  void setDimexe(double value);
  double dimgap() const;
  void setDimgap(double value);
  int dimdec() const;
  void setDimdec(int value);
  int dimtad() const;
  void setDimtad(int value);
  int dimzin() const;
  void setDimzin(int value);
  int dimlunit() const;
  void setDimlunit(int value);
  int dimatfit() const;
  void setDimatfit(int value);
  int dimtmove() const;
  void setDimtmove(int value);
  OdDbObjectId dimtxsty() const;
  void setDimtxsty(OdDbObjectId styleId);
#define ODDB_DIMVAR_DECL_(Type, getter, setter) \
  Type getter() const;                          \
  void setter(Type value);
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) ODDB_DIMVAR_DECL_(double, g, s)
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) ODDB_DIMVAR_DECL_(bool, g, s)
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) ODDB_DIMVAR_DECL_(OdInt16, g, s)
  ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
  ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
  ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
#undef ODDB_DIMVAR_DECL_
  OdString dimpost() const;
  void setDimpost(const OdString& text);
  OdString dimapost() const;
  void setDimapost(const OdString& text);
  // The arrow blocks; null is the closed filled arrow.
  OdDbObjectId dimblk() const;
  void setDimblk(OdDbObjectId blockId);
  OdDbObjectId dimblk1() const;
  void setDimblk1(OdDbObjectId blockId);
  OdDbObjectId dimblk2() const;
  void setDimblk2(OdDbObjectId blockId);
  OdCmColor dimclrd() const;
  void setDimclrd(const OdCmColor& color);
  OdCmColor dimclre() const;
  void setDimclre(const OdCmColor& color);
  OdCmColor dimclrt() const;
  void setDimclrt(const OdCmColor& color);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  double m_dimscale = 1.0;
  double m_dimasz = 0.18;
  double m_dimtxt = 0.18;
  double m_dimexo = 0.0625;
  double m_dimexe = 0.18;
  double m_dimgap = 0.09;
  int m_dimdec = 4;
  int m_dimtad = 0;
  int m_dimzin = 0;
  int m_dimlunit = 2;
  int m_dimatfit = 3;
  int m_dimtmove = 0;
  OdDbObjectId m_dimtxsty;
#define ODDB_DIMVAR_REAL_(g, s, m, code, dflt) double m = dflt;
#define ODDB_DIMVAR_FLAG_(g, s, m, code, dflt) bool m = dflt;
#define ODDB_DIMVAR_SHORT_(g, s, m, code, dflt) OdInt16 m = dflt;
  ODDB_DIMSTYLE_REALS(ODDB_DIMVAR_REAL_)
  ODDB_DIMSTYLE_FLAGS(ODDB_DIMVAR_FLAG_)
  ODDB_DIMSTYLE_SHORTS(ODDB_DIMVAR_SHORT_)
#undef ODDB_DIMVAR_REAL_
#undef ODDB_DIMVAR_FLAG_
#undef ODDB_DIMVAR_SHORT_
  OdString m_dimpost;
  OdString m_dimapost;
  OdDbObjectId m_dimblk;
  OdDbObjectId m_dimblk1;
  OdDbObjectId m_dimblk2;
  OdCmColor m_dimclrd{OdCmEntityColor::kByBlock};
  OdCmColor m_dimclre{OdCmEntityColor::kByBlock};
  OdCmColor m_dimclrt{OdCmEntityColor::kByBlock};
  // The optional groups the record was read with from a file, with their values as read: the
  // file's own groups go back unchanged (in the file's order) while the value stays the same.
  std::map<int, std::string> m_dxfGroups;
  std::map<int, std::string> optionalGroupTexts() const;
};

// What dimension callers derive from a style's variables.
namespace OdDmUtil
{
// The name of an arrow block as the style variables name it: "" for the closed filled arrow.
ODSDK_EXPORT OdString arrowName(OdDbObjectId blockId);
// The combined fit of the old DIMFIT variable from DIMATFIT and DIMTMOVE.
ODSDK_EXPORT int dimfit(int dimatfit, int dimtmove);
} // namespace OdDmUtil

using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;
