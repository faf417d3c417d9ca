// Line-typed lines of the shader-based layers: the fragment text generated per linetype, the core-profile linetype programs
// linked on the driver, a dashed line drawn through the core device, and the dropping of
// programs when a linetype changes.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "DbLinetypeTable.h"
#include "DbLinetypeTableRecord.h"
#include "cvygllinetypecache.h"
#include "cvygllinetypecachecore.h"
#include "cvygllinetypecoords.h"
#include "cvygllinetypeprogramscore.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglshadermanagercoreprofile.h"
#include "cvygstraitscalculator.h"
#include "cvyindexedvertexdata.h"
#include "cvyviewdrawinfo.h"
#include "gl/linetypetestdata.h"
#include "support/sdk/dbtestsupport.h"
#include "vyglprogrambinarycache.h"
#include "gl/gltest.h"

namespace
{
using noru::test::render::Data;
using noru::test::render::Params;

// Checks linetype drawing from generated text down to pixels. The fixture pairs a fresh drawing,
// which supplies linetype records, with a GL platform whose cache turns those records into
// programs and whose manager keeps the programs by key. Tests that need GL call StartGL first and
// skip when it returns false; those that paint then go through BeginPainting, draw in green on
// black and read back before EndPainting. The target is square with this side, so the 2 units of
// normalized device coordinates span 64 pixels and one pixel is 1/32 unit.
constexpr int kSize = 64;

// A database with linetypes, and a core-profile context with the core shader manager.
class LineTypes : public noru::test::GLContextTest
{
protected:
  // The database fixture's drawings, which hold the tests' linetypes.
  struct Drawings : noru::test::DbTest
  {
    using DbTest::newDrawing;
    using DbTest::SetUpTestSuite;
    using DbTest::TearDownTestSuite;
  };
  // The suite hooks are forwarded by hand because the fixture derives from the GL test class; the
  // database side is borrowed through Drawings, whose using declarations make the members
  // reachable from here.
  static void SetUpTestSuite() { Drawings::SetUpTestSuite(); }
  static void TearDownTestSuite() { Drawings::TearDownTestSuite(); }
  static OdDbDatabasePtr newDrawing() { return Drawings::newDrawing(); }
  QSurfaceFormat Format() const override { return CoreFormat(); }

  // The base class goes first because it decides whether there is a context. Without one no
  // drawing is made, so db and both linetype ids stay null.
  void SetUp() override
  {
    GLContextTest::SetUp();
    if (!HasContext())
      return;
    db = newDrawing();
    dashDot = AddLinetype(L"DASHDOT2", {0.5, -0.25, 0.0, -0.25});
    dashed = AddLinetype(L"HALVES", {0.25, -0.25});
  }

  // The order matters: the platform goes while the base class still holds the context, and the
  // base class's TearDown comes last. The factory is reset because it is static and would
  // otherwise carry over into later tests. The buffers are deleted only if this context is
  // current, since GL deletes names in whichever context is current.
  void TearDown() override
  {
    cache = nullptr;
    m_platform.reset();
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    VyGLProgramBinaryCache::Clear();
    if (m_fbo && QOpenGLContext::currentContext() == &m_context) {
      m_context.functions()->glDeleteFramebuffers(1, &m_fbo);
      m_context.functions()->glDeleteRenderbuffers(1, &m_colour);
    }
    GLContextTest::TearDown();
  }

  // Adds a linetype to the drawing's table and returns its id. A positive entry is a dash, a
  // negative one a gap and zero a dot. The number of dashes is set before the lengths so that each
  // index exists when it is written. The pattern length is the sum of the absolute values: 0.5,
  // -0.25, 0, -0.25 gives 0.5 + 0.25 + 0 + 0.25 = 1.0. An empty list gives a pattern of length 0.
  OdDbObjectId AddLinetype(const OdString& name, const std::vector<double>& dashes)
  {
    OdDbSymbolTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr linetype = OdDbLinetypeTableRecord::createObject();
    linetype->setName(name);
    linetype->setNumDashes(static_cast<int>(dashes.size()));
    double length = 0.0;
    for (size_t i = 0; i < dashes.size(); ++i) {
      linetype->setDashLengthAt(static_cast<int>(i), dashes[i]);
      length += std::fabs(dashes[i]);
    }
    linetype->setPatternLength(length);
    return table->add(linetype);
  }

