/*
 * Builds, owns and starts the shader programs of one core-profile context. InitializePrograms
 * settles once whether the 4.1 functions are usable, and that answer picks the program classes and
 * decides whether linked binaries are used. CreateShaderProgram tries a binary from a
 * process-wide, mutex-guarded store first and compiles source only on a miss, so later contexts
 * can skip compilation. Two special programs are built on first use instead, and linetype programs
 * live in a separate map by key, outside the binary store. The Start methods hand a stored program
 * to StartProgram, some after giving it their parameters.
 */
#include "cvyglshadermanagercoreprofile.h"

#include "cvygllinetypeprogramscore.h"

#include <boost/container/flat_map.hpp>

#include <mutex>
#include <type_traits>
#include <typeindex>

#include "cvygl.h"
#include "cvygldriverinfo.h"
#include "cvyglcoreprograms.h"
#include "qtpatch/vyglcheck.h"
#include "vyglprogrambinarycache.h"
#include "vyglcall.h"

namespace
{
struct ProgramBinaryStorage
{
  // Keyed by the C++ class, so the glsl4_1 and glsl3_3 instances of one template get separate
  // entries. This works only while a class stands for a single source text: two texts under one
  // class would overwrite each other's binary.
  boost::container::flat_map<std::type_index, VyGLCommonStuff::ProgramBinary> binaries;
  std::mutex mutex;
};

ProgramBinaryStorage& storage()
{
  // A function-local static is created at the first call, and the language makes that creation
  // thread-safe, so the store exists before its mutex is first locked.
  static ProgramBinaryStorage s_ProgramBinaryStorage;
  return s_ProgramBinaryStorage;
}

// 4.1 or later: 5.0 counts too.
bool driverHas41()
{
  const int major = CVyGLDriverInfo::glMajorVersion(OPENGL_PROFILE_CORE);
  const int minor = CVyGLDriverInfo::glMinorVersion(OPENGL_PROFILE_CORE);
  return major > 4 || (major == 4 && minor >= 1);
}

// A stage compiled when a program first needs it, so that programs loaded from their binaries
// compile none; made once for all the programs that share it.
class LazyStage
{
public:
  using Make = CVyGLShaderPtr (*)(const CVyGLShaderManagerCoreProfile*);
  LazyStage(const CVyGLShaderManagerCoreProfile* manager, Make make) : m_manager(manager), m_make(make) {}
  // Compiles at the first call and hands out the kept stage afterwards. If making it gave a null
  // pointer, the next call tries again. The reference points into this object, so it must not
  // outlive it.
  const CVyGLShaderPtr& get()
  {
    if (!m_stage && m_make)
      m_stage = m_make(m_manager);
    return m_stage;
  }

private:
  const CVyGLShaderManagerCoreProfile* m_manager;
  Make m_make;
  CVyGLShaderPtr m_stage;
};

// The stages of a program built from source, compiled only when they are asked for.
struct LazyStages
{
  // Borrowed pointers: the LazyStage objects have to live until compile() has run. In this file
  // they are locals declared before the CreateShaderProgram call that uses them.
  LazyStage* vertex;
  LazyStage* fragment;
  CoreStages compile() const { return {vertex->get(), nullptr, fragment->get()}; }
};

// Builds a program of class T: from the cached binary when there is one and the driver takes
// it, else from source (then its binary is stored for the next context).
template <class T, class... Source>
std::unique_ptr<CVyGLShaderProgramCommon> CreateShaderProgram(const CVyGLShaderManagerCoreProfile* manager,
                                                              QOpenGLFunctions_4_1_Core* functions,
                                                              Source&&... source)
{
  const std::type_index type(typeid(T));
  // Without the 4.1 functions there is no program binary support to rely on, so both the lookup
  // here and the storing at the end are skipped.
  if (functions) {
    VyGLCommonStuff::ProgramBinary binary = VyGLProgramBinaryCache::GetBinary(type);
    if (binary.length != 0) {
      // The binary is this function's own copy, so moving it into the program leaves the stored
      // entry intact for other contexts.
      auto program = std::make_unique<T>(manager, std::move(binary));
      if (program->isLinked()) {
        manager->CountBuild(true);
        return program;
      }
      // The driver rejected the stored binary (another driver build, a changed text): forget it
      // and compile.
      VyGLProgramBinaryCache::DropBinary(type);
    }
  }
  std::unique_ptr<T> program;
  // A single LazyStages argument is compiled here, after the cache has missed, which is what saves
  // the compilation when a binary is accepted. With one argument the fold is just that one
  // compile() call. Other arguments, or none, go straight to the constructor of T.
  if constexpr (sizeof...(Source) == 1 && (std::is_same_v<std::decay_t<Source>, LazyStages> && ...)) {
    const CoreStages stages = (source.compile(), ...);
    program = std::make_unique<T>(manager, stages.code());
  } else {
    program = std::make_unique<T>(manager, std::forward<Source>(source)...);
  }
  manager->CountBuild(false);
  // A program that did not link is still returned, so callers hold an object they can ask for
  // isLinked(), but its binary is not stored.
  if (!functions || !program->isLinked())
    return program;
  GLint length = 0;
  VY_GL(functions->glGetProgramiv(program->programId(), GL_PROGRAM_BINARY_LENGTH, &length));
  VyGLCommonStuff::ProgramBinary binary;
  if (length > 0)
    binary.bytes.resize(static_cast<size_t>(length) + 1);
  binary.length = length;
  GLsizei written = 0;
  GLenum format = 0;
  if (length > 0) {
    VY_GL(functions->glGetProgramBinary(program->programId(), length + 1, &written, &format, binary.bytes.data()));
  }
  // The count the driver reports as written replaces the queried length. If the driver offers no
  // binary, written stays 0 and a record of length 0 is stored; the next lookup sees length 0,
  // treats it as a miss and compiles from source.
  binary.length = written;
  binary.format = format;
  VyGLProgramBinaryCache::StoreBinary(type, std::move(binary));
  return program;
}
} // namespace

