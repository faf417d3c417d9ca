/*
 * Hands out offscreen OpenGL contexts per thread and slot, and recycles them through a reserve.
 * allocateContext takes a context from the reserve or builds one, has its window made on the main
 * thread, creates the GL context on the calling thread, makes it current and sizes its surface.
 * After drawing, doneCurrent reads the pixels into an image that releaseImage hands over.
 * releaseContext then puts the context back for another thread, while deallocateContext destroys
 * it. The reserve and the registry of per-thread records have a lock each, and windows and
 * contexts are destroyed outside those locks.
 */
#include "cvyglcontextallocator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <stdexcept>
#include <vector>

#include "OdError.h"
#include "cglcommongate.h"
#include "cvyaccessors.h"
#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyhostappservices.h"
#include "cvyrenderbasegate.h"
#include "cvysystemservices.h"
#include "gldriverblacklist.h"
#include "vyglcall.h"

// One mutex for all contexts: creating a native context and making one current are serialised
// across threads.
QMutex CVyQGLContextImpl::m_mutex;

namespace
{
// False when there is no application object, as then no main thread can be identified.
bool onMainThread()
{
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Yields 0, meaning no options set, when the system services or a host of the expected type are
// not available.
int devOptions()
{
  CVySystemServices* hub = GetVySystemServices();
  auto* host = hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
  return host ? host->getDEVOPTIONS() : 0;
}

bool applicationExiting()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub && hub->IsApplicationExiting();
}

bool sameFormat(const QSurfaceFormat& a, const QSurfaceFormat& b) { return a == b; }
} // namespace

CVyQGLContext::~CVyQGLContext() = default;

CVyQGLContextImpl::CVyQGLContextImpl(const QSurfaceFormat& format, const QSize& size, bool frameBuffer)
  : m_format(format), m_imageSize(size), m_surfaceSize(size), m_frameBufferFlag(frameBuffer)
{}

CVyQGLContextImpl::~CVyQGLContextImpl()
{
  // Not made current: a platform context destroyed away from its context makes no GL call.
  m_platform.reset();
  // The frame buffer is an object of the GL context, so it goes first and the context last.
  m_frameBuffer.reset();
  m_window.reset();
  m_context.reset();
}

// The caller owns the returned object. The unnamed pointer argument is ignored.
CVyQGLContext* CreateQGLContext(const QSurfaceFormat& format, const QSize& size, void*, bool frameBuffer)
{
  return new CVyQGLContextImpl(format, size, frameBuffer);
}

// Qt lets a thread pull an object to itself only when that object belongs to no thread. A context
// that another thread still owns is left where it is; releaseContext is what sets it free.
void CVyQGLContextImpl::TakeToCurrentThread()
{
  if (m_context && m_context->thread() != QThread::currentThread() && m_context->thread() == nullptr)
    m_context->moveToThread(QThread::currentThread());
}

// Can be called again on a context that lost its platform context: the GL context and window are
// kept and only the platform context is built anew. On a thread other than the main one the window
// must already exist, otherwise this throws.
bool CVyQGLContextImpl::create(const QOpenGLContext*)
{
  if (!m_context) {
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(m_format);
  }
  TakeToCurrentThread();
  if (!m_contextCreated) {
    QMutexLocker lock(&m_mutex);
    m_contextCreated = m_context->create();
  }
  if (!m_windowCreated) {
    if (!onMainThread())
      throw std::runtime_error(
        "CVyQGLContextImpl::create(const QGLContext*): Window is not created before and "
        "current thread is not MainThread.");
    createWindow();
  }
  if (!m_contextCreated)
    return false;
  auto* gate = dynamic_cast<CGlcommonGate*>(GetVyRenderBaseGate());
  // m_platform takes ownership of the new object. Without a suitable gate it stays null and the
  // method reports failure.
  m_platform.reset(gate ? gate->CreateVyGLPlatformContext(m_context.get()) : nullptr);
  return m_platform != nullptr;
}

// Has to run on the main thread. Calling it again after success does nothing and returns true; a
// size with a zero side returns false without making a window.
bool CVyQGLContextImpl::createWindow()
{
  if (!m_window) {
    if (m_imageSize.width() == 0 || m_imageSize.height() == 0)
      return false;
    m_window = std::make_unique<QWindow>(QGuiApplication::primaryScreen());
    m_window->setSurfaceType(QSurface::OpenGLSurface);
    m_window->setFormat(m_format);
  }
  if (m_windowCreated)
    return true;
  try {
    m_window->create();
    // m_windowCreated is still false at this point, so this call sizes the window but makes no
    // frame buffer. That waits for a later adjustSurface with the context current.
    adjustSurface(m_imageSize);
    m_windowCreated = true;
    return true;
  } catch (...) {
    // Dropping the window lets a later call start over with a new one.
    m_window.reset();
    m_windowCreated = false;
    return false;
  }
}