  // False (the test skips) without the fixture's context or the core profile's pieces.
  bool StartGL()
  {
    if (!HasContext())
      return false;
    VyGLProgramBinaryCache::Clear();
    // The factory must be in place before the platform is built, because the manager is taken from
    // that platform's GL object just below. If the object or manager is of another class, the cast
    // gives null and the function returns false.
    CVyGLImplCoreProfile::SetShaderManagerFactory(&CVyGLShaderManagerCoreProfile::Create);
    m_platform = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
    gl = dynamic_cast<CVyGLImplCoreProfile*>(&m_platform->GetGLAPI());
    manager = gl ? dynamic_cast<CVyGLShaderManagerCoreProfile*>(gl->GetShaderManager()) : nullptr;
    cache = gl ? gl->GetLineTypeCache() : nullptr;
    auto* core = m_platform->GetCoreFunctions();
    // Drawing goes to a renderbuffer of fixed size and format, so the pixel counts do not depend
    // on the surface behind the context. There is a colour attachment only, no depth.
    core->glGenFramebuffers(1, &m_fbo);
    core->glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    core->glGenRenderbuffers(1, &m_colour);
    core->glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
    core->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
    core->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    core->glViewport(0, 0, kSize, kSize);
    return gl && manager && cache;
  }

  struct Row
  {
    // A line of 2 units with a pattern of 0.5 has four patterns of 16 pixels, 8 lit and 8 dark
    // each. Ideally that gives lit = 32 and changes = 7, as eight stretches have seven borders
    // between them.
    int lit = 0;
    int changes = 0;
  };
  // The green pixels of the middle row and how often lit and dark alternate along it.
  Row MiddleRow()
  {
    std::vector<unsigned char> row(kSize * 4);
    m_platform->GetCoreFunctions()->glReadPixels(0, kSize / 2, kSize, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                                 row.data());
    Row result;
    for (int x = 0; x < kSize; ++x) {
      // Each pixel takes four bytes and the second is green, so the threshold of 128 parts the
      // drawn colour from the black background.
      const bool on = row[x * 4 + 1] > 128;
      result.lit += on ? 1 : 0;
      if (x > 0 && on != (row[(x - 1) * 4 + 1] > 128))
        ++result.changes;
    }
    return result;
  }

  void BeginPainting()
  {
    // The painting gets a pointer to info, which is a member so that it lives on after this
    // function returns. With null matrices the tests give their vertices directly in normalized
    // device coordinates.
    info.m_hardware = true;
    gl->BeginPainting(&info);
    gl->ClearBackground(0xFF000000u);
    gl->SetProjectionMatrix(nullptr);
    gl->SetModelViewMatrix(nullptr);
  }

  CVyGsTraitsCalculator TraitsOf(const OdDbObjectId& linetype)
  {
    // Only the linetype is set; everything else keeps the defaults of Traits.
    CVyGsTraitsCalculator traits;
    CVyGsTraitsCalculator::Traits t;
    t.linetypeId = linetype;
    traits.SetTraits(t);
    return traits;
  }

