// Materials: the colours that light an object and the file's other material groups kept.
#include "DbMaterial.h"

#include "DbDxfHelpers.h"
#include "DbFiler.h"
#include "RxInit.h"

ODRX_DXF_DEFINE_MEMBERS(OdDbMaterial, OdDbObject, NEWOBJ_CONSTR, OdDb::kDHL_CURRENT, 0, 0, "MATERIAL", "")
ODRX_REGISTER_BUILTIN_CLASS(OdDbMaterial, 2);

namespace
{
// The groups of one colour: method, factor and (with an override) the entity colour's value.
struct ColorCodes
{
  int method, factor, value;
};
constexpr ColorCodes kAmbient{70, 40, 90};
constexpr ColorCodes kDiffuse{71, 41, 91};
// After the gloss, 73 is the specular method as files give it; 76 is taken as well.
constexpr ColorCodes kSpecular{73, 45, 92};
constexpr int kGloss = 44;

// Only 1 means override. Other values, such as 0, 2 or -1, are read as inherit.
OdGiMaterialColor::Method methodOf(OdInt16 value)
{
  return value == 1 ? OdGiMaterialColor::kOverride : OdGiMaterialColor::kInherit;
}

double clampFactor(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }
} // namespace

OdDbMaterial::OdDbMaterial() = default;

OdString OdDbMaterial::name() const
{
  assertReadEnabled();
  return m_name;
}
void OdDbMaterial::setName(const OdString& name)
{
  assertWriteEnabled();
  m_name = name;
  changed();
}
OdString OdDbMaterial::description() const
{
  assertReadEnabled();
  return m_description;
}
void OdDbMaterial::setDescription(const OdString& description)
{
  assertWriteEnabled();
  m_description = description;
  changed();
}
void OdDbMaterial::ambient(OdGiMaterialColor& color) const
{
  assertReadEnabled();
  color = m_ambient;
}
void OdDbMaterial::setAmbient(const OdGiMaterialColor& color)
{
  assertWriteEnabled();
  m_ambient = color;
  changed();
}
void OdDbMaterial::diffuse(OdGiMaterialColor& color) const
{
  assertReadEnabled();
  color = m_diffuse;
}
void OdDbMaterial::setDiffuse(const OdGiMaterialColor& color)
{
  assertWriteEnabled();
  m_diffuse = color;
  changed();
}
void OdDbMaterial::specular(OdGiMaterialColor& color, double& glossFactor) const
{
  assertReadEnabled();
  color = m_specular;
  glossFactor = m_gloss;
}
void OdDbMaterial::setSpecular(const OdGiMaterialColor& color, double glossFactor)
{
  assertWriteEnabled();
  m_specular = color;
  // The gloss is limited to 0..1 here, as when it is read from DXF, so 1.4 is stored as 1.0.
  m_gloss = clampFactor(glossFactor);
  changed();
}

// Every setter ends here. Once the flag is set, dxfOutFields stops repeating the file's groups
// untouched and writes the current fields.
void OdDbMaterial::changed() { m_changed = true; }

OdResult OdDbMaterial::dwgInFields(OdDbDwgFiler* pFiler)
{
  OdDbObject::dwgInFields(pFiler);
  m_name = pFiler->rdString();
  m_description = pFiler->rdString();
  // The order of the colours, and of method, factor and colour value within each, must match
  // dwgOutFields, because these values carry no group codes to tell them apart.
  for (OdGiMaterialColor* c : {&m_ambient, &m_diffuse, &m_specular}) {
    c->setMethod(methodOf(pFiler->rdInt16()));
    c->setFactor(pFiler->rdDouble());
    OdCmEntityColor color;
    color.setColor(pFiler->rdInt32());
    c->setColor(color);
  }
  m_gloss = pFiler->rdDouble();
  return eOk;
}

void OdDbMaterial::dwgOutFields(OdDbDwgFiler* pFiler) const
{
  OdDbObject::dwgOutFields(pFiler);
  pFiler->wrString(m_name);
  pFiler->wrString(m_description);
  for (const OdGiMaterialColor* c : {&m_ambient, &m_diffuse, &m_specular}) {
    pFiler->wrInt16(static_cast<OdInt16>(c->method()));
    pFiler->wrDouble(c->factor());
    pFiler->wrInt32(static_cast<OdInt32>(c->color().color()));
  }
  pFiler->wrDouble(m_gloss);
}

