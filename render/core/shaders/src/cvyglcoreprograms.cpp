/*
 * Builds core-profile shader programs for wide lines, sized points, highlighting, auto-normal
 * surfaces and blur, and sends their parameters before a draw. A program comes either from source,
 * with its stages compiled and passed on as CoreStages, or from a stored binary; both ways end in
 * the same lookups where a program has them. SetParams then carries the function object's traits
 * to the program. Variants for GLSL 4.10 choose a fragment routine through subroutines, a choice
 * lost at a program change, while those for 3.30 use a uniform that the program keeps.
 */
#include "cvyglcoreprograms.h"

#include <QOpenGLFunctions_4_1_Core>

#include <cmath>

#include "cvygl.h"
#include "cvyglprogramstate.h"
#include "cvyglshadermanagercoreprofile.h"
#include "qtpatch/vyglcheck.h"
#include "vyglcall.h"

namespace
{
// Null when the program belongs to another kind of manager or to none, so callers test the result
// before asking for the 4.1 functions.
const CVyGLShaderManagerCoreProfile* coreManager(const CVyGLShaderProgramCommon& program)
{
  return dynamic_cast<const CVyGLShaderManagerCoreProfile*>(program.GetShaderManager());
}

// Binds the texture of the function object's polygon stipple on unit 0.
void bindPolygonStipple(CVyGLShaderProgramCommonES& program, CVyGL* gl)
{
  // The unit is made active first, because a texture bind acts on the active unit. Sampler
  // uniforms read unit 0 unless they are set otherwise.
  VY_GL(gl->glActiveTexture(GL_TEXTURE0));
  gl->BindTexture2D(
    program.GetShaderManagerCommon()->getPolygonStippleTexture(gl->Traits().polygonStippleMask()));
}

std::string version(const CVyGLShaderManagerCoreProfile* manager) { return manager->getGLSLVersionString(); }
} // namespace

// ---- CoreShaders ----

namespace CoreShaders
{
CVyGLShaderPtr Compile(const CVyGLShaderManagerCoreProfile* manager, ShaderType type, const std::string& text)
{
  return CVyGLShaderProgramCommon::CreateShader(manager->GetGL(), type, text);
}

// Makes one compile function per shader stage. The name serves twice, for the function here and
// for its text in CoreShaderTexts, so both have to be spelled alike, and the text function has to
// accept the version line as its one argument.
#define VY_CORE_STAGE(name, type)                                           \
  CVyGLShaderPtr name(const CVyGLShaderManagerCoreProfile* manager)         \
  {                                                                         \
    return Compile(manager, type, CoreShaderTexts::name(version(manager))); \
  }
VY_CORE_STAGE(DrawOrderVertex, VertexShader)
VY_CORE_STAGE(DrawOrderFragment, FragmentShader)
VY_CORE_STAGE(DrawOrderFlatFragment, FragmentShader)
VY_CORE_STAGE(PLineTypeVertex, VertexShader)
VY_CORE_STAGE(PhongVShader, VertexShader)
VY_CORE_STAGE(PhongFShader, FragmentShader)
VY_CORE_STAGE(BufferCopyVShader, VertexShader)
VY_CORE_STAGE(BufferCopyFShader, FragmentShader)
VY_CORE_STAGE(Simple3DVShader, VertexShader)
VY_CORE_STAGE(Simple3DFShader, FragmentShader)
VY_CORE_STAGE(BlitVertex, VertexShader)
VY_CORE_STAGE(WidthFragment, FragmentShader)
VY_CORE_STAGE(GaussianFragment, FragmentShader)
VY_CORE_STAGE(AlphaBlitFragment, FragmentShader)
VY_CORE_STAGE(ImageOptionsVertex, VertexShader)
VY_CORE_STAGE(ImageOptionsFragment, FragmentShader)
VY_CORE_STAGE(MonochromeImageFragment, FragmentShader)
#undef VY_CORE_STAGE

CVyGLShaderPtr FlatModeVShader(const CVyGLShaderManagerCoreProfile* manager, const std::string& qualifier)
{
  return Compile(manager, VertexShader, CoreShaderTexts::FlatModeVShader(version(manager), qualifier));
}

CVyGLShaderPtr FlatModeFShader(const CVyGLShaderManagerCoreProfile* manager, const std::string& qualifier)
{
  return Compile(manager, FragmentShader, CoreShaderTexts::FlatModeFShader(version(manager), qualifier));
}
} // namespace CoreShaders

