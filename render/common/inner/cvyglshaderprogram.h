#pragma once

#include <QOpenGLFunctions>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "glcommon_export.h"
#include "vyglcommonstuff.h"
#include "vyglobject.h"

class CVyGL;
class CVyGLShaderManager;
class CVyGLShaderManagerCommon;

enum ShaderType
{
  VertexShader = 0,
  FragmentShader = 1,
  GeometryShader = 2,
};

// "VertexShader", "FragmentShader", "GeometryShader" or "UnknownShaderType".
GLCOMMON_EXPORT std::string ShaderTypeToString(const ShaderType& type);

class CVyGLShader;

// The shaders of one program; not owned, each may be null.
struct ShadersCode
{
  const CVyGLShader* vertex = nullptr;
  const CVyGLShader* geometry = nullptr;
  const CVyGLShader* fragment = nullptr;
};

namespace VyGLCommonStuff
{
// A linked program as the driver returned it.
struct ProgramBinary
{
  std::vector<uint8_t> bytes;
  uint32_t format = 0;
  int32_t length = 0;
};
} // namespace VyGLCommonStuff

// One compiled shader stage. Error texts are UTF-8.
class GLCOMMON_EXPORT CVyGLShader
{
public:
  CVyGLShader(ShaderType type, CVyGL* gl);
  virtual ~CVyGLShader();
  CVyGLShader(const CVyGLShader&) = delete;
  CVyGLShader& operator=(const CVyGLShader&) = delete;

  bool compileFromSource(const std::string& source);
  bool isCompiled() const { return m_compiled; }
  std::string getErrorMsg() const { return m_error; }
  ShaderType getType() const { return m_type; }
  GLuint shaderId() const { return m_name.name(); }

private:
  VyGLObject m_name;
  bool m_glslEnabled = false;
  bool m_compiled = false;
  std::string m_error;
  ShaderType m_type;
  CVyGL* m_gl;
};

// One program object: attaches shaders, links and keeps the texts of link errors and warnings.
class GLCOMMON_EXPORT CVyGLShaderProgram
{
public:
  explicit CVyGLShaderProgram(CVyGL* gl);
  virtual ~CVyGLShaderProgram();
  CVyGLShaderProgram(const CVyGLShaderProgram&) = delete;
  CVyGLShaderProgram& operator=(const CVyGLShaderProgram&) = delete;

  virtual bool begin();
  virtual void end();

  GLint getUniformLocation(const char* name) const;
  GLint getAttributeLocation(const char* name) const;

  bool addShader(const CVyGLShader& shader);
  bool addShader(const CVyGLShader* shader);
  bool addShaderFromSource(ShaderType type, const std::string& source);
  // Reads the whole file; a file that cannot be read gives an empty source, which fails.
  bool addShaderFromFile(ShaderType type, const std::string& path);
  bool link();
  void checkLinkStatus();

  bool isLinked() const { return m_linked; }
  GLuint programId() const { return m_program.name(); }
  std::string getErrorMsg() const { return m_error; }
  std::string getWarningMsg() const { return m_warning; }
  const std::vector<GLuint>& attachedShaders() const { return m_attached; }
  CVyGL* GetGL() const { return m_gl; }

  void setUniform1f(GLint location, float v);
  void setUniform2f(GLint location, float a, float b);
  void setUniform3f(GLint location, float a, float b, float c);
  void setUniform4f(GLint location, float a, float b, float c, float d);
  void setUniform1i(GLint location, int v);
  void setUniform2i(GLint location, int a, int b);
  void setUniform3i(GLint location, int a, int b, int c);
  void setUniform4i(GLint location, int a, int b, int c, int d);
  void setUniform1fv(GLint location, unsigned count, const float* v);
  void setUniform4fv(GLint location, unsigned count, const float* v);
  void setUniform1b(GLint location, bool v);
  void setUniformMatrix2fv(GLint location, unsigned count, const float* v);
  void setUniformMatrix3fv(GLint location, unsigned count, const float* v);
  void setUniformMatrix4fv(GLint location, unsigned count, const float* v);

  // Longest link log kept; longer ones are cut.
  static constexpr int kLinkLogLimit = 2016;

protected:
  virtual void preLink() {}
  virtual void postLink() {}

  bool m_glslEnabled = false;
  bool m_linked = false;
  VyGLObject m_program;
  std::vector<GLuint> m_attached;
  std::string m_error;
  std::string m_warning;
  CVyGL* m_gl;
};

