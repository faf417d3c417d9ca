#pragma once

// The linetype cache of the shader-based layers: lines with a dash pattern are drawn whole, each
// fragment deciding from its pattern coordinate whether it lies on a dash. Per linetype key the
// cache writes the fragment text that encodes the pattern and has the shader manager build and
// keep the program; the profile supplies the version-dependent pieces of that text.
#include <gsl/span>

#include <string>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "cvygllinetypecoords.h"
#include "cvygslinetypecache.h"
#include "glcommon_export.h"

class CVyGLApiCommonES;
class CVyGLShaderProgramCommon;
class CVyGsGroupedData;
class CVyGsTraitsCalculator;
class CVyIndexedVertexData;

// A linetype key with the line width class of the draw: wide lines (more than 1.5 pixels) get
// programs of their own.
struct GLCOMMON_EXPORT LTKeyGL
{
  LTKey key;
  bool wide = false;
  bool operator<(const LTKeyGL& other) const
  {
    if (key < other.key)
      return true;
    if (other.key < key)
      return false;
    return !wide && other.wide;
  }
  bool operator==(const LTKeyGL& other) const { return key == other.key && wide == other.wide; }
};

class GLCOMMON_EXPORT CVyGLLineTypeCache : public CVyGsLineTypeCache
{
public:
  // The name of the pattern coordinates that travel with vertex data.
  static const std::string kAdditionalDataName;
  // Line widths above this many pixels are drawn by the wide programs.
  static constexpr float kWideLineWidth = 1.5f;

  explicit CVyGLLineTypeCache(CVyGLApiCommonES* gl);
  ~CVyGLLineTypeCache() override;

  // Sets up the line-typed draw of the traits' line type; false (and no line type) when no
  // usable program can be had for it.
  virtual bool StartLinetypedDraw(const CVyGsTraitsCalculator& traits, const CVyLineTypeTraitsInfo& info,
                                  double scale);
  virtual void EndLinetypedDraw();
  virtual bool IsStarted() const { return m_started; }
  virtual bool RestartLinetypedDraw();
  virtual CVyLineTypeParams GetLineTypeParams() const { return m_params; }
  // The line type changed or went: its records go now, its programs at the next draw start.
  virtual void DropCacheFor(const OdDbObjectId& linetypeId);
  virtual bool CanDraw(const LTRecord* record, const CVyGsTraitsCalculator& traits,
                       const CVyLineTypeTraitsInfo& info) const = 0;
  virtual bool SetAdditionalData(const CVyGsGroupedData& data, size_t offset, bool a, bool b);
  virtual bool SetAdditionalData(const CVyIndexedVertexData& data, bool pline);
  virtual bool CanUseGeometryShader(const CVyIndexedVertexData& data, bool pline,
                                    const CVyLineTypeParams& params) const;
  virtual const std::string& inputQualifier() const = 0;
  virtual const std::string& commonHead() const = 0;
  virtual const std::string& commonEnd() const = 0;
  virtual const std::string& roundedTextureCheck() const = 0;

  // Deletes the programs of the dropped line types; the context must be current.
  void checkForRemoved();
  // The program for primitives of the kind (CVyIndexedVertexData::Kind) in the current draw.
  CVyGLShaderProgramCommon* GetRightShader(int primitiveType);
  // The program of the key at the current line width, made on first use; null while no
  // line-typed draw is set up or when the key's line type cannot be read.
  CVyGLShaderProgramCommon* GetRightShader(const LTKey& key);
  CVyGLShaderProgramCommon* CreateProgram(CVyGLApiCommonES* gl, const LTKeyGL& key,
                                          const LTRecord& record) const;

  std::string GetFragmentShaderCode(LTRecord record, CVyGLApiCommonES* gl) const;
  std::string GetFragmentShaderCodeFlat(LTRecord record, CVyGLApiCommonES* gl) const;
  std::string GetFragmentShaderCodeRounded(LTRecord record, CVyGLApiCommonES* gl) const;

  bool NeedVertexData(const CVyIndexedVertexData& data, bool pline);
  bool ContainsVertexData(const CVyIndexedVertexData& data, bool pline) const;
  bool NeedGenerateAdditionalVertexData(const CVyIndexedVertexData& data, bool pline);
  std::vector<Vy_LineType::vec2> GenerateAdditionalData(const CVyIndexedVertexData& data, bool pline,
                                                        const OdGeMatrix3d& m);
  // The coordinates that travel with the data (a std::vector<Vy_LineType::vec2> of one entry per
  // vertex under kAdditionalDataName); empty without them or when they are too short.
  gsl::span<const Vy_LineType::vec2> GetAdditionalData(const CVyIndexedVertexData& data, bool pline) const;

  static bool CannotDrawTriangles(const CVyIndexedVertexData& data, size_t position);
  // A length as a fraction of the record's pattern.
  static double curValue(double value, const LTRecord& record);

  const LTKey& GetCurrentKey() const { return m_currentKey; }
  size_t GetPendingDrops() const { return m_keysToDrop.size(); }

protected:
  bool UsesHardwareTransformations() const;
  CVyGLApiCommonES* m_gl;

private:
  LTKey KeyFor(int primitiveType) const;
  std::string GetCode(const LTRecord& record, bool rounded) const;

  std::vector<LTKey> m_keysToDrop;
  LTKey m_currentKey;
  CVyLineTypeParams m_params;
  bool m_started = false;
};
