// The material renderer of every OpenGL renderer over the core-profile device on an X server:
// the colour a material colour gives, and what Render hands the function object (material
// colours, shininess, whether vertex colours light) as traits change.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "../core/colourmanager.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLine.h"
#include "DbMaterial.h"
#include "Gi/GiPalette.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglmaterialrenderer.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglrenderer.h"
#include "cvyviewdrawinfo.h"
#include "support/sdk/dbtestsupport.h"
#include "gl/gltest.h"

namespace noru::test::render
{
namespace
{
using Rgba = std::array<float, 4>;

// What the function object held when told that the material traits changed.
struct MaterialCall
{
  bool colorMaterial = false;
  float shininess = 0.0f;
  Rgba ambient{}, diffuse{}, specular{};
};

// The core-profile function object, recording the material calls.
class RecordingGL : public CVyGLImplCoreProfile
{
public:
  using CVyGLImplCoreProfile::CVyGLImplCoreProfile;
  void SetColorMaterial(bool on) override
  {
    colorMaterialCalls.push_back(on);
    CVyGLImplCoreProfile::SetColorMaterial(on);
  }
  // Copies the traits before passing the call on, so a record holds what the material renderer had
  // set at that moment. The arrays are copied by value because a later change overwrites m_traits,
  // while the tests compare the records afterwards.
  void OnMaterialTraitsUpdated() override
  {
    MaterialCall c;
    c.colorMaterial = !IsMaterialColorsInUse();
    c.shininess = m_traits.m_shininess;
    std::copy(m_traits.m_materialAmbient, m_traits.m_materialAmbient + 4, c.ambient.begin());
    std::copy(m_traits.m_materialDiffuse, m_traits.m_materialDiffuse + 4, c.diffuse.begin());
    std::copy(m_traits.m_materialSpecular, m_traits.m_materialSpecular + 4, c.specular.begin());
    updates.push_back(c);
    CVyGLImplCoreProfile::OnMaterialTraitsUpdated();
  }
  void Clear()
  {
    colorMaterialCalls.clear();
    updates.clear();
  }
  std::vector<bool> colorMaterialCalls;
  std::vector<MaterialCall> updates;
};

// Puts the recording object in place of the usual function object: CreateGLAPI is virtual, so
// material calls that the renderer makes through this context land in RecordingGL.
class RecordingContext : public CVyGLPlatformContextImpl
{
public:
  using CVyGLPlatformContextImpl::CVyGLPlatformContextImpl;

protected:
  std::shared_ptr<CVyGL> CreateGLAPI() override
  {
    CVyGLPlatformContextImpl::CreateGLAPI(); // checks and sets up the core functions
    // The object returned by the base call is dropped. The recording one is built over the core
    // functions which that call set up, so the two steps cannot be swapped.
    return std::make_shared<RecordingGL>(this, GetCoreFunctions());
  }
};

class GLMaterial : public GLContextTest
{
protected:
  // The database fixture's drawings, of which the tests make their materials.
  struct Drawings : DbTest
  {
    using DbTest::newDrawing;
    using DbTest::SetUpTestSuite;
    using DbTest::TearDownTestSuite;
  };
  static void SetUpTestSuite() { Drawings::SetUpTestSuite(); }
  static void TearDownTestSuite() { Drawings::TearDownTestSuite(); }
  static OdDbDatabasePtr newDrawing() { return Drawings::newDrawing(); }
  QSurfaceFormat Format() const override { return CoreFormat(); }

  // Builds from the bottom up: shader factory, platform context, renderer, an open pass, then a
  // drawing. Without a context it returns early and leaves the pointers null, which TearDown
  // allows for.
  void SetUp() override
  {
    GLContextTest::SetUp();
    if (!HasContext())
      return;
    CVyGLImplCoreProfile::SetShaderManagerFactory(&makeColourManager);
    m_platform = std::make_unique<RecordingContext>(&m_context);
    // A borrowed pointer that does not keep the object alive. A null result of the cast would mean
    // that the context handed out something other than a RecordingGL.
    m_gl = dynamic_cast<RecordingGL*>(m_platform->GetGLAPIptr().get());
    ASSERT_TRUE(m_gl);
    m_renderer.reset(m_platform->CreateGLRenderer(false));
    ASSERT_TRUE(m_renderer);
    CVyViewDrawInfo info;
    info.InitializeOutputSize(16, 16);
    info.m_fieldWidth = info.m_fieldHeight = 2.0;
    // A colour table of the pass whose entry 3 is not the standard green.
    const ODCOLORREF* standard = odcmAcadPalette(0);
    info.m_palette.assign(standard, standard + 256);
    // Packed colours carry red in the low byte, so this entry is red 0x30, green 0x20, blue 0x10.
    // Index 3 giving these values shows that the pass's table was read and not the standard one.
    info.m_palette[3] = 0x00102030u;
    m_renderer->BeginUpdate(info);
    m_db = newDrawing();
  }