// A program of the system's conventions: fixed attribute locations, the standard names and the
// start and parameter protocol of the shader manager.
class GLCOMMON_EXPORT CVyGLShaderProgramCommon : public CVyGLShaderProgram
{
public:
  enum MatrixType
  {
    Projection = 0,
    Model = 1,
    Normal = 2,
  };

  // The standard locations; -1 when the program has no such attribute or uniform.
  struct ProgramHandles
  {
    GLint vPosition = -1;
    GLint vColor = -1;
    GLint vNormal = -1;
    GLint vTexCoord = -1;
    GLint vOrderValue = -1;
    GLint modelMat = -1;
    GLint projMat = -1;
    GLint normMat = -1;
    GLint pointSize = -1;
    GLint directionLightCount = -1;
    GLint directionLights = -1;
    GLint useTexture = -1;
    GLint texture = -1;
    GLint reserved[3] = {-1, -1, -1};
    GLint inputVector = -1;
    GLint backColor = -1;
    GLint transparency = -1;
    GLint objectAlpha = -1;
    GLint alphaGate = -1;
  };

  static constexpr GLuint kPositionLocation = 0;
  static constexpr GLuint kNormalLocation = 1;
  static constexpr GLuint kColorLocation = 2;
  static constexpr GLuint kOrderValueLocation = 3;
  static constexpr GLuint kTexCoordLocation = 4;
  static constexpr GLuint kModelMatLocation = 5; // 5 to 8
  static constexpr GLuint kNormMatLocation = 9;  // 9 to 11
  static constexpr GLuint kLtCoordsLocation = 14;

  explicit CVyGLShaderProgramCommon(const CVyGLShaderManager* manager);

  virtual bool Start(CVyGL* gl);
  virtual bool SetParams(CVyGL* gl) = 0;
  virtual bool UnsetParams(CVyGL* gl);
  virtual std::optional<VyGLCommonStuff::AttribData> GetAttribInfo(const std::string& name);
  virtual bool NeedNormalMatrix() const { return false; }
  virtual void SetMatrix(MatrixType type, const float* matrix);
  // 0 any primitive, 1 points only, 2 lines only, 3 triangles only.
  virtual uint32_t GetPossibleDrawModes() const { return 0; }

  bool addShaders(const CVyGLShader* vertex, const CVyGLShader* geometry, const CVyGLShader* fragment);
  void CheckLinkMessages();
  bool CreateShaderProgram(const CVyGLShader* vertex, const CVyGLShader* geometry,
                           const CVyGLShader* fragment);
  void InitHandles();
  const ProgramHandles* GetHandles() const { return &m_handles; }
  const CVyGLShaderManager* GetShaderManager() const { return m_manager; }

  // A shader of the stage compiled from the text; returned also when the compile failed.
  static std::shared_ptr<CVyGLShader> CreateShader(CVyGL* gl, ShaderType type, const std::string& source);

protected:
  void preLink() override;
  void postLink() override;
  // The program's class name, then a colon and a blank.
  std::string ClassPrefix() const;

  const CVyGLShaderManager* m_manager;
  ProgramHandles m_handles;
};

// The base of every program of the shader-based layers: built from compiled shaders or from a
// cached linked binary; keeps the projection uniform in step with the function object's
// projection serial. Model and normal matrices are constant vertex attributes in this family.
class GLCOMMON_EXPORT CVyGLShaderProgramCommonES : public CVyGLShaderProgramCommon
{
public:
  explicit CVyGLShaderProgramCommonES(const CVyGLShaderManagerCommon* manager);
  CVyGLShaderProgramCommonES(const CVyGLShaderManagerCommon* manager, ShadersCode code);
  // Stays unlinked, with no text, when the manager cannot load the binary.
  CVyGLShaderProgramCommonES(const CVyGLShaderManagerCommon* manager, VyGLCommonStuff::ProgramBinary binary);

  // Four floats of a vec4 uniform (no vector library is used).
  using Vec4 = std::array<float, 4>;

  bool SetParams(CVyGL* gl) override;
  void SetMatrix(MatrixType type, const float* matrix) override;

  void SetMatrixes(CVyGL* gl);
  // Uploads the value unless it equals the cache exactly (a NaN never does); then cache = value.
  void CheckAndSetVec4Uniform(GLint location, const Vec4& value, Vec4& cache);
  const CVyGLShaderManagerCommon* GetShaderManagerCommon() const;
  int64_t GetProjectionId() const { return m_projectionId; }

protected:
  int64_t m_projectionId = -1;
};
