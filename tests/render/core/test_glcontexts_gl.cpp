// The per-context owners of the OpenGL device on the real driver: the platform context's pool,
// paint buffer and set-up, the gate's buffers and pictures, tiled textures, the named texture
// buffer, off-screen contexts and the context allocator across threads.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <utility>

#include "cvygl.h"
#include "cvyglcontextallocator.h"
#include "cvygldisplaycontext.h"
#include "cvyglframebuffer.h"
#include "cvygloffscreencontext.h"
#include "cvyglpictureimpl.h"
#include "cvyglrenderer.h"
#include "cvygltexturebuffer.h"
#include "cvygltiledtexturecommon.h"
#include "glcontextsfixture.h"
#include "qtpatch/vyglcheck.h"

namespace noru::test::render
{
namespace
{
// A display context over the fixture's context whose makeCurrent can be refused.
class FakeDisplay : public CVyGLDisplayContext
{
public:
  // Keeps the three pointers without owning them, so the platform, the context and the surface
  // must outlive the display.
  FakeDisplay(CVyGLPlatformContextCommon* platform, QOpenGLContext* context, QOffscreenSurface* surface)
    : m_platform(platform), m_context(context), m_surface(surface)
  {}
  QWidget* GetWidget() const override { return nullptr; }
  int GetWidth() const override { return width; }
  int GetHeight() const override { return height; }
  void Resize(int w, int h) override
  {
    width = w;
    height = h;
  }
  QImage& GetPicture() override { return m_picture; }
  QImage GetScreenPicture(int, int) override { return QImage(); }
  CVyGLPlatformContextCommon* GetGLPlatformContext() const override { return m_platform; }
  // The GL size equals the window size here, so no scaling comes between Resize and the size of a
  // paint buffer.
  int GetGLWidth() const override { return width; }
  int GetGLHeight() const override { return height; }
  // Counts the call even when it is refused. With allowCurrent off the && stops early, so the real
  // context isn't touched and whatever was current stays current.
  bool makeCurrent() override
  {
    ++makeCurrentCalls;
    return allowCurrent && m_context->makeCurrent(m_surface);
  }

