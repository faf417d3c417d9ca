// Points and boxes through the primitive aggregators.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <QtGlobal>

#include "Gi/GiRasterImage.h"

#include "cvyclipinfo.h"
#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvygltexturecache.h"
#include "cvygltexturesplitter.h"
#include "cvytestutils.h"
#include "vyglcall.h"
#include "cvyrendertrace.h"

namespace
{
constexpr int kHighlightBits = 0x4 | 0x8;
constexpr double kMaxTexels = 8192.0 * 8192.0;
} // namespace

double CVyGLRenderer::outputDrawOrderDepth(double z) const
{
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  if (info.m_backClip > z)
    return -0.001;
  if (info.m_frontClip < z)
    return 1.001;
  return DrawOrderDepth(m_defaultDrawOrder);
}

void CVyGLRenderer::DrawPoint(const OdGePoint3d& point, uint32_t color, bool outputSpace)
{
  if (GetViewDrawInfo().m_noOutput || !m_gl || !GetVyGsTraitsCalculator().IsVisible() || !m_aggPoints)
    return;
  SaveVisiblePoint(point);
  ++m_pointDraws;
  OdGePoint3d p = point;
  if (!outputSpace)
    p.transformBy(GetModelToGLOutput());
  if (UseDrawOrderCorrector())
    p.z = outputDrawOrderDepth(p.z);
  const float width = m_gl->Traits().m_lineWidth;
  if (width < 2.0f) {
    m_aggPoints->PushPoint(p, color, false);
    return;
  }
  const bool highlighted = (GetVyViewGate().GetHighlightState() & kHighlightBits) != 0;
  m_aggCircles->PushCircle(p, color, highlighted && m_gl->GetHighlightType() == 2 ? 0.1f : width, false);
}

void CVyGLRenderer::pointOut(const OdGePoint3d& point)
{
  OdGeMatrix3d toEye;
  if (!GetVyGsMatrixCalculator().GetEyeToOutputMatrix().inverse(toEye, 1e-300))
    return;
  // The framework's colours have no alpha: the point is opaque.
  DrawPoint(toEye * point, GetOutputColor() | 0xFF000000u, true);
}

void CVyGLRenderer::DrawBox(const OdGeExtents3d& extents, uint32_t color, bool outputSpace)
{
  if (GetViewDrawInfo().m_noOutput || !m_gl || !GetVyGsTraitsCalculator().IsVisible() || !m_aggBoxes ||
      !extents.isValidExtents())
    return;
  // Clipped geometry is the framework's to draw.
  if (GetVyGsMatrixCalculator().IsODAClipped()) {
    CVyGsMetafileContext::DrawBox(extents);
    return;
  }
  SaveVisiblePoint(extents.minPoint());
  m_gl->SetColor(color);
  const OdGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  std::array<OdGePoint3d, 4> corners = {OdGePoint3d(lo.x, lo.y, lo.z), OdGePoint3d(lo.x, hi.y, lo.z),
                                        OdGePoint3d(hi.x, hi.y, hi.z), OdGePoint3d(hi.x, lo.y, hi.z)};
  const OdGeMatrix3d toOutput = outputSpace ? OdGeMatrix3d() : GetModelToGLOutput();
  for (OdGePoint3d& c : corners) {
    c.transformBy(toOutput);
    if (UseDrawOrderCorrector())
      c.z = outputDrawOrderDepth(c.z);
  }
  if (m_gl->Traits().m_lineWidth < 2.0f) {
    m_aggBoxes->PushBox(corners.data(), color);
    return;
  }
  // A wide box is one dot at its centre.
  const OdGePoint3d middle = corners[0] + (corners[2] - corners[0]) * 0.5;
  m_aggCircles->PushCircle(middle, color, m_gl->Traits().m_lineWidth, false);
}

