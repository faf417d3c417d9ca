/*
 * Lets callers draw as if matrices, lights and stipples were still built in, by holding that state
 * in the object for shader programs to use. State and arrays are set first, then
 * GetCorrectShaderPriorToDraw picks a program for the primitive mode and DrawArray draws.
 * BeginPainting and EndPainting, like the simple-paint pair, bracket such work. The layer owns its
 * shader manager and three vertex array objects, while the current vertex array object and the
 * stacked programs are plain pointers that own nothing.
 */
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "cvyglimplcommon.h"
#include "glcommon_export.h"
#include "vyglcommonstuff.h"

class CVyGLShaderManagerCommon;

// The function layer of pipelines without fixed-function state: matrices, lights, stipples,
// clip planes and the colour live here and reach the current program, and every client array
// is streamed into the next buffer of a ring of the current vertex array object.
class GLCOMMON_EXPORT CVyGLApiCommonES : public CVyGLImplCommon
{
public:
  using Mat4 = std::array<float, 16>; // column by column

  // Takes the manager; the context's vertex array object creator must make objects.
  CVyGLApiCommonES(CVyGLPlatformContextCommon* context, std::unique_ptr<CVyGLShaderManagerCommon> manager);
  // Needs a body where CVyGLShaderManagerCommon is a complete type, because m_manager deletes it
  // and this header only declares it forward.
  ~CVyGLApiCommonES() override;

  // ---- Painting ----
  void BeginPainting(const CVyViewDrawInfo* info) override;
  void EndPainting() override;
  void BeginSimplePaint(VyGLPaintingMode mode) override;
  void EndSimplePaint(VyGLPaintingMode mode) override;
  void ResetTraits() override;
  void SetRightShader(const CVyViewDrawInfo* info);

  // ---- State handed to programs ----
  void SetLineWidth(float width) override;
  void SetPointSize(float size) override;
  // The programs that take colours per vertex read the choice as a uniform.
  void SetFlatShadeMode() override;
  void SetSmoothShadeMode() override;
  void EnableLighting() override;
  void DisableLighting() override;
  void SetLight(int index, const float* position, const float* diffuse, const float* ambient,
                const float* specular, const float* spotDirection, float spotCutoff) override;
  void DisableLight(int index) override;
  void OnMaterialTraitsUpdated() override;
  void EnableLineStipple(int factor, uint16_t pattern) override;
  void DisableLineStipple() override;
  void EnablePolygonStipple(const uint8_t* mask) override;
  void DisablePolygonStipple() override;
  void SetClipPlane(size_t index, const double* equation) override;
  void DisableClipPlane(size_t index) override;
  void SetColorsToDevice(uint32_t color, uint32_t colorWithAlpha) override;
  // Starting and stopping a highlight change nothing in this layer; a derived class that needs
  // either must override it.
  void startHighlighting(VyDrawPrimitive) override {}
  void stopHighlighting(VyDrawPrimitive) override {}

  // ---- Matrices (16 doubles column by column; null is identity) ----
  void SetProjectionMatrix(const double* matrix) override;
  void PushProjectionMatrix() override;
  void PopProjectionMatrix() override;
  void SetModelViewMatrix(const double* matrix) override;
  void PushModelViewMatrix() override;
  void PopModelViewMatrix() override;
  void SaveCurrentProjMatrix(const double* matrix);
  void SaveCurrentModelMatrix(const double* matrix);
  // Points into the member rather than at a snapshot, so the numbers change with the next
  // projection set; copy the 16 floats to keep them.
  const float* GetProjectionMatrix() const override { return m_projection.data(); }
  const float* GetProjMatrix() const { return m_projection.data(); }
  const float* GetModelMatrix() const { return m_modelView.data(); }
  const float* GetModelViewMatrix() const { return m_modelView.data(); }
  uint64_t GetProjMatId() const override { return m_projectionSerial; }

  // ---- Vertex arrays ----
  void EnableArray(VY_ARRAY_TYPE array) override;
  void DisableArray(VY_ARRAY_TYPE array) override;
  bool IsArrayEnabled(VY_ARRAY_TYPE array) const override;
  void EnableValueAsArray(VY_ARRAY_TYPE array, GLenum type, const void* value) override;
  void SetVertexArray(const OdGePoint3d* points, size_t count) override;
  void SetNormalArray(const OdGeVector3d* normals, size_t count, bool oneValue) override;
  void SetColorArray(const uint32_t* colors, size_t count) override;
  void SetDrawOrderArray(const float* values, size_t count) override;
  void SetIndexArray(const uint32_t* indices, size_t count, int offset) override;
  void SetTextureCoordArray(const float* coordinates, size_t count) override;
  void SetVBOInfo(const VBOInfoWeak& info, double orderValue, bool indicesFromClient) override;
  void DisableArrays() override;
  void DisableArraysAndClearStates() override;
  void RestoreArraysState(const ArraysInfoState& state) override;
  bool IsVBOEnabled() const override { return true; }

