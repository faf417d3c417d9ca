#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "glcommon_export.h"

class CVyGLImplCommon;

// Collects many tiny primitives (points, dots, box outlines, short lines) with their colours
// in output coordinates and draws them in one call per batch instead of one call each. A push
// that leaves 1024 or more points collected flushes, even when it added nothing.
class GLCOMMON_EXPORT CVyAggregator
{
public:
  static constexpr size_t kFlushLimit = 1024;

  virtual ~CVyAggregator();
  CVyAggregator(const CVyAggregator&) = delete;
  CVyAggregator& operator=(const CVyAggregator&) = delete;

  // Draws the batch and empties it; relies on the state Flush sets up.
  virtual void FlushNoTransform() = 0;
  // Draws the batch with an identity model-view and the vertex colours; nothing while
  // flushing is disabled or nothing was collected.
  virtual void Flush();

  void SetFlushEnabled(bool on) { m_flushEnabled = on; }
  bool IsFlushEnabled() const { return m_flushEnabled; }
  bool IsEmpty() const { return m_points.empty(); }
  size_t GetPointCount() const { return m_points.size(); }
  const std::vector<OdGePoint3d>& GetPoints() const { return m_points; }
  const std::vector<uint32_t>& GetColors() const { return m_colors; }

protected:
  explicit CVyAggregator(CVyGLImplCommon* gl);
  void flushIfFull();
  virtual void clear();

  std::vector<OdGePoint3d> m_points;
  std::vector<uint32_t> m_colors;
  CVyGLImplCommon* m_gl;
  bool m_flushEnabled = true;
};

// Single pixels.
class GLCOMMON_EXPORT CVyPointsAggregator : public CVyAggregator
{
public:
  explicit CVyPointsAggregator(CVyGLImplCommon* gl) : CVyAggregator(gl) {}
  void PushPoint(const OdGePoint3d& point, uint32_t color, bool skip);
  void FlushNoTransform() override;
};

// Disks of a fixed size in pixels facing the viewer (dots as wide as a wide line).
class GLCOMMON_EXPORT CVyCirclesAggregator : public CVyAggregator
{
public:
  explicit CVyCirclesAggregator(CVyGLImplCommon* gl) : CVyAggregator(gl) {}
  // size: the diameter in pixels.
  void PushCircle(const OdGePoint3d& center, uint32_t color, float size, bool skip);
  void FlushNoTransform() override;
  const std::vector<float>& GetSizes() const { return m_sizes; }

  // The 16 vertices of a disk of the radius in the plane of x and y, in strip order.
  static void DiskStrip(const OdGePoint3d& center, const OdGeVector3d& x, const OdGeVector3d& y,
                        double radius, OdGePoint3d out[16]);

protected:
  void clear() override;

  std::vector<float> m_sizes;
};

// Closed outlines of four corners, with their corner points when asked.
class GLCOMMON_EXPORT CVyBoxesAggregator : public CVyAggregator
{
public:
  CVyBoxesAggregator(CVyGLImplCommon* gl, bool withPoints);
  // Null corners add nothing.
  void PushBox(const OdGePoint3d* corners, uint32_t color);
  void FlushNoTransform() override;
  const std::vector<int32_t>& GetIndices() const { return m_indices; }
  bool WithPoints() const { return m_withPoints; }

protected:
  void clear() override;

  std::vector<int32_t> m_indices;
  bool m_withPoints;
};

// Short thin lines and polylines.
class GLCOMMON_EXPORT CVyLinesAggregator : public CVyAggregator
{
public:
  explicit CVyLinesAggregator(CVyGLImplCommon* gl);
  // Each index names one of the points pushed with it; an index outside them is refused.
  void PushLines(const OdGePoint3d* points, size_t count, const int32_t* indices, size_t indexCount,
                 uint32_t color);
  void PushPolyline(const OdGePoint3d* points, size_t count, uint32_t color);
  void FlushNoTransform() override;
  const std::vector<int32_t>& GetIndices() const { return m_indices; }

protected:
  void clear() override;

  std::vector<int32_t> m_indices;
};