  // The default 64 x 32 is the size the paint buffer test expects to find in the buffer.
  int width = 64;
  int height = 32;
  bool allowCurrent = true;
  int makeCurrentCalls = 0;

private:
  // Borrowed pointers; nothing here deletes them.
  CVyGLPlatformContextCommon* m_platform;
  QOpenGLContext* m_context;
  QOffscreenSurface* m_surface;
  QImage m_picture;
};

// A platform context whose set-up fails at the point where the GL functions are created, with a
// count of how often that was tried.
class ThrowingPlatform : public CVyGLPlatformContextImpl
{
public:
  using CVyGLPlatformContextImpl::CVyGLPlatformContextImpl;
  int attempts = 0;

protected:
  std::shared_ptr<CVyGL> CreateGLAPI() override
  {
    // Counted before the throw, so failed tries are included.
    ++attempts;
    throw opengl_error("no functions");
  }
};

// Fills the bound frame buffer: the lower half red, the upper half blue.
void paintHalves(CVyGL& gl, int width, int height)
{
  gl.glViewport(0, 0, width, height);
  // glClear obeys the scissor box, so a box left on by earlier drawing would keep the blue from
  // covering everything.
  gl.glDisable(GL_SCISSOR_TEST);
  gl.glClearColor(0, 0, 1, 1);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  gl.glEnable(GL_SCISSOR_TEST);
  // GL counts rows from the bottom, so this box is the lower half: for 40 x 20 it covers rows 0 to
  // 9, and rows 10 to 19 stay blue.
  gl.glScissor(0, 0, width, height / 2);
  gl.glClearColor(1, 0, 0, 1);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  // Left off so that a later clear reaches the whole buffer again.
  gl.glDisable(GL_SCISSOR_TEST);
}
} // namespace

// Follows one key, 16 x 8 without linear filtering, through the pool. GetFreeTextureCount gives -1
// while the key has no entry and 0 when the entry exists but has nothing free, so the two must not
// be treated alike.
TEST_F(GLContextsTest, TexturePoolMakesTwoAtATimeAndReusesByKey)
{
  CVyGLPlatformContextCommon& pc = *m_platform;
  EXPECT_EQ(pc.GetFreeTextureCount(16, 8, false), -1);
  VyGLObject firstTexture = pc.GetNewTexture(16, 8, false);
  // The names are copied out as plain numbers because the owning objects are moved from later on.
  const GLuint first = firstTexture.name();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(pc.GetFreeTextureCount(16, 8, false), 1) << "the spare of the pair";
  VyGLObject secondTexture = pc.GetNewTexture(16, 8, false);
  const GLuint second = secondTexture.name();
  EXPECT_NE(second, first);
  EXPECT_EQ(pc.GetFreeTextureCount(16, 8, false), 0);
  VyGLObject thirdTexture = pc.GetNewTexture(16, 8, false);
  const GLuint third = thirdTexture.name();
  // The spare was used up by the second request, so the third makes a new pair and leaves one
  // over.
  EXPECT_EQ(pc.GetFreeTextureCount(16, 8, false), 1);
  pc.FreeTexture(std::move(secondTexture), 16, 8, false);
  // Two textures are free at this moment, the spare from the second pair and the one just given
  // back; the latter is handed out.
  EXPECT_EQ(pc.GetNewTexture(16, 8, false).name(), second) << "a freed texture comes back first";
  // The filter is part of the key.
  EXPECT_EQ(pc.GetFreeTextureCount(16, 8, true), -1);
  const VyGLObject linearTexture = pc.GetNewTexture(16, 8, true);
  const GLuint linear = linearTexture.name();
  EXPECT_NE(linear, first);
  GLint filter = 0;
  pc.GetGLAPI().glBindTexture(GL_TEXTURE_2D, linear);
  pc.GetGLAPI().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  pc.GetGLAPI().glBindTexture(GL_TEXTURE_2D, 0);
  // Given back after the pool was emptied, a texture is deleted at once.
  pc.ClearScreenTextures();
  pc.FreeTexture(std::move(thirdTexture), 16, 8, false);
  // Giving a texture back doesn't create the entry for its key anew.
  EXPECT_EQ(pc.GetFreeTextureCount(16, 8, false), -1);
  EXPECT_FALSE(pc.GetGLAPI().glIsTexture(third));

  using Key = CVyGLPlatformContextCommon::TextureKey;
  // The first number is larger on the left (30 against 10), so the result can only come from the
  // second, 10 against 20.
  EXPECT_TRUE((Key{30, 10, false} < Key{10, 20, false})) << "height sorts first";
  EXPECT_TRUE((Key{10, 20, false} < Key{30, 20, false}));
  EXPECT_TRUE((Key{10, 20, false} < Key{10, 20, true}));
  // The reverse of the line above must be false, or the order would not be strict and a sorted
  // container could not rely on it.
  EXPECT_FALSE((Key{10, 20, true} < Key{10, 20, false}));
}

TEST_F(GLContextsTest, PaintBufferSizeIsStoredOnlyWhenTheBufferWasMade)
{
  FakeDisplay display(m_platform.get(), &m_context, &m_surface);
  // Away from its context the buffer cannot be made: nothing is stored, the next call tries.
  m_context.doneCurrent();
  // With no context current and makeCurrent refused, the buffer has no way to be made.
  display.allowCurrent = false;
  m_platform->UpdatePaintBuffer(&display);
  EXPECT_EQ(m_platform->GetPaintBuffer(), nullptr);
  display.allowCurrent = true;
  m_platform->UpdatePaintBuffer(&display);
  ASSERT_NE(m_platform->GetPaintBuffer(), nullptr) << "the failed size was not remembered";
  EXPECT_EQ(m_platform->GetPaintBuffer()->GetWidth(), 64);
  EXPECT_EQ(m_platform->GetPaintBuffer()->GetHeight(), 32);
  // Kept to compare addresses: an unchanged size must leave this very object in place.
  CVyGLBuffer* made = m_platform->GetPaintBuffer();
  m_platform->UpdatePaintBuffer(&display);
  EXPECT_EQ(m_platform->GetPaintBuffer(), made) << "the same size makes nothing";
  m_platform->RecreatePaintBuffer();
  m_platform->UpdatePaintBuffer(&display);
  // Only existence is checked, because a new buffer may land at the address of the old one and the
  // pointers would prove nothing.
  EXPECT_NE(m_platform->GetPaintBuffer(), nullptr);
  // Sizes below 1 count as 100.
  std::unique_ptr<CVyGLFrameBufferImpl> buffer(m_platform->CreateGLBuffer(&display, 0, -5, 0));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer->GetWidth(), 100);
  EXPECT_EQ(buffer->GetHeight(), 100);
}