namespace VyGLProgramBinaryCache
{
VyGLCommonStuff::ProgramBinary GetBinary(std::type_index type)
{
  // The lock is held until the returned copy has been made, so another thread cannot replace or
  // erase the entry halfway through the copying.
  std::lock_guard<std::mutex> lock(storage().mutex);
  auto it = storage().binaries.find(type);
  return it == storage().binaries.end() ? VyGLCommonStuff::ProgramBinary{} : it->second;
}

void StoreBinary(std::type_index type, VyGLCommonStuff::ProgramBinary binary)
{
  std::lock_guard<std::mutex> lock(storage().mutex);
  storage().binaries[type] = std::move(binary);
}

void DropBinary(std::type_index type)
{
  std::lock_guard<std::mutex> lock(storage().mutex);
  storage().binaries.erase(type);
}

size_t Size()
{
  std::lock_guard<std::mutex> lock(storage().mutex);
  return storage().binaries.size();
}

void Clear()
{
  std::lock_guard<std::mutex> lock(storage().mutex);
  storage().binaries.clear();
}
} // namespace VyGLProgramBinaryCache

// Compiles nothing: the program members stay empty until InitializePrograms runs.
CVyGLShaderManagerCoreProfile::CVyGLShaderManagerCoreProfile(CVyGL* gl) : CVyGLShaderManagerCommon(gl) {}

std::unique_ptr<CVyGLShaderManagerCommon> CVyGLShaderManagerCoreProfile::Create(CVyGL* gl)
{
  return std::make_unique<CVyGLShaderManagerCoreProfile>(gl);
}

CVyGLShaderManagerCoreProfile::~CVyGLShaderManagerCoreProfile()
{
  // The programs go before the base, which may still name one of them as current.
  m_currentProgram = nullptr;
  SetCurrentShaderAsDefault();
}

// Capped at 410, so a 4.6 driver also gets 410. It looks at the driver version only, not at
// whether the 4.1 functions could be loaded, so the 3.3-style texts must also compile under a 410
// version line.
int CVyGLShaderManagerCoreProfile::GLSLVersionUsed() const { return driverHas41() ? 410 : 330; }

