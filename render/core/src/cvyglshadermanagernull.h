#pragma once

#include <memory>

#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "gldevice_export.h"

// The shader manager of a recording function object: while drawing is recorded no program is
// needed (the replay chooses its own), so every start succeeds and does nothing.
class GLDEVICE_EXPORT CVyGLShaderManagerNull : public CVyGLShaderManagerCommon
{
public:
  // A program that sets nothing.
  class GLDEVICE_EXPORT NullProgram : public CVyGLShaderProgramCommon
  {
  public:
    using CVyGLShaderProgramCommon::CVyGLShaderProgramCommon;
    bool SetParams(CVyGL*) override { return true; }
  };

  explicit CVyGLShaderManagerNull(CVyGL* gl) : CVyGLShaderManagerCommon(gl) {}
  ~CVyGLShaderManagerNull() override;

  // A fresh null program becomes the current and the default one.
  void Initialize() override;
  bool StartMonochromeImageOptionsShader(CVyGLCommonRenderer*) override { return true; }
  bool StartImageOptionsShader(CVyGLCommonRenderer*) override { return true; }
  bool StartMultipleDrawOrderShader(CVyGLCommonRenderer*) override { return true; }
  bool StartAutoNormalShader(CVyGLCommonRenderer*) override { return true; }
  bool StartWidthFilterProgram(CVyGL*, double, double, unsigned) override { return true; }
  bool StartAlphaBlitProgram(CVyGL*) override { return true; }
  void setAlphaBlitOpacityAndOriginCoeff(float, float) override {}
  bool StartGouraudModeProgram(CVyGL*) override { return true; }
  bool StartPhongShaderProgram(CVyGL*) override { return true; }
  bool StartFlatModeProgram(CVyGL*) override { return true; }
  bool Start2DOptimizedProgram(CVyGL*) override { return true; }
  bool Start3DSimpleProgram(CVyGL*) override { return true; }
  bool StartBufferCopyProgram(CVyGL*) override { return true; }

  NullProgram* GetNullProgram() const { return m_nullProgram.get(); }

private:
  std::unique_ptr<NullProgram> m_nullProgram;
};
