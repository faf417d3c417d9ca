/*
 * Compiles shader stages, links them into programs and sends the programs their uniforms. A
 * compiled stage is attached by addShader; link() then binds the attribute locations, links, reads
 * the status and looks up the handles. Failures are kept as text, which the common program class
 * passes to its manager with the class name in front. The ES program remembers the id of the
 * projection matrix it last took, so the matrix is sent again only after a change.
 */
#include "cvyglshaderprogram.h"

#include <QFile>

#include <boost/core/demangle.hpp>

#include <typeinfo>

#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglshadermanager.h"
#include "vyglcall.h"

namespace
{

// True implies a non-null gl and context, which is why code guarded by m_glslEnabled uses m_gl
// without testing it.
bool glslOf(CVyGL* gl)
{
  return gl && gl->GetPlatformContext() && gl->GetPlatformContext()->IsGLSLSupported();
}

GLenum stageEnum(ShaderType type)
{
  switch (type) {
  case VertexShader:
    return GL_VERTEX_SHADER;
  case FragmentShader:
    return GL_FRAGMENT_SHADER;
  case GeometryShader:
    return 0x8DD9; // GL_GEOMETRY_SHADER, absent from the ES 2 headers
  }
  // A value outside the enumeration gives 0; the constructor then creates no shader name and
  // compileFromSource reports failure.
  return 0;
}

} // namespace

std::string ShaderTypeToString(const ShaderType& type)
{
  switch (type) {
  case VertexShader:
    return "VertexShader";
  case FragmentShader:
    return "FragmentShader";
  case GeometryShader:
    return "GeometryShader";
  }
  return "UnknownShaderType";
}

CVyGLShader::CVyGLShader(ShaderType type, CVyGL* gl) : m_glslEnabled(glslOf(gl)), m_type(type), m_gl(gl)
{
  if (!m_glslEnabled) {
    // The text ends in a backslash and an n, as the log readers expect.
    m_error = "Shaders isn't enabled\\n";
    return;
  }
  const GLenum stage = stageEnum(type);
  if (stage != 0)
    m_name = VyGLObject::Create(VyGLObjectKind::Shader, stage);
}

CVyGLShader::~CVyGLShader() = default;

bool CVyGLShader::compileFromSource(const std::string& source)
{
  // No name means that shaders are off, the stage is unknown or an earlier compile failed. The
  // last result is returned and GL is not called.
  if (!m_name)
    return m_compiled;
  const GLuint name = m_name.name();
  const char* text = source.c_str();
  VY_GL(m_gl->glShaderSource(name, 1, &text, nullptr));
  VY_GL(m_gl->glCompileShader(name));
  m_compiled = true;
  GLint status = 0;
  VY_GL(m_gl->glGetShaderiv(name, GL_COMPILE_STATUS, &status));
  if (status != 0)
    return true;
  m_compiled = false;
  GLint length = 0;
  VY_GL(m_gl->glGetShaderiv(name, GL_INFO_LOG_LENGTH, &length));
  // The reported length counts the closing zero and may be 0 when there is no log; at least one
  // byte keeps the buffer usable.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  VY_GL(m_gl->glGetShaderInfoLog(name, static_cast<GLsizei>(log.size()), &written, &log[0]));
  // The written count leaves out the closing zero, so the text is cut there. The clamp keeps an
  // odd count from the driver inside the buffer.
  log.resize(static_cast<size_t>(std::clamp<GLsizei>(written, 0, static_cast<GLsizei>(log.size()))));
  m_error = log;
  // A failed shader gives up its name, so compiling again on the same object returns false without
  // trying.
  m_name.reset();
  return false;
}

// Without shaders a program is never linked or started, so it holds no name.
CVyGLShaderProgram::CVyGLShaderProgram(CVyGL* gl) : m_glslEnabled(glslOf(gl)), m_gl(gl)
{
  if (m_gl && m_glslEnabled)
    m_program = VyGLObject::Create(VyGLObjectKind::Program);
}

CVyGLShaderProgram::~CVyGLShaderProgram() = default;

