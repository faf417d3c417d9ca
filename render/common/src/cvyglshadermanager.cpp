/*
 * Keeps track of which shader program is in use and of the matrices and stipple textures that
 * programs share. Switching goes through StartProgram, which releases the outgoing program's
 * parameters, starts the new one and only then records it as current; failure ends with no
 * program. The common manager caches the model matrix and derives the normal matrix from it when
 * the current program needs one. Compile and link messages pile up in two lists, and the log
 * writer appends the part not yet written. CVyShaderProgramRestorer brings back the earlier
 * program at the end of a scope.
 */
#include "cvyglshadermanager.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <cmath>
#include <cstring>

#include "cvygl.h"
#include "cvyhostappservices.h"
#include "cvyglcommonprograms.h"
#include "cvyglshaderprogram.h"
#include "cvyprofile.h"
#include "cvyprofilemanager.h"
#include "cvysystemfiles.h"
#include "cvyaccessors.h"
#include "cvysystemservices.h"
#include "cvyglplatformcontextcommon.h"
#include "vyglcall.h"
#include "vyglcommonstuff.h"

namespace
{

constexpr int kShaderLogBit = 0x200;

// The first write of the process starts the log afresh; later writes add to it.
std::atomic<bool> g_shaderLogStarted{false};

// Null when there are no system services, no host services, or a host of another class;
// dynamic_cast passes a null pointer through as null.
CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

const CVyGLShaderManagerCommon::Mat4 kIdentity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const CVyGLShaderManagerCommon::Mat3 kIdentity3 = {1, 0, 0, 0, 1, 0, 0, 0, 1};

} // namespace

CVyGLShaderManager::CVyGLShaderManager(CVyGL* gl) : m_gl(gl) {}

CVyGLShaderManager::~CVyGLShaderManager() = default;

bool CVyGLShaderManager::StartProgram(CVyGL* gl, CVyGLShaderProgramCommon* program)
{
  if (m_currentProgram)
    m_currentProgram->UnsetParams(gl);
  if (!program || !program->Start(gl)) {
    StopShaders();
    return false;
  }
  // Recorded only after Start, which returns at once for the program already current. Set earlier,
  // it would keep glUseProgram from being called.
  m_currentProgram = program;
  return program->SetParams(gl);
}

// The text is copied and null is ignored. The list must only grow, because the log writer
// remembers how many entries it has written.
void CVyGLShaderManager::SetShaderProgramError(const char* text)
{
  if (text)
    m_errors.emplace_back(text);
}

void CVyGLShaderManager::SetShaderProgramWarning(const char* text)
{
  if (text)
    m_warnings.emplace_back(text);
}

void CVyGLShaderManager::CheckErrorsAndWarnings() { WriteGLShadersCompileLogFile(); }

// When a step towards the profile's temporary folder fails, the bare file name is returned, which
// QFile takes relative to the working directory.
QString CVyGLShaderManager::ShaderLogPath()
{
  const QString name = QStringLiteral("gl_shader_log");
  CVySystemServices* hub = GetVySystemServices();
  CVyProfileManager* profiles = hub ? hub->GetVyProfileManager() : nullptr;
  CVyProfile* profile = profiles ? profiles->ProfileGetCurrent() : nullptr;
  CVySystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
  if (!files)
    return name;
  const QString folder = files->GetTempPath().toQString();
  if (folder.isEmpty())
    return name;
  const QString path = QDir(folder).absoluteFilePath(name);
  return path.isEmpty() ? name : path;
}