  OdDbDatabasePtr db;
  OdDbObjectId dashDot, dashed;
  CVyViewDrawInfo info;
  // These three are plain pointers into what m_platform hands out. StartGL fills them, and they
  // must not be used after m_platform is reset.
  CVyGLImplCoreProfile* gl = nullptr;
  CVyGLShaderManagerCoreProfile* manager = nullptr;
  CVyGLLineTypeCache* cache = nullptr;
  std::unique_ptr<CVyGLPlatformContextImpl> m_platform;
  // Zero means StartGL never made the buffers, and TearDown then has nothing to delete.
  GLuint m_fbo = 0;
  GLuint m_colour = 0;
};

TEST_F(LineTypes, TheFragmentTextHasOneLineForADashOneForADotAndNoneForSpaces)
{
  // Composing the text needs no GL object, so the cache is built with null and this test does not
  // call StartGL.
  CVyGLLineTypeCacheCore texts(nullptr);
  CVyGsTraitsCalculator traits = TraitsOf(dashDot);
  const LTRecord* record = texts.GetLTRecord(traits, CVyLineTypeTraitsInfo{});
  ASSERT_NE(record, nullptr);
  EXPECT_DOUBLE_EQ(record->m_dashPatternLength, 1.0);

  const std::string plainHead =
    "void main()\n{\n    float v = mod( fPatternCoord, 1.0 );\n"
    "    float d = halfScaledPixelSize;\n    float dDash = 0.0;\n    float res = 0.0;\n";
  // With lengths 0.5, -0.25, 0, -0.25 the dash covers 0 to 0.5, the gap moves the position to
  // 0.75, and the dot there becomes a window of d to either side, since a dot of zero length would
  // light nothing. The last gap adds no line.
  EXPECT_EQ(texts.GetFragmentShaderCode(*record, nullptr),
            texts.commonHead() + plainHead +
              "    res += step( 0.000000 - dDash, v) * step(v, 0.500000 + dDash );\n"
              "    res += step(0.750000 - d, v) * step(v, 0.750000 + d);\n" +
              texts.commonEnd());

  const std::string rounded = texts.GetFragmentShaderCodeRounded(*record, nullptr);
  // A rounded dash takes three terms: a circle test around its start at 0, another around its end
  // at 0.5, and the straight part between them. The dot at 0.75 is a single circle.
  const std::string body = "    tmp = vec2( dist(v, 0.000000) * patternCoeff, roundParam.y);\n"
                           "    res += step( dot(tmp, tmp), 1.0001 );\n"
                           "    tmp = vec2( dist(v, 0.500000) * patternCoeff, roundParam.y);\n"
                           "    res += step( dot(tmp, tmp), 1.0001 );\n"
                           "    res += step( 0.000000, v) * step(v, 0.500000);\n"
                           "    tmp = vec2( dist(v, 0.750000) * patternCoeff, roundParam.y);\n"
                           "    res += step( dot(tmp, tmp), 1.0001 );\n";
  // The sizes are unsigned, so a text shorter than the expected tail would make the subtraction
  // below wrap round; the assertion stops the test before that.
  ASSERT_GE(rounded.size(), body.size() + texts.commonEnd().size());
  EXPECT_EQ(rounded.substr(rounded.size() - body.size() - texts.commonEnd().size()),
            body + texts.commonEnd());
  // Searching from the end shows that the texture check stands directly before the dash terms,
  // with nothing in between.
  EXPECT_EQ(rounded.rfind(texts.roundedTextureCheck()),
            rounded.size() - body.size() - texts.commonEnd().size() - texts.roundedTextureCheck().size());
  // GLSL wants the version directive ahead of all other code, so it has to be found at position 0.
  EXPECT_EQ(rounded.find("#version 330\n"), 0u);

  // A linetype that cannot be read gives an empty body, not a broken text.
  LTRecord unreadable;
  unreadable.m_dashPatternLength = 1.0;
  EXPECT_EQ(texts.GetFragmentShaderCode(unreadable, nullptr),
            texts.commonHead() + plainHead + texts.commonEnd());
}

TEST_F(LineTypes, EveryLinetypeProgramLinks)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  CVyGsTraitsCalculator traits = TraitsOf(dashDot);
  const LTRecord* record = cache->GetLTRecord(traits, CVyLineTypeTraitsInfo{});
  ASSERT_NE(record, nullptr);
  struct Case
  {
    bool pline, hl, wide;
    const std::type_info& type;
  };
  // Each row is a key and the class it must lead to. Width alone moves a plain line or a polyline
  // to another class, while the hl key is tried only together with wide.
  const Case cases[] = {
    {false, false, false, typeid(CVyGLLinearLineTypeProgramCore)},
    {true, false, false, typeid(CVyGLPLineTypeProgramCore)},
    {false, false, true, typeid(CVyGL_LT_LW_Program)},
    {true, false, true, typeid(CVyGL_PLT_LW_Program)},
    {false, true, true, typeid(CVyGL_WidePL_HL_Program)},
  };
  for (const Case& c : cases) {
    const LTKeyGL key{LTKey{dashDot, c.pline, c.hl}, c.wide};
    CVyGLShaderProgramCommon* program = cache->CreateProgram(gl, key, *record);
    ASSERT_NE(program, nullptr);
    // Compares the class of the object itself, not of the pointer. The null assertion above has to
    // come first, because typeid on a dereferenced null pointer throws.
    EXPECT_EQ(typeid(*program), c.type);
    EXPECT_TRUE(program->isLinked()) << c.type.name() << ": " << program->getErrorMsg();
    EXPECT_EQ(manager->GetLineTypeProgram(key), program) << "the manager keeps it under its key";
    EXPECT_EQ(program->GetAttribInfo("LtpPlnGen").has_value(), c.pline || c.hl)
      << "only the programs with coordinates per vertex take them";
  }
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(manager->Errors().empty()) << manager->Errors().front();
}