// ---- Parameter groups ----

void PolyStippleSampler<glsl4_1>::init(CVyGLShaderProgramCommonES& program,
                                       const CVyGLShaderManagerCoreProfile* manager)
{
  sampler = program.getUniformLocation("patternSampler");
  QOpenGLFunctions_4_1_Core* f = manager ? manager->GetGLFunctions4_1() : nullptr;
  // Subroutine indices can be asked for only in a linked program and with the 4.1 functions.
  // Otherwise plain and highlighted keep the values they had.
  if (!f || !program.isLinked())
    return;
  VY_GL(plain = f->glGetSubroutineIndex(program.programId(), GL_FRAGMENT_SHADER, "computePlain"));
  VY_GL(highlighted = f->glGetSubroutineIndex(program.programId(), GL_FRAGMENT_SHADER, "computeHighlighted"));
}

void PolyStippleSampler<glsl4_1>::setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl)
{
  // The plain routine is the default and needs no texture. With the polygon stipple on, the
  // pattern is bound and the other routine taken.
  GLuint index = plain;
  if (gl->Traits().m_polygonStippleOn) {
    bindPolygonStipple(program, gl);
    index = highlighted;
  }
  const CVyGLShaderManagerCoreProfile* manager = coreManager(program);
  QOpenGLFunctions_4_1_Core* f = manager ? manager->GetGLFunctions4_1() : nullptr;
  // The selection is lost at every change of program, so it is made every time.
  if (f && index != 0xFFFFFFFFu) {
    // The count has to equal the number of active subroutine uniform locations in the fragment
    // stage, so the shader text has to have exactly one. The index excluded above is what OpenGL
    // returns for a routine the program lacks.
    VY_GL(f->glUniformSubroutinesuiv(GL_FRAGMENT_SHADER, 1, &index));
  }
}

void PolyStippleSampler<glsl3_3>::init(CVyGLShaderProgramCommonES& program,
                                       const CVyGLShaderManagerCoreProfile*)
{
  sampler = program.getUniformLocation("patternSampler");
  plainLocation = program.getUniformLocation("bPlain");
  // A bool uniform is false in a newly linked program unless its text says otherwise, so the
  // record starts the same way.
  plainSent = false;
}

void PolyStippleSampler<glsl3_3>::setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl)
{
  const bool pattern = gl->Traits().m_polygonStippleOn;
  // Bound at each call with the stipple on, as unit 0 is shared and the mask may have changed
  // since the last draw.
  if (pattern)
    bindPolygonStipple(program, gl);
  // bPlain is given true while the polygon stipple is on. Unlike a subroutine selection, a uniform
  // value stays with its program, so only a change is sent.
  if (pattern != plainSent) {
    program.setUniform1b(plainLocation, pattern);
    plainSent = pattern;
  }
}

void LineWidthParams::init(CVyGLShaderProgramCommonES& program)
{
  // The records start at 0, like uniforms without an initial value in a new program. A first width
  // of 0 thus needs no call, while the first viewport block that is not all zeros is sent.
  lineWidthSent = 0.0f;
  viewportSent = {0, 0, 0, 0};
  viewportMatrix = program.getUniformLocation("viewportMatrix");
  viewportMatrixInverse = program.getUniformLocation("viewportMatrixInverse");
  lineWidth = program.getUniformLocation("lineWidth");
}

