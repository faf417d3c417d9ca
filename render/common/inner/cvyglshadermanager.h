#pragma once

#include <QOpenGLFunctions>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "glcommon_export.h"
#include "vyglobject.h"

class CVyGL;
class CVyGLCommonRenderer;
struct LTKey;
struct LTKeyGL;
class CVyGLShaderProgramCommon;
namespace VyGLCommonStuff
{
class VertexArrayObject;
}

// The programs of one function object: which one is current, switching with a fixed protocol,
// and the compile and link texts, written to the shader compile log "gl_shader_log" while bit
// 0x200 of DEBUGMODE2 is set. Each profile decides which program a start operation starts.
class GLCOMMON_EXPORT CVyGLShaderManager
{
public:
  explicit CVyGLShaderManager(CVyGL* gl);
  virtual ~CVyGLShaderManager();
  CVyGLShaderManager(const CVyGLShaderManager&) = delete;
  CVyGLShaderManager& operator=(const CVyGLShaderManager&) = delete;

  virtual void Initialize() = 0;
  virtual void StopDrawOrder() = 0;
  virtual bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer* renderer) = 0;
  virtual bool StartImageOptionsShader(CVyGLCommonRenderer* renderer) = 0;
  virtual bool StartMultipleDrawOrderShader(CVyGLCommonRenderer* renderer) = 0;
  virtual bool StartAutoNormalShader(CVyGLCommonRenderer* renderer) = 0;
  virtual void ClearCachedData() {}
  virtual CVyGLShaderProgramCommon* GetAutoNormalThinTriangleFixProgram(CVyGL* gl) = 0;
  virtual bool StartWidthFilterProgram(CVyGL* gl, double width, double height, unsigned thickness) = 0;
  virtual bool StartAlphaBlitProgram(CVyGL* gl) = 0;
  // One blur pass of the glow (0 across, 1 along); a profile without the blur starts none.
  virtual bool StartFilterProgram(CVyGL*, int /*pass*/, double /*width*/, double /*height*/) { return false; }
  virtual void setAlphaBlitOpacityAndOriginCoeff(float opacity, float originCoefficient) = 0;
  virtual void BlockVertexShaders(bool block) { m_vertexShadersBlocked = block; }
  virtual bool IsVertexShaderBlocked() const { return m_vertexShadersBlocked; }
  virtual void DropToDefault(CVyGLCommonRenderer* renderer) = 0;
  virtual void StopShaders() = 0;
  // Linetype programs, one per key, built from the generated fragment text and kept (also when
  // they fail to link); a profile without them has none.
  virtual CVyGLShaderProgramCommon* GetLineTypeProgram(const LTKeyGL&) const { return nullptr; }
  virtual CVyGLShaderProgramCommon* CreateLineTypeProgram(const LTKeyGL&, const std::string&)
  {
    return nullptr;
  }
  // Deletes the programs of the key at every line width; the context must be current.
  virtual void DeleteLineTypePrograms(const LTKey&) {}

  // The program a draw uses where the given one is current: one that draws the same pixels
  // with less work under the function object's present state, else the given one.
  virtual CVyGLShaderProgramCommon* ProgramForDraw(CVyGLShaderProgramCommon* program, CVyGL*)
  {
    return program;
  }

  // The round points and the lineweight bands of the profiles that have them; none otherwise.
  virtual CVyGLShaderProgramCommon* GetSizedPointsProgram() const { return nullptr; }
  virtual CVyGLShaderProgramCommon* GetLineWeightSegmentsProgram() const { return nullptr; }

  // Unsets the current program's parameters, then starts the program; a null program or one
  // that cannot start stops all shaders and gives false.
  bool StartProgram(CVyGL* gl, CVyGLShaderProgramCommon* program);
  CVyGLShaderProgramCommon* GetCurrentProgram() const { return m_currentProgram; }
  bool IsDrawOrderActive() const { return m_drawOrderActive; }
  CVyGL* GetGL() const { return m_gl; }

  void SetShaderProgramError(const char* text);
  void SetShaderProgramWarning(const char* text);
  const std::vector<std::string>& Errors() const { return m_errors; }
  const std::vector<std::string>& Warnings() const { return m_warnings; }
  // Adds what was reported since the last write to the compile log (when it is switched on).
  void CheckErrorsAndWarnings();
  // Where the compile log goes: the profile's temporary-files folder, else the current folder.
  static QString ShaderLogPath();

  // Whether a program can draw primitives of the mode.
  static bool IsShaderCompatibleMode(const CVyGLShaderProgramCommon* program, GLenum mode);
  bool IsShaderCompatibleMode(GLenum mode) const;