TEST_F(GLContextsTest, SetUpFailureIsPassedOnAndTriedAgain)
{
  // Switched on first, so that finding it off below shows a change made by the failed set-up.
  SetDbgGlCheck(true);
  ThrowingPlatform failing(&m_context);
  EXPECT_THROW(failing.GetGLAPIptr(), opengl_error);
  EXPECT_FALSE(failing.IsInitialised());
  EXPECT_FALSE(IsDbgGlCheck()) << "the GL check goes off after a failed set-up";
  // The failure isn't remembered as a final state: the second request runs CreateGLAPI again,
  // which brings attempts to 2.
  EXPECT_THROW(failing.GetGLAPIptr(), opengl_error);
  EXPECT_EQ(failing.attempts, 2);
  // A working context hands out node keys from 1 and renderers of its own.
  EXPECT_EQ(m_platform->NextNodeKey(), 1u);
  EXPECT_EQ(m_platform->NextNodeKey(), 2u);
  // The raw pointer returned belongs to the caller, hence the unique_ptr. The false passed here is
  // what IsForTrackers reports below.
  std::unique_ptr<CVyGLCommonRenderer> renderer(m_platform->CreateGLRenderer(false, nullptr));
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->GetPlatformContext(), m_platform.get());
  EXPECT_FALSE(renderer->IsForTrackers());
}

TEST_F(GLContextsTest, GateBuffersAndPictures)
{
  auto plain = m_gate->CreateGLBuffer(m_platform.get(), true);
  auto other = m_gate->CreateGLBuffer(m_platform.get(), false);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(other, nullptr);
  // typeid on the dereferenced pointers compares the dynamic types, so the flag passed to
  // CreateGLBuffer must not select another class.
  EXPECT_EQ(typeid(*plain), typeid(*other));
  EXPECT_NE(dynamic_cast<CVyGLFrameBufferImpl*>(plain.get()), nullptr);
  EXPECT_NE(dynamic_cast<CVyGLDefaultFrameBufferImpl*>(m_gate->CreateDefaultGLBuffer(m_platform.get()).get()),
            nullptr);
  // The sized buffer initialises a context that was never used.
  std::unique_ptr<CVyGLPlatformContextCommon> fresh(m_gate->CreateVyGLPlatformContext(&m_context));
  // Creating the platform context doesn't set it up; that waits for the first use that needs GL.
  EXPECT_FALSE(fresh->IsInitialised());
  FakeDisplay display(fresh.get(), &m_context, &m_surface);
  // The display hands out the same platform context that is passed as the first argument, so both
  // routes lead to one object.
  auto sized = m_gate->CreateCompatibleGLBuffer(fresh.get(), &display, 40, 30, 0);
  EXPECT_TRUE(fresh->IsInitialised());
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->GetWidth(), 40);
  sized.reset();
  EXPECT_NE(m_gate->CreateGLPicture(), nullptr);
}

