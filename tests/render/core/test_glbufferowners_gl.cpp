// The owners of vertex buffers and vertex arrays in a 3.3 core context give back every name
// they made: the grouped-data storage's sets (a failed upload's too), the vertex buffer cache's
// uploads, a buffer copied to the device, and the streaming rings and name of a vertex array
// object, each counted by the driver (glIs…) before and after. None deletes a name while an
// unrelated context is current, and a vertex array (a container) not even while a sharing one
// is. On an X server (xvfb-run).
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "cvyglcachevbo.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglvbodatastorage.h"
#include "cvygsgroupeddata.h"
#include "gl/gltest.h"
#include "gl/groupeddatamanager.h"
#include "vyglcommonstuff.h"

namespace noru::test::render
{
namespace
{
// A context whose uploads fail from the second on, after their buffers were made.
class FailingUploads : public CVyGLPlatformContextImpl
{
public:
  using CVyGLPlatformContextImpl::CVyGLPlatformContextImpl;
  bool CopyPtrToDevice(const void* data, VyGLObject* buffer, size_t bytes, GLenum target,
                       GLenum usage) override
  {
    const bool ok = CVyGLPlatformContextImpl::CopyPtrToDevice(data, buffer, bytes, target, usage);
    return ok && !(failing && ++uploads >= 2);
  }
  bool failing = false;
  int uploads = 0;
};

// Triangles with colours and order values, so that a set fills four of its slots.
CVyGsGroupedDataPtr Node(size_t vertices, double x)
{
  auto node = std::make_shared<CVyGsGroupedData>();
  std::vector<OdGePoint3d> points;
  std::vector<uint32_t> indices;
  for (size_t i = 0; i < vertices; ++i) {
    points.emplace_back(x + 0.01 * static_cast<double>(i), 0.02 * static_cast<double>(i % 3), 0.0);
    indices.push_back(static_cast<uint32_t>(i));
  }
  node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(points));
  node->m_colors = std::make_shared<const std::vector<uint32_t>>(vertices, 0xFF00FF00u);
  node->m_orders = std::make_shared<const std::vector<float>>(vertices, 0.5f);
  node->m_indices = std::make_shared<const std::vector<uint32_t>>(std::move(indices));
  node->m_kind = CVyIndexedVertexData::kTriangles;
  return node;
}

struct Counts
{
  int buffers, vertexArrays;
  bool operator==(const Counts& o) const { return buffers == o.buffers && vertexArrays == o.vertexArrays; }
};

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
  return out << "{buffers " << c.buffers << ", vertex arrays " << c.vertexArrays << "}";
}

Counts Count()
{
  return {CountLiveGLNames(GLObjectKind::Buffer), CountLiveGLNames(GLObjectKind::VertexArray)};
}

using BindArrayCall = void(QOPENGLF_APIENTRYP)(GLuint);

// A vertex array exists for glIsVertexArray only once it was bound.
void BindVertexArray(GLuint name)
{
  auto bind =
    reinterpret_cast<BindArrayCall>(QOpenGLContext::currentContext()->getProcAddress("glBindVertexArray"));
  ASSERT_NE(bind, nullptr);
  bind(name);
}

class GLBufferOwners : public GLCoreContextTest
{
protected:
  void SetUpContext() override
  {
    m_platform = std::make_unique<FailingUploads>(&m_context);
    ASSERT_TRUE(m_platform->GetGLAPIptr());
  }

  void TearDown() override
  {
    m_platform.reset();
    GLContextTest::TearDown();
  }

  CVyGL& gl() { return m_platform->GetGLAPI(); }

  // The storage packs the nodes into sets of buffers.
  void Store(GroupedDataManager& manager, const std::vector<CVyGsGroupedDataPtr>& nodes)
  {
    for (const CVyGsGroupedDataPtr& node : nodes)
      manager.AddNode(0, node);
    m_platform->GetVBOStorage()->BeginUpdate(&manager);
  }