// Follows one whole draw in the order the cache is used here: start, ask whether vertices need
// extra data, set the vertices, add the pattern data, draw, end.
TEST_F(LineTypes, ADashedLineDrawsDashesAndGaps)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  BeginPainting();

  // Without a renderer the pattern comes with the vertices; 2 units of a pattern of 0.5.
  CVyGsTraitsCalculator traits = TraitsOf(dashed);
  CVyLineTypeTraitsInfo lineInfo;
  ASSERT_TRUE(cache->StartLinetypedDraw(traits, lineInfo, 1.0));
  ASSERT_TRUE(cache->IsStarted());
  // At y = 0.01 the line lies at pixel height 1.01 * 32 = 32.32, inside row 32, which MiddleRow
  // reads. At y = 0 it would fall on the border between rows 31 and 32.
  const CVyIndexedVertexData data =
    Data(CVyIndexedVertexData::kLines, {{-1.0, 0.01, 0}, {1.0, 0.01, 0}}, {0, 1});
  ASSERT_TRUE(cache->NeedGenerateAdditionalVertexData(data, true));
  gl->SetColor(0xFF00FF00u);
  gl->SetVertexArray(data.GetPoints(), 2);
  ASSERT_TRUE(cache->SetAdditionalData(data, true));
  gl->DrawArray(GL_LINES, 2, 0);
  gl->DisableArrays();
  cache->EndLinetypedDraw();

  const Row row = MiddleRow();
  gl->EndPainting();
  // The ideal is 32 lit pixels; 26 to 38 are accepted because the ends of dashes may round either
  // way.
  EXPECT_GE(row.lit, kSize / 2 - 6) << "half the line is dashes";
  EXPECT_LE(row.lit, kSize / 2 + 6) << "half the line is gaps";
  EXPECT_GE(row.changes, 6) << "four patterns: dashes and gaps alternate";
  EXPECT_FALSE(cache->IsStarted());
}

TEST_F(LineTypes, ThePatternLaidOnTheGraphicsCardDrawsDashesThinAndWide)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  const LTRecord* record = cache->GetLTRecord(TraitsOf(dashed), CVyLineTypeTraitsInfo{});
  ASSERT_NE(record, nullptr);
  // The two widths fall on either side of the 1.5 limit, so the first pass makes the thin program
  // and the second the wide one. Here the program is created and started directly, without
  // StartLinetypedDraw or additional vertex data.
  for (const float width : {1.0f, 5.0f}) {
    SCOPED_TRACE(width);
    BeginPainting();
    gl->Traits().m_lineWidth = width;
    gl->SetDrawModeLineTyped(true, Params(0.5f, 0.25f));
    CVyGLShaderProgramCommon* program =
      cache->CreateProgram(gl, LTKeyGL{LTKey{dashed, false, false}, width > 1.5f}, *record);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->isLinked()) << program->getErrorMsg();
    ASSERT_TRUE(manager->StartProgram(gl, program));
    const OdGePoint3d line[2] = {{-1.0, 0.01, 0}, {1.0, 0.01, 0}};
    gl->SetColor(0xFF00FF00u);
    gl->SetVertexArray(line, 2);
    gl->DrawArray(GL_LINES, 2, 0);
    gl->DisableArrays();
    const Row row = MiddleRow();
    // The same GL object serves the next pass, so line-typed mode is switched off before the
    // painting ends.
    gl->SetDrawModeLineTyped(false, CVyLineTypeParams());
    gl->EndPainting();
    EXPECT_GE(row.lit, kSize / 2 - 8) << "half the line is dashes";
    EXPECT_LE(row.lit, kSize / 2 + 8) << "half the line is gaps";
    EXPECT_GE(row.changes, 6) << "four patterns: dashes and gaps alternate";
  }
}