// The surface is a square of fixed side, and the image takes up part of it. An image too large for
// the square is shrunk with its proportions kept: were kSurfaceSide 1000, a request of 2000 by 500
// would become 1000 by 250. A size with a zero side is stored as it is and leaves the window
// geometry alone.
void CVyQGLContextImpl::adjustSurface(const QSize& size)
{
  m_imageSize = size;
  m_surfaceSize = size;
  if (size.width() != 0 && size.height() != 0) {
    m_surfaceSize = QSize(kSurfaceSide, kSurfaceSide);
    if (size.width() > kSurfaceSide || size.height() > kSurfaceSide)
      m_imageSize = size.scaled(m_surfaceSize, Qt::KeepAspectRatio);
    if (m_surfaceSize != m_geometrySize) {
      if (m_window)
        m_window->setGeometry(0, 0, m_surfaceSize.width(), m_surfaceSize.height());
      m_geometrySize = m_surfaceSize;
    }
  }
  if (!m_frameBufferFlag)
    return;
  if (m_frameBuffer && m_frameBuffer->size() != m_surfaceSize)
    m_frameBuffer.reset();
  // Building a frame buffer takes a current context, which is why allocateContext calls
  // makeCurrent before this method.
  if (m_contextCreated && m_windowCreated) {
    if (!m_frameBuffer) {
      QOpenGLFramebufferObjectFormat format;
      format.setSamples(0);
      format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
      m_frameBuffer = std::make_shared<QOpenGLFramebufferObject>(m_surfaceSize, format);
    }
    if (m_frameBuffer->isValid() && !m_frameBuffer->isBound())
      m_frameBuffer->bind();
    // Drawing into an unbound frame buffer would miss the image, so this fails loudly;
    // allocateContext turns the exception into a null result.
    if (!m_frameBuffer->isValid() || !m_frameBuffer->isBound())
      throw OdError(eNotApplicable);
  }
}

QSize CVyQGLContextImpl::getSize(QSize& surface)
{
  surface = m_surfaceSize;
  return m_imageSize;
}

// The context is taken over first, because Qt makes a context current only on the thread it
// belongs to.
bool CVyQGLContextImpl::makeCurrent()
{
  QMutexLocker lock(&m_mutex);
  if (!m_window || !m_context)
    return false;
  TakeToCurrentThread();
  return m_context->makeCurrent(m_window.get());
}

// Copies the drawn pixels into m_image. The GL context itself stays current; releaseContext is
// what lets go of it.
void CVyQGLContextImpl::doneCurrent()
{
  if (!m_window)
    return;
  if (m_frameBufferFlag) {
    if (!m_frameBuffer)
      return;
    // Not flipped, so the bottom row comes first, the same order glReadPixels gives in the other
    // branch.
    m_image = m_frameBuffer->toImage(false);
    if (m_imageSize == m_surfaceSize)
      return;
    if (m_imageSize.width() > m_surfaceSize.width() || m_imageSize.height() > m_surfaceSize.height())
      throw OdError(eNotApplicable);
    // The image lies in the lower left corner of the surface, which in this row order is the start
    // of the data.
    m_image = m_image.copy(0, 0, m_imageSize.width(), m_imageSize.height());
    return;
  }
  // Four bytes per pixel leave no padding between rows, so the layout matches what glReadPixels
  // writes with its default alignment.
  m_image = QImage(m_imageSize, QImage::Format_ARGB32);
  CVyGL* gl = m_platform && m_platform->IsInitialised() ? &m_platform->GetGLAPI() : nullptr;
  // An active platform context that is not initialised yet is tried as well, and an exception from
  // it counts as having no GL.
  if (!gl && m_platform && m_platform->IsActive()) {
    try {
      gl = &m_platform->GetGLAPI();
    } catch (const std::exception&) {
      gl = nullptr;
    }
  }
  if (!gl || m_image.isNull()) {
    qDebug() << "Platform context is invalid";
    return;
  }
  // Reading the error also clears it, so an older one is not blamed on glReadPixels below.
  if (GLenum error = gl->glGetError())
    qDebug() << "doneCurrent executed before clearing GL error:" << error;
  VY_GL(gl->glReadPixels(0, 0, m_imageSize.width(), m_imageSize.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                   m_image.bits()));
  if (GLenum error = gl->glGetError())
    qDebug() << "glReadPixels error:" << error;
  // GL's bytes are red, green, blue, alpha; the image's native words keep blue in the low byte.
  uchar* bytes = m_image.bits();
  const qsizetype count = m_image.sizeInBytes();
  // Swaps the first and third byte of each pixel: 10, 20, 30, 255 becomes 30, 20, 10, 255.
  for (qsizetype i = 0; i + 3 < count; i += 4)
    std::swap(bytes[i], bytes[i + 2]);
}