protected:
  CVyGLShaderProgramCommon* m_currentProgram = nullptr;
  bool m_vertexShadersBlocked = false;
  std::vector<std::string> m_errors;
  std::vector<std::string> m_warnings;
  bool m_drawOrderActive = false;
  CVyGL* m_gl;

private:
  friend class CVyShaderProgramRestorer;
  void WriteGLShadersCompileLogFile();

  size_t m_errorsWritten = 0;
  size_t m_warningsWritten = 0;
  bool m_logWritten = false;
};

// The manager of the shader-based layers: model and normal matrices as constant vertex
// attributes, stipple pattern textures and the default program.
class GLCOMMON_EXPORT CVyGLShaderManagerCommon : public CVyGLShaderManager
{
public:
  using Mat4 = std::array<float, 16>; // column by column
  using Mat3 = std::array<float, 9>;

  explicit CVyGLShaderManagerCommon(CVyGL* gl);
  ~CVyGLShaderManagerCommon() override;

  void StopDrawOrder() override;
  bool StartMultipleDrawOrderShader(CVyGLCommonRenderer* renderer) override;
  bool StartAutoNormalShader(CVyGLCommonRenderer*) override { return false; }
  CVyGLShaderProgramCommon* GetAutoNormalThinTriangleFixProgram(CVyGL*) override { return nullptr; }
  void DropToDefault(CVyGLCommonRenderer* renderer) override;
  void StopShaders() override;

  virtual bool StartGouraudModeProgram(CVyGL* gl) = 0;
  virtual bool StartPhongShaderProgram(CVyGL* gl) = 0;
  virtual bool StartFlatModeProgram(CVyGL* gl) = 0;
  virtual bool Start2DOptimizedProgram(CVyGL* gl) = 0;
  virtual bool Start3DSimpleProgram(CVyGL* gl) = 0;
  virtual bool StartBufferCopyProgram(CVyGL* gl) = 0;
  virtual bool LoadProgramBinary(GLuint program, GLenum format, const void* bytes, GLsizei length) const;

  void SetModelMatrix(const Mat4& matrix);
  void pushModelMatrix(const Mat4& matrix);
  void pushNormalMatrix(const Mat3& matrix);
  // A new vertex array object holds no constant attributes yet: both matrices are sent to it.
  void VAOChanged(VyGLCommonStuff::VertexArrayObject* vao);
  const Mat4& ModelMatrix() const { return m_modelMatrix; }
  const Mat3& NormalMatrix() const { return m_normalMatrix; }
  bool IsNormalMatrixUploaded() const { return m_normalMatrixUploaded; }
  // The inverse transpose of the upper-left 3 x 3. A (nearly) singular matrix has none: its
  // cofactors give the normals' directions instead, and identity when they vanish too.
  static Mat3 NormalMatrixOf(const Mat4& model);

  // 16 x 1 texels, 255 where the pattern's bit is set, the most significant bit first.
  GLuint getLineStippleTexture(uint16_t pattern) const;
  // 32 x 32 texels from a 128-byte polygon stipple; 0 for a null mask.
  GLuint getPolygonStippleTexture(const uint8_t* mask) const;

  void SetCurrentShaderAsDefault() { m_defaultProgram = m_currentProgram; }
  CVyGLShaderProgramCommon* GetDefaultProgram() const { return m_defaultProgram; }

private:
  void UploadModel(const Mat4& matrix);
  void UploadNormal(const Mat3& matrix);
  VyGLObject MakeStippleTexture(int width, int height, const std::vector<uint8_t>& texels) const;

  Mat4 m_modelMatrix;
  Mat3 m_normalMatrix;
  bool m_normalMatrixUploaded = false;
  mutable std::map<std::vector<uint8_t>, VyGLObject> m_polygonStippleTextures;
  mutable std::map<uint16_t, VyGLObject> m_lineStippleTextures;
  CVyGLShaderProgramCommon* m_defaultProgram = nullptr;
};

// Starts again, at its end, the program that was current when it was made.
class GLCOMMON_EXPORT CVyShaderProgramRestorer
{
public:
  explicit CVyShaderProgramRestorer(CVyGLShaderManager* manager);
  ~CVyShaderProgramRestorer();
  CVyShaderProgramRestorer(const CVyShaderProgramRestorer&) = delete;
  CVyShaderProgramRestorer& operator=(const CVyShaderProgramRestorer&) = delete;

private:
  CVyGLShaderManager* m_manager;
  CVyGLShaderProgramCommon* m_program;
};