TEST_F(GLContextsTest, PictureReusesItsTextureForTheSameSizeAndListsIt)
{
  std::unique_ptr<CVyGLFrameBufferImpl> buffer(m_platform->CreateGLBuffer());
  ASSERT_TRUE(buffer->CreateBuffer(32, 16, CVyGLBuffer::kFrameBufferObject, nullptr));
  // paintHalves draws into whatever is bound, so the buffer must be bound before it.
  ASSERT_TRUE(buffer->Bind());
  paintHalves(m_platform->GetGLAPI(), 32, 16);

  CVyGLPictureImpl picture;
  ASSERT_TRUE(picture.CreateFromGLBuffer(*buffer, 32, 16));
  CVyGLTiledTexture* texture = picture.GetGLTexture(m_platform.get());
  ASSERT_NE(texture, nullptr);
  // The interface has no access to the texture id, so the common base is needed to compare it with
  // the tile name.
  auto* common = dynamic_cast<CVyGLTiledTextureCommon*>(texture);
  ASSERT_NE(common, nullptr);
  // A picture of 32 x 16 is held as one tile, so the tile list has a single name.
  EXPECT_EQ(texture->GetTilesX(), 1);
  EXPECT_EQ(texture->GetTilesY(), 1);
  EXPECT_EQ(texture->GetTileNames().size(), 1u);
  EXPECT_NE(texture->GetTileName(0, 0), 0u) << "the blit binds tile (0, 0): the picture's texture";
  EXPECT_EQ(texture->GetTileName(0, 0), common->GetTextureId());
  EXPECT_TRUE(texture->IsValid());

  // Read back once, top row first: the upper half blue, the lower half red.
  const QImage image = picture.GetImage();
  ASSERT_EQ(image.size(), QSize(32, 16));
  // The image runs top down while GL runs bottom up: image row 2 is GL row 15 - 2 = 13, in the
  // blue half, and image row 13 is GL row 2, in the red half.
  EXPECT_EQ(image.pixelColor(5, 2), QColor(0, 0, 255));
  EXPECT_EQ(image.pixelColor(5, 13), QColor(255, 0, 0));

  // The same size uses the texture again; another size hands it back to the context.
  buffer->UnBind();
  ASSERT_TRUE(buffer->Bind());
  paintHalves(m_platform->GetGLAPI(), 32, 16);
  // Taken before the next capture, as the reference for both cases: the same size must not add a
  // texture, and another size must swap one for one.
  const size_t held = m_platform->GetTiledTextureCount();
  ASSERT_TRUE(picture.CreateFromGLBuffer(*buffer, 32, 16));
  EXPECT_EQ(picture.GetGLTexture(m_platform.get()), texture);
  EXPECT_EQ(m_platform->GetTiledTextureCount(), held);
  EXPECT_EQ(m_platform->GetRemovedTiledTextureCount(), 0u);
  ASSERT_TRUE(picture.CreateFromGLBuffer(*buffer, 20, 10));
  EXPECT_NE(picture.GetGLTexture(m_platform.get()), texture);
  EXPECT_EQ(m_platform->GetTiledTextureCount(), held) << "the old one was handed back for the new";
  EXPECT_EQ(m_platform->GetRemovedTiledTextureCount(), 0u) << "and deleted as the new one was taken";
  EXPECT_EQ(picture.GetGLTexture(m_platform.get())->GetWidth(), 20);
  // Cut from the buffer's read-back and turned upright: the bottom rows are red.
  const QImage part = picture.GetImage();
  ASSERT_EQ(part.size(), QSize(20, 10));
  // Red fills GL rows 0 to 7 of the buffer, so the bottom row of the upright cut has to be red.
  EXPECT_EQ(part.pixelColor(3, 9), QColor(255, 0, 0));
  m_platform->ShrinkGLData();
  EXPECT_EQ(m_platform->GetRemovedTiledTextureCount(), 0u);

  // Copying a picture takes over neither its texture nor its image, so two pictures don't end up
  // handing back the same texture.
  CVyGLPictureImpl copy(picture);
  EXPECT_FALSE(copy.HasTexture());
  EXPECT_TRUE(copy.GetImage().isNull());
  picture.Clear();
  EXPECT_TRUE(picture.GetImage().isNull());
  // Clear only puts the texture on the context's list of removed ones. Here it still waits there,
  // unlike above, where taking a new texture emptied the list.
  EXPECT_EQ(m_platform->GetRemovedTiledTextureCount(), 1u);
}