void CVyGLShaderManager::WriteGLShadersCompileLogFile()
{
  CVyHostAppServices* host = hostServices();
  if (!host || (host->getDEBUGMODE2() & kShaderLogBit) == 0)
    return;
  // Only what is new since this manager's last write; nothing new, nothing written.
  if (m_logWritten && m_errorsWritten == m_errors.size() && m_warningsWritten == m_warnings.size())
    return;
  QFile file(ShaderLogPath());
  QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
  // exchange returns the earlier value, so the first writer gets false and truncates the file,
  // while later ones, from other managers too, append.
  if (g_shaderLogStarted.exchange(true))
    mode |= QIODevice::Append;
  if (!file.open(mode))
    return;
  QTextStream out(&file);
  out << "Errors:\n\n";
  for (size_t i = m_errorsWritten; i < m_errors.size(); ++i)
    out << QString::fromUtf8(m_errors[i].c_str());
  out << "\n\nWarnings:\n\n";
  for (size_t i = m_warningsWritten; i < m_warnings.size(); ++i)
    out << QString::fromUtf8(m_warnings[i].c_str());
  // QTextStream buffers its output, so a write error would not show in file.error() before the
  // flush.
  out.flush();
  if (file.error() != QFileDevice::NoError)
    return; // kept for the next write
  // Moved forward after a good write only. With 3 errors written and 2 added since, the next write
  // starts at index 3.
  m_errorsWritten = m_errors.size();
  m_warningsWritten = m_warnings.size();
  m_logWritten = true;
}

// The program's code selects a family of modes: 0 accepts whatever is asked, 1 points, 2 lines, 3
// triangles. Another code, or no program, is refused.
bool CVyGLShaderManager::IsShaderCompatibleMode(const CVyGLShaderProgramCommon* program, GLenum mode)
{
  if (!program)
    return false;
  switch (program->GetPossibleDrawModes()) {
  case 0:
    return true;
  case 1:
    return mode == GL_POINTS;
  case 2:
    return mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP || mode == 11;
  case 3:
    return mode == GL_TRIANGLES || mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN || mode == 12;
  default:
    return false;
  }
}

bool CVyGLShaderManager::IsShaderCompatibleMode(GLenum mode) const
{
  return IsShaderCompatibleMode(m_currentProgram, mode);
}

CVyGLShaderManagerCommon::CVyGLShaderManagerCommon(CVyGL* gl)
  : CVyGLShaderManager(gl), m_modelMatrix(kIdentity4), m_normalMatrix(kIdentity3)
{}

// The stipple textures give their names back with their context current.
CVyGLShaderManagerCommon::~CVyGLShaderManagerCommon() = default;

void CVyGLShaderManagerCommon::StopShaders()
{
  m_drawOrderActive = false;
  if (m_currentProgram) {
    m_currentProgram->end();
    m_currentProgram = nullptr;
  }
}

void CVyGLShaderManagerCommon::StopDrawOrder()
{
  m_drawOrderActive = false;
  auto* program = dynamic_cast<CVyGL2DOptimizedBase*>(m_currentProgram);
  if (program && program->UseDrawOrderCached())
    program->SetUseDrawOrder(false);
}

bool CVyGLShaderManagerCommon::StartMultipleDrawOrderShader(CVyGLCommonRenderer*)
{
  // Only the 2D programs draw several draw-order levels at once.
  if (IsVertexShaderBlocked() || !dynamic_cast<CVyGL2DOptimizedBase*>(m_currentProgram))
    return false;
  // Set before the parameters are sent again, so SetParams runs with draw order already active.
  m_drawOrderActive = true;
  m_currentProgram->SetParams(m_gl);
  return true;
}

void CVyGLShaderManagerCommon::DropToDefault(CVyGLCommonRenderer* renderer)
{
  if (!renderer || !m_defaultProgram || !m_gl)
    return;
  StartProgram(m_gl, m_defaultProgram);
  // Acts on the current program, so it has to follow the start of the default one.
  StopDrawOrder();
}

bool CVyGLShaderManagerCommon::LoadProgramBinary(GLuint, GLenum, const void*, GLsizei) const { return false; }