void LineWidthParams::setParams(CVyGLShaderProgramCommonES& program, CVyGL* gl)
{
  const float width = gl->Traits().m_lineWidth;
  if (!(width == lineWidthSent)) {
    program.setUniform1f(lineWidth, width);
    lineWidthSent = width;
  }
  const std::array<float, 4> m = VyGLProgramState::ViewportBlock(gl);
  // The matrix and its inverse are sent together or not at all, so one record covers both.
  if (m == viewportSent)
    return;
  // Inverse of a 2 by 2 matrix: the diagonal is swapped, the other two are negated, and all are
  // divided by the determinant. For {2, 0, 0, 4} the determinant is 8 and the inverse {0.5, 0, 0,
  // 0.25}. The block has to be invertible.
  const float det = m[0] * m[3] - m[2] * m[1];
  const float inverse[4] = {m[3] / det, -m[1] / det, -m[2] / det, m[0] / det};
  program.setUniformMatrix2fv(viewportMatrix, 1, m.data());
  program.setUniformMatrix2fv(viewportMatrixInverse, 1, inverse);
  viewportSent = m;
}

// ---- Bands and points ----

CVyGLShaderPtr RoundedLWShader::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader, CoreShaderTexts::RoundedLWGShader(version(manager)));
}

// Tag{} only picks the overload of the text for GLSL 4.10 or 3.30. The geometry stage needs no
// tag, as its text depends on the version line alone.
template <class Tag>
CVyGLShaderPtr RoundedLWShader::FShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader,
                              CoreShaderTexts::RoundedLWFShader(version(manager), Tag{}));
}

CVyGLShaderPtr SimpleLWShader::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader, CoreShaderTexts::SimpleLWGShader(version(manager)));
}

template <class Tag>
CVyGLShaderPtr SimpleLWShader::FShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader,
                              CoreShaderTexts::SimpleLWFShader(version(manager), Tag{}));
}

template <class Tag>
CVyGLShaderPtr SizedPointsShader<Tag>::FShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader,
                              CoreShaderTexts::SizedPointsFShader(version(manager), Tag{}));
}

// These templates are defined in a source file, so other files can link only against variants
// instantiated here. A new tag needs its own lines, placed after the definitions.
template struct SizedPointsShader<glsl4_1>;
template struct SizedPointsShader<glsl3_3>;
template CVyGLShaderPtr RoundedLWShader::FShader<glsl4_1>(const CVyGLShaderManagerCoreProfile*);
template CVyGLShaderPtr RoundedLWShader::FShader<glsl3_3>(const CVyGLShaderManagerCoreProfile*);
template CVyGLShaderPtr SimpleLWShader::FShader<glsl4_1>(const CVyGLShaderManagerCoreProfile*);
template CVyGLShaderPtr SimpleLWShader::FShader<glsl3_3>(const CVyGLShaderManagerCoreProfile*);

// Compiles the three stages and delegates. The temporary CoreStages lives until the delegated
// constructor returns, so the shaders outlast the base constructor that is given their code.
template <class Band, class Tag>
CVyGLLineWeightLinesProgramCore<Band, Tag>::CVyGLLineWeightLinesProgramCore(
  const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLLineWeightLinesProgramCore(manager,
                                    CoreStages{CoreShaders::DrawOrderVertex(manager), Band::GShader(manager),
                                               Band::template FShader<Tag>(manager)})
{}

template <class Band, class Tag>
CVyGLLineWeightLinesProgramCore<Band, Tag>::CVyGLLineWeightLinesProgramCore(
  const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages)
  : CVyGL2DOptimizedBase_Lines(manager, stages.code())
{
  // Runs in the body, once the base has made the program, because the lookups need it. The binary
  // constructor ends the same way, so both leave the same members set.
  init(manager);
}

template <class Band, class Tag>
CVyGLLineWeightLinesProgramCore<Band, Tag>::CVyGLLineWeightLinesProgramCore(
  const CVyGLShaderManagerCoreProfile* manager, VyGLCommonStuff::ProgramBinary binary)
  : CVyGL2DOptimizedBase_Lines(manager, std::move(binary))
{
  init(manager);
}

template <class Band, class Tag>
void CVyGLLineWeightLinesProgramCore<Band, Tag>::init(const CVyGLShaderManagerCoreProfile* manager)
{
  m_sampler.init(*this, manager);
  m_width.init(*this);
}

template <class Band, class Tag>
bool CVyGLLineWeightLinesProgramCore<Band, Tag>::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  m_width.setParams(*this, gl);
  // Needed again each time the program is started: with glsl4_1 this selects a subroutine, and the
  // selection does not outlive a change of program.
  m_sampler.setParams(*this, gl);
  return true;
}