OdResult OdDbMaterial::dxfInFields(OdDbDxfFiler* pFiler)
{
  OdResult res = OdDbObject::dxfInFields(pFiler);
  if (res != eOk)
    return res;
  // The position is kept before any group is consumed, so that captureSince can later collect the
  // groups of this material from here.
  const OdUInt64 start = pFiler->tell();
  pFiler->atSubclassData(L"AcDbMaterial");
  // Reading into a used object must not leave old values behind: groups absent from the file give
  // default colours and a gloss of 0.5.
  m_ambient = m_diffuse = m_specular = OdGiMaterialColor();
  m_gloss = 0.5;
  bool afterGloss = false;
  auto colorValue = [&](OdGiMaterialColor& c) {
    OdCmEntityColor color;
    color.setColor(static_cast<OdUInt32>(pFiler->rdInt32()));
    c.setColor(color);
  };
  // The value checks need the raw text that only oddxf::InFiler offers. With another filer the
  // pointer is null and they are skipped.
  oddxf::InFiler* in = dynamic_cast<oddxf::InFiler*>(pFiler);
  int pointY = 0; // the y group a point's x group asks for next
  oddbdxf::readToEnd(pFiler, [&](int code) {
    // The flag lasts for exactly one group. In the sequence 44, 73 the 73 is taken as specular,
    // but with another group between them it is not.
    const bool justAfterGloss = afterGloss;
    afterGloss = false;
    // The groups are written back as they stand: each must be of its kind.
    if (in) {
      std::string value = in->currentRawText();
      if (!oddxf::InFiler::keepableValue(code, value))
        return; // left out, and said, with the groups kept below
      if (!oddxf::checkRawValue(code, value))
        in->failHere(OdString(L"the value \"") + OdString(value.substr(0, 40)) + L"\" of group " +
                     OdString(std::to_string(code)) + L" is not of its kind");
      if (pointY && code != pointY)
        in->failHere(OdString(L"group ") + OdString(std::to_string(pointY)) + L" expected after group " +
                     OdString(std::to_string(pointY - 10)));
      // A point's x group sets the code that must follow: after group 10 the next group has to be
      // 20. Other kinds of group reset this to 0, meaning no demand.
      pointY = OdDxfCode::_getType(code) == OdDxfCode::Point ? code + 10 : 0;
    }
    switch (code) {
    case 1:
      m_name = pFiler->rdString();
      break;
    case 2:
      m_description = pFiler->rdString();
      break;
    case kAmbient.method:
      m_ambient.setMethod(methodOf(pFiler->rdInt16()));
      break;
    case kAmbient.factor:
      m_ambient.setFactor(clampFactor(pFiler->rdDouble()));
      break;
    case kAmbient.value:
      colorValue(m_ambient);
      break;
    case kDiffuse.method:
      m_diffuse.setMethod(methodOf(pFiler->rdInt16()));
      break;
    case kDiffuse.factor:
      m_diffuse.setFactor(clampFactor(pFiler->rdDouble()));
      break;
    case kDiffuse.value:
      colorValue(m_diffuse);
      break;
    case kGloss:
      m_gloss = clampFactor(pFiler->rdDouble());
      afterGloss = true;
      break;
    case kSpecular.method:
      // Before the gloss, 73 is the diffuse map's projection.
      if (justAfterGloss)
        m_specular.setMethod(methodOf(pFiler->rdInt16()));
      break;
    // Accepted at any position, unlike 73. If both occur, the one read last decides.
    case 76:
      m_specular.setMethod(methodOf(pFiler->rdInt16()));
      break;
    case kSpecular.factor:
      m_specular.setFactor(clampFactor(pFiler->rdDouble()));
      break;
    case kSpecular.value:
      colorValue(m_specular);
      break;
    default:
      break;
    }
  });
  // Catches a point cut off at the end of the data, where no further group arrives to trigger the
  // check inside the loop.
  if (in && pointY)
    in->failHere(OdString(L"group ") + OdString(std::to_string(pointY)) + L" expected after group " +
                 OdString(std::to_string(pointY - 10)));
  m_fileGroups = oddbdxf::captureSince(pFiler, start);
  // Whole numbers written as reals go back as integers.
  if (m_fileGroups) {
    for (auto& g : m_fileGroups->groups)
      oddxf::checkRawValue(g.first, g.second);
  }
  // Fields and kept groups agree at this point, so the material can be written back from the
  // groups until a setter is called.
  m_changed = false;
  return eOk;
}

