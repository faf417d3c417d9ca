// The DXF names the reader makes these classes for.
#include "../dxf/DxfFiledClasses.h"

#include "DbAnnotationScale.h"
#include "DbDataLink.h"
#include "DbField.h"
#include "DbMaterial.h"
#include "DbPlacedObjects.h"
#include "DbPlotSettings.h"
#include "DbRasterImage.h"
#include "DbTable.h"
#include "DbTableStyle.h"
#include "DbViewport.h"

namespace
{
// Each instance has the same signature, which lets kFiled hold one type of function pointer for
// all classes; the pointer that createObject gives for T is converted to OdDbObjectPtr on return.
template <class T>
OdDbObjectPtr make()
{
  return T::createObject();
}
struct Filed
{
  // A view is enough here because the names are string literals, which live as long as the
  // program.
  std::string_view name;
  bool entity;
  OdDbObjectPtr (*create)();
};
const Filed kFiled[] = {
  {"ACAD_TABLE", true, &make<OdDbTable>},           {"VIEWPORT", true, &make<OdDbViewport>},
  {"TABLESTYLE", false, &make<OdDbTableStyle>},     {"FIELD", false, &make<OdDbField>},
  {"DATALINK", false, &make<OdDbDataLink>},         {"SCALE", false, &make<OdDbScale>},
  {"PLOTSETTINGS", false, &make<OdDbPlotSettings>}, {"IMAGE", true, &make<OdDbRasterImage>},
  {"IMAGEDEF", false, &make<OdDbRasterImageDef>},   {"MATERIAL", false, &make<OdDbMaterial>},
  {"OLE2FRAME", true, &make<OdDbOle2Frame>},        {"PDFUNDERLAY", true, &make<OdDbPdfReference>},
  {"DGNUNDERLAY", true, &make<OdDbDgnReference>},   {"GEODATA", false, &make<OdDbGeoData>},
};
} // namespace

// Both the name and the entity flag must match, case included: "IMAGE" with entity true makes an
// OdDbRasterImage, while "IMAGE" with false, like a name not in the table, gives a null pointer.
OdDbObjectPtr oddxfCreateFiledClass(std::string_view dxfName, bool entity)
{
  for (const Filed& f : kFiled)
    if (f.name == dxfName && f.entity == entity)
      return f.create();
  return OdDbObjectPtr();
}
