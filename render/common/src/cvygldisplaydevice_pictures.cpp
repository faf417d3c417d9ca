// The OpenGL device's view picture: the view is drawn into a framebuffer of its own and copied
// into the window, so that a repaint for the trackers or the cross-hair alone copies it again
// instead of drawing the whole drawing.
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "DbEntity.h"
#include "cvygl.h"
#include "cvygldisplaydevice.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyrenderbasegateimpl.h"
#include "cvyviewimpl.h"
#include "cvyrendertrace.h"
#include "vyglcall.h"

namespace
{
// Copies between framebuffers: OpenGL 3.0, or the blit extension before it.
bool canBlit(QOpenGLContext* context)
{
  if (!context)
    return false;
  // OpenGL ES numbers its versions apart from desktop OpenGL and got the blit in 3.0, so it has
  // its own test and the desktop extensions below are not asked for.
  if (context->isOpenGLES())
    return context->format().majorVersion() >= 3;
  return context->format().version() >= qMakePair(3, 0) ||
         context->hasExtension(QByteArrayLiteral("GL_ARB_framebuffer_object")) ||
         context->hasExtension(QByteArrayLiteral("GL_EXT_framebuffer_blit"));
}
} // namespace

// The fields are what the kept picture depends on. An input added here belongs in the list
// panPicture compares too, since that method cannot use this operator: it needs a different
// target.
bool CVyGLDisplayDevice::PictureKey::operator==(const PictureKey& other) const
{
  return target == other.target && direction == other.direction && up == other.up && height == other.height &&
         width == other.width && heightPixels == other.heightPixels && background == other.background &&
         database == other.database && requests == other.requests && singleColor == other.singleColor;
}

// Returns true when the window's framebuffer holds the view. On false nothing has been drawn into
// it and the caller has to draw the view itself. The framebuffer bound on entry is taken as the
// window's and is bound again on return.
bool CVyGLDisplayDevice::composeViewPicture(CVyViewImpl* view, int width, int height)
{
  QOpenGLContext* current = QOpenGLContext::currentContext();
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  if (!view || !platform || !canBlit(current) || width <= 0 || height <= 0)
    return false;
  PictureKey key;
  key.target = view->target();
  key.direction = view->viewDir();
  key.up = view->upVector();
  key.height = view->fieldHeight();
  key.width = width;
  key.heightPixels = height;
  key.background = GetBackgroundColor();
  key.database = GetDatabase();
  key.requests = m_renderRequests;
  unsigned int single = 0;
  // The colour is widened before it is stored, so that -1 can mean no single colour: even
  // 0xFFFFFFFF becomes 4294967295 and stays distinct.
  key.singleColor =
    CVyRenderBaseGateImpl::GetViewSingleColorMode(view, &single) ? static_cast<long long>(single) : -1;
  // Has to come before the test on m_directKey: a pan changes the key, and that test would send
  // each step of it to a full drawing.
  if (panPicture(view, key, width, height))
    return true;
  const bool kept = m_pictureFramebuffer && key == m_pictureKey && !m_geometryStale;
  // While the view changes from frame to frame (a zoom, a pan) it is drawn straight into the
  // window: a picture would be drawn and copied once only. The first repaint of an unchanged
  // view makes the picture the following ones copy.
  if (!kept && !(key == m_directKey)) {
    // For a new view the first paint stores the key here and returns false, the second finds it
    // and draws the picture, and the third only copies it.
    m_directKey = key;
    return false;
  }
  QOpenGLExtraFunctions* f = current->extraFunctions();
  GLint target = 0;
  // Qt may give the window a framebuffer other than 0, so the bound one is asked for instead of
  // assumed.
  VY_GL(f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target));
  if (!m_pictureFramebuffer || m_pictureContext != platform || m_pictureWidth != width ||
      m_pictureHeight != height) {
    // Object names mean something only in the context that made them. After a change of context
    // the old ones must not be deleted here, where the same numbers may name other objects.
    releaseViewPicture(m_pictureContext == platform);
    // Render buffers, not a texture: the picture is only ever copied.
    m_pictureBuffers[0] = VyGLObject::Create(VyGLObjectKind::RenderBuffer);
    m_pictureBuffers[1] = VyGLObject::Create(VyGLObjectKind::RenderBuffer);
    VY_GL(f->glBindRenderbuffer(GL_RENDERBUFFER, m_pictureBuffers[0].name()));
    VY_GL(f->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height));
    VY_GL(f->glBindRenderbuffer(GL_RENDERBUFFER, m_pictureBuffers[1].name()));
    // One packed buffer serves as depth and as stencil and is attached at both points below.
    VY_GL(f->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height));
    VY_GL(f->glBindRenderbuffer(GL_RENDERBUFFER, 0));
    m_pictureFramebuffer = VyGLObject::Create(VyGLObjectKind::FrameBuffer);
    VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer.name()));
    VY_GL(f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_pictureBuffers[0].name()));
    VY_GL(f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_pictureBuffers[1].name()));
    VY_GL(f->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_pictureBuffers[1].name()));
    GLenum status = 0;
    VY_GL(status = f->glCheckFramebufferStatus(GL_FRAMEBUFFER));
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
    // Bound back before the status is looked at, so the failing return leaves the window's
    // framebuffer bound as well.
    VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)));
    m_pictureContext = platform;
    m_pictureWidth = width;
    m_pictureHeight = height;
    // The new storage has no defined contents, so no earlier key may vouch for it.
    m_pictureKey = PictureKey();
    // m_directKey still equals the key after this return, so the next repaint of the same view
    // tries again.
    if (!complete) {
      releaseViewPicture(true);
      return false;
    }
  }
  // The order matters: the patch is tried only on a picture that has the right key and current
  // geometry, and a patch that fails turns into a full drawing.
  const bool anew = !(key == m_pictureKey) || m_geometryStale ||
                    (!m_litPending.empty() && !patchPicture(view, width, height));
  // Cleared only here, after patchPicture has read it. The early returns above keep the list, so a
  // change of selection waits until the picture has taken it in.
  m_litPending.clear();
  if (anew) {
    VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer.name()));
    // The top byte is forced to opaque: a background of 0x00123456 clears with 0xFF123456.
    platform->GetGLAPI().ClearBackground(0xFF000000u | (GetBackgroundColor() & 0x00FFFFFFu));
    drawView(view, width, height);
    m_pictureKey = key;
    ++m_pictureRenders;
  }
  VY_GL(f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_pictureFramebuffer.name()));
  VY_GL(f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target)));
  // A scissor cuts a blit as it cuts drawing, so one left on would copy only a part of the
  // picture.
  VY_GL(f->glDisable(GL_SCISSOR_TEST));
  // Only colour is copied. The window's depth and stencil do not belong to the picture afterwards,
  // and drawing over it cannot rely on them.
  VY_GL(f->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
  VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)));
  ++m_pictureBlits;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: view picture %s: %dx%d, %d drawn, %d copied\n", anew ? "drawn" : "kept",
                 width, height, m_pictureRenders, m_pictureBlits);
  return true;
}