  virtual void SetAdditionalVertexData(const VyGLCommonStuff::AttribData& format, const void* data,
                                       size_t count);
  // The primitive mode is the one argument, so whatever else the choice depends on must already be
  // set in the object when this is called.
  virtual CVyGLShaderProgramCommon* GetCorrectShaderPriorToDraw(GLenum mode);
  virtual void SetVBOAndAttribPointer(const VyGLCommonStuff::AttribData& format, GLuint buffer, size_t count);
  // The size is in bytes, unlike the count of SetVBOAndAttribPointer: 100 vertices of three floats
  // are 100 * 3 * 4 = 1200.
  virtual void SetVBOAndWriteData(const VyGLCommonStuff::AttribData& format, const void* data, size_t bytes,
                                  GLenum usage);
  void SetVBOCall(const VBOInfoWeak& info, VY_BUFFER_POSITION position, int32_t size, GLenum type,
                  bool normalized);
  static size_t BytesOfType(GLenum type);

  // ---- Drawing ----
  void DrawArray(GLenum mode, size_t count, size_t first) override;

  // ---- Objects ----
  CVyGLShaderManager* GetShaderManager() override;
  // The manager stays owned by m_manager; callers must not delete it or keep it beyond the life of
  // this layer.
  CVyGLShaderManagerCommon* GetShaderManagerCommon() const { return m_manager.get(); }
  void ClearCachedData() override;
  void SetVertexArrayObject(VyGLCommonStuff::VertexArrayObject* object);
  void BindPaintingObjects(VyGLPaintingMode mode);
  void UnbindPaintingObjects(VyGLPaintingMode mode);
  VyGLCommonStuff::VertexArrayObject* GetCurrentVAO() const { return m_currentVAO; }
  // Bind the result as a reference, since changes to a copy would not reach m_stateCache.
  VyGLCommonStuff::GLStateCacher& StateCache() { return m_stateCache; }
  uint32_t GetDeviceColor() const { return m_deviceColor; }
  bool IsInSimplePaint() const { return m_inSimplePaint; }

protected:
  VyGLCommonStuff::GLStateCacher m_stateCache;
  // Null until one is set, and not owning: the object it names must stay alive while it is
  // current, as GetCurrentVAO hands the pointer on unchecked.
  VyGLCommonStuff::VertexArrayObject* m_currentVAO = nullptr;
  // OpenGL does not share vertex array objects between contexts, so these three are usable only in
  // the context they were made in.
  std::unique_ptr<VyGLCommonStuff::VertexArrayObject> m_paintingVAO;
  std::unique_ptr<VyGLCommonStuff::VertexArrayObject> m_simplePaintVAO;
  std::unique_ptr<VyGLCommonStuff::VertexArrayObject> m_defaultVAO;
  std::unique_ptr<CVyGLShaderManagerCommon> m_manager;
  std::vector<CVyGLShaderProgramCommon*> m_programStack;
  uint32_t m_deviceColor = 0xFF000000u;
  uint32_t m_colorWithAlpha = 0;
  // Holds floats although the setters take doubles, so large values are rounded: 16777217.0
  // becomes 16777216.0f. Row r of column c is at c * 4 + r, which puts the x translation at 12.
  Mat4 m_projection;
  Mat4 m_modelView;
  // Callers comparing GetProjMatId values notice a new projection only if this changes together
  // with m_projection.
  uint64_t m_projectionSerial = 0;
  bool m_modelViewReset = false;
  // A flag and not a depth count, so it cannot tell nested simple paints apart.
  bool m_inSimplePaint = false;
  // Separate from the model-view stack, so pushes and pops must balance for each. Entries are
  // whole copies, untouched by later changes to the current matrix. Calling back or pop_back on an
  // empty vector is undefined.
  std::vector<Mat4> m_projectionStack;
  std::vector<Mat4> m_modelViewStack;

private:
  // Private although the state members are protected: a derived class can write a matrix or colour
  // directly but cannot call this to pass it on.
  void HandToProgram();
};
