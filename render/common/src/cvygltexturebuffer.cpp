/*
 * Turns image files into GL textures and keeps them in two vectors that run in step: the records
 * handed to callers and the objects that own the GL names. A request looks the file up by name; on
 * a miss it reads the file, makes room and uploads a scaled, flipped copy. Loading, dropping and
 * clearing all need the context current.
 */
#include "cvygltexturebuffer.h"

#include <QDateTime>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <utility>

#include "cvygl.h"
#include "cvyglplatformcontextcommon.h"
#include "vyglcall.h"

namespace
{
std::atomic<uint32_t> g_clockForTests{0};

uint32_t now()
{
  const uint32_t fixed = g_clockForTests.load();
  return fixed != 0 ? fixed : static_cast<uint32_t>(QDateTime::currentDateTime().toSecsSinceEpoch());
}
} // namespace

void CVyGLTextureBuffer::SetClockForTests(uint32_t seconds) { g_clockForTests = seconds; }

CVyGLTextureBuffer::CVyGLTextureBuffer(CVyGLPlatformContextCommon* context) : m_context(context) {}

CVyGLTextureBuffer::~CVyGLTextureBuffer() = default;

CVyTextureInfo CVyGLTextureBuffer::GetTexture(const QString& name)
{
  for (CVyTextureInfo& info : m_textures) {
    if (info.name == name) {
      info.lastUse = now();
      return info;
    }
  }
  CVyTextureInfo result;
  QImageReader reader(name);
  const QImage loaded = reader.read();
  if (loaded.isNull() || !m_context)
    return result;
  // Room is made only once the file has proved readable, so a bad name costs no kept texture. With
  // four kept, one goes and the new one makes four again.
  RemoveOldTextures();

  CVyGL& gl = m_context->GetGLAPI();
  VyGLObject owned = VyGLObject::Create(VyGLObjectKind::Texture);
  const GLuint texture = owned.name();
  VY_GL(gl.glBindTexture(GL_TEXTURE_2D, texture));
  // Rows bottom-up, bytes red, green, blue, alpha: what glTexImage2D takes as GL_RGBA.
  const QImage upload =
    loaded.scaled(kTextureSide, kTextureSide, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .convertToFormat(QImage::Format_RGBA8888)
      .mirrored(false, true);
  result.name = name;
  result.texture = texture;
  result.imageWidth = loaded.width();
  result.imageHeight = loaded.height();
  result.textureWidth = upload.width();
  result.textureHeight = upload.height();
  result.lastUse = now();
  m_textures.push_back(result);
  m_names.push_back(std::move(owned));

  // The depth is asked of the loaded picture, as the upload copy has 32 bits whatever the file
  // held. Neither filter reads reduced levels, so level 0 alone is enough.
  const GLint filter = loaded.depth() == 1 ? GL_NEAREST : GL_LINEAR;
  VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter));
  VY_GL(gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter));
  VY_GL(gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLfloat>(GL_REPEAT)));
  VY_GL(gl.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLfloat>(GL_REPEAT)));
  VY_GL(gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, upload.width(), upload.height(), 0, GL_RGBA,
                        GL_UNSIGNED_BYTE, upload.constBits()));
  return result;
}

void CVyGLTextureBuffer::RemoveOldTextures()
{
  if (m_textures.size() < kMaxTextures)
    return;
  // Of equal times the first wins: min_element keeps the earliest.
  auto oldest =
    std::min_element(m_textures.begin(), m_textures.end(),
                     [](const CVyTextureInfo& a, const CVyTextureInfo& b) { return a.lastUse < b.lastUse; });
  // The name goes first: erasing the record would invalidate the iterator that gives the index.
  m_names.erase(m_names.begin() + (oldest - m_textures.begin()));
  m_textures.erase(oldest);
}

void CVyGLTextureBuffer::Clear()
{
  m_names.clear();
  m_textures.clear();
}