CVyGLShaderManagerCommon::Mat3 CVyGLShaderManagerCommon::NormalMatrixOf(const Mat4& m)
{
  // a(r, c): row r, column c of the upper-left 3 x 3 (the matrix is stored column by column).
  auto a = [&m](int r, int c) { return static_cast<double>(m[static_cast<size_t>(c * 4 + r)]); };
  double cof[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Taking the next two rows and columns cyclically gives each cofactor its sign. For r = 0, c
      // = 1 this is a(1,2) * a(2,0) - a(1,0) * a(2,2), with no separate minus.
      const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
      cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
    }
  }
  const double det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
  double scale = 0.0;
  double cofScale = 0.0;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      scale = std::max(scale, std::fabs(a(r, c)));
      cofScale = std::max(cofScale, std::fabs(cof[r][c]));
    }
  }
  double divisor = det;
  // The inverse transpose is the cofactor matrix over the determinant; near 0 (relative to the
  // matrix's size) or not finite, the cofactors alone still give the directions of the normals.
  if (!std::isfinite(det) || std::fabs(det) <= 1e-12 * scale * scale * scale) {
    // Cofactors that are all 0 give no direction, so the identity is used. The negated comparison
    // would catch a NaN as well.
    if (!(cofScale > 0.0) || !std::isfinite(cofScale))
      return kIdentity3;
    // Brings the largest element to size 1. A flattening diag(2, 3, 0) has the single cofactor 6,
    // so the result keeps just z, with the value 1.
    divisor = cofScale;
  }
  Mat3 n;
  // The inverse transpose's element (r, c) is cof(r, c) / det; stored column by column.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      n[static_cast<size_t>(c * 3 + r)] = static_cast<float>(cof[r][c] / divisor);
  return n;
}

void CVyGLShaderManagerCommon::UploadModel(const Mat4& matrix)
{
  // A matrix attribute takes one location per column. These are constant attribute values held by
  // the context and not by a program, so they outlast a program switch.
  for (GLuint i = 0; i < 4; ++i)
    VY_GL(m_gl->glVertexAttrib4fv(CVyGLShaderProgramCommon::kModelMatLocation + i, &matrix[i * 4]));
}

void CVyGLShaderManagerCommon::UploadNormal(const Mat3& matrix)
{
  for (GLuint i = 0; i < 3; ++i)
    VY_GL(m_gl->glVertexAttrib3fv(CVyGLShaderProgramCommon::kNormMatLocation + i, &matrix[i * 3]));
}

void CVyGLShaderManagerCommon::SetModelMatrix(const Mat4& matrix)
{
  bool same = true;
  for (size_t i = 0; i < 16 && same; ++i)
    same = matrix[i] == m_modelMatrix[i]; // a NaN never compares equal
  const bool needNormal = m_currentProgram && m_currentProgram->NeedNormalMatrix();
  if (same) {
    // An unchanged matrix still needs its normal matrix sent if the current program uses one and
    // it was not uploaded for this matrix.
    if (m_normalMatrixUploaded || !needNormal)
      return;
  } else {
    m_modelMatrix = matrix;
    UploadModel(matrix);
    if (!needNormal) {
      // Marks the normal matrix as out of date, so that a later program that needs it gets it even
      // when the model matrix is the same.
      m_normalMatrixUploaded = false;
      return;
    }
  }
  m_normalMatrix = NormalMatrixOf(matrix);
  UploadNormal(m_normalMatrix);
  m_normalMatrixUploaded = true;
}

void CVyGLShaderManagerCommon::VAOChanged(VyGLCommonStuff::VertexArrayObject* vao)
{
  if (!vao || !vao->HasIndexRing())
    return;
  m_normalMatrix = NormalMatrixOf(m_modelMatrix);
  // Both are sent without comparing, since SetModelMatrix would skip a matrix equal to the cached
  // one.
  UploadModel(m_modelMatrix);
  UploadNormal(m_normalMatrix);
  m_normalMatrixUploaded = true;
}