  // Undoes SetUp in reverse: the renderer ends its pass and goes while the platform context it was
  // made from still exists, and the base fixture tears down last. The factory is static state, so
  // it is cleared even when no context was created.
  void TearDown() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    if (m_renderer) {
      m_renderer->EndUpdate();
      m_renderer.reset();
    }
    m_db.release();
    if (m_platform && QOpenGLContext::currentContext() == &m_context)
      m_platform.reset();
    GLContextTest::TearDown();
  }

  // Stores a new material under the name in the drawing's ACAD_MATERIAL dictionary, making that
  // dictionary first if the drawing has none, and returns the id that Render takes. The gloss is
  // set together with the specular colour; the tests expect a shininess of gloss times 128.
  OdDbObjectId addMaterial(const OdString& name, const OdGiMaterialColor& ambient,
                           const OdGiMaterialColor& diffuse, const OdGiMaterialColor& specular, double gloss)
  {
    OdDbDictionaryPtr nod = m_db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId dictId = nod->getAt(L"ACAD_MATERIAL");
    if (dictId.isNull())
      dictId = nod->setAt(L"ACAD_MATERIAL", OdDbDictionary::createObject());
    OdDbDictionaryPtr dict = dictId.safeOpenObject(OdDb::kForWrite);
    OdDbMaterialPtr m = OdDbMaterial::createObject();
    m->setName(name);
    m->setAmbient(ambient);
    m->setDiffuse(diffuse);
    m->setSpecular(specular, gloss);
    return dict->setAt(name, m);
  }

  static OdGiMaterialColor trueColor(OdUInt8 r, OdUInt8 g, OdUInt8 b, double factor = 1.0)
  {
    return OdGiMaterialColor(OdGiMaterialColor::kOverride, factor, OdCmEntityColor(r, g, b));
  }

  // The tolerance covers expected values written to four decimals: 0x20 / 255 * 0.5 is 0.062745
  // and the tables say 0.0627.
  static void expectNear(const Rgba& got, const Rgba& want, const char* what)
  {
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(got[i], want[i], 1e-4) << what << " component " << i;
  }

