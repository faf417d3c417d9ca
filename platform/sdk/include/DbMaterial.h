#pragma once

#include <memory>

#include "DbObject.h"
#include "Gi/GiMaterial.h"

namespace oddbdxf
{
struct FileGroups;
}

// A material of the drawing's material dictionary: its name, description, the ambient, diffuse
// and specular colours that light its objects and the gloss of its highlight (0..1). Maps,
// reflection, opacity and the rest of a file's material are kept as the file gave them.
class ODSDK_EXPORT OdDbMaterial : public OdDbObject
{
  ODRX_DECLARE_MEMBERS(OdDbMaterial);

public:
  OdDbMaterial();

  OdString name() const;
  void setName(const OdString& name);
  OdString description() const;
  void setDescription(const OdString& description);

  void ambient(OdGiMaterialColor& color) const;
  void setAmbient(const OdGiMaterialColor& color);
  void diffuse(OdGiMaterialColor& color) const;
  void setDiffuse(const OdGiMaterialColor& color);
  void specular(OdGiMaterialColor& color, double& glossFactor) const;
  void setSpecular(const OdGiMaterialColor& color, double glossFactor);

  OdResult dwgInFields(OdDbDwgFiler* pFiler) override;
  void dwgOutFields(OdDbDwgFiler* pFiler) const override;
  OdResult dxfInFields(OdDbDxfFiler* pFiler) override;
  void dxfOutFields(OdDbDxfFiler* pFiler) const override;

private:
  void changed();

  OdString m_name;
  OdString m_description;
  OdGiMaterialColor m_ambient;
  OdGiMaterialColor m_diffuse;
  OdGiMaterialColor m_specular;
  double m_gloss = 0.5;
  // The file's own groups of what was read; written as they stand until a field changes, then
  // with the changed fields put in.
  std::shared_ptr<oddbdxf::FileGroups> m_fileGroups;
  bool m_changed = false;
};

using OdDbMaterialPtr = OdSmartPtr<OdDbMaterial>;