TEST_F(GLContextsTest, TiledTextureFromAPictureListsItsTextureAndKeepsThePicture)
{
  QImage picture(8, 4, QImage::Format_ARGB32);
  picture.fill(QColor(10, 200, 30));
  // The context holds the texture and the caller just borrows it; it goes back through
  // RemoveTiledTexture, not through delete.
  CVyGLTiledTexture* texture = m_platform->GetTiledTexture(0, 0);
  auto* common = static_cast<CVyGLTiledTextureCommon*>(texture);
  common->fromImage(picture);
  EXPECT_EQ(texture->GetWidth(), 8);
  EXPECT_EQ(texture->GetTileHeight(), 4);
  ASSERT_EQ(texture->GetTileNames().size(), 1u);
  EXPECT_NE(texture->GetTileName(0, 0), 0u);
  EXPECT_TRUE(m_platform->GetGLAPI().glIsTexture(texture->GetTileName(0, 0)));
  // The last pixel of the 8 x 4 picture, so a texture filled only in part would show. The single
  // colour says nothing about the row order.
  EXPECT_EQ(common->toImage().pixelColor(7, 3), QColor(10, 200, 30));
  common->setSize(8, 4);
  EXPECT_EQ(common->toImage().pixelColor(7, 3), QColor(10, 200, 30)) << "the same size changes nothing";
  common->setSize(6, 6);
  // After a real change only the new size is checked; the old content isn't relied on.
  EXPECT_EQ(common->toImage().size(), QSize(6, 6));
  common->freeTextures();
  // freeTextures drops the GL side alone: the object stays in the context's hands and can still be
  // asked, but has no picture to give.
  EXPECT_FALSE(texture->IsValid());
  EXPECT_TRUE(common->toImage().isNull());
  m_platform->RemoveTiledTexture(texture);
  m_platform->RemoveTiledTexture(texture); // not held any more: ignored
  // One entry after two calls: a texture listed twice would be deleted twice.
  EXPECT_EQ(m_platform->GetRemovedTiledTextureCount(), 1u);
}

TEST_F(GLContextsTest, FifthNamedTextureEvictsTheLeastRecentlyUsed)
{
  QTemporaryDir dir;
  // Writes a small picture to the temporary folder and returns its path, which is also the name
  // the buffer stores it under. The format decides the colour depth, which the last part of the
  // test depends on.
  auto file = [&](const char* name, QImage::Format format) {
    QImage image(4, 4, format);
    image.fill(1);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  };
  const QString a = file("a.png", QImage::Format_ARGB32), b = file("b.png", QImage::Format_ARGB32),
                c = file("c.png", QImage::Format_ARGB32), d = file("d.png", QImage::Format_ARGB32),
                e = file("e.png", QImage::Format_ARGB32), mono = file("m.png", QImage::Format_Mono);
  CVyGLTextureBuffer& buffer = *m_platform->GetTextureBuffer();
  EXPECT_EQ(m_platform->GetTextureBuffer(), &buffer);
  uint32_t clock = 1000;
  auto at = [&](const QString& name) {
    // The clock moves on by one for each request, so no two times are equal here: a 1001, b 1002,
    // c 1003, d 1004, a again 1005, e 1006. With a refreshed, b holds the smallest time when e
    // needs room.
    CVyGLTextureBuffer::SetClockForTests(++clock);
    return buffer.GetTexture(name);
  };
  const CVyTextureInfo first = at(a);
  EXPECT_NE(first.texture, 0u);
  EXPECT_EQ(first.imageWidth, 4.0);
  // The texture is far larger than the 4 x 4 picture, so image size and texture size must be kept
  // apart.
  EXPECT_EQ(first.textureWidth, 2048.0);
  // Remembered because the record of b is gone by the time its deletion is checked.
  const GLuint bTexture = at(b).texture;
  at(c);
  at(d);
  EXPECT_EQ(at(a).texture, first.texture) << "a repeated name only refreshes its time";
  ASSERT_EQ(buffer.GetTextures().size(), 4u);
  at(e);
  ASSERT_EQ(buffer.GetTextures().size(), 4u);
  // A set, since this part checks which names remain and not their order.
  std::set<QString> names;
  for (const CVyTextureInfo& info : buffer.GetTextures())
    names.insert(info.name);
  EXPECT_EQ(names, (std::set<QString>{a, c, d, e})) << "b was the least recently requested";
  // Eviction must also delete the GL texture, not merely drop the record, or video memory would
  // leak.
  EXPECT_FALSE(m_platform->GetGLAPI().glIsTexture(bTexture));

  // Equal times: the earlier record goes.
  buffer.Clear();
  // A clock that stands still gives all the following records the same time, so only their order
  // can decide.
  CVyGLTextureBuffer::SetClockForTests(5000);
  for (const QString& name : {a, b, c, d})
    buffer.GetTexture(name);
  buffer.GetTexture(mono);
  ASSERT_EQ(buffer.GetTextures().size(), 4u);
  EXPECT_EQ(buffer.GetTextures().front().name, b) << "a, the first of equal times, went";
  GLint filter = 0;
  // New records are added at the end, so the last one is the one-bit picture.
  m_platform->GetGLAPI().glBindTexture(GL_TEXTURE_2D, buffer.GetTextures().back().texture);
  m_platform->GetGLAPI().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_NEAREST) << "a one-bit image samples by points";

  // A file that cannot be read: an empty record, nothing stored or dropped.
  const CVyTextureInfo missing = buffer.GetTexture(dir.filePath("none.png"));
  EXPECT_EQ(missing.texture, 0u);
  // The buffer was full, so a failed load that made room first would leave 3 records here.
  EXPECT_EQ(buffer.GetTextures().size(), 4u);
  // The clock is set through the class and not through one buffer, so the test value must not be
  // left behind.
  CVyGLTextureBuffer::SetClockForTests(0);
  buffer.Clear();
  EXPECT_TRUE(buffer.GetTextures().empty());
}