  // A recording's vertex data, uploaded into buffers of the cache.
  void Record(CVyGLCacheVBO& cache)
  {
    cache.StartWriting(m_platform.get());
    CVyIndexedVertexData data(CVyIndexedVertexData::kTriangles);
    data.SetPoints(std::make_shared<const std::vector<OdGePoint3d>>(
      std::vector<OdGePoint3d>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    data.SetColors(std::make_shared<const std::vector<OdUInt32>>(3, 0xFF0000FFu));
    data.SetIndices(std::make_shared<const std::vector<OdUInt32>>(std::vector<OdUInt32>{0, 1, 2}));
    ASSERT_TRUE(cache.AddAdditionalVertexData(data));
    cache.EndWriting();
  }

  std::unique_ptr<VyGLCommonStuff::VertexArrayObject> MakeVertexArray()
  {
    auto array = m_platform->GetVaoCreator()->CreateVertexArrayObject(&gl(), 3, 2, false);
    // Buffers too exist for glIsBuffer once bound.
    array->Bind();
    for (int i = 0; i < 3; ++i) {
      VyGLCommonStuff::VertexBufferObject& ring = array->GetNextArrayBuffer();
      ring.Bind();
      ring.UnBind();
    }
    for (int i = 0; i < 2; ++i) {
      VyGLCommonStuff::VertexBufferObject& ring = array->GetNextIndexBuffer();
      ring.Bind();
      ring.UnBind();
    }
    BindVertexArray(0);
    return array;
  }

  std::unique_ptr<FailingUploads> m_platform;
};

// Each owner's life, from making its names to giving them back: the counts after equal those
// before, and the names were there meanwhile.
TEST_F(GLBufferOwners, EachOwnerGivesBackEveryBufferAndVertexArrayItMade)
{
  struct Case
  {
    const char* what;
    std::function<void()> life;
  };
  const float bytes[4] = {1, 2, 3, 4};
  const Case cases[] = {
    {"the storage's sets, cleared",
     [&] {
       GroupedDataManager manager(m_platform.get());
       const Counts start = Count();
       Store(manager, {Node(5, 0.0), Node(7, 0.5)});
       ASSERT_EQ(m_platform->GetVBOStorage()
                   ->Container(CVyVBODataContainer::kColors | CVyVBODataContainer::kOrderValues)
                   .Records()
                   .size(),
                 1u);
       EXPECT_EQ(Count().buffers, start.buffers + 4) << "positions, indices, order values and colours";
       m_platform->GetVBOStorage()->Clear(true);
       EXPECT_EQ(Count(), start);
     }},
    {"a set whose upload failed",
     [&] {
       GroupedDataManager manager(m_platform.get());
       const Counts start = Count();
       m_platform->failing = true;
       Store(manager, {Node(5, 0.0)});
       m_platform->failing = false;
       EXPECT_TRUE(m_platform->GetVBOStorage()
                     ->Container(CVyVBODataContainer::kColors | CVyVBODataContainer::kOrderValues)
                     .Records()
                     .empty());
       EXPECT_EQ(Count(), start) << "the buffers made before the failure went with the set";
     }},
    {"the storage, with the platform context",
     [&] {
       {
         GroupedDataManager manager(m_platform.get());
         Store(manager, {Node(9, 0.0)});
       }
       m_platform = std::make_unique<FailingUploads>(&m_context);
       ASSERT_TRUE(m_platform->GetGLAPIptr());
     }},
    {"the cache's uploads",
     [&] {
       const Counts start = Count();
       CVyGLCacheVBO cache(m_platform.get());
       Record(cache);
       EXPECT_EQ(Count().buffers, start.buffers + 3) << "indices, positions and colours";
       cache.Destroy();
       EXPECT_EQ(Count(), start);
       Record(cache); // the cache's end gives these back
     }},
    {"a buffer copied to the device, then another into the same owner",
     [&] {
       const Counts start = Count();
       VyGLObject buffer;
       ASSERT_TRUE(
         m_platform->CopyPtrToDevice(bytes, &buffer, sizeof bytes, GL_ARRAY_BUFFER, GL_STATIC_DRAW));
       EXPECT_EQ(Count().buffers, start.buffers + 1);
       ASSERT_TRUE(
         m_platform->CopyPtrToDevice(bytes, &buffer, sizeof bytes, GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW));
       EXPECT_EQ(Count().buffers, start.buffers + 1) << "the first buffer went as the second came";
     }},
    {"a vertex array object with its rings and temporary data",
     [&] {
       const Counts start = Count();
       auto array = MakeVertexArray();
       EXPECT_EQ(Count(), (Counts{start.buffers + 5, start.vertexArrays + 1}))
         << "three array and two index buffers";
       array->Bind();
       VyGLCommonStuff::VertexBufferObject temporary(&gl());
       temporary.Bind();
       temporary.BufferData(bytes, sizeof bytes, GL_STREAM_DRAW);
       VyGLCommonStuff::AttribData order;
       order.index = VY_ORDER_VALUE_ARRAY;
       order.size = 1;
       array->AddTempVertexData(std::move(temporary), order);
       EXPECT_EQ(Count().buffers, start.buffers + 6);
       array->ClearTempVertexData();
       BindVertexArray(0);
       EXPECT_EQ(Count().buffers, start.buffers + 5);
     }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Counts before = Count();
    c.life();
    EXPECT_NO_GL_ERROR(c.what);
    EXPECT_EQ(Count(), before);
  }
}

// Dropped while an unrelated context is current, the owners delete none of that context's names
// under the same numbers; their own context keeps the names (they went with it, had it gone).
TEST_F(GLBufferOwners, NoOwnerDeletesANameWhileAnUnrelatedContextIsCurrent)
{
  GroupedDataManager manager(m_platform.get());
  Store(manager, {Node(5, 0.0)});
  auto cache = std::make_unique<CVyGLCacheVBO>(m_platform.get());
  Record(*cache);
  VyGLObject copied;
  const float bytes[4] = {1, 2, 3, 4};
  ASSERT_TRUE(m_platform->CopyPtrToDevice(bytes, &copied, sizeof bytes, GL_ARRAY_BUFFER, GL_STATIC_DRAW));
  auto array = MakeVertexArray();
  auto buffer = std::make_unique<VyGLCommonStuff::VertexBufferObject>(&gl());
  buffer->CreateFromData(bytes, sizeof bytes, GL_STATIC_DRAW);
  const Counts held = Count();

  OtherGLContext other;
  ASSERT_NO_FATAL_FAILURE(MakeOtherContext(other, false));
  ASSERT_TRUE(other.MakeCurrent());
  // Names of the other context under the numbers the owners hold, which must stay.
  QOpenGLFunctions* f = other.context.functions();
  std::vector<GLuint> buffers(256), arrays(16);
  f->glGenBuffers(GLsizei(buffers.size()), buffers.data());
  for (GLuint name : buffers) {
    f->glBindBuffer(GL_ARRAY_BUFFER, name);
    f->glBindBuffer(GL_ARRAY_BUFFER, 0);
  }
  using NamesCall = void(QOPENGLF_APIENTRYP)(GLsizei, GLuint*);
  auto genArrays = reinterpret_cast<NamesCall>(other.context.getProcAddress("glGenVertexArrays"));
  ASSERT_NE(genArrays, nullptr);
  genArrays(GLsizei(arrays.size()), arrays.data());
  for (GLuint name : arrays)
    BindVertexArray(name);
  BindVertexArray(0);
  const Counts others = Count();

  m_platform->GetVBOStorage()->Clear(true);
  cache.reset();
  copied.reset();
  array.reset();
  buffer.reset();
  EXPECT_EQ(Count(), others) << "nothing of the other context went";
  EXPECT_NO_GL_ERROR("owners dropped with another context current");
  other.context.doneCurrent();

  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  EXPECT_EQ(Count(), held) << "forgotten, not deleted, in their own context";
}

// A buffer is an object of the share group: a sharing context deletes it. A vertex array is a
// container of its own context: a sharing context current leaves it alone.
TEST_F(GLBufferOwners, ASharingContextDeletesABufferButNotAVertexArray)
{
  OtherGLContext sharing;
  ASSERT_NO_FATAL_FAILURE(MakeOtherContext(sharing, true));

  const Counts start = Count();
  auto array = m_platform->GetVaoCreator()->CreateVertexArrayObject(&gl(), 0, 0, false);
  auto* core = dynamic_cast<VyGLCoreStuff::VertexArrayObjectCore*>(array.get());
  ASSERT_NE(core, nullptr);
  const GLuint arrayName = core->Name();
  array->Bind();
  BindVertexArray(0);
  auto buffer = std::make_unique<VyGLCommonStuff::VertexBufferObject>(&gl());
  buffer->CreateFromData("abcd", 4, GL_STATIC_DRAW);
  ASSERT_EQ(Count(), (Counts{start.buffers + 1, start.vertexArrays + 1}));

  ASSERT_TRUE(sharing.MakeCurrent());
  // The sharing context's own vertex arrays under the same numbers, which must stay.
  using NamesCall = void(QOPENGLF_APIENTRYP)(GLsizei, GLuint*);
  std::vector<GLuint> theirs(8);
  reinterpret_cast<NamesCall>(sharing.context.getProcAddress("glGenVertexArrays"))(GLsizei(theirs.size()),
                                                                           theirs.data());
  for (GLuint name : theirs)
    BindVertexArray(name);
  BindVertexArray(0);
  const int theirArrays = CountLiveGLNames(GLObjectKind::VertexArray);
  buffer.reset();
  array.reset();
  EXPECT_EQ(CountLiveGLNames(GLObjectKind::VertexArray), theirArrays) << "none of the sharing context's went";
  EXPECT_NO_GL_ERROR("dropped with a sharing context current");
  sharing.context.doneCurrent();

  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  EXPECT_EQ(Count(), (Counts{start.buffers, start.vertexArrays + 1}))
    << "the shared buffer went; the vertex array is not deleted away from its own context";
  using DeleteCall = void(QOPENGLF_APIENTRYP)(GLsizei, const GLuint*);
  reinterpret_cast<DeleteCall>(m_context.getProcAddress("glDeleteVertexArrays"))(1, &arrayName);
  EXPECT_EQ(Count(), start);
}

} // namespace
} // namespace noru::test::render