TEST_F(LineTypes, LinetypesWithNothingToLayDrawSolid)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  const struct
  {
    const wchar_t* name;
    std::vector<double> dashes;
  } cases[] = {{L"GAPSONLY", {-0.5, -0.25}}, {L"DOTSONLY", {0.0, 0.0}}, {L"NODASHES", {}}};
  // None of the three has a dash of positive length: one has only gaps, one has a pattern of
  // length 0 and one has no entries. A refused start leaves nothing started, so no
  // EndLinetypedDraw follows.
  for (const auto& c : cases) {
    const OdDbObjectId id = AddLinetype(c.name, c.dashes);
    EXPECT_FALSE(cache->StartLinetypedDraw(TraitsOf(id), CVyLineTypeTraitsInfo{}, 1.0)) << c.name;
    EXPECT_FALSE(cache->IsStarted()) << c.name;
    CVyLineTypeParams params;
    gl->GetDrawModeLineTyped(params);
    EXPECT_FALSE(params.m_lineTyped) << c.name << ": the lines that follow draw plain";
  }
}

TEST_F(LineTypes, ProgramsOfADroppedLinetypeGoAtTheNextDrawStart)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  CVyGsTraitsCalculator traits = TraitsOf(dashDot);
  CVyLineTypeTraitsInfo lineInfo;
  lineInfo.pline = 1;
  ASSERT_TRUE(cache->StartLinetypedDraw(traits, lineInfo, 1.0));
  const LTRecord* record = cache->FindLTRecord(LTKey{dashDot, true, false});
  ASSERT_NE(record, nullptr);
  // The start above made the thin polyline program; this adds the wide one for the same linetype,
  // which gives the count of 2 below.
  ASSERT_NE(cache->CreateProgram(gl, LTKeyGL{LTKey{dashDot, true, false}, true}, *record), nullptr);
  cache->EndLinetypedDraw();
  EXPECT_EQ(manager->LineTypeProgramCount(), 2u);

  // Nothing was drawn with this linetype, so it has no record and no drop is queued.
  cache->DropCacheFor(dashed);
  EXPECT_EQ(cache->GetPendingDrops(), 0u) << "a linetype without records changes nothing";
  cache->DropCacheFor(dashDot);
  EXPECT_EQ(cache->GetPendingDrops(), 1u);
  EXPECT_EQ(cache->FindLTRecord(LTKey{dashDot, true, false}), nullptr) << "the record goes at once";
  EXPECT_EQ(manager->LineTypeProgramCount(), 2u) << "the programs wait for a current context";

  // A width of 1 makes the restart ask for the thin program. It carries out the queued drop of
  // both programs first and then makes one, so the count ends at 1 and not 2 or 3.
  gl->Traits().m_lineWidth = 1.0f;
  ASSERT_TRUE(cache->StartLinetypedDraw(traits, lineInfo, 1.0));
  EXPECT_EQ(cache->GetPendingDrops(), 0u);
  EXPECT_EQ(manager->LineTypeProgramCount(), 1u) << "both widths went; the thin one is made again";
  cache->EndLinetypedDraw();
}

