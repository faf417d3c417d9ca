#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include "cvyworkerthread.h"

#include "OdPlatform.h"
#include "renderbase_export.h"

// What a worker pool hands to every task it runs; the scaler's tasks need nothing.
struct CVyEmptyLocals
{};

namespace VyScaleWorker
{
// Scales a picture to a target size off the main thread. The image stays null until the task
// has run; then finished() is emitted once.
class RENDERBASE_EXPORT ScalerTask : public QObject
{
  Q_OBJECT
public:
  // monochrome: the picture is one-bit (line work), scaled so that thin lines stay visible;
  // immediate: a fast, lower-quality scaling for a picture needed at once.
  ScalerTask(const QImage& picture, int width, int height, bool monochrome, bool immediate);
  ~ScalerTask() override;

  void run();
  // The pool's way in: the same scaling.
  virtual void run(CVyEmptyLocals&) { run(); }
  QImage GetImage() const;
  bool IsFinished() const;
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  // Where the task is in the pool that runs it.
  CVyWorkerTelemetry& telemetry() { return m_telemetry; }

signals:
  void finished();

private:
  const QImage m_source;
  const int m_width;
  const int m_height;
  const bool m_monochrome;
  const bool m_immediate;
  mutable QMutex m_mutex;
  QImage m_image;
  bool m_finished = false;
  CVyWorkerTelemetry m_telemetry;
};

// Base of the threads of the scaling pool.
class RENDERBASE_EXPORT ScalerThread : public CVyWorkerThread
{
  Q_OBJECT
public:
  explicit ScalerThread(QObject* parent = nullptr);
  ~ScalerThread() override;
};

// The key of one tile of a scale level: column x and row y, ordered by y × 1000 + x.
struct RENDERBASE_EXPORT Index
{
  OdInt32 x = 0;
  OdInt32 y = 0;
  Index() = default;
  Index(OdInt32 column, OdInt32 row) : x(column), y(row) {}
  bool operator<(const Index& other) const
  {
    return static_cast<OdInt64>(y) * 1000 + x < static_cast<OdInt64>(other.y) * 1000 + other.x;
  }
  bool operator==(const Index& other) const { return x == other.x && y == other.y; }
};

// The record of one tile: its texture (0 until made), where it lies in a group of tiles that
// share a texture, and its magnification filter (-1 until chosen).
class RENDERBASE_EXPORT Data
{
public:
  Data(OdUInt32 texture = 0, OdInt16 magFilter = -1, OdInt32 subIndex = -1, OdInt32 groupSize = -1)
    : m_texture(texture), m_magFilter(magFilter), m_subIndex(subIndex), m_groupSize(groupSize)
  {}
  OdUInt32 GetTexture() const { return m_texture; }
  OdInt32 GetSubIndex() const { return m_subIndex; }
  OdInt32 GetGroupSize() const { return m_groupSize; }
  OdInt16 GetMagFilter() const { return m_magFilter; }
  // Smooth (GL_LINEAR) or sharp (GL_NEAREST) magnification; false when it was so already.
  bool ApplyMagFilter(bool smooth);

  static constexpr OdInt16 kNearest = 0x2600;
  static constexpr OdInt16 kLinear = 0x2601;

private:
  OdUInt32 m_texture;
  OdInt16 m_magFilter;
  OdInt32 m_subIndex;
  OdInt32 m_groupSize;
};
} // namespace VyScaleWorker