// There are three ways out: an unchanged material repeats its file groups, a changed one that came
// from a file is merged into those groups, and a material without kept groups, or one going to
// another kind of filer, is written from its fields alone.
void OdDbMaterial::dxfOutFields(OdDbDxfFiler* pFiler) const
{
  OdDbObject::dxfOutFields(pFiler);
  if (!m_changed && oddbdxf::writeFileGroups(pFiler, m_fileGroups.get()))
    return;
  auto writeValue = [&](const ColorCodes& codes, const OdGiMaterialColor& c) {
    pFiler->wrInt32(codes.value, static_cast<OdInt32>(c.color().color()));
  };
  oddxf::OutFiler* out = dynamic_cast<oddxf::OutFiler*>(pFiler);
  if (out && m_fileGroups) {
    // A changed material of a file: its groups in their order, the fields of this class put in.
    const auto& groups = m_fileGroups->groups;
    // Tells whether the file had a group of this code, so that a colour value is neither lost nor
    // written twice.
    auto has = [&](int code) {
      return std::any_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == code; });
    };
    bool afterGloss = false;
    auto colorGroup = [&](int code, const ColorCodes& codes, const OdGiMaterialColor& c) {
      if (code == codes.method) {
        pFiler->wrInt16(code, static_cast<OdInt16>(c.method()));
      } else if (code == codes.factor) {
        pFiler->wrDouble(code, c.factor());
        // A colour switched to override may come from a file that had no value group for it. With
        // groups 70 and 40 but no 90, the value is added right after 40; if 90 is present, it is
        // written when the loop reaches it.
        if (!has(codes.value) && c.method() == OdGiMaterialColor::kOverride)
          writeValue(codes, c);
      } else {
        writeValue(codes, c);
      }
    };
    for (const auto& g : groups) {
      const int code = g.first;
      if (code == 1) {
        pFiler->wrString(1, m_name);
      } else if (code == 2) {
        pFiler->wrString(2, m_description);
      } else if (code == kAmbient.method || code == kAmbient.factor || code == kAmbient.value) {
        colorGroup(code, kAmbient, m_ambient);
      } else if (code == kDiffuse.method || code == kDiffuse.factor || code == kDiffuse.value) {
        colorGroup(code, kDiffuse, m_diffuse);
      } else if (code == kGloss) {
        pFiler->wrDouble(kGloss, m_gloss);
        afterGloss = true;
        // Skips the reset at the end of the loop, so that the flag is still set for the group that
        // follows the gloss.
        continue;
      } else if ((code == kSpecular.method && afterGloss) || code == 76) {
        pFiler->wrInt16(code, static_cast<OdInt16>(m_specular.method()));
      } else if (code == kSpecular.factor || code == kSpecular.value) {
        colorGroup(code, kSpecular, m_specular);
      } else {
        // Groups this class has no field for go out as they were read, including a 73 that does
        // not directly follow the gloss.
        out->wrRawText(code, g.second, false);
      }
      afterGloss = false;
    }
    return;
  }
  pFiler->wrSubclassMarker(L"AcDbMaterial");
  pFiler->wrString(1, m_name);
  pFiler->wrString(2, m_description);
  for (const auto& [codes, c] : {std::pair{kAmbient, &m_ambient}, std::pair{kDiffuse, &m_diffuse}}) {
    pFiler->wrInt16(codes.method, static_cast<OdInt16>(c->method()));
    pFiler->wrDouble(codes.factor, c->factor());
    // The value group is written for an override only, so an inherited ambient colour gives 70 and
    // 40 without 90.
    if (c->method() == OdGiMaterialColor::kOverride)
      writeValue(codes, *c);
  }
  // Gloss and specular method must stay next to each other in this order, because dxfInFields
  // takes 73 as the specular method only directly after 44.
  pFiler->wrDouble(kGloss, m_gloss);
  pFiler->wrInt16(kSpecular.method, static_cast<OdInt16>(m_specular.method()));
  pFiler->wrDouble(kSpecular.factor, m_specular.factor());
  if (m_specular.method() == OdGiMaterialColor::kOverride)
    writeValue(kSpecular, m_specular);
}