// Each pairing of band and tag is a class of its own, so a new band needs one line for each tag it
// is used with.
template class CVyGLLineWeightLinesProgramCore<RoundedLWShader, glsl4_1>;
template class CVyGLLineWeightLinesProgramCore<RoundedLWShader, glsl3_3>;
template class CVyGLLineWeightLinesProgramCore<SimpleLWShader, glsl4_1>;
template class CVyGLLineWeightLinesProgramCore<SimpleLWShader, glsl3_3>;

// The null stands for the geometry stage, which this program does without: points go from the
// vertex stage straight to the fragment stage.
template <class Tag>
CVyGLSizedPointsProgram<Tag>::CVyGLSizedPointsProgram(const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLSizedPointsProgram(manager, CoreStages{CoreShaders::DrawOrderVertex(manager), nullptr,
                                                SizedPointsShader<Tag>::FShader(manager)})
{}

template <class Tag>
CVyGLSizedPointsProgram<Tag>::CVyGLSizedPointsProgram(const CVyGLShaderManagerCoreProfile* manager,
                                                      const CoreStages& stages)
  : CVyGL2DOptimizedBase(manager, stages.code())
{
  m_sampler.init(*this, manager);
}

template <class Tag>
CVyGLSizedPointsProgram<Tag>::CVyGLSizedPointsProgram(const CVyGLShaderManagerCoreProfile* manager,
                                                      VyGLCommonStuff::ProgramBinary binary)
  : CVyGL2DOptimizedBase(manager, std::move(binary))
{
  m_sampler.init(*this, manager);
}

template <class Tag>
bool CVyGLSizedPointsProgram<Tag>::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  m_sampler.setParams(*this, gl);
  return true;
}

template class CVyGLSizedPointsProgram<glsl4_1>;
template class CVyGLSizedPointsProgram<glsl3_3>;

// ---- Highlighters ----

CVyGLShaderPtr
CVyGLLineStippleProgram::CreateLineHighlighterGShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader,
                              CoreShaderTexts::LineHighlighterGShader(version(manager)));
}

CVyGLShaderPtr
CVyGLLineStippleProgram::CreateLineHighlighterFShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader,
                              CoreShaderTexts::LineHighlighterFShader(version(manager)));
}

CVyGLLineStippleProgram::CVyGLLineStippleProgram(const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLLineStippleProgram(manager, CoreStages{CoreShaders::DrawOrderVertex(manager),
                                                CreateLineHighlighterGShader(manager),
                                                CreateLineHighlighterFShader(manager)})
{}

CVyGLLineStippleProgram::CVyGLLineStippleProgram(const CVyGLShaderManagerCoreProfile* manager,
                                                 const CoreStages& stages)
  : CVyGL2DOptimizedBase_Lines(manager, stages.code())
{
  m_patternSampler = getUniformLocation("patternSampler");
  init();
}

CVyGLLineStippleProgram::CVyGLLineStippleProgram(const CVyGLShaderManagerCoreProfile* manager,
                                                 VyGLCommonStuff::ProgramBinary binary)
  : CVyGL2DOptimizedBase_Lines(manager, std::move(binary))
{
  m_patternSampler = getUniformLocation("patternSampler");
  init();
}

void CVyGLLineStippleProgram::init()
{
  m_viewportMatrix = getUniformLocation("viewportMatrix");
  m_factor = getUniformLocation("factor");
}

bool CVyGLLineStippleProgram::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  VY_GL(gl->glActiveTexture(GL_TEXTURE0));
  gl->BindTexture2D(GetShaderManagerCommon()->getLineStippleTexture(gl->Traits().m_lineStipplePattern));
  // A line stipple pattern has 16 bits, each repeated factor times, so a whole pattern is 16 *
  // factor long and this is its reciprocal. A factor of 2 gives 1 / 32 = 0.03125. The factor has
  // to be above 0.
  setUniform1f(m_factor, 1.0f / (static_cast<float>(gl->Traits().m_lineStippleFactor) * 16.0f));
  // Sent at each call without comparing it to the last value, unlike in LineWidthParams.
  const std::array<float, 4> m = VyGLProgramState::ViewportBlock(gl);
  setUniformMatrix2fv(m_viewportMatrix, 1, m.data());
  // Read before the next line changes the polygon offset, because UnsetParams works from this
  // record and the earlier state could not be told afterwards.
  m_polygonOffsetWasOn = VyGLProgramState::IsPolygonOffsetOn(gl);
  VyGLProgramState::ChangePolygonOffset(gl, true);
  return true;
}