std::string CVyGLShaderManagerCoreProfile::getGLSLVersionString() const
{
  return "#version " + std::to_string(GLSLVersionUsed()) + "\n";
}

// A null result is the signal for "no 4.1": InitializePrograms then picks the 3.3 classes, and
// CreateShaderProgram leaves the binary store alone.
QOpenGLFunctions_4_1_Core* CVyGLShaderManagerCoreProfile::GetGLFunctions4_1() const
{
  return m_functions41Available ? &m_functions41 : nullptr;
}

// Tag becomes part of the program type, and with it of the key in the binary store, so the 4.1 and
// 3.3 variants never receive each other's binary.
template <class Tag>
void CVyGLShaderManagerCoreProfile::InitializeVersionDependent()
{
  QOpenGLFunctions_4_1_Core* f = GetGLFunctions4_1();
  m_lineWeightSegments = CreateShaderProgram<CVyGLLineWeightLinesProgramCore<RoundedLWShader, Tag>>(this, f);
  m_sizedPoints = CreateShaderProgram<CVyGLSizedPointsProgram<Tag>>(this, f);
}

// Builds the programs that must exist from the start. The flat 2D program and the thin-triangle
// program are left to ProgramForDraw and GetAutoNormalThinTriangleFixProgram.
bool CVyGLShaderManagerCoreProfile::InitializePrograms()
{
  // The flag must be set before GetGLFunctions4_1 is called, since that method reads it. The
  // function table is loaded only on a driver that has 4.1.
  m_functions41Available = driverHas41() && m_functions41.initializeOpenGLFunctions();
  QOpenGLFunctions_4_1_Core* f = GetGLFunctions4_1();
  // Shared by the alpha blit, the width filter and the 3.3 blur. It is compiled when the first of
  // them misses the binary cache, and not at all if their binaries are accepted.
  LazyStage blit(this, &CoreShaders::BlitVertex);
  LazyStage imageVertex(this, &CoreShaders::ImageOptionsVertex);
  auto stage = [this](LazyStage::Make make) { return LazyStage(this, make); };
  if (f) {
    InitializeVersionDependent<glsl4_1>();
    m_gaussianBlur = CreateShaderProgram<CVyGLGaussianBlurProgram4_1>(this, f);
  } else {
    InitializeVersionDependent<glsl3_3>();
    LazyStage gaussian = stage(&CoreShaders::GaussianFragment);
    m_gaussianBlur = CreateShaderProgram<CVyGLGaussianBlurProgram>(this, f, LazyStages{&blit, &gaussian});
  }
  LazyStage alphaBlit = stage(&CoreShaders::AlphaBlitFragment);
  m_alphaBlit = CreateShaderProgram<CVyGLAlphaBlitProgramCore>(this, f, LazyStages{&blit, &alphaBlit});
  LazyStage width = stage(&CoreShaders::WidthFragment);
  m_widthFilter = CreateShaderProgram<CVyGLWidthShader>(this, f, LazyStages{&blit, &width});
  LazyStage copyVertex = stage(&CoreShaders::BufferCopyVShader);
  LazyStage copyFragment = stage(&CoreShaders::BufferCopyFShader);
  m_bufferCopy = CreateShaderProgram<CVyGLBufferCopyProgram>(this, f, LazyStages{&copyVertex, &copyFragment});
  LazyStage drawOrderVertex = stage(&CoreShaders::DrawOrderVertex);
  LazyStage drawOrderFragment = stage(&CoreShaders::DrawOrderFragment);
  m_optimized2D = CreateShaderProgram<CVyGL2DOptimizedProgramCore1>(
    this, f, LazyStages{&drawOrderVertex, &drawOrderFragment});
  LazyStage simple3DVertex = stage(&CoreShaders::Simple3DVShader);
  LazyStage simple3DFragment = stage(&CoreShaders::Simple3DFShader);
  m_simple3D =
    CreateShaderProgram<CVyGL3DSimpleProgramCore>(this, f, LazyStages{&simple3DVertex, &simple3DFragment});
  LazyStage imageFragment = stage(&CoreShaders::ImageOptionsFragment);
  m_imageOptions =
    CreateShaderProgram<CVyGLImageOptionsShader>(this, f, LazyStages{&imageVertex, &imageFragment});
  LazyStage monochromeFragment = stage(&CoreShaders::MonochromeImageFragment);
  m_monochromeImageOptions = CreateShaderProgram<CVyGLMonochromeImageOptionsShader>(
    this, f, LazyStages{&imageVertex, &monochromeFragment});
  m_autoNormal = CreateShaderProgram<CVyGLAutoNormalShaderCore>(this, f);
  LazyStage phongVertex = stage(&CoreShaders::PhongVShader);
  LazyStage phongFragment = stage(&CoreShaders::PhongFShader);
  m_phong = CreateShaderProgram<CVyGLPhongShader>(this, f, LazyStages{&phongVertex, &phongFragment});
  // Make is a plain function pointer, so only a lambda without captures converts to it. That is
  // why the qualifier is written inside the lambda instead of being passed in.
  LazyStage smoothVertex =
    stage([](const CVyGLShaderManagerCoreProfile* m) { return CoreShaders::FlatModeVShader(m, ""); });
  LazyStage smoothFragment =
    stage([](const CVyGLShaderManagerCoreProfile* m) { return CoreShaders::FlatModeFShader(m, ""); });
  m_gouraud = CreateShaderProgram<CVyGLGouraudShader>(this, f, LazyStages{&smoothVertex, &smoothFragment});
  // The same two texts as the smooth pair, with "flat" on the colour varyings. Vertex and fragment
  // stage have to get the same qualifier, so change both lambdas together.
  LazyStage flatVertex =
    stage([](const CVyGLShaderManagerCoreProfile* m) { return CoreShaders::FlatModeVShader(m, "flat"); });
  LazyStage flatFragment =
    stage([](const CVyGLShaderManagerCoreProfile* m) { return CoreShaders::FlatModeFShader(m, "flat"); });
  m_flatMode = CreateShaderProgram<CVyGLFlatModeShader>(this, f, LazyStages{&flatVertex, &flatFragment});
  m_triangleHighlighter = CreateShaderProgram<CVyGLTriangleHighlighterProgramCore>(this, f);
  m_dashedLineHighlighter = CreateShaderProgram<CVyGLLineStippleProgram>(this, f);
  const size_t errors = Errors().size();
  CheckErrorsAndWarnings();
  return errors == 0;
}