bool CVyGLShaderProgram::begin()
{
  // A program that is not linked cannot be bound, so the caller learns it here and glUseProgram is
  // not called.
  if (!m_glslEnabled || !m_linked)
    return false;
  VY_GL(m_gl->glUseProgram(m_program.name()));
  return true;
}

void CVyGLShaderProgram::end()
{
  // Unbinds whichever program is in use, not just this one.
  if (m_glslEnabled)
    VY_GL(m_gl->glUseProgram(0));
}

GLint CVyGLShaderProgram::getUniformLocation(const char* name) const
{
  // -1 is also GL's answer for a name the linked program does not use, so callers handle both
  // cases alike.
  if (!name || !m_glslEnabled)
    return -1;
  GLint location = -1;
  VY_GL(location = m_gl->glGetUniformLocation(m_program.name(), name));
  return location;
}

GLint CVyGLShaderProgram::getAttributeLocation(const char* name) const
{
  if (!name || !m_glslEnabled)
    return -1;
  GLint location = -1;
  VY_GL(location = m_gl->glGetAttribLocation(m_program.name(), name));
  return location;
}

bool CVyGLShaderProgram::addShader(const CVyGLShader& shader)
{
  if (shader.isCompiled()) {
    VY_GL(m_gl->glAttachShader(m_program.name(), shader.shaderId()));
    // Remembered so that link() can detach the shader again.
    m_attached.push_back(shader.shaderId());
    return true;
  }
  CVyGLPlatformContextCommon* context = m_gl ? m_gl->GetPlatformContext() : nullptr;
  if (context && context->GetProfileInfo().nGLSLVersion == 0) {
    m_error = "GLSL not supported\\n";
    return false;
  }
  const ShaderType type = shader.getType();
  m_error += ShaderTypeToString(type) + "\n" + shader.getErrorMsg() + "\n";
  return false;
}

bool CVyGLShaderProgram::addShader(const CVyGLShader* shader) { return shader && addShader(*shader); }

bool CVyGLShaderProgram::addShaderFromSource(ShaderType type, const std::string& source)
{
  // The shader object ends with this function, before link(). GL keeps a deleted shader alive
  // while it is attached to a program.
  CVyGLShader shader(type, m_gl);
  shader.compileFromSource(source);
  return addShader(shader);
}

bool CVyGLShaderProgram::addShaderFromFile(ShaderType type, const std::string& path)
{
  std::string source;
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // The whole file, whatever the length of its lines.
    const QByteArray bytes = file.readAll();
    source.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Ends the text with a line break, so the last line is closed like the others.
    if (!source.empty() && source.back() != '\n')
      source += '\n';
  }
  return addShaderFromSource(type, source);
}

bool CVyGLShaderProgram::link()
{
  m_linked = false;
  if (m_glslEnabled && m_program) {
    // Attribute locations bound to a program take effect at the next link, so this has to come
    // before glLinkProgram.
    preLink();
    VY_GL(m_gl->glLinkProgram(m_program.name()));
    checkLinkStatus();
  } else {
    m_error = "GLSL not supported\\n";
  }
  // Detached after success and failure alike, so a later link() needs its shaders added again.
  // After a failed link the program name is already gone and there is nothing to detach from.
  for (GLuint shader : m_attached) {
    if (m_program)
      VY_GL(m_gl->glDetachShader(m_program.name(), shader));
  }
  m_attached.clear();
  return m_linked;
}

void CVyGLShaderProgram::checkLinkStatus()
{
  GLint status = 0;
  VY_GL(m_gl->glGetProgramiv(m_program.name(), GL_LINK_STATUS, &status));
  // One byte more than the limit leaves room for the closing zero, and a longer log is cut by GL.
  char log[kLinkLogLimit + 1] = {};
  GLsizei length = 0;
  VY_GL(m_gl->glGetProgramInfoLog(m_program.name(), kLinkLogLimit + 1, &length, log));
  length = std::clamp<GLsizei>(length, 0, kLinkLogLimit);
  const std::string text(log, static_cast<size_t>(length));
  if (status != 0) {
    m_linked = true;
    if (length > 0)
      m_warning = "Warning:\\n" + text;
    // Runs after a good link only, because uniform and attribute locations do not exist before it.
    postLink();
    return;
  }
  m_error = "Linking failed:\\n" + text;
  // The failed program's name is released; m_linked stays false, so begin() refuses.
  m_program.reset();
}

