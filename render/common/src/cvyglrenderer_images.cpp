// Points and boxes through the primitive aggregators.
#include <algorithm>
#include <array>
#include <cstdio>

#include <QtGlobal>

#include "Gi/GiRasterImage.h"

#include "cvyglimplcommon.h"
#include "cvyglplatformcontextcommon.h"
#include "cvyglrenderer.h"
#include "cvyglshadermanager.h"
#include "cvygltexturesplitter.h"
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

void CVyGLRenderer::DrawImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                              const OdGiRasterImage* image, const OdGePoint2d*, unsigned, bool transparency,
                              double brightness, double contrast, double fade, const CVyClipInfo*)
{
  const CVyViewDrawInfo& info = GetViewDrawInfo();
  if (info.m_noOutput || !m_gl || !GetVyGsTraitsCalculator().IsVisible() || !info.m_drawRasters || !image)
    return;
  const double w = image->pixelWidth(), h = image->pixelHeight();
  const OdGePoint3d corners[4] = {origin, origin + u * w, origin + u * w + v * h, origin + v * h};
  const auto frame = [&] { CVyGsMetafileContext::DrawImageFrame(corners); };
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
  CVyGLTextureSplitter::Level* level =
    splitter.ChooseLevel(std::max(su.length() / w, sv.length() / h) / pixel);
  if (!level) {
    frame();
    return;
  }
  SaveVisiblePoint(origin);
  FlushAggregators();
  const GLuint previous = m_gl->GetCurrentTexture2D();
  const uint32_t color = GetCurrentColor();
  if (!splitter.MakeTextures(*level)) {
    m_gl->BindTexture2D(previous);
    frame();
    return;
  }
  m_lastImageLevel = level->width;
  m_lastImageTiles = level->tilesX * level->tilesY;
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
    traits.m_transparencyOn = transparency && IsBlending();
    CVyShaderProgramRestorer program(manager);
    if (manager->StartImageOptionsShader(this)) {
      CVyGLImplCommon::ArraysInfoStateRestorer arrays(m_gl.get());
      m_gl->PushModelViewMatrix();
      const OdGeMatrix3d mv = GetModelToGLOutput().transpose();
      m_gl->SetModelViewMatrix(&mv[0][0]);
      static const float texCoords[8] = {0, 0, 1, 0, 0, 1, 1, 1};
      splitter.ForEachTile(*level, [&](unsigned texture, const double c[4][2]) {
        // Strip order: lower left, lower right, upper left, upper right.
        OdGePoint3d strip[4];
        for (int i = 0; i < 4; ++i)
          strip[i] = origin + u * c[i][0] + v * c[i][1];
        m_gl->BindTexture2D(texture);
        m_gl->SetVertexArray(strip, 4);
        m_gl->SetTextureCoordArray(texCoords, 4);
        m_gl->DrawArray(GL_TRIANGLE_STRIP, 4, 0);
      });
      m_gl->DisableArrays();
      m_gl->PopModelViewMatrix();
      ++m_texturedImages;
    }
    traits.m_transparencyOn = wasTransparent;
  }
  m_gl->BindTexture2D(previous);
  m_gl->SetColor(color);
  if (info.m_drawImageFrames)
    frame();
}