// Lists the programs that exist at the time of the call, so the two built on demand appear only
// after their first use. Linetype programs are not included. A new program member has to be added
// to this list by hand.
std::vector<CVyGLShaderProgramCommon*> CVyGLShaderManagerCoreProfile::Programs() const
{
  std::vector<CVyGLShaderProgramCommon*> programs;
  for (const auto* p :
       {&m_bufferCopy, &m_sizedPoints, &m_lineWeightSegments, &m_simple3D, &m_optimized2D, &m_optimized2DFlat,
        &m_phong, &m_gouraud, &m_flatMode, &m_imageOptions, &m_monochromeImageOptions, &m_autoNormal,
        &m_autoNormalThinFix, &m_triangleHighlighter, &m_dashedLineHighlighter, &m_gaussianBlur,
        &m_widthFilter, &m_alphaBlit})
    if (*p)
      programs.push_back(p->get());
  return programs;
}

CVyGLShaderProgramCommon* CVyGLShaderManagerCoreProfile::GetAutoNormalThinTriangleFixProgram(CVyGL*)
{
  // Tests only whether the object exists, not whether it linked, so a failed build is not repeated
  // at each call. The manager keeps ownership of the returned pointer.
  if (!m_autoNormalThinFix)
    m_autoNormalThinFix = CreateShaderProgram<CVyGLAutoNormalThinFixShaderCore>(this, GetGLFunctions4_1());
  return m_autoNormalThinFix.get();
}