// The setters write to the program in use, so this one must be started first. GL silently ignores
// the location -1, which lets callers set uniforms a program lacks.
void CVyGLShaderProgram::setUniform1f(GLint l, float v) { VY_GL(m_gl->glUniform1f(l, v)); }
void CVyGLShaderProgram::setUniform2f(GLint l, float a, float b) { VY_GL(m_gl->glUniform2f(l, a, b)); }
void CVyGLShaderProgram::setUniform3f(GLint l, float a, float b, float c)
{
  VY_GL(m_gl->glUniform3f(l, a, b, c));
}
void CVyGLShaderProgram::setUniform4f(GLint l, float a, float b, float c, float d)
{
  VY_GL(m_gl->glUniform4f(l, a, b, c, d));
}
void CVyGLShaderProgram::setUniform1i(GLint l, int v) { VY_GL(m_gl->glUniform1i(l, v)); }
void CVyGLShaderProgram::setUniform2i(GLint l, int a, int b) { VY_GL(m_gl->glUniform2i(l, a, b)); }
void CVyGLShaderProgram::setUniform3i(GLint l, int a, int b, int c) { VY_GL(m_gl->glUniform3i(l, a, b, c)); }
void CVyGLShaderProgram::setUniform4i(GLint l, int a, int b, int c, int d)
{
  VY_GL(m_gl->glUniform4i(l, a, b, c, d));
}
void CVyGLShaderProgram::setUniform1fv(GLint l, unsigned n, const float* v)
{
  VY_GL(m_gl->glUniform1fv(l, static_cast<GLsizei>(n), v));
}
// n counts vectors and not floats: n = 2 reads 8 floats from v.
void CVyGLShaderProgram::setUniform4fv(GLint l, unsigned n, const float* v)
{
  VY_GL(m_gl->glUniform4fv(l, static_cast<GLsizei>(n), v));
}
void CVyGLShaderProgram::setUniform1b(GLint l, bool v) { VY_GL(m_gl->glUniform1i(l, v ? 1 : 0)); }
void CVyGLShaderProgram::setUniformMatrix2fv(GLint l, unsigned n, const float* v)
{
  VY_GL(m_gl->glUniformMatrix2fv(l, static_cast<GLsizei>(n), GL_FALSE, v));
}
void CVyGLShaderProgram::setUniformMatrix3fv(GLint l, unsigned n, const float* v)
{
  VY_GL(m_gl->glUniformMatrix3fv(l, static_cast<GLsizei>(n), GL_FALSE, v));
}
// GL_FALSE means that v is already stored column by column.
void CVyGLShaderProgram::setUniformMatrix4fv(GLint l, unsigned n, const float* v)
{
  VY_GL(m_gl->glUniformMatrix4fv(l, static_cast<GLsizei>(n), GL_FALSE, v));
}

CVyGLShaderProgramCommon::CVyGLShaderProgramCommon(const CVyGLShaderManager* manager)
  : CVyGLShaderProgram(manager ? manager->GetGL() : nullptr), m_manager(manager)
{}

bool CVyGLShaderProgramCommon::Start(CVyGL* gl)
{
  // Already current, so it is not bound again. This depends on the manager recording a program as
  // current after its start and not before.
  if (m_manager && m_manager->GetCurrentProgram() == this)
    return true;
  if (begin())
    return true;
  // The failed start also drops whichever program the manager had, so no stale program stays
  // recorded as current.
  if (CVyGLShaderManager* manager = gl ? gl->GetShaderManager() : nullptr)
    manager->StopShaders();
  return false;
}

bool CVyGLShaderProgramCommon::UnsetParams(CVyGL*) { return true; }

std::optional<VyGLCommonStuff::AttribData> CVyGLShaderProgramCommon::GetAttribInfo(const std::string&)
{
  return std::nullopt;
}