OdGeExtents3d CVyGLRenderer::visiblePixels(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                                           double w, double h)
{
  const OdGeExtents3d whole(OdGePoint3d(0, 0, 0), OdGePoint3d(w, h, 0));
  // Pixel (x right, y down from the top left) to model, then to eye.
  OdGeVector3d z = u.crossProduct(-v);
  if (z.isZeroLength())
    return whole;
  z.normalize();
  OdGeMatrix3d image;
  image.setCoordSystem(origin + v * h, u, -v, z);
  const OdGeMatrix3d toEye = GetModelToGLOutput() * image;
  // Only a picture facing the eye maps the view's rectangle onto its own plane.
  OdGeVector3d normal = toEye * z;
  if (normal.isZeroLength())
    return whole;
  normal.normalize();
  OdGeMatrix3d toPixels;
  if (std::fabs(normal.z) < 0.999 || !toEye.inverse(toPixels, 1e-300))
    return whole;
  // The view's rectangle in eye coordinates, or the part a partial redraw covers.
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  OdGeExtents3d eye = GetActiveArea();
  if (!eye.isValidExtents()) {
    OdGeMatrix3d fromNdc;
    const OdGeMatrix3d ndc =
      CVyViewDrawInfo::GetAdjustedProjectionMatrix(info.m_fieldWidth, info.m_fieldHeight, info.m_width, info.m_height);
    if (!ndc.inverse(fromNdc, 1e-300))
      return whole;
    eye = OdGeExtents3d(fromNdc * OdGePoint3d(-1, -1, 0), fromNdc * OdGePoint3d(1, 1, 0));
  }
  OdGeExtents3d pixels;
  const OdGePoint3d lo = eye.minPoint(), hi = eye.maxPoint();
  for (const OdGePoint3d& corner : {OdGePoint3d(lo.x, lo.y, 0), OdGePoint3d(hi.x, lo.y, 0), OdGePoint3d(lo.x, hi.y, 0),
                                    OdGePoint3d(hi.x, hi.y, 0)}) {
    OdGePoint3d p = toPixels * corner;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return whole;
    p.z = 0.0;
    pixels.addPoint(p);
  }
  return pixels;
}

bool CVyGLRenderer::clipFor(CVyClipInfo& out, const OdGePoint3d& topLeft, const OdGeVector3d& u,
                            const OdGeVector3d& v, const OdGePoint2d* boundary, unsigned count,
                            const CVyClipInfo* given)
{
  out = given ? *given : CVyClipInfo();
  if (out.m_boundary.empty()) {
    if (count == 2) {
      const OdGePoint2d a = boundary[0], b = boundary[1];
      out.m_boundary = {a, OdGePoint2d(b.x, a.y), b, OdGePoint2d(a.x, b.y)};
    } else {
      out.m_boundary.assign(boundary, boundary + count);
    }
  }
  for (const OdGePoint2d& p : out.m_boundary)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return false;
  if (out.m_boundary.size() < 3)
    return false;
  OdGeVector3d z = u.crossProduct(-v);
  if (z.isZeroLength())
    return false;
  z.normalize();
  OdGeMatrix3d image;
  image.setCoordSystem(topLeft, u, -v, z);
  out.m_matrix = GetModelToGLOutput() * image;
  return true;
}