// Image files come from the drawing's folders: damaged ones give an empty record, never a crash,
// and never push a good texture out.
TEST_F(GLContextsTest, DamagedImageFilesGiveNoTexture)
{
  QTemporaryDir dir;
  QImage image(6, 5, QImage::Format_ARGB32);
  image.fill(QColor(1, 2, 3));
  QByteArray png;
  {
    // The inner scope ends the buffer before png is copied and changed below.
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&out, "PNG"));
  }
  const QString good = dir.filePath(QStringLiteral("good.png"));
  ASSERT_TRUE(image.save(good, "PNG"));
  CVyGLTextureBuffer& buffer = *m_platform->GetTextureBuffer();
  ASSERT_NE(buffer.GetTexture(good).texture, 0u);
  // The fixed seed gives the same series of damaged files on each run, so a failure can be
  // repeated.
  std::mt19937 random(69);
  const QString damaged = dir.filePath(QStringLiteral("damaged.png"));
  // Counts the damaged files that could still be loaded.
  int made = 0;
  for (int i = 0; i < 2000; ++i) {
    QByteArray bytes = png;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < changes; ++c) {
      // The size is read anew for each change, since the earlier ones may have altered it. It
      // can't reach 0: four changes remove at most 32 bytes, and a PNG needs more than that for
      // its signature and its first and last chunks alone.
      const int at = static_cast<int>(random() % bytes.size());
      switch (random() % 3) {
      case 0:
        bytes[at] = static_cast<char>(random());
        break;
      case 1:
        // Near the end fewer bytes may be left than asked for; QByteArray then cuts off just what
        // is there.
        bytes.remove(at, 1 + static_cast<int>(random() % 8));
        break;
      default:
        bytes.insert(at, static_cast<char>(random()));
      }
    }
    QFile file(damaged);
    // Truncating matters because the same path is written each time, and a shorter file would
    // otherwise keep the tail of the previous one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Closed before GetTexture opens the path, so that all the bytes have been written out.
    file.close();
    const CVyTextureInfo info = buffer.GetTexture(damaged);
    // Some damage leaves a readable picture. Its record must go, because a known name is answered
    // from the buffer without reading the file, and the next damaged files would never be tried.
    // Clear drops the good texture too, so it is loaded again.
    if (info.texture != 0) {
      ++made;
      buffer.Clear();
      ASSERT_NE(buffer.GetTexture(good).texture, 0u);
    }
  }
  EXPECT_LT(made, 2000);
  // It was stored first after each Clear, so it is at the front unless a failed load pushed it
  // out.
  EXPECT_EQ(buffer.GetTextures().front().name, good) << "the good texture stayed";
}