// Fills the held image, not the GL surface. Red is in the low byte, so 0x80FF0000 is blue with
// alpha 128.
void CVyQGLContextImpl::clear(unsigned int color)
{
  m_image.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, (color >> 24) & 0xFF));
}

// QImage shares its pixels, so the handover copies none of them. With a null target the image is
// simply dropped.
void CVyQGLContextImpl::releaseImage(QImage* target)
{
  if (target)
    *target = m_image;
  m_image = QImage();
}

// Leaves the window and the GL context alive but without a platform context, frame buffer or
// owning thread, ready for create on another thread.
void CVyQGLContextImpl::releaseContext()
{
  m_frameBuffer.reset();
  if (m_platform && m_context && m_window) {
    QMutexLocker lock(&m_mutex);
    TakeToCurrentThread();
    // Its OpenGL objects go with the context current.
    if (m_context->thread() == QThread::currentThread() && m_context->makeCurrent(m_window.get()))
      m_platform.reset();
  }
  // Covers the case where the context could not be made current; otherwise the pointer is already
  // null.
  m_platform.reset();
  // Released from this thread, so that whichever thread takes it next can make it its own (a
  // context made current on a thread it does not belong to aborts the program).
  if (m_context && m_context->thread() == QThread::currentThread()) {
    if (QOpenGLContext::currentContext() == m_context.get())
      m_context->doneCurrent();
    m_context->moveToThread(nullptr);
  }
}

// Null before create succeeds and again after releaseContext, which is how allocateContext
// recognises a context that needs a new one.
CVyGLPlatformContext* CVyQGLContextImpl::GetGLPlatformContext() { return m_platform.get(); }

// ---- the allocator ----

CVyGLContextAllocator* CVyGLContextAllocator::globalAllocator()
{
  static CVyGLContextAllocator allocator;
  return &allocator;
}

CVyGLContextAllocator::CVyGLContextAllocator()
{
  // The queued work (window creation, destruction, collection) lands on the main thread.
  if (QCoreApplication* app = QCoreApplication::instance())
    if (thread() != app->thread())
      moveToThread(app->thread());
}

CVyGLContextAllocator::~CVyGLContextAllocator()
{
  // At process exit after the application object: the window system is gone, and destroying
  // windows and contexts now would crash. The process ends anyway; they are left to it.
  if (!QCoreApplication::instance() && (!m_registry.empty() || !m_reserve.empty())) {
    // The containers move into heap objects that nothing frees, so the members destroyed after
    // this body are empty and touch no window.
    new std::map<CtxData*, std::shared_ptr<CtxData>>(std::move(m_registry));
    new std::list<std::shared_ptr<CVyQGLContext>>(std::move(m_reserve));
  }
}

bool CVyGLContextAllocator::frameBufferFlag() const { return (devOptions() & kFrameBufferOption) != 0; }

// Depth and stencil are requested for the window only when drawing goes straight to it. With a
// frame buffer, its own attachment supplies them.
QSurfaceFormat CVyGLContextAllocator::defaultFormat() const
{
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setSwapBehavior(QSurfaceFormat::SingleBuffer);
  if (!frameBufferFlag()) {
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
  }
  return format;
}

// Twice the thread count, at most 4: one thread gives 2, and two or more give 4. A count of zero
// or less is treated as one thread.
unsigned CVyGLContextAllocator::DefaultReserveCount(bool multithreaded, int idealThreads)
{
  if (!multithreaded)
    return 1;
  return static_cast<unsigned>(std::min(2 * std::max(idealThreads, 1), 4));
}

void CVyGLContextAllocator::reserve(const QSize& size, unsigned count)
{
  if (count == kDefaultCount) {
    CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate();
    count = DefaultReserveCount(gate && gate->CanUseMultithreadedRendering(), QThread::idealThreadCount());
  }
  {
    // The lock ends before growing, because SlotGrowDefaultReserve takes the same non-recursive
    // mutex.
    std::lock_guard<std::mutex> lock(m_reserveLock);
    m_reserveTarget = count;
  }
  growDefaultReserve(size);
}

