#pragma once

#include <QOpenGLFunctions_4_1_Core>

#include <map>
#include <memory>

#include "cvygllinetypecache.h"
#include "cvyglshadermanager.h"

class CVyGLShaderProgramCommon;

// Which pass of a separable filter runs.
enum VyFilterPassType
{
  eFilterPassHorizontal = 0,
  eFilterPassVertical = 1,
};

// The shader manager of the core-profile function object: one instance of every fixed program,
// the GLSL 4.10 variants when the 4.1 function table is available and the 3.30 ones otherwise,
// and the version line of every core text. Programs are loaded from the process-wide program
// binary cache when it holds one for their class; a binary the driver rejects is dropped and the
// program compiled from source.
class CVyGLShaderManagerCoreProfile : public CVyGLShaderManagerCommon
{
public:
  explicit CVyGLShaderManagerCoreProfile(CVyGL* gl);
  ~CVyGLShaderManagerCoreProfile() override;
  // The manager of a new core-profile function object (the form the device's factory takes).
  static std::unique_ptr<CVyGLShaderManagerCommon> Create(CVyGL* gl);

  // Builds the programs; false when one of them reported an error.
  bool InitializePrograms();
  void Initialize() override { InitializePrograms(); }
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer* renderer) override;
  bool StartImageOptionsShader(CVyGLCommonRenderer* renderer) override;
  bool StartAutoNormalShader(CVyGLCommonRenderer* renderer) override;
  CVyGLShaderProgramCommon* GetAutoNormalThinTriangleFixProgram(CVyGL* gl) override;
  bool StartFilterProgram(CVyGL* gl, VyFilterPassType pass, double width, double height);
  bool StartFilterProgram(CVyGL* gl, int pass, double width, double height) override
  {
    return StartFilterProgram(gl, static_cast<VyFilterPassType>(pass), width, height);
  }
  bool StartWidthFilterProgram(CVyGL* gl, double width, double height, unsigned color) override;
  bool StartAlphaBlitProgram(CVyGL* gl) override;
  void setAlphaBlitOpacityAndOriginCoeff(float opacity, float originCoefficient) override;
  bool StartGouraudModeProgram(CVyGL* gl) override;
  bool StartPhongShaderProgram(CVyGL* gl) override;
  bool StartFlatModeProgram(CVyGL* gl) override;
  bool Start2DOptimizedProgram(CVyGL* gl) override;
  bool Start3DSimpleProgram(CVyGL* gl) override;
  bool StartBufferCopyProgram(CVyGL* gl) override;
  bool LoadProgramBinary(GLuint program, GLenum format, const void* bytes, GLsizei length) const override;
  // The 2D program draws under flat shading through its flat form, made at its first such draw.
  CVyGLShaderProgramCommon* ProgramForDraw(CVyGLShaderProgramCommon* program, CVyGL* gl) override;

  // 410 when the driver reports a core profile of 4.1 or later, else 330.
  int GLSLVersionUsed() const;
  // "#version 410\n" or "#version 330\n".
  std::string getGLSLVersionString() const;
  QOpenGLFunctions_4_1_Core* GetGLFunctions4_1() const;

  CVyGLShaderProgramCommon* GetDashedLineHighlighterProgram() const { return m_dashedLineHighlighter.get(); }
  CVyGLShaderProgramCommon* GetTriangleHighlighterProgram() const { return m_triangleHighlighter.get(); }
  CVyGLShaderProgramCommon* GetSizedPointsProgram() const override { return m_sizedPoints.get(); }
  CVyGLShaderProgramCommon* GetLineWeightSegmentsProgram() const override
  {
    return m_lineWeightSegments.get();
  }

  // Linetype programs: the class follows the key (wide hl, wide pline, wide, thin per vertex,
  // thin); the fragment stage is the given text. Built from source only.
  std::unique_ptr<CVyGLShaderProgramCommon> newLTProgram(const LTKeyGL& key,
                                                         const std::string& fragment) const;
  CVyGLShaderProgramCommon* GetLineTypeProgram(const LTKeyGL& key) const override;
  CVyGLShaderProgramCommon* CreateLineTypeProgram(const LTKeyGL& key, const std::string& fragment) override;
  void DeleteLineTypePrograms(const LTKey& key) override;
  size_t LineTypeProgramCount() const { return m_lineTypePrograms.size(); }

  // Every fixed program in field order, for checks (the thin-fix program and the flat 2D form once
  // made).
  std::vector<CVyGLShaderProgramCommon*> Programs() const;
  // How many programs this manager compiled from source and how many it loaded from the cache.
  int SourceBuilds() const { return m_sourceBuilds; }
  int BinaryLoads() const { return m_binaryLoads; }
  void CountBuild(bool fromBinary) const { ++(fromBinary ? m_binaryLoads : m_sourceBuilds); }

private:
  template <class Tag>
  void InitializeVersionDependent();

  std::unique_ptr<CVyGLShaderProgramCommon> m_bufferCopy;
  std::unique_ptr<CVyGLShaderProgramCommon> m_sizedPoints;
  std::unique_ptr<CVyGLShaderProgramCommon> m_lineWeightSegments;
  std::unique_ptr<CVyGLShaderProgramCommon> m_simple3D;
  std::unique_ptr<CVyGLShaderProgramCommon> m_optimized2D;
  std::unique_ptr<CVyGLShaderProgramCommon> m_optimized2DFlat;
  std::unique_ptr<CVyGLShaderProgramCommon> m_phong;
  std::unique_ptr<CVyGLShaderProgramCommon> m_gouraud;
  std::unique_ptr<CVyGLShaderProgramCommon> m_flatMode;
  std::unique_ptr<CVyGLShaderProgramCommon> m_imageOptions;
  std::unique_ptr<CVyGLShaderProgramCommon> m_monochromeImageOptions;
  std::unique_ptr<CVyGLShaderProgramCommon> m_autoNormal;
  std::unique_ptr<CVyGLShaderProgramCommon> m_autoNormalThinFix;
  std::unique_ptr<CVyGLShaderProgramCommon> m_triangleHighlighter;
  std::unique_ptr<CVyGLShaderProgramCommon> m_dashedLineHighlighter;
  std::unique_ptr<CVyGLShaderProgramCommon> m_gaussianBlur;
  std::unique_ptr<CVyGLShaderProgramCommon> m_widthFilter;
  std::unique_ptr<CVyGLShaderProgramCommon> m_alphaBlit;
  std::map<LTKeyGL, std::unique_ptr<CVyGLShaderProgramCommon>> m_lineTypePrograms;
  mutable QOpenGLFunctions_4_1_Core m_functions41;
  bool m_functions41Available = false;
  mutable int m_sourceBuilds = 0;
  mutable int m_binaryLoads = 0;
};