// Swaps the general 2D program for its flat variant when smooth shading is off; other programs,
// and a null one, come back unchanged.
CVyGLShaderProgramCommon* CVyGLShaderManagerCoreProfile::ProgramForDraw(CVyGLShaderProgramCommon* program,
                                                                        CVyGL* gl)
{
  if (!program || program != m_optimized2D.get() || !gl || gl->IsSmoothShading())
    return program;
  if (!m_optimized2DFlat) {
    LazyStage vertex(this, &CoreShaders::DrawOrderVertex);
    LazyStage fragment(this, &CoreShaders::DrawOrderFlatFragment);
    m_optimized2DFlat = CreateShaderProgram<CVyGL2DOptimizedFlatProgramCore>(this, GetGLFunctions4_1(),
                                                                             LazyStages{&vertex, &fragment});
  }
  // The general program can stand in when the flat one fails to link, because its fragment stage
  // also has a flat branch, chosen by uFlatShade.
  return m_optimized2DFlat->isLinked() ? m_optimized2DFlat.get() : program;
}

// False means that binaries cannot be loaded here. True means only that the bytes were handed to
// the driver, which may still reject them, so the caller has to check the link status.
bool CVyGLShaderManagerCoreProfile::LoadProgramBinary(GLuint program, GLenum format, const void* bytes,
                                                      GLsizei length) const
{
  if (!m_functions41Available)
    return false;
  VY_GL(m_functions41.glProgramBinary(program, format, bytes, length));
  return true;
}

bool CVyGLShaderManagerCoreProfile::Start2DOptimizedProgram(CVyGL* gl)
{
  return StartProgram(gl, m_optimized2D.get());
}
bool CVyGLShaderManagerCoreProfile::Start3DSimpleProgram(CVyGL* gl)
{
  return StartProgram(gl, m_simple3D.get());
}
bool CVyGLShaderManagerCoreProfile::StartFlatModeProgram(CVyGL* gl)
{
  return StartProgram(gl, m_flatMode.get());
}
bool CVyGLShaderManagerCoreProfile::StartGouraudModeProgram(CVyGL* gl)
{
  return StartProgram(gl, m_gouraud.get());
}
bool CVyGLShaderManagerCoreProfile::StartPhongShaderProgram(CVyGL* gl)
{
  return StartProgram(gl, m_phong.get());
}
bool CVyGLShaderManagerCoreProfile::StartAlphaBlitProgram(CVyGL* gl)
{
  return StartProgram(gl, m_alphaBlit.get());
}
bool CVyGLShaderManagerCoreProfile::StartBufferCopyProgram(CVyGL* gl)
{
  return StartProgram(gl, m_bufferCopy.get());
}

bool CVyGLShaderManagerCoreProfile::StartImageOptionsShader(CVyGLCommonRenderer*)
{
  return StartProgram(m_gl, m_imageOptions.get());
}

bool CVyGLShaderManagerCoreProfile::StartMonochromeImageOptionsShader(CVyGLCommonRenderer*)
{
  return StartProgram(m_gl, m_monochromeImageOptions.get());
}

bool CVyGLShaderManagerCoreProfile::StartAutoNormalShader(CVyGLCommonRenderer*)
{
  // While vertex shaders are blocked nothing is started, and false tells the caller that this
  // program is not active.
  if (IsVertexShaderBlocked())
    return false;
  return StartProgram(m_gl, m_autoNormal.get());
}

bool CVyGLShaderManagerCoreProfile::StartWidthFilterProgram(CVyGL* gl, double width, double height,
                                                            unsigned color)
{
  if (auto* program = dynamic_cast<CVyGLWidthShader*>(m_widthFilter.get()))
    program->setAdditionalParams(width, height, color);
  return StartProgram(gl, m_widthFilter.get());
}