void CVyGLShaderProgramCommon::SetMatrix(MatrixType type, const float* matrix)
{
  switch (type) {
  case Projection:
    setUniformMatrix4fv(m_handles.projMat, 1, matrix);
    break;
  case Model:
    setUniformMatrix4fv(m_handles.modelMat, 1, matrix);
    break;
  case Normal:
    setUniformMatrix3fv(m_handles.normMat, 1, matrix);
    break;
  }
}

void CVyGLShaderProgramCommon::preLink()
{
  // Fixed locations are shared by the programs, so the arrays and the manager's matrix columns
  // reach the same inputs after a switch. GL ignores names that a program does not use.
  static const std::pair<GLuint, const char*> kBindings[] = {
    {kPositionLocation, "vPosition"},     {kNormalLocation, "vNormal"},     {kColorLocation, "vColor"},
    {kOrderValueLocation, "vOrderValue"}, {kTexCoordLocation, "vTexCoord"}, {kModelMatLocation, "modelMat"},
    {kNormMatLocation, "normMat"},        {kLtCoordsLocation, "vLtCoords"},
  };
  for (const auto& [location, name] : kBindings)
    VY_GL(m_gl->glBindAttribLocation(m_program.name(), location, name));
}

void CVyGLShaderProgramCommon::postLink() { InitHandles(); }

void CVyGLShaderProgramCommon::InitHandles()
{
  m_handles.vPosition = getAttributeLocation("vPosition");
  m_handles.vColor = getAttributeLocation("vColor");
  m_handles.vNormal = getAttributeLocation("vNormal");
  m_handles.vOrderValue = getAttributeLocation("vOrderValue");
  m_handles.vTexCoord = getAttributeLocation("vTexCoord");
  // Looked up as attributes and not as uniforms, because the manager sends the model and normal
  // matrices as constant attribute values.
  m_handles.modelMat = getAttributeLocation("modelMat");
  m_handles.normMat = getAttributeLocation("normMat");
  m_handles.projMat = getUniformLocation("projMat");
  m_handles.pointSize = getUniformLocation("pointSize");
  m_handles.directionLightCount = getUniformLocation("directionLightCount");
  m_handles.directionLights = getUniformLocation("directionLights");
  m_handles.useTexture = getUniformLocation("useTexture");
  m_handles.texture = getUniformLocation("texture");
  m_handles.inputVector = getUniformLocation("input_vector");
  m_handles.backColor = getUniformLocation("back_color");
  m_handles.transparency = getUniformLocation("transparency");
  m_handles.objectAlpha = getUniformLocation("object_alpha");
  m_handles.alphaGate = getUniformLocation("alpha_gate");
}

std::string CVyGLShaderProgramCommon::ClassPrefix() const
{
  // typeid of the object gives its real class, so a message names the derived program. During a
  // constructor it gives the class being constructed.
  return boost::core::demangle(typeid(*this).name()) + ": ";
}

bool CVyGLShaderProgramCommon::addShaders(const CVyGLShader* vertex, const CVyGLShader* geometry,
                                          const CVyGLShader* fragment)
{
  for (const CVyGLShader* shader : {vertex, geometry, fragment}) {
    // A null stage is skipped, so a program without a geometry shader passes null for it. The
    // first shader that fails ends the loop.
    if (shader && !addShader(*shader)) {
      m_error = ClassPrefix() + m_error;
      if (m_manager)
        const_cast<CVyGLShaderManager*>(m_manager)->SetShaderProgramError(m_error.c_str());
      return false;
    }
  }
  return true;
}

// link() just stores its text in m_error and m_warning; this call is what hands it to the manager.
void CVyGLShaderProgramCommon::CheckLinkMessages()
{
  auto* manager = const_cast<CVyGLShaderManager*>(m_manager);
  if (!manager)
    return;
  if (!m_error.empty())
    manager->SetShaderProgramError((ClassPrefix() + m_error).c_str());
  if (!m_warning.empty())
    manager->SetShaderProgramWarning((ClassPrefix() + m_warning).c_str());
}