// Goes past the cache: m_modelMatrix stays as it was, so SetModelMatrix with that same matrix does
// not send it again.
void CVyGLShaderManagerCommon::pushModelMatrix(const Mat4& matrix) { UploadModel(matrix); }

void CVyGLShaderManagerCommon::pushNormalMatrix(const Mat3& matrix) { UploadNormal(matrix); }

VyGLObject CVyGLShaderManagerCommon::MakeStippleTexture(int width, int height,
                                                        const std::vector<uint8_t>& texels) const
{
  VyGLObject texture = VyGLObject::Create(VyGLObjectKind::Texture);
  VY_GL(m_gl->glBindTexture(GL_TEXTURE_2D, texture.name()));
  // One byte per texel. The widths used here, 16 and 32, are multiples of 4 and so fit GL's
  // default row alignment.
  VY_GL(m_gl->glTexImage2D(GL_TEXTURE_2D, 0, 0x8229 /* GL_R8 */, width, height, 0, 0x1903 /* GL_RED */,
                           GL_UNSIGNED_BYTE, texels.data()));
  VY_GL(m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
  // The default minifying filter wants mipmaps, and with level 0 alone the texture would be
  // incomplete. Nearest also keeps the texels at fully on or off.
  VY_GL(m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
  VY_GL(m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT));
  VY_GL(m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT));
  return texture;
}

GLuint CVyGLShaderManagerCommon::getLineStippleTexture(uint16_t pattern) const
{
  auto found = m_lineStippleTextures.find(pattern);
  if (found != m_lineStippleTextures.end())
    return found->second.name();
  std::vector<uint8_t> texels(16);
  // The highest bit becomes the first texel: 0xFF00 gives eight texels of 255, then eight of 0.
  for (int k = 0; k < 16; ++k)
    texels[static_cast<size_t>(k)] = (pattern >> (15 - k)) & 1u ? 255 : 0;
  return m_lineStippleTextures.emplace(pattern, MakeStippleTexture(16, 1, texels)).first->second.name();
}

GLuint CVyGLShaderManagerCommon::getPolygonStippleTexture(const uint8_t* mask) const
{
  if (!mask)
    return 0;
  const auto bytes = VyGLCommonStuff::CheckedSpan(mask, CVyGLTraits::kPolygonStippleBytes);
  // The key is a copy of the mask's bytes, so equal masks at different addresses share one
  // texture.
  std::vector<uint8_t> key(bytes.begin(), bytes.end());
  auto found = m_polygonStippleTextures.find(key);
  if (found != m_polygonStippleTextures.end())
    return found->second.name();
  std::vector<uint8_t> texels(32 * 32);
  for (size_t i = 0; i < 32; ++i)
    for (size_t j = 0; j < 32; ++j)
      texels[i * 32 + j] = (key[4 * i + j / 8] >> (7 - j % 8)) & 1u ? 255 : 0;
  return m_polygonStippleTextures.emplace(std::move(key), MakeStippleTexture(32, 32, texels)).first->second.name();
}

CVyShaderProgramRestorer::CVyShaderProgramRestorer(CVyGLShaderManager* manager)
  : m_manager(manager), m_program(manager ? manager->GetCurrentProgram() : nullptr)
{}

CVyShaderProgramRestorer::~CVyShaderProgramRestorer()
{
  if (!m_manager || m_manager->GetCurrentProgram() == m_program)
    return;
  CVyGL* gl = m_manager->GetGL();
  if (m_manager->GetCurrentProgram())
    m_manager->GetCurrentProgram()->UnsetParams(gl);
  // Start is called while the other program is still recorded as current, so it really binds this
  // one. With no earlier program, or if the start fails, shaders are stopped.
  if (m_program && m_program->Start(gl)) {
    m_manager->m_currentProgram = m_program;
    m_program->SetParams(gl);
  } else {
    m_manager->StopShaders();
  }
}