bool CVyGLShaderManagerCoreProfile::StartFilterProgram(CVyGL* gl, VyFilterPassType pass, double width,
                                                       double height)
{
  // Pass 0 stays 0, pass 1 stays 1, and any other value becomes -1.
  const int direction = pass == 0 ? 0 : pass == 1 ? 1 : -1;
  // Has to follow the same condition as InitializePrograms, which chose the class of
  // m_gaussianBlur by it. The 4.1 text steps in whole texels and takes no size; the 3.3 program is
  // also given width and height.
  if (m_functions41Available) {
    if (auto* program = dynamic_cast<CVyGLGaussianBlurProgramBase*>(m_gaussianBlur.get()))
      program->setBlurPassDirection(direction);
  } else if (auto* program = dynamic_cast<CVyGLGaussianBlurProgram*>(m_gaussianBlur.get()))
    program->setAdditionalParams(direction, width, height);
  return StartProgram(gl, m_gaussianBlur.get());
}

void CVyGLShaderManagerCoreProfile::setAlphaBlitOpacityAndOriginCoeff(float opacity, float originCoefficient)
{
  if (auto* program = dynamic_cast<CVyGLAlphaBlitProgramCore*>(m_alphaBlit.get()))
    program->setOpacityAndOriginCoeff(opacity, originCoefficient);
}

// For wide lines hl is tested before pline, so a key with both set gets CVyGL_WidePL_HL_Program.
// For thin lines either flag leads to the class with per-vertex coordinates, and only a key with
// neither has its pattern laid on the GPU.
std::unique_ptr<CVyGLShaderProgramCommon>
CVyGLShaderManagerCoreProfile::newLTProgram(const LTKeyGL& key, const std::string& fragment) const
{
  if (key.wide) {
    if (key.key.hl)
      return std::make_unique<CVyGL_WidePL_HL_Program>(this, fragment);
    if (key.key.pline)
      return std::make_unique<CVyGL_PLT_LW_Program>(this, fragment);
    return std::make_unique<CVyGL_LT_LW_Program>(this, fragment);
  }
  if (key.key.pline || key.key.hl)
    return std::make_unique<CVyGLPLineTypeProgramCore>(this, fragment);
  return std::make_unique<CVyGLLinearLineTypeProgramCore>(this, fragment);
}

// Null means that nothing was built for this key yet. A program that failed to build is returned
// as well, so a non-null result does not prove that it linked.
CVyGLShaderProgramCommon* CVyGLShaderManagerCoreProfile::GetLineTypeProgram(const LTKeyGL& key) const
{
  auto it = m_lineTypePrograms.find(key);
  return it == m_lineTypePrograms.end() ? nullptr : it->second.get();
}

// Goes around CreateShaderProgram because linetypes share program classes and differ in their
// fragment text, while the binary store has one entry per class. Call it when GetLineTypeProgram
// finds nothing: an existing entry for the key would be destroyed and pointers to it left
// dangling.
CVyGLShaderProgramCommon* CVyGLShaderManagerCoreProfile::CreateLineTypeProgram(const LTKeyGL& key,
                                                                               const std::string& fragment)
{
  std::unique_ptr<CVyGLShaderProgramCommon> program = newLTProgram(key, fragment);
  CountBuild(false);
  CheckErrorsAndWarnings();
  // Taken before the move; the program object itself stays where it is, so the pointer remains
  // valid while the map holds the entry.
  CVyGLShaderProgramCommon* result = program.get();
  // A program that failed is kept too, so that it is not built again at every draw.
  m_lineTypePrograms[key] = std::move(program);
  return result;
}

// One linetype may have a thin and a wide program, so both keys are looked up and a missing one is
// passed over.
void CVyGLShaderManagerCoreProfile::DeleteLineTypePrograms(const LTKey& key)
{
  for (bool wide : {false, true}) {
    auto it = m_lineTypePrograms.find(LTKeyGL{key, wide});
    if (it == m_lineTypePrograms.end())
      continue;
    // The active program is stopped before it is destroyed, so that m_currentProgram is not left
    // in use with its object gone.
    if (m_currentProgram == it->second.get())
      StopShaders();
    m_lineTypePrograms.erase(it);
  }
}