// The format is ignored because the reserve holds only contexts of the default format, a rule
// growReserve keeps. May return null, and allocateContext then builds a context itself.
std::shared_ptr<CVyQGLContext> CVyGLContextAllocator::getContextFromDefaultReserve(const QSurfaceFormat&,
                                                                                   const QSize& size)
{
  std::unique_lock<std::mutex> lock(m_reserveLock);
  if (m_reserve.empty() || m_reserve.size() < m_reserveTarget) {
    // Unlocked for the same mutex. Off the main thread the growth is only queued, so the reserve
    // can still be empty after relocking.
    lock.unlock();
    growDefaultReserve(size);
    lock.lock();
    if (m_reserve.empty())
      return nullptr;
  }
  std::shared_ptr<CVyQGLContext> context = m_reserve.front();
  m_reserve.pop_front();
  return context;
}

// Windows are made on the main thread. Other threads queue the work without waiting, so the size
// is captured by value for the later run.
void CVyGLContextAllocator::growDefaultReserve(const QSize& size)
{
  if (onMainThread())
    SlotGrowDefaultReserve(size);
  else
    QMetaObject::invokeMethod(
      this, [this, size] { SlotGrowDefaultReserve(size); }, Qt::QueuedConnection);
}

void CVyGLContextAllocator::SlotGrowDefaultReserve(const QSize& size)
{
  const QSurfaceFormat format = defaultFormat();
  const bool frameBuffer = frameBufferFlag();
  std::lock_guard<std::mutex> lock(m_reserveLock);
  // Size and target are compared under the lock on each round, so several queued calls do not fill
  // the reserve beyond its target.
  while (m_reserve.size() < m_reserveTarget) {
    auto context = std::make_shared<CVyQGLContextImpl>(format, size, frameBuffer);
    // A window the platform refuses is not retried here; the context makes it when taken.
    context->createWindow();
    m_reserve.push_back(std::move(context));
  }
}

// Contexts of another format are turned away, as a later taker would get them without a format
// check. Returned contexts may push the reserve above its target.
void CVyGLContextAllocator::growReserve(const QSurfaceFormat& format,
                                        const std::shared_ptr<CVyQGLContext>& context)
{
  if (!context || !sameFormat(format, defaultFormat()))
    return;
  std::lock_guard<std::mutex> lock(m_reserveLock);
  m_reserve.push_back(context);
}

// Waits for the main thread, so the window attempt is over on return; the main thread must be
// processing events. A blocking call from the main thread to itself would deadlock, hence the
// direct path.
void CVyGLContextAllocator::createGLWindow(CtxData* data)
{
  if (!data || !data->context)
    return;
  if (onMainThread()) {
    data->context->createWindow();
    return;
  }
  std::shared_ptr<CVyQGLContext> context = data->context;
  QMetaObject::invokeMethod(
    this, [context] { context->createWindow(); }, Qt::BlockingQueuedConnection);
}

// The slot's record keeps ownership of the returned context, so callers must not delete it. Null
// means a bad slot, a blacklisted driver, an exiting application or a surface that could not be
// set up.
CVyQGLContext* CVyGLContextAllocator::allocateContext(unsigned char slot, const QSize& size,
                                                      const QSurfaceFormat* format)
{
  if (slot >= kSlots)
    return nullptr;
  if (GLDriver::GetGlobalBlacklist(QCoreApplication::applicationDirPath()).UseQPainterRenderer())
    return nullptr;
  QThreadStorage<std::shared_ptr<CtxData>>& storage = m_slots[slot];
  if (!storage.hasLocalData())
    storage.setLocalData(nullptr);
  std::shared_ptr<CtxData> data = storage.localData();
  if (!data) {
    data = std::make_shared<CtxData>();
    storage.setLocalData(data);
    std::lock_guard<std::mutex> lock(m_registryLock);
    // A second reference beside the thread's own, so the main thread can still find and destroy
    // the context once the thread has ended.
    m_registry[data.get()] = data;
  }
  // The format matters only here. A context already in the slot is reused whatever format is asked
  // for, and none is created while the application is exiting.
  if (!data->context && !applicationExiting()) {
    const bool frameBuffer = frameBufferFlag();
    if (format) {
      data->context = std::make_shared<CVyQGLContextImpl>(*format, size, frameBuffer);
    } else {
      data->context = getContextFromDefaultReserve(defaultFormat(), size);
      if (!data->context)
        data->context = std::make_shared<CVyQGLContextImpl>(defaultFormat(), size, frameBuffer);
    }
    if (!data->context)
      return nullptr;
    if (auto* impl = dynamic_cast<CVyQGLContextImpl*>(data->context.get()))
      impl->TakeToCurrentThread();
    // The window comes before create, which throws on a worker thread when there is none.
    if (!data->context->isWindowCreated())
      createGLWindow(data.get());
    data->context->create(nullptr);
  }
  if (!data->context)
    return nullptr;
  // A context handed back without its platform context gets a new one.
  if (!data->context->GetGLPlatformContext() && data->context->isWindowCreated())
    data->context->create(nullptr);
  data->context->makeCurrent();
  try {
    data->context->adjustSurface(size);
  } catch (...) {
    return nullptr;
  }
  return data->context.get();
}

