#pragma once

#include "cvygltiledtexture.h"

namespace noru::test::render
{
// The tile side limit of GL pictures, set for the scope (small, so that a test's pictures split)
// and put back afterwards.
class TextureSizeLimitScope
{
public:
  explicit TextureSizeLimitScope(int limit) : m_saved(CVyGLTiledTexture::kTextureSizeLimit)
  {
    CVyGLTiledTexture::kTextureSizeLimit = limit;
  }
  ~TextureSizeLimitScope() { CVyGLTiledTexture::kTextureSizeLimit = m_saved; }
  TextureSizeLimitScope(const TextureSizeLimitScope&) = delete;
  TextureSizeLimitScope& operator=(const TextureSizeLimitScope&) = delete;

private:
  int m_saved;
};
} // namespace noru::test::render
