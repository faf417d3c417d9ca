#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdPlatform.h"
#include "renderbase_export.h"

// Indexed vertex arrays of one kind of primitive, as the renderers draw them. The arrays are
// shared: a copy (or a copy with another index range) costs no copy of the data.
class RENDERBASE_EXPORT CVyIndexedVertexData
{
public:
  enum Kind
  {
    kPoints = 0,
    kLines = 1,
    kLineStrip = 2,
    kTriangles = 3,
    kTriangleStrip = 4,
  };
  template <typename T>
  using Array = std::shared_ptr<const std::vector<T>>;

  CVyIndexedVertexData() = default;
  explicit CVyIndexedVertexData(Kind kind) : m_kind(kind) {}

  Kind GetKind() const { return m_kind; }
  void SetKind(Kind kind) { m_kind = kind; }
  // Indices of this value start a new strip (line and triangle strips).
  bool HasRestartIndex() const { return m_hasRestart; }
  OdUInt32 GetRestartIndex() const { return m_restart; }
  void SetRestartIndex(OdUInt32 index)
  {
    m_restart = index;
    m_hasRestart = true;
  }
  void ClearRestartIndex() { m_hasRestart = false; }

  size_t GetVertexCount() const { return m_points ? m_points->size() : 0; }
  const OdGePoint3d* GetPoints() const { return m_points ? m_points->data() : nullptr; }
  // 0x00BBGGRR, one per vertex.
  const OdUInt32* GetColors() const { return m_colors ? m_colors->data() : nullptr; }
  const OdGeVector3d* GetNormals() const { return m_normals ? m_normals->data() : nullptr; }
  bool HasOneNormal() const { return m_hasOneNormal; }
  const OdGeVector3d& GetOneNormal() const { return m_oneNormal; }
  const float* GetDrawOrders() const { return m_orders ? m_orders->data() : nullptr; }
  // The index range: all of the index array unless narrowed by SetIndexRange.
  const OdUInt32* GetIndices() const { return m_indices ? m_indices->data() + m_first : nullptr; }
  size_t GetIndexCount() const { return m_indices ? m_count : 0; }
  // One marker per index of the range, when there are markers.
  const OdGsMarker* GetSelectionMarkers() const { return m_markers ? m_markers->data() + m_first : nullptr; }
  bool HasSelectionMarkers() const { return m_markers != nullptr; }

  void SetPoints(Array<OdGePoint3d> points) { m_points = std::move(points); }
  void SetColors(Array<OdUInt32> colors) { m_colors = std::move(colors); }
  void SetNormals(Array<OdGeVector3d> normals) { m_normals = std::move(normals); }
  void SetOneNormal(const OdGeVector3d& normal)
  {
    m_oneNormal = normal;
    m_hasOneNormal = true;
  }
  void SetDrawOrders(Array<float> orders) { m_orders = std::move(orders); }
  // The range covers the whole array.
  void SetIndices(Array<OdUInt32> indices);
  void SetSelectionMarkers(Array<OdGsMarker> markers) { m_markers = std::move(markers); }
  // Narrows the range to count indices from first, within the array.
  void SetIndexRange(size_t first, size_t count);

  // Named data that travels with the arrays (the line-type generator's "LtpPlnGen", for one).
  void SetAdditionalData(const std::string& name, std::shared_ptr<void> data);
  std::shared_ptr<void> GetAdditionalData(const std::string& name) const;

  // Whether every index of the range names a vertex (restart indices aside), the per-vertex
  // arrays are as long as the points and the markers cover the range; the first fault found
  // goes into why.
  bool IsValid(std::string* why = nullptr) const;

  // The primitives of the range in order, each as its one, two or three vertex numbers.
  class RENDERBASE_EXPORT ReadIterator
  {
  public:
    // An iterator over invalid data (IsValid false) starts at its end.
    explicit ReadIterator(const CVyIndexedVertexData& data);
    bool Done() const { return m_current >= m_end; }
    ReadIterator& operator++();
    int GetSpan() const { return m_span; }
    OdUInt32 GetIndex(int i) const { return m_index[i]; }
    OdGsMarker GetMarker(int i) const { return m_marker[i]; }
    // The position of the primitive's first index in the range.
    size_t GetPosition() const { return m_current; }

  private:
    bool containsRestart(size_t position) const;
    void load();

    const CVyIndexedVertexData& m_data;
    int m_span = 1;
    size_t m_stride = 1;
    size_t m_current = 0;
    size_t m_end = 0;
    size_t m_restartPosition = 0;
    OdUInt32 m_index[3] = {0, 0, 0};
    OdGsMarker m_marker[3] = {0, 0, 0};
  };

private:
  Kind m_kind = kLines;
  bool m_hasRestart = false;
  OdUInt32 m_restart = 0xffffffffu;
  Array<OdGePoint3d> m_points;
  Array<OdUInt32> m_colors;
  Array<OdGeVector3d> m_normals;
  bool m_hasOneNormal = false;
  OdGeVector3d m_oneNormal;
  Array<float> m_orders;
  Array<OdUInt32> m_indices;
  size_t m_first = 0;
  size_t m_count = 0;
  Array<OdGsMarker> m_markers;
  std::map<std::string, std::shared_ptr<void>> m_additional;
};