// Destroys the slot's context for good. On the main thread the empty record stays in the slot for
// the next allocation; other threads drop theirs, and releaseContexts later removes it from the
// registry.
bool CVyGLContextAllocator::deallocateContext(unsigned char slot)
{
  if (slot >= kSlots || !m_slots[slot].hasLocalData())
    return false;
  std::shared_ptr<CtxData> data = m_slots[slot].localData();
  if (!data || !data->context)
    return false;
  if (onMainThread()) {
    data->context.reset();
  } else {
    // Given up from here, destroyed on the main thread while this one waits.
    data->context->releaseContext();
    QMetaObject::invokeMethod(
      this, [data] { data->context.reset(); }, Qt::BlockingQueuedConnection);
    m_slots[slot].setLocalData(nullptr);
  }
  return !data->context;
}

// Gives the context back for reuse. One with a format other than the default is not accepted by
// the reserve, so it stays in the registry's record until releaseContexts destroys it on the main
// thread.
bool CVyGLContextAllocator::releaseContext(unsigned char slot)
{
  if (slot >= kSlots || !m_slots[slot].hasLocalData())
    return false;
  std::shared_ptr<CtxData> data = m_slots[slot].localData();
  if (!data || !data->context)
    return false;
  std::shared_ptr<CVyQGLContext> context = data->context;
  {
    std::lock_guard<std::mutex> lock(m_registryLock);
    // Done current and free of this thread before any other thread can find it in the reserve.
    context->releaseContext();
    m_slots[slot].setLocalData(nullptr);
  }
  growReserve(context->getFormat(), context);
  QMetaObject::invokeMethod(
    this, [this] { releaseContexts(); }, Qt::QueuedConnection);
  return true;
}

// A use count of 1 means only the registry still holds the record: its thread has ended or has
// released the slot. Such records are moved out under the lock and destroyed after it.
void CVyGLContextAllocator::releaseContexts()
{
  std::vector<std::shared_ptr<CtxData>> dropped;
  {
    std::lock_guard<std::mutex> lock(m_registryLock);
    for (auto it = m_registry.begin(); it != m_registry.end();) {
      if (it->second.use_count() == 1) {
        dropped.push_back(std::move(it->second));
        it = m_registry.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Destroyed here, on the main thread, outside the lock.
  dropped.clear();
}

// Takes the contexts of all registered records, including those in use, so pointers obtained from
// allocateContext are no longer valid afterwards. The threads keep their records, now empty.
// Windows are destroyed on the calling thread, so this belongs on the main thread.
void CVyGLContextAllocator::deallocateContexts()
{
  std::vector<std::shared_ptr<CVyQGLContext>> contexts;
  {
    std::lock_guard<std::mutex> lock(m_registryLock);
    for (auto& entry : m_registry) {
      contexts.push_back(std::move(entry.second->context));
      entry.second->context.reset();
    }
    m_registry.clear();
  }
  contexts.clear();
  deallocateReserve();
}

// Swapping the list out keeps the lock short. The target is unchanged, so the next request for a
// reserve context fills it again.
void CVyGLContextAllocator::deallocateReserve()
{
  std::list<std::shared_ptr<CVyQGLContext>> reserve;
  {
    std::lock_guard<std::mutex> lock(m_reserveLock);
    reserve.swap(m_reserve);
  }
  reserve.clear();
}

unsigned CVyGLContextAllocator::GetReserveTarget() const
{
  std::lock_guard<std::mutex> lock(m_reserveLock);
  return m_reserveTarget;
}

// A snapshot: other threads may change the reserve as soon as the lock is gone.
size_t CVyGLContextAllocator::GetReserveSize() const
{
  std::lock_guard<std::mutex> lock(m_reserveLock);
  return m_reserve.size();
}

// Counts records, not live contexts: a record whose context was deallocated still counts until it
// is collected.
size_t CVyGLContextAllocator::GetRegistrySize() const
{
  std::lock_guard<std::mutex> lock(m_registryLock);
  return m_registry.size();
}