void CVyGLRenderer::DrawImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                              const OdGiRasterImage* image, const OdGePoint2d* boundary, unsigned boundaryCount,
                              bool transparency, double brightness, double contrast, double fade,
                              const CVyClipInfo* clip)
{
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  if (info.m_noOutput || !m_gl || !GetVyGsTraitsCalculator().IsVisible() || !info.m_drawRasters || !image)
    return;
  const double w = image->pixelWidth(), h = image->pixelHeight();
  const OdGePoint3d corners[4] = {origin, origin + u * w, origin + u * w + v * h, origin + v * h};
  // A clipped picture's frame is its boundary, which its entity draws: not the whole picture's.
  const bool clippedImage = boundary && boundaryCount >= 2;
  const auto frame = [&] {
    if (!clippedImage)
      CVyGsMetafileContext::DrawImageFrame(corners);
  };
  const bool highlighted = (GetVyViewGate().GetHighlightState() & kHighlightBits) != 0;
  if (!info.m_drawImages || highlighted || w < 1 || h < 1) {
    frame();
    return;
  }
  // An image that covers no pixel on screen shows its frame only.
  OdGeVector3d su = GetModelToGLOutput() * (u * w), sv = GetModelToGLOutput() * (v * h);
  su.z = sv.z = 0.0;
  CVyGLShaderManager* manager = m_gl->GetShaderManager();
  // The image goes into textures of at most the side limit, tile by tile; one whose picture
  // would take more than 256 MB shows its frame.
  if (su.length() <= 1e-10 || sv.length() <= 1e-10 || w * h > kMaxTexels || !m_context || !manager) {
    frame();
    return;
  }
  // The context keeps the image's splitter, and with it the textures made, between draws.
  CVyGLTextureSplitter* kept = m_context->GetTextureSplitter(image);
  if (VyRenderTraceOn() && kept)
    std::fprintf(stderr, "noru: texture splitter of image %dx%d reused (%d textures made)\n",
                 kept->GetImageWidth(), kept->GetImageHeight(), kept->GetTexturesMade());
  if (!kept) {
    kept = m_context->CreateTextureSplitter(image);
    if (VyRenderTraceOn())
      std::fprintf(stderr, "noru: texture splitter of image %dx%d made (%s)\n", kept->GetImageWidth(),
                   kept->GetImageHeight(), kept->GetImageSerial() ? "kept" : "for this draw");
  }
  CVyGLTextureSplitter& splitter = *kept;
  // Device pixels per image pixel choose the level: a zoomed-out view draws a smaller copy.
  const double pixel = std::max(m_pixelSize, 1e-300);
  const double factor = std::max(su.length() / w, sv.length() / h) / pixel;
  CVyGLTextureCache* level = nullptr;
  for (const auto& entry : splitter.GetTextureCaches()) {
    level = entry.second.get();
    if (entry.first > factor)
      break;
  }
  CVyGLTextureCache* native = splitter.GetNativeSizeTextureCache();
  if (!level || !native || level->m_tilesX <= 0) {
    frame();
    return;
  }
  SaveVisiblePoint(origin);
  FlushAggregators();
  const GLuint previous = m_gl->GetCurrentTexture2D();
  const uint32_t color = GetCurrentColor();
  // The part of the picture in the view, in full-size pixels (y down from the top left).
  const OdGeExtents3d visible = visiblePixels(origin, u, v, w, h);
  // The coarsest level and automated runs are made at once; others in the background, drawn
  // meanwhile from a level that has its textures.
  const bool synchronous =
    info.m_immediate || level == splitter.GetMinimalTextureCache() || CVyTestUtils::IsATFMode();
  if (!level->HasTextures(visible) &&
      !level->CreateTextures(image, native, visible, synchronous, info.m_immediate != 0)) {
    CVyGLTextureCache* fallback = splitter.GetTextureCache(factor, &visible);
    if (!fallback)
      fallback = splitter.GetMinimalTextureCache();
    if (!fallback->HasTextures(visible))
      fallback->CreateTextures(image, native, visible, true, false);
    if (VyRenderTraceOn())
      std::fprintf(stderr, "noru: image %dx%d drawn from level %dx%d while level %dx%d is made\n",
                   static_cast<int>(w), static_cast<int>(h), fallback->m_width, fallback->m_height, level->m_width,
                   level->m_height);
    level = fallback;
  } else if (VyRenderTraceOn()) {
    std::fprintf(stderr, "noru: image %dx%d drawn from level %dx%d\n", static_cast<int>(w), static_cast<int>(h),
                 level->m_width, level->m_height);
  }
  int made = 0;
  for (const auto& entry : splitter.GetTextureCaches())
    made += entry.second ? entry.second->GetTexturesMade() : 0;
  splitter.SetTexturesMade(made);
  m_lastImageLevel = level->m_width;
  m_lastImageTiles = level->m_tilesX * level->m_tilesY;
  {
    struct Restore
    {
      CVyGLRenderer& r;
      bool imageDrawing;
      ~Restore()
      {
        r.m_imageDrawing = imageDrawing;
        r.m_gl->Traits().m_imageFlag = false;
      }
    } restore{*this, m_imageDrawing};
    m_gl->Traits().m_imageFlag = true;
    m_imageDrawing = true;
    CVyGLTraits& traits = m_gl->Traits();
    traits.m_imageBrightness = static_cast<float>(brightness);
    traits.m_imageContrast = static_cast<float>(contrast);
    traits.m_imageFade = static_cast<float>(fade);
    traits.m_objectAlpha = IsBlending() ? static_cast<float>((color >> 24) / 255.0) : 1.0f;
    const bool wasTransparent = traits.m_transparencyOn;
    const float wasGate = traits.m_alphaGate;
    traits.m_transparencyOn = transparency && IsBlending();
    // Packed one-bit tiles, a scaled copy of a one-bit picture, or colour.
    const bool packed = level->m_depth == 1;
    const bool scaledMonochrome = !packed && native->m_depth == 1;
    const bool monochrome = packed || scaledMonochrome;
    CVyShaderProgramRestorer program(manager);
    // The fixed pipeline draws where shaders are off (no shading language, or the renderer's
    // transformations on the processor); a profile without a fixed pipeline keeps its programs,
    // as it has nothing else to draw with.
    auto* impl = dynamic_cast<CVyGLImplCommon*>(m_gl.get());
    const bool fixedPipeline = impl && impl->HasFixedPipeline();
    // The picture decides where its corners are transformed as every primitive does: far from
    // the origin on the processor, in doubles.
    struct RestoreHardware
    {
      bool& flag;
      bool saved;
      ~RestoreHardware() { flag = saved; }
    } hardware{m_hardware, m_hardware};
    OdGeExtents3d placed;
    for (const OdGePoint3d& corner : corners)
      placed.addPoint(corner);
    UpdateUseHardwareTransformations(&placed, false);
    const bool onProcessor = !UsesHardwareTransformations();
    const OdGeMatrix3d toOutput = GetModelToGLOutput();
    const bool shaderMode = m_context->IsGLSLSupported() && (UsesHardwareTransformations() || !fixedPipeline);
    m_lastImageShaders = shaderMode;
    const auto startShader = [&] {
      if (!shaderMode)
        return true;
      return monochrome ? manager->StartMonochromeImageOptionsShader(this) : manager->StartImageOptionsShader(this);
    };
    if (monochrome) {
      // Blended over the paper: a colour without alpha (as the framework gives them) is opaque.
      if ((color >> 24) == 0)
        traits.m_objectAlpha = 1.0f;
      traits.m_alphaGate = 0.0f;
      if (scaledMonochrome)
        traits.m_imageContrast = static_cast<float>(level->m_factorX);
    }
    if (!shaderMode)
      manager->StopShaders();
    if (startShader()) {
      CVyGLImplCommon::ArraysInfoStateRestorer arrays(m_gl.get());
      m_gl->PushModelViewMatrix();
      const OdGePoint3d topLeft = origin + v * h;
      // A clipped image: its boundary (image pixels, y down from the top left) cuts the tiles
      // through the stencil.
      CVyClipInfo clipping;
      const bool clipped = impl && boundaryCount >= 2 && boundary &&
                           clipFor(clipping, topLeft, u, v, boundary, boundaryCount, clip);
      if (clipped) {
        CVyGsMetafileContext::PushClipBoundary(clipping);
        impl->PushClipInfo(clipping);
      }
      const OdGeMatrix3d mv = toOutput.transpose();
      m_gl->SetModelViewMatrix(onProcessor ? nullptr : &mv[0][0]);
      // The ink is blended over the paper by the programs; the fixed pipeline's alpha test
      // picks the texels instead, and a blend would thin the ink to the texel's value.
      const bool blend = monochrome && shaderMode;
      // The ink goes over the paper drawn at the same depth.
      GLint depthFunc = GL_LESS;
      if (monochrome) {
        VY_GL(m_gl->glGetIntegerv(GL_DEPTH_FUNC, &depthFunc));
        VY_GL(m_gl->glDepthFunc(GL_LEQUAL));
      }
      if (blend) {
        m_gl->PushBlendingParams();
        m_gl->Enable(GL_BLEND);
        VY_GL(m_gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE));
      }
      // The fixed pipeline draws the ink in the colour as it is: one without alpha is opaque.
      const uint32_t ink = !shaderMode && (color >> 24) == 0 ? color | 0xFF000000u : color;
      CVyGLTextureCache::Index first(-1, -1), last(-1, -1);
      level->GetIndices(visible, first, last);
      const auto quad = [&] { m_gl->DrawArray(GL_TRIANGLE_STRIP, 4, 0); };
      const auto gate = [&](float value) {
        traits.m_alphaGate = value;
        startShader();
      };
      // Into the alpha channel only, so that what composes the picture later sees it opaque.
      const auto alphaPass = [&](bool depthOff) {
        if (depthOff)
          VY_GL(m_gl->glDepthMask(GL_FALSE));
        m_gl->Disable(GL_TEXTURE_2D);
        VY_GL(m_gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE));
        quad();
        VY_GL(m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
        m_gl->Enable(GL_TEXTURE_2D);
        if (depthOff)
          VY_GL(m_gl->glDepthMask(GL_TRUE));
      };
      const bool translucent = transparency || traits.m_objectAlpha < 1.0f;
      m_gl->Enable(GL_TEXTURE_2D);
      for (int x = std::max(first.x, 0); x <= last.x && x < level->m_tilesX; ++x)
        for (int y = std::max(first.y, 0); y <= last.y && y < level->m_tilesY; ++y) {
          VyScaleWorker::Data& record = level->m_tiles[CVyGLTextureCache::Index(x, y)];
          const int tw = level->m_tileWidth, th = level->m_tileHeight;
          const int cw = x == level->m_tilesX - 1 ? level->m_width - x * tw : tw;
          const int ch = y == level->m_tilesY - 1 ? level->m_height - y * th : th;
          // Packed one-bit tiles are square; a colour edge tile's texture may be smaller.
          const int texW = packed ? tw : CVyGLTextureCache::TextureSide(tw, cw);
          const int texH = packed ? th : CVyGLTextureCache::TextureSide(th, ch);
          const float s = static_cast<float>(cw) / texW, t = static_cast<float>(ch) / texH;
          const float texCoords[8] = {0, 0, 0, t, s, 0, s, t};
          const double x0 = x * tw, y0 = y * th;
          const double px[4][2] = {{x0, y0}, {x0, y0 + ch}, {x0 + cw, y0}, {x0 + cw, y0 + ch}};
          OdGePoint3d strip[4];
          for (int i = 0; i < 4; ++i) {
            strip[i] = topLeft + u * (px[i][0] * level->m_factorX) - v * (px[i][1] * level->m_factorY);
            if (onProcessor)
              strip[i].transformBy(toOutput);
          }
          m_gl->BindTexture2D(record.GetTexture());
          // Far magnified, pixels are smoothed.
          if (record.GetSubIndex() < 0)
            record.ApplyMagFilter(factor > 150.0);
          VY_GL(m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                      record.GetMagFilter() < 0 ? GL_LINEAR : record.GetMagFilter()));
          m_gl->SetTextureCoordArray(texCoords, 4);
          m_gl->SetVertexArray(strip, 4);
          if (!monochrome) {
            m_gl->SetColor(0xFFFFFFFFu);
            quad();
            if (translucent)
              alphaPass(true);
            m_gl->SetColor(color);
            continue;
          }
          if (!transparency) {
            m_gl->SetColor(info.m_background | 0xFF000000u);
            gate(-1.0f);
            quad();
          }
          m_gl->SetColor(ink);
          if (scaledMonochrome) {
            if (shaderMode) {
              gate(native->m_monochrome == 1 ? 3.0f : 2.0f);
            } else {
              m_gl->SetColor(0xFFFFFFFFu);
            }
            quad();
            continue;
          }
          const int b = record.GetSubIndex(), n = record.GetGroupSize();
          if (b < 0) {
            gate(0.0f);
            quad();
            continue;
          }
          if (!shaderMode && impl) {
            m_gl->Enable(GL_ALPHA_TEST);
            if (b == n - 1) {
              // The group's highest bit: every texel value from 2^b up holds it.
              impl->AlphaFunc(GL_GEQUAL, static_cast<float>((1 << b) / 255.0));
              quad();
            } else {
              for (int i = 0; i < (1 << n); ++i)
                if (i & (1 << b)) {
                  impl->AlphaFunc(GL_EQUAL, static_cast<float>(i / 255.0));
                  quad();
                }
            }
            m_gl->Disable(GL_ALPHA_TEST);
          } else {
            // Once for every texel value that holds this tile's bit.
            for (int i = 0; i < (1 << n); ++i)
              if (i & (1 << b)) {
                gate(static_cast<float>(i / 255.0));
                quad();
              }
          }
          alphaPass(transparency);
        }
      m_gl->Disable(GL_TEXTURE_2D);
      m_gl->Disable(GL_ALPHA_TEST);
      if (blend)
        m_gl->PopBlendingParams();
      if (monochrome)
        VY_GL(m_gl->glDepthFunc(static_cast<GLenum>(depthFunc)));
      m_gl->DisableArrays();
      if (clipped) {
        m_gl->SetModelViewMatrix(nullptr);
        impl->PopClipInfo(clipping);
        CVyGsMetafileContext::PopClipBoundary();
      }
      m_gl->PopModelViewMatrix();
      ++m_texturedImages;
    }
    traits.m_alphaGate = wasGate;
    traits.m_transparencyOn = wasTransparent;
  }
  m_gl->BindTexture2D(previous);
  m_gl->SetColor(color);
  if (info.m_drawImageFrames)
    frame();
}