// Pairs with SetParams. The record holds one state, so a second SetParams before this call would
// replace what the first one noted.
bool CVyGLLineStippleProgram::UnsetParams(CVyGL* gl)
{
  VyGLProgramState::ChangePolygonOffset(gl, !m_polygonOffsetWasOn);
  return true;
}

CVyGLShaderPtr CVyGLTriangleHighlighterProgramCore::FShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader,
                              CoreShaderTexts::TriangleHighlighterFShader(version(manager)));
}

CVyGLTriangleHighlighterProgramCore::CVyGLTriangleHighlighterProgramCore(
  const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLTriangleHighlighterProgramCore(
      manager, CoreStages{CoreShaders::DrawOrderVertex(manager), nullptr, FShader(manager)})
{}

CVyGLTriangleHighlighterProgramCore::CVyGLTriangleHighlighterProgramCore(
  const CVyGLShaderManagerCoreProfile* manager, const CoreStages& stages)
  : CVyGL2DOptimizedBase(manager, stages.code())
{
  m_patternSampler = getUniformLocation("patternSampler");
}

CVyGLTriangleHighlighterProgramCore::CVyGLTriangleHighlighterProgramCore(
  const CVyGLShaderManagerCoreProfile* manager, VyGLCommonStuff::ProgramBinary binary)
  : CVyGL2DOptimizedBase(manager, std::move(binary))
{
  m_patternSampler = getUniformLocation("patternSampler");
}

bool CVyGLTriangleHighlighterProgramCore::SetParams(CVyGL* gl)
{
  CVyGL2DOptimizedBase::SetParams(gl);
  // With the stipple off nothing is bound, and unit 0 keeps the texture it had.
  if (gl->Traits().m_polygonStippleOn)
    bindPolygonStipple(*this, gl);
  return true;
}

// ---- Auto-normal surfaces ----

CVyGLShaderPtr CVyGLAutoNormalShaderCore::VShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, VertexShader, CoreShaderTexts::AutoNormalVShader(version(manager)));
}

CVyGLShaderPtr CVyGLAutoNormalShaderCore::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader, CoreShaderTexts::AutoNormalGShader(version(manager)));
}

CVyGLShaderPtr CVyGLAutoNormalShaderCore::FShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader, CoreShaderTexts::AutoNormalFShader(version(manager)));
}