TEST_F(GLContextsTest, OffScreenContextDrawsWithoutAWindow)
{
  // The fixture's context is released first, so the off-screen one has to become current by
  // itself.
  m_context.doneCurrent();
  CVyGLOffScreenContext offscreen(nullptr, QSize(50, 40));
  EXPECT_EQ(offscreen.GetOverallWindow(), nullptr);
  EXPECT_EQ(offscreen.GetGLWidth(), 50);
  ASSERT_NE(offscreen.GetGLPlatformContext(), nullptr);
  EXPECT_TRUE(offscreen.GetGLPlatformContext()->IsInitialised());
  EXPECT_TRUE(offscreen.makeCurrent());
  offscreen.GetGLPlatformContext()->UpdatePaintBuffer(&offscreen);
  ASSERT_NE(offscreen.GetGLPlatformContext()->GetPaintBuffer(), nullptr);
  EXPECT_EQ(offscreen.GetGLPlatformContext()->GetPaintBuffer()->GetWidth(), 50);
  // Held to the end of the test; declared after offscreen, it is destroyed before it.
  auto lock = offscreen.lockPainting();
  // Makes the fixture's context current again on this thread before the lock and the off-screen
  // context go out of scope.
  m_context.makeCurrent(&m_surface);
}

// Needs no fixture, as the count depends on the two arguments alone. Without a multithreaded gate
// it is 1 even for 8 threads. With one, the results match two contexts per thread for one or two
// threads: 16 threads still give 4, and an unknown count of 0 is taken as one thread and gives 2.
TEST(GLContextAllocatorCounts, DefaultReserveCountFollowsTheGateAndTheThreads)
{
  struct Case
  {
    bool multithreaded;
    int threads;
    unsigned count;
  } cases[] = {{false, 8, 1}, {true, 1, 2}, {true, 2, 4}, {true, 16, 4}, {true, 0, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(CVyGLContextAllocator::DefaultReserveCount(c.multithreaded, c.threads), c.count)
      << c.multithreaded << " " << c.threads;
}

TEST_F(GLContextsTest, AllocatorSlotsSizesAndReserve)
{
  // The allocator is shared by the whole process, so the test has to empty what it reserves and
  // allocates.
  CVyGLContextAllocator& allocator = *CVyGLContextAllocator::globalAllocator();
  m_gate->multithreaded = false;
  allocator.reserve(QSize(64, 64));
  EXPECT_EQ(allocator.GetReserveTarget(), 1u);
  EXPECT_EQ(allocator.GetReserveSize(), 1u);
  m_gate->multithreaded = true;
  allocator.reserve(QSize(64, 64), 1);
  EXPECT_EQ(allocator.GetReserveSize(), 1u) << "a target the reserve holds makes nothing";
  allocator.reserve(QSize(64, 64));
  // The number of threads depends on the machine, so the expected value comes from the same
  // function, which is tested with fixed numbers above.
  const unsigned wanted = CVyGLContextAllocator::DefaultReserveCount(true, QThread::idealThreadCount());
  EXPECT_EQ(allocator.GetReserveTarget(), wanted);
  EXPECT_EQ(allocator.GetReserveSize(), wanted);
  allocator.deallocateReserve();

  // Slots run from 0 to 15: 16 is refused with a null pointer, while 15 works.
  EXPECT_EQ(allocator.allocateContext(16, QSize(10, 10)), nullptr);
  CVyQGLContext* last = allocator.allocateContext(15, QSize(800, 600));
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->isContextCreated());
  EXPECT_TRUE(last->isWindowCreated());
  ASSERT_NE(last->GetGLPlatformContext(), nullptr);
  // Asking again for a slot in use returns its context instead of making a second one.
  EXPECT_EQ(allocator.allocateContext(15, QSize(800, 600)), last);
  QSize surface;
  EXPECT_EQ(last->getSize(surface), QSize(800, 600));
  // The surface is larger than the drawing: 800 and 600 both go up to 1024.
  EXPECT_EQ(surface, QSize(1024, 1024));
  last->adjustSurface(QSize(2048, 1024));
  // The request is cut to fit while keeping its proportions: 2048 x 1024 is halved to 1024 x 512.
  EXPECT_EQ(last->getSize(surface), QSize(1024, 512));

  // A drawing read back bottom row first.
  auto* platform = dynamic_cast<CVyGLPlatformContextCommon*>(last->GetGLPlatformContext());
  // paintHalves makes nothing current itself, so the slot's context must already be the active
  // one.
  ASSERT_TRUE(platform->IsActive());
  last->adjustSurface(QSize(40, 20));
  paintHalves(platform->GetGLAPI(), 40, 20);
  last->doneCurrent();
  QImage image;
  last->releaseImage(&image);
  ASSERT_EQ(image.size(), QSize(40, 20));
  // The red half is GL rows 0 to 9 of 20. Unlike the picture class above, this read-back isn't
  // turned, so row 2 is red and row 17 blue.
  EXPECT_EQ(image.pixelColor(3, 2), QColor(255, 0, 0)) << "row 0 is GL's bottom row";
  EXPECT_EQ(image.pixelColor(3, 17), QColor(0, 0, 255));
  // releaseImage gives the image away, so the context has none left afterwards.
  EXPECT_TRUE(last->getImage().isNull());
  last->clear(0xFF0000FFu);
  EXPECT_FALSE(allocator.deallocateContext(3)) << "never allocated";
  EXPECT_TRUE(allocator.deallocateContext(15));
  m_context.makeCurrent(&m_surface);
}

TEST_F(GLContextsTest, ContextReleasedOnOneThreadIsReusedOnAnother)
{
  CVyGLContextAllocator& allocator = *CVyGLContextAllocator::globalAllocator();
  m_context.doneCurrent();
  allocator.deallocateReserve();
  // Exactly one context waits in the reserve, and the first worker is expected to draw on it.
  allocator.reserve(QSize(64, 64), 1);
  ASSERT_EQ(allocator.GetReserveSize(), 1u);

  // Each worker draws red, reads it back and gives its context back.
  std::atomic<CVyQGLContext*> used[2] = {nullptr, nullptr};
  // Stays 0 if a worker gives up early, becomes 1 for a red pixel and -1 for another colour.
  // Atomic because the workers write it and the main thread reads it.
  std::atomic<int> red[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    // The index is copied, as each worker needs its own; the rest is captured by reference, which
    // holds because the loop waits for the thread before going on.
    QThread* worker = QThread::create([&, i] {
      CVyQGLContext* context = allocator.allocateContext(0, QSize(16, 16));
      used[i] = context;
      if (!context || !context->GetGLPlatformContext())
        return;
      auto* platform = dynamic_cast<CVyGLPlatformContextCommon*>(context->GetGLPlatformContext());
      CVyGL& gl = platform->GetGLAPI();
      gl.glViewport(0, 0, 16, 16);
      gl.glClearColor(1, 0, 0, 1);
      gl.glClear(GL_COLOR_BUFFER_BIT);
      context->doneCurrent();
      red[i] = context->getImage().pixelColor(8, 8) == QColor(255, 0, 0) ? 1 : -1;
      // Puts the context back into the reserve instead of destroying it, so the next thread can
      // take it.
      allocator.releaseContext(0);
    });
    worker->start();
    // The main thread serves the worker's window and collection requests meanwhile.
    while (!worker->wait(10))
      QCoreApplication::processEvents();
    // A QThread must not be deleted while it runs; the loop above ends only when it has finished.
    delete worker;
    // Serves requests posted just before the thread ended, so the second worker starts with none
    // outstanding.
    QCoreApplication::processEvents();
  }
  ASSERT_NE(used[0].load(), nullptr);
  EXPECT_EQ(red[0].load(), 1);
  EXPECT_EQ(red[1].load(), 1);
  EXPECT_EQ(used[1].load(), used[0].load()) << "the second thread took the released context from the reserve";
  allocator.deallocateContexts();
  EXPECT_EQ(allocator.GetReserveSize(), 0u);
  // Both places that hold contexts must be empty: the reserve and the registry of contexts.
  EXPECT_EQ(allocator.GetRegistrySize(), 0u);
  m_context.makeCurrent(&m_surface);
}
} // namespace noru::test::render
