#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QSurfaceFormat>
#include <QThreadStorage>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <mutex>

#include "glcommon_export.h"

class CVyGLPlatformContext;
class CVyGLPlatformContextCommon;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QWindow;

// One native OpenGL context for drawing off screen: its hidden window of a fixed size as the
// surface (or a frame buffer object on it), its platform context, and the picture a finished
// drawing is read back into.
class GLCOMMON_EXPORT CVyQGLContext
{
public:
  virtual ~CVyQGLContext();
  virtual bool create(const QOpenGLContext* share) = 0;
  virtual bool createWindow() = 0;
  virtual void adjustSurface(const QSize& size) = 0;
  // The surface size into the argument; answers the image size.
  virtual QSize getSize(QSize& surface) = 0;
  virtual bool makeCurrent() = 0;
  // Reads the drawing back into the image; the context stays current.
  virtual void doneCurrent() = 0;
  virtual const QImage& getImage() const = 0;
  // Colour packed red in bits 0 to 7, green, blue, alpha in 24 to 31.
  virtual void clear(unsigned int color) = 0;
  virtual void releaseImage(QImage* target) = 0;
  // Gives up the platform context and the thread: afterwards any thread may take the context.
  virtual void releaseContext() = 0;
  virtual bool isContextCreated() const = 0;
  virtual bool isWindowCreated() const = 0;
  virtual CVyGLPlatformContext* GetGLPlatformContext() = 0;
  virtual const QSurfaceFormat& getFormat() const = 0;
};

class GLCOMMON_EXPORT CVyQGLContextImpl : public CVyQGLContext
{
public:
  // The surface of every context, and the largest drawing it holds.
  static constexpr int kSurfaceSide = 1024;

  CVyQGLContextImpl(const QSurfaceFormat& format, const QSize& size, bool frameBuffer);
  ~CVyQGLContextImpl() override;
  CVyQGLContextImpl(const CVyQGLContextImpl&) = delete;
  CVyQGLContextImpl& operator=(const CVyQGLContextImpl&) = delete;

  // Off the main thread it throws when the window was not made before (windows are made on the
  // main thread only).
  bool create(const QOpenGLContext* share) override;
  bool createWindow() override;
  void adjustSurface(const QSize& size) override;
  QSize getSize(QSize& surface) override;
  bool makeCurrent() override;
  void doneCurrent() override;
  const QImage& getImage() const override { return m_image; }
  void clear(unsigned int color) override;
  void releaseImage(QImage* target) override;
  void releaseContext() override;
  bool isContextCreated() const override { return m_contextCreated; }
  bool isWindowCreated() const override { return m_windowCreated; }
  CVyGLPlatformContext* GetGLPlatformContext() override;
  const QSurfaceFormat& getFormat() const override { return m_format; }

  QSize GetImageSize() const { return m_imageSize; }
  QSize GetSurfaceSize() const { return m_surfaceSize; }
  QSize GetWindowGeometrySize() const { return m_geometrySize; }
  QOpenGLContext* GetQOpenGLContext() const { return m_context.get(); }
  // A released context has no thread; the taker makes it its own before using it.
  void TakeToCurrentThread();

  // Serialises native context creation and makeCurrent of every context.
  static QMutex m_mutex;

private:
  QImage m_image;
  std::unique_ptr<QWindow> m_window;
  std::unique_ptr<QOpenGLContext> m_context;
  QSurfaceFormat m_format;
  QSize m_imageSize;
  QSize m_surfaceSize;
  QSize m_geometrySize{-1, -1};
  bool m_contextCreated = false;
  bool m_windowCreated = false;
  std::unique_ptr<CVyGLPlatformContextCommon> m_platform;
  std::shared_ptr<QOpenGLFramebufferObject> m_frameBuffer;
  bool m_frameBufferFlag;
};

// A context made for the format and size, not yet created (no window, no native context).
GLCOMMON_EXPORT CVyQGLContext* CreateQGLContext(const QSurfaceFormat& format, const QSize& size, void* device,
                                                bool frameBuffer);

// Hands each thread its own off-screen context per slot (0 to 15), from a reserve of contexts
// whose windows were made ahead on the main thread. Native windows are made and contexts
// destroyed on the main thread only; other threads wait for it there.
class GLCOMMON_EXPORT CVyGLContextAllocator : public QObject
{
public:
  static constexpr unsigned kSlots = 16;
  static constexpr unsigned kDefaultCount = 0xFFFFFFFFu;
  // DEVOPTIONS: off-screen contexts draw into a frame buffer object instead of their window.
  static constexpr int kFrameBufferOption = 0x10000;

  struct CtxData
  {
    std::shared_ptr<CVyQGLContext> context;
  };

  static CVyGLContextAllocator* globalAllocator();

  CVyGLContextAllocator();
  ~CVyGLContextAllocator() override;

  // The calling thread's context of the slot, current and sized; null when refused (painter
  // drawing forced by the driver blacklist, slot 16 or more, nothing obtainable).
  CVyQGLContext* allocateContext(unsigned char slot, const QSize& size,
                                 const QSurfaceFormat* format = nullptr);
  CVyQGLContext* allocateContext(unsigned char slot) { return allocateContext(slot, QSize(0, 0), nullptr); }
  QSurfaceFormat defaultFormat() const;
  // Sets the reserve's target and grows it; kDefaultCount asks for the default count.
  void reserve(const QSize& size, unsigned count = kDefaultCount);
  // The default count: 1 where drawing takes turns, else twice the ideal thread count, at most 4.
  static unsigned DefaultReserveCount(bool multithreaded, int idealThreads);
  std::shared_ptr<CVyQGLContext> getContextFromDefaultReserve(const QSurfaceFormat& format,
                                                              const QSize& size);
  void growDefaultReserve(const QSize& size);
  void growReserve(const QSurfaceFormat& format, const std::shared_ptr<CVyQGLContext>& context);
  void createGLWindow(CtxData* data);
  bool deallocateContext(unsigned char slot);
  bool releaseContext(unsigned char slot);
  // Application shutdown, main thread: every context goes.
  void deallocateContexts();
  void deallocateReserve();
  // Main thread: drops what no thread holds any more.
  void releaseContexts();

  unsigned GetReserveTarget() const;
  size_t GetReserveSize() const;
  size_t GetRegistrySize() const;

private:
  void SlotGrowDefaultReserve(const QSize& size);
  bool frameBufferFlag() const;

  std::array<QThreadStorage<std::shared_ptr<CtxData>>, kSlots> m_slots;
  mutable std::mutex m_registryLock;
  std::map<CtxData*, std::shared_ptr<CtxData>> m_registry;
  mutable std::mutex m_reserveLock;
  std::list<std::shared_ptr<CVyQGLContext>> m_reserve;
  unsigned m_reserveTarget = 0;
};