// Each refusal comes before the first OpenGL call, so on false composeViewPicture goes on as if
// nothing had been tried. On true the window and the kept picture both show the new view.
bool CVyGLDisplayDevice::panPicture(CVyViewImpl* view, const PictureKey& key, int width, int height)
{
  // Only a view moved in its own plane by whole pixels, over the geometry and the selection the
  // picture shows.
  if (!m_pictureFramebuffer || m_geometryStale || !m_litPending.empty() || m_pictureWidth != width ||
      m_pictureHeight != height)
    return false;
  const PictureKey& old = m_pictureKey;
  // An unchanged target is no pan and is left to the plain copy. The height is a divisor below, so
  // it must be above zero.
  if (old.direction != key.direction || old.up != key.up || old.height != key.height ||
      old.width != key.width || old.heightPixels != key.heightPixels || old.background != key.background ||
      old.database != key.database || old.singleColor != key.singleColor || old.target == key.target ||
      key.height <= 0.0)
    return false;
  const OdGeVector3d up = key.up.normal();
  // With up (0,1,0) and direction (0,0,1) this gives (1,0,0), the window's x axis.
  const OdGeVector3d right = key.up.crossProduct(key.direction).normal();
  const OdGeVector3d moved = key.target - old.target;
  // The bound follows the size of the view: at a field height of 100 the target may leave its
  // plane by 1e-7.
  if (std::fabs(moved.dotProduct(key.direction.normal())) > 1e-9 * key.height)
    return false;
  const double pixels = key.heightPixels / key.height;
  // The picture moves against the target. With 1000 pixels over a height of 50 there are 20 pixels
  // to a unit, so a target moved 3 units to the right shifts the picture by -60.
  const double sx = -moved.dotProduct(right) * pixels, sy = -moved.dotProduct(up) * pixels;
  const long dx = std::lround(sx), dy = std::lround(sy);
  // A copy cannot show part of a pixel: a shift of 59.995 passes as 60, one of 59.9 is refused. A
  // shift as large as the window leaves nothing to keep.
  if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx - dx) > 0.01 || std::fabs(sy - dy) > 0.01 ||
      std::labs(dx) >= width || std::labs(dy) >= height)
    return false;
  QOpenGLContext* current = QOpenGLContext::currentContext();
  CVyGLDisplayContext* context = glContext();
  CVyGLPlatformContextCommon* platform = context ? context->GetGLPlatformContext() : nullptr;
  if (!current || !platform || m_pictureContext != platform)
    return false;
  QElapsedTimer clock;
  clock.start();
  QOpenGLExtraFunctions* f = current->extraFunctions();
  GLint target = 0;
  VY_GL(f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target));
  // The last picture moved into the window (GL rows run up, as the eye's y does)...
  const CVyGLRenderer::PanLayout layout =
    CVyGLRenderer::LayOutPan({0.0, 0.0, double(width), double(height)},
                             {double(dx), double(dy), double(width + dx), double(height + dy)});
  const auto& k = layout.kept;
  VY_GL(f->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_pictureFramebuffer.name()));
  // The shifted copy goes to the window and not onto the picture itself, because a blit whose
  // source and destination overlap in one framebuffer is undefined.
  VY_GL(f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target)));
  VY_GL(f->glDisable(GL_SCISSOR_TEST));
  // The source is the kept part moved back by the shift: with dx -60, a kept part from x 0 to 740
  // is read from 60 to 800.
  VY_GL(f->glBlitFramebuffer(GLint(k[0] - dx), GLint(k[1] - dy), GLint(k[2] - dx), GLint(k[3] - dy), GLint(k[0]),
                       GLint(k[1]), GLint(k[2]), GLint(k[3]), GL_COLOR_BUFFER_BIT, GL_NEAREST));
  VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)));
  // ...and only the strips it no longer covers drawn anew. A drawing whose strokes lie in nodes
  // by place draws, for each strip, the nodes that reach it. Otherwise each pass costs the whole
  // drawing's vertices whatever its scissor: two strips (a pan across both axes) are drawn in one
  // pass over the box that holds them, the picture there made anew.
  const ODCOLORREF background = GetBackgroundColor();
  std::vector<std::array<long, 4>> strips;
  for (const std::array<long, 4>& strip : layout.strips)
    if (CVyGLRenderer::IsRectValid(strip))
      strips.push_back(strip);
  // Below four node extents the strips are drawn without culling, and then joining them saves a
  // pass.
  const bool culling = m_nodeExtents.size() >= 4;
  if (strips.size() > 1 && !culling) {
    // The box can take in pixels the blit has just placed. They are cleared and drawn again with
    // the rest.
    std::array<long, 4> box = strips.front();
    for (const std::array<long, 4>& strip : strips)
      box = {std::min(box[0], strip[0]), std::min(box[1], strip[1]), std::max(box[2], strip[2]),
             std::max(box[3], strip[3])};
    strips.assign(1, box);
  }
  // Scissor, clear colour, culling and binding are set for each strip, so no pass depends on the
  // state drawView leaves behind.
  for (const std::array<long, 4>& strip : strips) {
    VY_GL(f->glEnable(GL_SCISSOR_TEST));
    // Strips hold two corners, glScissor wants a corner and a size: {740, 0, 800, 600} becomes
    // 740, 0, 60, 600.
    VY_GL(f->glScissor(GLint(strip[0]), GLint(strip[1]), GLsizei(strip[2] - strip[0]), GLsizei(strip[3] - strip[1])));
    VY_GL(f->glClearColor(ODGETRED(background) / 255.0f, ODGETGREEN(background) / 255.0f,
                    ODGETBLUE(background) / 255.0f, 1.0f));
    // The blit brought colour only, so old depth and stencil values here would hide or clip the
    // new strokes.
    VY_GL(f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    // The m_cull fields hold good only while m_culling is true. The view pointer stays set after
    // the pass, so it must not be read without that flag.
    m_culling = culling;
    m_cullRect = strip;
    m_cullView = view;
    m_cullWidth = width;
    m_cullHeight = height;
    drawView(view, width, height);
    m_culling = false;
    VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)));
  }
  // With the last strip's scissor still on, the copy back would reach that strip only.
  VY_GL(f->glDisable(GL_SCISSOR_TEST));
  // The window's picture is the view's picture now.
  VY_GL(f->glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target)));
  VY_GL(f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_pictureFramebuffer.name()));
  // The picture's depth stays that of an earlier drawing, which is why patchPicture clears depth
  // in its box before it draws.
  VY_GL(f->glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
  VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)));
  m_pictureKey = key;
  // If the geometry changes next, a repaint of this view goes straight to making the picture anew
  // instead of drawing into the window first.
  m_directKey = key;
  ++m_pictureShifts;
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: view picture shifted by %ld,%ld and %zu strips drawn in %zu pass%s%s: %dx%d in %.1f ms\n",
                 dx, dy, layout.strips.size(), strips.size(), strips.size() == 1 ? "" : "es",
                 culling ? " of the nodes there" : "", width, height,
                 static_cast<double>(clock.nsecsElapsed()) / 1e6);
  return true;
}