  std::unique_ptr<RecordingContext> m_platform;
  RecordingGL* m_gl = nullptr;
  std::unique_ptr<CVyGLCommonRenderer> m_renderer;
  OdDbDatabasePtr m_db;
};

TEST_F(GLMaterial, TheColourRuleTakesOverridesFromTheMaterialAndTheGivenColourOtherwise)
{
  CVyGLMaterialRenderer& materials = *m_renderer->GetMaterialRenderer();
  OdCmEntityColor aci;
  aci.setColorIndex(3);
  const OdGiMaterialColor layerColour(OdGiMaterialColor::kOverride, 1.0,
                                      OdCmEntityColor(OdCmEntityColor::kByLayer));
  // Carries a colour of its own, (1, 2, 3), which must not show: the result has to be the given
  // 0x80C0FFEE with its alpha of 0x80 intact.
  const OdGiMaterialColor inherited(OdGiMaterialColor::kInherit, 1.0, OdCmEntityColor(1, 2, 3));
  struct Case
  {
    const char* what;
    OdGiMaterialColor colour;
    uint32_t want;
  } cases[] = {
    {"override with ACI: the pass's table entry, opaque",
     OdGiMaterialColor(OdGiMaterialColor::kOverride, 1.0, aci), 0xFF102030u},
    {"override with true colour: red low, opaque", trueColor(0x20, 0x40, 0x60), 0xFF604020u},
    {"override by another method: opaque red", layerColour, 0xFF0000FFu},
    {"not an override: the given colour", inherited, 0x80C0FFEEu},
  };
  for (const Case& c : cases)
    EXPECT_EQ(materials.GetRealColor(c.colour, 0x80C0FFEEu), c.want) << c.what;
}

TEST_F(GLMaterial, RenderHandsTheMaterialOnceAndTheVertexColoursWithoutOne)
{
  CVyGLMaterialRenderer& materials = *m_renderer->GetMaterialRenderer();
  OdCmEntityColor aci;
  aci.setColorIndex(3);
  // Ambient goes through the pass's table: index 3 is (0x30, 0x20, 0x10), halved by the factor.
  // The specular colour (9, 9, 9) must have no effect, since the expected specular is the factor
  // 0.25 in red, green and blue.
  const OdDbObjectId brick = addMaterial(
    L"Brick", OdGiMaterialColor(OdGiMaterialColor::kOverride, 0.5, aci), trueColor(0x20, 0x40, 0x60, 0.5),
    OdGiMaterialColor(OdGiMaterialColor::kOverride, 0.25, OdCmEntityColor(9, 9, 9)), 0.5);
  const OdDbObjectId plain =
    addMaterial(L"Plain", OdGiMaterialColor(), OdGiMaterialColor(), OdGiMaterialColor(), 0.75);
  // A valid id of an existing object that is a block table record, so Render has to look at the
  // object's type and not merely at whether the id is null.
  OdDbObjectId notAMaterial = m_db->getModelSpaceId();

  struct Case
  {
    const char* what;
    OdDbObjectId id;
    // Packed with alpha on top: 0x80FF8000 splits into red 0, green 0x80, blue 0xFF and alpha
    // 0x80, so the inherited colours become (0, 0.502, 1, 0.502).
    uint32_t colour;
    bool materialColours; // SetColorMaterial(false) and the material's colours
    MaterialCall want;
  };
  const float f = 0.25f;
  const Case cases[] = {
    {"a material: its colours, specular (f,f,f,1), shininess gloss x 128",
     brick,
     0xFF0000FFu,
     true,
     {false,
      64.0f,
      {0x30 / 255.0f * 0.5f, 0x20 / 255.0f * 0.5f, 0x10 / 255.0f * 0.5f, 1.0f},
      {0.0627f, 0.1255f, 0.1882f, 1.0f},
      {f, f, f, 1.0f}}},
    {"inherited colours: the given colour scaled",
     plain,
     0x80FF8000u,
     true,
     {false,
      96.0f,
      {0.0f, 0x80 / 255.0f, 1.0f, 0x80 / 255.0f},
      {0.0f, 0x80 / 255.0f, 1.0f, 0x80 / 255.0f},
      {1, 1, 1, 1}}},
    {"an id that is no material: vertex colours, 50, (1,1,1,1)",
     notAMaterial,
     0xFF00FF00u,
     false,
     {true, 50.0f, {}, {}, {1, 1, 1, 1}}},
    {"no material: vertex colours, 50, (1,1,1,1)",
     OdDbObjectId(),
     0xFF00FF00u,
     false,
     {true, 50.0f, {}, {}, {1, 1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // From a pass's start, as each update begins.
    materials.Render(OdDbObjectId(), 0);
    // Drops what the resetting Render recorded, so the counts below belong to the call under test
    // alone.
    m_gl->Clear();
    materials.Render(c.id, c.colour);
    ASSERT_EQ(m_gl->colorMaterialCalls.size(), 1u);
    EXPECT_EQ(m_gl->colorMaterialCalls[0], !c.materialColours);
    ASSERT_EQ(m_gl->updates.size(), 1u);
    const MaterialCall& got = m_gl->updates[0];
    EXPECT_EQ(got.colorMaterial, c.want.colorMaterial);
    EXPECT_FLOAT_EQ(got.shininess, c.want.shininess);
    expectNear(got.specular, c.want.specular, "specular");
    if (c.materialColours) {
      expectNear(got.ambient, c.want.ambient, "ambient");
      expectNear(got.diffuse, c.want.diffuse, "diffuse");
    }
    // The same material and colour again only say that the material traits are up to date.
    m_gl->Clear();
    materials.Render(c.id, c.colour);
    // A repeated material must not switch the colour source again, while a repeated vertex-colour
    // case may. Either way exactly one update is expected.
    EXPECT_TRUE(m_gl->colorMaterialCalls.empty() || !c.materialColours);
    ASSERT_EQ(m_gl->updates.size(), 1u);
    if (c.materialColours) {
      EXPECT_TRUE(m_gl->colorMaterialCalls.empty());
      expectNear(m_gl->updates[0].diffuse, c.want.diffuse, "diffuse kept");
    }
  }
}

// Follows the path of a drawn entity: SetFromEntity loads its traits into the calculator,
// OnTraitsModified passes the change on, and the material call arrives at the function object. The
// last update is examined because the test allows more than one.
TEST_F(GLMaterial, ATraitsChangeRendersTheEntitysMaterial)
{
  const OdDbObjectId brick =
    addMaterial(L"Brick", OdGiMaterialColor(), trueColor(0x20, 0x40, 0x60, 0.5), OdGiMaterialColor(), 0.5);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(1, 0, 0));
  line->setMaterial(brick);
  OdDbBlockTableRecordPtr ms = m_db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  ms->appendOdDbEntity(line);
  m_renderer->GetVyGsTraitsCalculator().SetFromEntity(line);
  m_gl->Clear();
  m_renderer->OnTraitsModified();
  ASSERT_FALSE(m_gl->updates.empty());
  EXPECT_FALSE(m_gl->updates.back().colorMaterial);
  expectNear(m_gl->updates.back().diffuse, {0.0627f, 0.1255f, 0.1882f, 1.0f}, "diffuse");
  // The next entity without a material lights by its vertex colours again.
  m_renderer->GetVyGsTraitsCalculator().SetFromEntity(nullptr);
  m_gl->Clear();
  m_renderer->OnTraitsModified();
  ASSERT_FALSE(m_gl->updates.empty());
  EXPECT_TRUE(m_gl->updates.back().colorMaterial);
}
} // namespace
} // namespace noru::test::render