bool CVyGLShaderProgramCommon::CreateShaderProgram(const CVyGLShader* vertex, const CVyGLShader* geometry,
                                                   const CVyGLShader* fragment)
{
  // Linking is not tried when a stage could not be attached.
  return addShaders(vertex, geometry, fragment) && link();
}

// The pointer returned is not null even when compiling failed; the shader then carries the error
// text, which addShader adds to the program's own.
std::shared_ptr<CVyGLShader> CVyGLShaderProgramCommon::CreateShader(CVyGL* gl, ShaderType type,
                                                                    const std::string& source)
{
  auto shader = std::make_shared<CVyGLShader>(type, gl);
  shader->compileFromSource(source);
  return shader;
}

CVyGLShaderProgramCommonES::CVyGLShaderProgramCommonES(const CVyGLShaderManagerCommon* manager)
  : CVyGLShaderProgramCommon(manager)
{}

CVyGLShaderProgramCommonES::CVyGLShaderProgramCommonES(const CVyGLShaderManagerCommon* manager,
                                                       ShadersCode code)
  : CVyGLShaderProgramCommon(manager)
{
  // Calls made during construction do not reach a class derived from this one, so its own link
  // steps do not run from here.
  if (addShaders(code.vertex, code.geometry, code.fragment))
    link();
}

CVyGLShaderProgramCommonES::CVyGLShaderProgramCommonES(const CVyGLShaderManagerCommon* manager,
                                                       VyGLCommonStuff::ProgramBinary binary)
  : CVyGLShaderProgramCommon(manager)
{
  // A record whose length claims more bytes than it holds is not handed to the driver.
  if (!manager || !m_glslEnabled || !m_program || binary.length <= 0 ||
      static_cast<size_t>(binary.length) > binary.bytes.size())
    return;
  // A loaded binary reports through the link status just as a link does, so the same check sets
  // m_linked and looks up the handles. The attribute locations are part of the binary.
  if (manager->LoadProgramBinary(m_program.name(), binary.format, binary.bytes.data(), binary.length))
    checkLinkStatus();
}

bool CVyGLShaderProgramCommonES::SetParams(CVyGL* gl)
{
  // A uniform's value stays with its program while others are in use, so comparing ids per program
  // is enough to find a stale projection.
  if (gl && m_projectionId != static_cast<int64_t>(gl->GetProjMatId()))
    SetMatrix(Projection, gl->GetProjectionMatrix());
  return true;
}

void CVyGLShaderProgramCommonES::SetMatrixes(CVyGL* gl)
{
  if (gl && m_projectionId != static_cast<int64_t>(gl->GetProjMatId()))
    SetMatrix(Projection, gl->GetProjectionMatrix());
}

void CVyGLShaderProgramCommonES::SetMatrix(MatrixType type, const float* matrix)
{
  // Model and normal matrices are left out because the manager sends them as attributes.
  if (type != Projection || !m_gl)
    return;
  // Recorded even if the program has no projMat, so that SetParams does not come back for the same
  // matrix at each start.
  m_projectionId = static_cast<int64_t>(m_gl->GetProjMatId());
  if (m_handles.projMat != -1 && matrix)
    setUniformMatrix4fv(m_handles.projMat, 1, matrix);
}

void CVyGLShaderProgramCommonES::CheckAndSetVec4Uniform(GLint location, const Vec4& value, Vec4& cache)
{
  // Element-wise float comparison: a NaN is never equal, so it is always sent.
  if (value[0] == cache[0] && value[1] == cache[1] && value[2] == cache[2] && value[3] == cache[3])
    return;
  setUniform4fv(location, 1, value.data());
  // Updated after sending, so the cache matches what the program holds. It must serve one location
  // of one program, and that program must be in use.
  cache = value;
}

const CVyGLShaderManagerCommon* CVyGLShaderProgramCommonES::GetShaderManagerCommon() const
{
  // The cast holds because the constructors of this class accept a CVyGLShaderManagerCommon and no
  // other manager; null stays null.
  return static_cast<const CVyGLShaderManagerCommon*>(m_manager);
}