CVyGLAutoNormalShaderCore::CVyGLAutoNormalShaderCore(const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLAutoNormalShaderCore(manager, CoreStages{VShader(manager), GShader(manager), FShader(manager)})
{}

// Takes finished stages so that a derived class can replace one of them. It looks up no uniforms
// itself and adds nothing to what CVyGLLightShader sets up.
CVyGLAutoNormalShaderCore::CVyGLAutoNormalShaderCore(const CVyGLShaderManagerCoreProfile* manager,
                                                     const CoreStages& stages)
  : CVyGLLightShader(manager, stages.code())
{}

CVyGLAutoNormalShaderCore::CVyGLAutoNormalShaderCore(const CVyGLShaderManagerCoreProfile* manager,
                                                     VyGLCommonStuff::ProgramBinary binary)
  : CVyGLLightShader(manager, std::move(binary))
{}

CVyGLShaderPtr CVyGLAutoNormalThinFixShaderCore::GShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, GeometryShader,
                              CoreShaderTexts::AutoNormalThinFixGShader(version(manager)));
}

// GShader is this class's own here and hides the one of the base, while VShader and FShader come
// from the base. Delegating to the base constructor that takes only a manager would build the
// base's geometry stage instead.
CVyGLAutoNormalThinFixShaderCore::CVyGLAutoNormalThinFixShaderCore(
  const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLAutoNormalShaderCore(manager, CoreStages{VShader(manager), GShader(manager), FShader(manager)})
{}

CVyGLAutoNormalThinFixShaderCore::CVyGLAutoNormalThinFixShaderCore(
  const CVyGLShaderManagerCoreProfile* manager, VyGLCommonStuff::ProgramBinary binary)
  : CVyGLAutoNormalShaderCore(manager, std::move(binary))
{}

// ---- Gaussian blur, 4.10 ----

CVyGLShaderPtr CVyGLGaussianBlurProgram4_1::FShader(const CVyGLShaderManagerCoreProfile* manager)
{
  return CoreShaders::Compile(manager, FragmentShader,
                              CoreShaderTexts::GaussianFragment4_1(version(manager)));
}

// One program serves both blur passes: the fragment stage has a routine for each, and SetParams
// selects between them.
CVyGLGaussianBlurProgram4_1::CVyGLGaussianBlurProgram4_1(const CVyGLShaderManagerCoreProfile* manager)
  : CVyGLGaussianBlurProgram4_1(manager,
                                CoreStages{CoreShaders::BlitVertex(manager), nullptr, FShader(manager)})
{}

CVyGLGaussianBlurProgram4_1::CVyGLGaussianBlurProgram4_1(const CVyGLShaderManagerCoreProfile* manager,
                                                         const CoreStages& stages)
  : CVyGLGaussianBlurProgramBase(manager, stages.code())
{
  init(manager);
}

CVyGLGaussianBlurProgram4_1::CVyGLGaussianBlurProgram4_1(const CVyGLShaderManagerCoreProfile* manager,
                                                         VyGLCommonStuff::ProgramBinary binary)
  : CVyGLGaussianBlurProgramBase(manager, std::move(binary))
{
  init(manager);
}

void CVyGLGaussianBlurProgram4_1::init(const CVyGLShaderManagerCoreProfile* manager)
{
  QOpenGLFunctions_4_1_Core* f = manager ? manager->GetGLFunctions4_1() : nullptr;
  if (!f || !isLinked())
    return;
  VY_GL(m_horizontal = f->glGetSubroutineIndex(programId(), GL_FRAGMENT_SHADER, "passHorizontal"));
  VY_GL(m_vertical = f->glGetSubroutineIndex(programId(), GL_FRAGMENT_SHADER, "passVertical"));
}

bool CVyGLGaussianBlurProgram4_1::SetParams(CVyGL*)
{
  const CVyGLShaderManagerCoreProfile* manager = coreManager(*this);
  QOpenGLFunctions_4_1_Core* f = manager ? manager->GetGLFunctions4_1() : nullptr;
  // Direction 0 takes the horizontal routine and 1 the vertical; other values select none.
  // m_direction has to be set before this call, and the program has to be in use, since the
  // selection acts on the current program.
  GLuint index = m_direction == 0 ? m_horizontal : m_direction == 1 ? m_vertical : 0xFFFFFFFFu;
  if (f && index != 0xFFFFFFFFu) {
    VY_GL(f->glUniformSubroutinesuiv(GL_FRAGMENT_SHADER, 1, &index));
  }
  return true;
}