// Draws the box around the entities whose selection changed again, inside the kept picture. Each
// false return comes before any drawing, so the picture is still whole when composeViewPicture
// falls back to drawing it all.
bool CVyGLDisplayDevice::patchPicture(CVyViewImpl* view, int width, int height)
{
  QElapsedTimer clock;
  clock.start();
  OdGeExtents3d changed;
  for (const OdDbObjectId& id : m_litPending) {
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGeExtents3d box;
    // One entity without extents ends the patch, since the place of its strokes is unknown.
    if (entity.isNull() || entity->getGeomExtents(box) != eOk || !box.isValidExtents())
      return false;
    // All changes share one box, so two small entities in opposite corners cost nearly the whole
    // picture.
    changed.addExt(box);
  }
  if (!changed.isValidExtents() || !view || view->deviceWidth() <= 0 || view->deviceHeight() <= 0)
    return false;
  // The picture may have more pixels than the view has device units: 1600 over 800 gives a factor
  // of 2.
  const double sx = double(width) / view->deviceWidth(), sy = double(height) / view->deviceHeight();
  // Started inside out, so that the first corner sets all four bounds.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  const OdGePoint3d& a = changed.minPoint();
  const OdGePoint3d& b = changed.maxPoint();
  // Each bit of k picks the low or high end of an axis: 5 takes the high x, the low y and the high
  // z. All eight corners are needed because a turned view can put any of them outermost.
  for (int k = 0; k < 8; ++k) {
    const QPointF p = view->WorldToScreen(OdGePoint3d(k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z));
    // Screen y runs down and OpenGL rows run up: at height 600 and factor 1, a y of 100 becomes
    // 500.
    const double x = p.x() * sx, y = height - p.y() * sy;
    if (!std::isfinite(x) || !std::isfinite(y))
      return false;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  // A few pixels for the strokes' width.
  const std::array<long, 4> box = {std::max(0L, long(std::floor(x0)) - 4), std::max(0L, long(std::floor(y0)) - 4),
                                   std::min(long(width), long(std::ceil(x1)) + 4),
                                   std::min(long(height), long(std::ceil(y1)) + 4)};
  QOpenGLContext* current = QOpenGLContext::currentContext();
  if (!current)
    return false;
  QOpenGLExtraFunctions* f = current->extraFunctions();
  // A box off the window comes out inverted: x from 900 to 950 in a width of 800 gives 896 to 800.
  // Nothing is drawn then, and the patch still counts as done.
  if (CVyGLRenderer::IsRectValid(box)) {
    GLint target = 0;
    VY_GL(f->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target));
    VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, m_pictureFramebuffer.name()));
    const ODCOLORREF background = GetBackgroundColor();
    VY_GL(f->glEnable(GL_SCISSOR_TEST));
    VY_GL(f->glScissor(GLint(box[0]), GLint(box[1]), GLsizei(box[2] - box[0]), GLsizei(box[3] - box[1])));
    VY_GL(f->glClearColor(ODGETRED(background) / 255.0f, ODGETGREEN(background) / 255.0f,
                    ODGETBLUE(background) / 255.0f, 1.0f));
    VY_GL(f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    // Culling is on here whatever the number of nodes, unlike in panPicture.
    m_culling = true;
    m_cullRect = box;
    m_cullView = view;
    m_cullWidth = width;
    m_cullHeight = height;
    drawView(view, width, height);
    m_culling = false;
    VY_GL(f->glDisable(GL_SCISSOR_TEST));
    VY_GL(f->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target)));
  }
  if (VyRenderTraceOn())
    std::fprintf(stderr, "noru: view picture drawn where the selection changed: %zu entities, %ldx%ld in %.1f ms\n",
                 m_litPending.size(), box[2] - box[0], box[3] - box[1], static_cast<double>(clock.nsecsElapsed()) / 1e6);
  return true;
}

// The caller says whether the context that owns the objects is current. Afterwards the size is 0
// and the context null, so the next composeViewPicture that needs a picture builds everything
// again.
void CVyGLDisplayDevice::releaseViewPicture(bool alive)
{
  // Without its context current the objects went with it.
  for (VyGLObject* object : {&m_pictureFramebuffer, &m_pictureBuffers[0], &m_pictureBuffers[1]}) {
    if (alive)
      object->reset();
    else
      object->release();
  }
  m_pictureContext = nullptr;
  m_pictureWidth = m_pictureHeight = 0;
  m_pictureKey = PictureKey();
}