TEST_F(LineTypes, AProgramIsLookedUpByTheKeyGivenAndAMissDrawsWithout)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  EXPECT_EQ(cache->GetRightShader(LTKey{dashDot, true, false}), nullptr) << "line-typed mode is off";
  EXPECT_EQ(manager->LineTypeProgramCount(), 0u);

  gl->SetDrawModeLineTyped(true, Params(1, 0.5f));
  EXPECT_EQ(cache->GetRightShader(LTKey{db->getLayerZeroId(), true, false}), nullptr)
    << "an id that is no linetype gives no program and no exception";
  CVyGLShaderProgramCommon* thin = cache->GetRightShader(LTKey{dashDot, true, false});
  ASSERT_NE(thin, nullptr) << "the record of the given key is made from the drawing";
  // The limit itself counts as thin: 1.5 must return the very same program, and only a width above
  // it, such as 1.5001, leads to the wide class.
  gl->Traits().m_lineWidth = 1.5f;
  EXPECT_EQ(cache->GetRightShader(LTKey{dashDot, true, false}), thin) << "1.5 is not wide";
  gl->Traits().m_lineWidth = 1.5001f;
  CVyGLShaderProgramCommon* wide = cache->GetRightShader(LTKey{dashDot, true, false});
  EXPECT_NE(wide, thin);
  EXPECT_EQ(typeid(*wide), typeid(CVyGL_PLT_LW_Program));
  gl->SetDrawModeLineTyped(false, CVyLineTypeParams());
}
} // namespace

namespace
{
TEST_F(LineTypes, AWidePolylineTriangleIsDrawnEnlargedOnEveryEdgeForEitherWinding)
{
  if (!StartGL())
    GTEST_SKIP() << "no X server with a 3.3 core context: run under xvfb-run";
  const LTRecord* record = cache->GetLTRecord(TraitsOf(dashed), CVyLineTypeTraitsInfo{});
  ASSERT_NE(record, nullptr);
  // Turns a pixel position into a device coordinate: 16 gives 16 / 64 * 2 - 1 = -0.5 and 48 gives
  // 0.5.
  const auto ndc = [](double pixels) { return pixels / kSize * 2.0 - 1.0; };
  const OdGePoint3d a(ndc(16), ndc(16), 0), b(ndc(48), ndc(16), 0), c(ndc(16), ndc(48), 0);
  // The first order runs counter-clockwise and the second clockwise. Which side of an edge is
  // outside depends on that order, so both must grow outwards by the same border.
  const std::vector<std::vector<OdGePoint3d>> windings = {{a, b, c}, {a, c, b}};
  for (const auto& triangle : windings) {
    BeginPainting();
    gl->Traits().m_lineWidth = 6.0f; // a border of 8 pixels, 4 outside every edge
    gl->SetDrawModeLineTyped(true, Params(0.5f, 0.25f, true));
    CVyGLShaderProgramCommon* program =
      cache->CreateProgram(gl, LTKeyGL{LTKey{dashed, false, true}, true}, *record);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->isLinked()) << program->getErrorMsg();
    ASSERT_TRUE(manager->StartProgram(gl, program));
    gl->SetColor(0xFF00FF00u);
    gl->SetVertexArray(triangle.data(), 3);
    gl->DrawArray(GL_TRIANGLES, 3, 0);
    gl->DisableArrays();
    const auto green = [this](int x, int y) {
      unsigned char rgba[4] = {};
      m_platform->GetCoreFunctions()->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      return rgba[1] > 128;
    };
    // The probes are judged at pixel centres against the 4 pixel border. The long edge is x + y =
    // 64, so (33, 33) lies (67 - 64) / 1.414, about 2.1 pixels, beyond it and is lit, while (40,
    // 40) is about 12 beyond and stays dark. The point (32, 14) is 1.5 below the bottom edge, and
    // (8, 8) is 7.5 away from both straight edges.
    EXPECT_TRUE(green(24, 24)) << "inside";
    EXPECT_TRUE(green(32, 14)) << "below the bottom edge";
    EXPECT_TRUE(green(14, 32)) << "left of the left edge";
    EXPECT_TRUE(green(33, 33)) << "beyond the long edge";
    EXPECT_FALSE(green(40, 40)) << "far beyond the long edge";
    EXPECT_FALSE(green(8, 8)) << "far outside the corner";
    gl->SetDrawModeLineTyped(false, CVyLineTypeParams());
    gl->EndPainting();
  }
}
} // namespace
