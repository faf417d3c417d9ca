// The core-profile device against Mesa's software driver in a 3.3 core context: nested stencil
// clips, the packing of grouped data into shared buffer sets, and base-vertex and
// primitive-restart draws read back pixel by pixel.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "colourmanager.h"
#include "cgldevicegate.h"
#include "cvyclipinfo.h"
#include "cvyglimplcoreprofile.h"
#include "cvyglplatformcontextimpl.h"
#include "cvyglshadermanager.h"
#include "cvyglshaderprogram.h"
#include "cvyglvbodatastorage.h"
#include "cvygsgroupeddata.h"
#include "cvyviewdrawinfo.h"
#include "gl/gltest.h"
#include "gl/groupeddatamanager.h"

namespace noru::test::render
{
namespace
{

// Runs the device layer and its buffer storage on a real context and checks both the recorded
// state and the drawn pixels. The CoreDevice fixture builds a platform whose uploads can be made
// to fail and binds a 64 by 64 framebuffer; its helpers paint, read pixels and read buffers back.
// Drawing tests go through Begin, then set arrays, draw and disable the arrays before reading
// pixels. Storage tests add nodes to a GroupedDataManager, let BeginUpdate pack them, and call
// Contains on a node before asking GetVBOInfo for its buffers.
constexpr int kSize = 64;

// A context whose uploads can be made to fail after the buffer names were made.
class FailingContext : public CVyGLPlatformContextImpl
{
public:
  using CVyGLPlatformContextImpl::CVyGLPlatformContextImpl;
  // The base class does the real upload first, so a simulated failure leaves a filled buffer
  // behind with a false result. That makes the caller clean up names and data that already exist.
  bool CopyPtrToDevice(const void* data, VyGLObject* buffer, size_t bytes, GLenum target,
                       GLenum usage) override
  {
    const bool ok = CVyGLPlatformContextImpl::CopyPtrToDevice(data, buffer, bytes, target, usage);
    ++uploads;
    // Uploads are counted from 1 over the life of the context, so failFrom = 2 lets the first
    // through and fails the second and all later ones. Without the test for failFrom > 0, the
    // default 0 would fail every upload.
    return ok && !(failFrom > 0 && uploads >= failFrom);
  }
  int uploads = 0;
  int failFrom = 0; // the upload from which on every one fails; 0 never
};

// Builds a node whose size is what matters: positions repeat after 35 vertices, because x cycles
// through 7 steps and y through 5. With no indices given, m_indices is left unset instead of
// pointing to an empty array. Index values are not checked here, so a test can pass ones that
// exceed the vertex count.
CVyGsGroupedDataPtr Node(size_t vertices, CVyIndexedVertexData::Kind kind, std::vector<uint32_t> indices = {},
                         double x = 0.0)
{
  auto node = std::make_shared<CVyGsGroupedData>();
  std::vector<OdGePoint3d> points;
  for (size_t i = 0; i < vertices; ++i)
    points.emplace_back(x + static_cast<double>(i % 7) * 0.01, static_cast<double>(i % 5) * 0.01, 0.0);
  node->m_points = std::make_shared<const std::vector<OdGePoint3d>>(std::move(points));
  if (!indices.empty())
    node->m_indices = std::make_shared<const std::vector<uint32_t>>(std::move(indices));
  node->m_kind = kind;
  return node;
}

class CoreDevice : public GLCoreContextTest
{
protected:
  void SetUpContext() override
  {
    // The factory is a static setting, and it has to be in place before GetGLAPIptr creates the
    // function object below. TearDown sets it back to null so that it does not reach into later
    // tests.
    CVyGLImplCoreProfile::SetShaderManagerFactory(&makeColourManager);
    m_platform = std::make_unique<FailingContext>(&m_context);
    ASSERT_TRUE(m_platform->IsActive());
    ASSERT_TRUE(m_platform->GetGLAPIptr()) << "the core functions are resolved with the function object";
    ASSERT_TRUE(BindPictureFrameBuffer(kSize, kSize));
    core()->glViewport(0, 0, kSize, kSize);
    m_info.m_hardware = true;
  }

  void TearDown() override
  {
    CVyGLImplCoreProfile::SetShaderManagerFactory(nullptr);
    // The platform was built on the fixture's context, so it is released before the base class
    // tears down.
    m_platform.reset();
    GLContextTest::TearDown();
  }

  QOpenGLFunctions_3_3_Core* core() { return m_platform->GetCoreFunctions(); }
  // The cast is unchecked and relies on the platform having made a core-profile layer.
  CVyGLImplCoreProfile& gl() { return static_cast<CVyGLImplCoreProfile&>(m_platform->GetGLAPI()); }

  // Starts a painting pass on a black background with the fixture's m_info, so a test that needs
  // other view settings changes m_info first. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  void Begin()
  {
    gl().BeginPainting(&m_info);
    gl().ClearBackground(0xFF000000u);
    ASSERT_NE(gl().GetShaderManager()->GetCurrentProgram(), nullptr) << "the colour program starts";
  }

  // Red, green, blue of the pixel under the point of normalised coordinates.
  std::array<int, 3> Pixel(double x, double y)
  {
    unsigned char rgba[4] = {};
    // Maps -1..1 to 0..64 and truncates: 0 gives pixel 32, -0.75 gives 8 and 0.75 gives 56. A
    // coordinate of exactly 1 would give 64, one past the last pixel, so callers stay below it.
    const int px = static_cast<int>((x + 1.0) / 2.0 * kSize);
    const int py = static_cast<int>((y + 1.0) / 2.0 * kSize);
    core()->glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  // Covers the whole viewport with one colour, so whatever stays unpainted was held back by the
  // clip. Colours carry red in the lowest byte: 0xFF0000FF is opaque red. The corners run in strip
  // order, lower pair then upper pair, so that two triangles fill the square.
  void FillScreen(uint32_t colour)
  {
    static const OdGePoint3d kCorners[4] = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    gl().SetColor(colour);
    gl().SetVertexArray(kCorners, 4);
    gl().DrawArray(GL_TRIANGLE_STRIP, 4, 0);
    gl().DisableArrays();
  }

  // Returns the buffer's contents as numbers, putting each together from its bytes with the lowest
  // first: 0x65 0x00 gives 101. The width must be 2 or 4, since anything but 2 is read as four
  // bytes. A remainder shorter than one element is dropped.
  std::vector<uint32_t> ReadBuffer(GLuint name, size_t bytes, size_t width)
  {
    std::vector<uint8_t> raw(bytes);
    // The copy-read target is separate from the vertex array object's state, so reading an index
    // buffer this way does not disturb the element buffer bound for drawing.
    core()->glBindBuffer(GL_COPY_READ_BUFFER, name);
    core()->glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(bytes), raw.data());
    core()->glBindBuffer(GL_COPY_READ_BUFFER, 0);
    std::vector<uint32_t> values;
    for (size_t i = 0; i + width <= bytes; i += width)
      values.push_back(
        width == 2 ? uint32_t(raw[i] | raw[i + 1] << 8)
                   : uint32_t(raw[i] | raw[i + 1] << 8 | raw[i + 2] << 16 | uint32_t(raw[i + 3]) << 24));
    return values;
  }

  std::unique_ptr<FailingContext> m_platform;
  CVyViewDrawInfo m_info;
};

// Gives the rectangle as a boundary of four points, counter-clockwise from (x0, y0) when x0 < x1
// and y0 < y1.
CVyClipInfo Square(double x0, double y0, double x1, double y1)
{
  CVyClipInfo clip;
  clip.m_boundary = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  return clip;
}

TEST_F(CoreDevice, NestedClipsRaiseTheStencilReferenceAndTheLastPopTurnsTheTestOff)
{
  Begin();
  // The squares overlap only in -0.5..0.5, so each probe has one meaning: (0, 0) lies in both,
  // (-0.75, -0.75) in the outer alone and (0.75, 0.75) in the inner alone.
  const CVyClipInfo outer = Square(-1, -1, 0.5, 0.5);
  const CVyClipInfo inner = Square(-0.5, -0.5, 1, 1);
  // Starts at a value no stencil reference takes here, so a query that wrote nothing could not
  // pass for a right answer.
  GLint reference = -1;

  gl().PushClipInfo(outer);
  EXPECT_EQ(gl().GetClipLevel(), 1u);
  core()->glGetIntegerv(GL_STENCIL_REF, &reference);
  EXPECT_EQ(reference, 1);
  gl().PushClipInfo(inner);
  EXPECT_EQ(gl().GetClipLevel(), 2u);
  core()->glGetIntegerv(GL_STENCIL_REF, &reference);
  EXPECT_EQ(reference, 2);
  EXPECT_TRUE(gl().StateCache().IsEnabled(GL_STENCIL_TEST));

  FillScreen(0xFF0000FFu); // red
  EXPECT_EQ(Pixel(0, 0), (std::array<int, 3>{255, 0, 0})) << "inside both regions";
  EXPECT_EQ(Pixel(-0.75, -0.75), (std::array<int, 3>{0, 0, 0})) << "inside the outer region only";
  EXPECT_EQ(Pixel(0.75, 0.75), (std::array<int, 3>{0, 0, 0})) << "inside the inner region only";

  // Clips are popped in the reverse order of their pushes. Taking the inner one off has to restore
  // the outer region's stencil as well as lower the reference, which the green fill shows.
  gl().PopClipInfo(inner);
  EXPECT_EQ(gl().GetClipLevel(), 1u);
  core()->glGetIntegerv(GL_STENCIL_REF, &reference);
  EXPECT_EQ(reference, 1);
  FillScreen(0xFF00FF00u); // green
  EXPECT_EQ(Pixel(-0.75, -0.75), (std::array<int, 3>{0, 255, 0})) << "the outer region alone clips again";
  EXPECT_EQ(Pixel(0.75, 0.75), (std::array<int, 3>{0, 0, 0}));

  gl().PopClipInfo(outer);
  EXPECT_EQ(gl().GetClipLevel(), 0u);
  EXPECT_EQ(gl().GetStencilUses(), 0u);
  EXPECT_FALSE(gl().StateCache().IsEnabled(GL_STENCIL_TEST));
  FillScreen(0xFFFF0000u); // blue
  // OpenGL itself is asked only after a draw, while the state cache was asked straight after the
  // pop. The check therefore also holds if the layer passes the change on as late as the next
  // draw.
  EXPECT_FALSE(core()->glIsEnabled(GL_STENCIL_TEST));
  EXPECT_EQ(Pixel(0.75, 0.75), (std::array<int, 3>{0, 0, 255})) << "nothing clips after the last pop";

  // A pop without a push leaves the reference at 0 instead of wrapping it around.
  gl().PopClipInfo(outer);
  EXPECT_EQ(gl().GetClipLevel(), 0u);
  gl().EndPainting();
}

TEST_F(CoreDevice, ASixtyFiveThousandFiveHundredAndThirtyFourVertexNodeFillsAShortSetAlone)
{
  ASSERT_TRUE(m_platform->GetGLAPIptr());
  CVyGLVBODataStorage* storage = m_platform->GetVBOStorage();
  ASSERT_NE(storage, nullptr);
  GroupedDataManager manager(m_platform.get());
  // The sizes sit on both sides of the limit for 16-bit indices: 65534 vertices still go into a
  // short set, 65535 need a wide one. The full node and the next would make 65534 + 3 = 65537
  // vertices together, so the second opens record 1 and starts there at base vertex 0.
  auto full = Node(65534, CVyIndexedVertexData::kPoints);
  auto next = Node(3, CVyIndexedVertexData::kPoints);
  auto wide = Node(65535, CVyIndexedVertexData::kPoints);
  auto afterWide = Node(65535, CVyIndexedVertexData::kPoints);
  for (const auto& node : {full, next, wide, afterWide})
    manager.AddNode(0, node);
  storage->BeginUpdate(&manager);

  const CVyVBODataContainer& shorts = storage->Container(0);
  ASSERT_EQ(shorts.Records().size(), 2u) << "the next node starts a new set";
  EXPECT_EQ(shorts.Records()[0].info->vertexCount, 65534u);
  EXPECT_EQ(shorts.Records()[0].info->indexType, static_cast<GLenum>(GL_UNSIGNED_SHORT));
  EXPECT_EQ(next->m_writePosition, 1u);
  EXPECT_EQ(next->m_baseVertex, 0u);

  const CVyVBODataContainer& longs = storage->Container(CVyVBODataContainer::kWideIndices);
  ASSERT_EQ(longs.Records().size(), 2u) << "each node of 65535 vertices gets a set of its own";
  EXPECT_EQ(longs.Records()[0].info->vertexCount, 65535u);
  EXPECT_EQ(longs.Records()[0].info->indexType, static_cast<GLenum>(GL_UNSIGNED_INT));
  // The mode is worked out from the node alone, so it can be compared with the container the node
  // was found in.
  EXPECT_EQ(CVyVBODataContainer::StorageMode(*wide), CVyVBODataContainer::kWideIndices);

  for (const auto& node : {full, next, wide, afterWide}) {
    EXPECT_NE(node->m_storageKey, 0u);
    EXPECT_TRUE(storage->Contains(*node));
    EXPECT_NE(storage->GetVBOInfo(*node).names[VY_BUFFER_VERTEX], 0u);
  }
  // Only the node last given to Contains gets its description.
  EXPECT_EQ(storage->GetVBOInfo(*full).names[VY_BUFFER_VERTEX], 0u);
  EXPECT_TRUE(manager.GetNewNodes().empty());
}

// In a line strip the index 0 is a separator and must stay 0 when a node moves into a shared set;
// in separate lines it names vertex 0 and moves with the others. Behind a node of 100 vertices,
// {0, 1, 2} becomes {0, 101, 102} as a strip and {100, 101, 102} as lines.
TEST_F(CoreDevice, LineStripIndicesAreRebasedExceptTheirSeparator)
{
  ASSERT_TRUE(m_platform->GetGLAPIptr());
  CVyGLVBODataStorage* storage = m_platform->GetVBOStorage();
  struct Case
  {
    CVyIndexedVertexData::Kind kind;
    std::vector<uint32_t> stored;
  };
  const Case cases[] = {
    {CVyIndexedVertexData::kLineStrip, {0, 101, 102, 0, 103, 104}},
    {CVyIndexedVertexData::kLines, {100, 101, 102, 100, 103, 104}},
  };
  for (const Case& c : cases) {
    GroupedDataManager manager(m_platform.get());
    // Takes the first 100 vertices and 2 indices of the set, which puts the node under test at
    // base vertex 100 and first index 2. The set then holds 8 indices of two bytes, and the
    // read-back skips the first two.
    auto first = Node(100, c.kind, {0, 99});
    auto node = Node(5, c.kind, {0, 1, 2, 0, 3, 4});
    manager.AddNode(0, first);
    manager.AddNode(0, node);
    storage->BeginUpdate(&manager);
    ASSERT_TRUE(storage->Contains(*node));
    EXPECT_EQ(node->m_baseVertex, 100u);
    EXPECT_EQ(node->m_firstIndex, 2u);
    const VBOInfo& info = storage->GetVBOInfo(*node);
    const std::vector<uint32_t> indices = ReadBuffer(info.names[VY_BUFFER_INDEX], 8 * 2, 2);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin() + 2, indices.end()), c.stored) << c.kind;

    // A changed node that still fits is rewritten in place with the same rebasing.
    auto moved = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{4, 3, 0, 2, 1, 0});
    node->m_indices = moved;
    const VBOKey key = node->m_storageKey;
    manager.MarkModified(node);
    storage->BeginUpdate(&manager);
    EXPECT_EQ(node->m_storageKey, key) << "no rebuild";
    const std::vector<uint32_t> rewritten =
      ReadBuffer(storage->Contains(*node) ? storage->GetVBOInfo(*node).names[VY_BUFFER_INDEX] : 0, 8 * 2, 2);
    const std::vector<uint32_t> expected = c.kind == CVyIndexedVertexData::kLineStrip
                                             ? std::vector<uint32_t>{104, 103, 0, 102, 101, 0}
                                             : std::vector<uint32_t>{104, 103, 100, 102, 101, 100};
    EXPECT_EQ(std::vector<uint32_t>(rewritten.begin() + 2, rewritten.end()), expected);

    // One more vertex than reserved rebuilds everything: new keys.
    node->m_points = Node(6, c.kind)->m_points;
    manager.MarkModified(node);
    storage->BeginUpdate(&manager);
    EXPECT_NE(node->m_storageKey, key);
    EXPECT_EQ(node->m_reservedVertexCount, 6u);
    // The storage is shared by both cases, while the manager and its nodes last for one pass of
    // the loop. Emptying it lets the second case start again at base vertex 100.
    storage->Clear(true);
    EXPECT_EQ(node->m_storageKey, 0u);
    EXPECT_FALSE(storage->Contains(*node));
  }
}

// A set counts only when all its buffers went up. After a failure the nodes must keep key 0, so
// that nothing draws from a half-filled set, and a later update must still be able to store them.
TEST_F(CoreDevice, AFailedUploadDropsTheSetAndLeavesItsNodesUnstored)
{
  ASSERT_TRUE(m_platform->GetGLAPIptr());
  CVyGLVBODataStorage* storage = m_platform->GetVBOStorage();
  GroupedDataManager manager(m_platform.get());
  auto a = Node(10, CVyIndexedVertexData::kTriangles, {0, 1, 2});
  auto b = Node(20, CVyIndexedVertexData::kTriangles, {3, 4, 5});
  manager.AddNode(0, a);
  manager.AddNode(0, b);
  m_platform->failFrom = 2; // the positions go up, the indices fail
  storage->BeginUpdate(&manager);
  EXPECT_TRUE(storage->Container(0).Records().empty()) << "no set is recorded with missing buffers";
  for (const auto& node : {a, b}) {
    EXPECT_EQ(node->m_storageKey, 0u);
    EXPECT_FALSE(storage->Contains(*node)) << "drawn from its own arrays instead";
  }

  // A node whose indices name vertices it does not have is never packed into a shared set.
  auto wild = Node(3, CVyIndexedVertexData::kTriangles, {0, 1, 7});
  manager.AddNode(0, wild);
  m_platform->failFrom = 0;
  // Makes the next BeginUpdate pack afresh, now with uploads succeeding; a and b end up together
  // in one record.
  storage->DropCache();
  storage->BeginUpdate(&manager);
  EXPECT_TRUE(storage->Contains(*a));
  EXPECT_TRUE(storage->Contains(*b));
  EXPECT_FALSE(storage->Contains(*wild));
  EXPECT_EQ(storage->Container(0).Records().size(), 1u);
}

TEST_F(CoreDevice, ABaseVertexDrawsTheSecondQuadOfOneArray)
{
  Begin();
  // Two quads, left red and right green, in one array of eight vertices.
  const OdGePoint3d points[8] = {{-1, -1, 0},  {-0.1, -1, 0}, {-0.1, 1, 0}, {-1, 1, 0},
                                 {0.1, -1, 0}, {1, -1, 0},    {1, 1, 0},    {0.1, 1, 0}};
  const uint32_t colours[8] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF,
                               0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
  const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  gl().SetVertexArray(points, 8);
  gl().SetColorArray(colours, 8);
  // The last argument is the base vertex: the indices 0 to 3 then fetch vertices 4 to 7, the green
  // quad. DisableArrays has to put it back to 0, or the next indexed draw would be shifted too.
  gl().SetIndexArray(quad, 6, 4);
  EXPECT_EQ(gl().GetBaseVertex(), 4);
  EXPECT_TRUE(gl().DrawElements(GL_TRIANGLES, 6, quad, 0));
  EXPECT_EQ(Pixel(0.5, 0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(-0.5, 0), (std::array<int, 3>{0, 0, 0})) << "the first quad is not drawn";
  gl().DisableArrays();
  EXPECT_EQ(gl().GetBaseVertex(), 0);

  // The same two quads as nodes of one stored set: the second is drawn from its first index,
  // with a 16-bit byte offset, its indices rebased when it was packed.
  GroupedDataManager manager(m_platform.get());
  auto left = std::make_shared<CVyGsGroupedData>();
  auto right = std::make_shared<CVyGsGroupedData>();
  left->m_points = std::make_shared<const std::vector<OdGePoint3d>>(points, points + 4);
  right->m_points = std::make_shared<const std::vector<OdGePoint3d>>(points + 4, points + 8);
  left->m_colors = std::make_shared<const std::vector<uint32_t>>(colours, colours + 4);
  right->m_colors = std::make_shared<const std::vector<uint32_t>>(colours + 4, colours + 8);
  for (const auto& node : {left, right}) {
    node->m_indices = std::make_shared<const std::vector<uint32_t>>(quad, quad + 6);
    node->m_kind = CVyIndexedVertexData::kTriangles;
    manager.AddNode(0, node);
  }
  CVyGLVBODataStorage* storage = m_platform->GetVBOStorage();
  storage->BeginUpdate(&manager);
  ASSERT_TRUE(storage->Contains(*right));
  EXPECT_EQ(right->m_baseVertex, 4u);
  gl().ClearBackground(0xFF000000u);
  gl().SetVBOInfo(storage->GetVBOInfo(*right), 0.0, false);
  // The null pointer means the indices come from the bound buffer. The left node's six indices
  // come first, so this draw starts at index 6, which is byte 12 with 16-bit indices. No base
  // vertex is needed, since 4 was already added when packing.
  EXPECT_TRUE(gl().DrawElements(GL_TRIANGLES, 6, nullptr, right->m_firstIndex));
  EXPECT_EQ(Pixel(0.5, 0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(Pixel(-0.5, 0), (std::array<int, 3>{0, 0, 0}));

  // Rewriting a node meanwhile leaves the bound vertex array object's index buffer in place.
  manager.MarkModified(right);
  // The element buffer binding is part of the bound vertex array object, so an upload that bound
  // another index buffer to that target would change what the object draws from. The draw after it
  // shows that this did not happen.
  storage->BeginUpdate(&manager);
  ASSERT_TRUE(storage->Contains(*right));
  gl().ClearBackground(0xFF000000u);
  gl().SetVBOInfo(storage->GetVBOInfo(*right), 0.0, false);
  EXPECT_TRUE(gl().DrawElements(GL_TRIANGLES, 6, nullptr, right->m_firstIndex));
  EXPECT_EQ(Pixel(0.5, 0), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(core()->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  gl().DisableArrays();
  gl().EndPainting();
}

TEST_F(CoreDevice, ARestartIndexSplitsATriangleStripAndSwitchingItOffJoinsItAgain)
{
  Begin();
  // Two strips left and right; vertex 8 lies in the gap between them.
  const OdGePoint3d points[9] = {{-1, -1, 0}, {-1, 1, 0}, {-0.4, -1, 0}, {-0.4, 1, 0}, {0.4, -1, 0},
                                 {0.4, 1, 0}, {1, -1, 0}, {1, 1, 0},     {0, 0.9, 0}};
  // With 8 as the restart index this is two strips, 0 to 3 and 4 to 7. Without it, 8 is an
  // ordinary vertex, and the triangle of vertices 3, 8 and 4 crosses the gap and covers the probe
  // at (0, 0.5).
  const uint32_t strip[9] = {0, 1, 2, 3, 8, 4, 5, 6, 7};
  // Draws the same indices each time, so restart is the only difference between the two pictures.
  // It clears first, or the gap could show an earlier draw.
  auto drawStrip = [&] {
    gl().ClearBackground(0xFF000000u);
    gl().SetColor(0xFFFFFFFFu);
    gl().SetVertexArray(points, 9);
    gl().SetIndexArray(strip, 9, 0);
    EXPECT_TRUE(gl().DrawElements(GL_TRIANGLE_STRIP, 9, strip, 0));
    gl().DisableArrays();
  };

  EXPECT_TRUE(gl().SetPrimitiveRestart(8u));
  drawStrip();
  EXPECT_TRUE(core()->glIsEnabled(0x8F9D));
  EXPECT_EQ(Pixel(-0.7, 0), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Pixel(0.7, 0), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(Pixel(0, 0.5), (std::array<int, 3>{0, 0, 0})) << "the gap stays empty";

  EXPECT_TRUE(gl().SetPrimitiveRestart(std::nullopt));
  drawStrip();
  EXPECT_FALSE(core()->glIsEnabled(0x8F9D));
  EXPECT_EQ(Pixel(0, 0.5), (std::array<int, 3>{255, 255, 255})) << "vertex 8 joins the strips";
  gl().EndPainting();
}

TEST_F(CoreDevice, TheCoreLayerDropsFixedPipelineCapabilitiesAndReportsItsFormats)
{
  CVyGLImplCoreProfile& layer = gl();
  EXPECT_EQ(layer.GetMaxLights(), 6);
  EXPECT_EQ(layer.GetMonochromeImageFormat(), 0x1903u);
  // This capability does not exist in a core profile, and passing it on would raise an OpenGL
  // error. The clean error state below therefore shows that the layer dropped it, and the cache
  // must not record it either.
  layer.Enable(GL_TEXTURE_2D);
  layer.Disable(0x0BC0);
  EXPECT_FALSE(layer.StateCache().IsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(core()->glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "nothing reached the core profile";
  const VyGLCommonStuff::AttribData normal = m_platform->GetVaoCreator()->GetNormalVBOType();
  // The packed type holds three 10-bit components and a 2-bit one in 32 bits, so OpenGL wants it
  // declared with size 4 although a normal has three.
  EXPECT_EQ(normal.size, 4);
  EXPECT_EQ(normal.type, static_cast<GLenum>(GL_INT_2_10_10_10_REV));
  EXPECT_EQ(m_platform->GetContextGLVersion().first >= 3, true);
  EXPECT_FALSE(core()->glIsEnabled(GL_PROGRAM_POINT_SIZE));

  // A context made for no Qt context is never active and releases nothing.
  CVyGLPlatformContextImpl none(nullptr);
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(none.IsSharing());
  EXPECT_EQ(none.GetContextGLVersion(), std::make_pair(1, 0));

  CGldeviceGate gate;
  EXPECT_TRUE(gate.IsHighlightSupported(CVyRenderBaseGateImpl::kHighlightGlow));
  // The gate hands over a plain pointer and the caller owns it.
  std::unique_ptr<CVyGLPlatformContextCommon> made(gate.CreateVyGLPlatformContext(&m_context));
  EXPECT_NE(dynamic_cast<CVyGLPlatformContextImpl*>(made.get()), nullptr);
  EXPECT_TRUE(made->IsActive());
}

TEST_F(CoreDevice, TheShaderBasedLayerKeepsItsMatricesLightsAndTraitsByItsRules)
{
  CVyGLImplCoreProfile& layer = gl();
  CVyGLShaderManager* manager = layer.GetShaderManager();
  // Without a current program SetProjectionMatrix must change nothing, so the program is stopped
  // first to test that case before Begin starts one.
  manager->StopShaders();
  const double scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};

  // No current program: the projection and its serial stay.
  const uint64_t serial = layer.GetProjMatId();
  layer.SetProjectionMatrix(scale);
  EXPECT_EQ(layer.GetProjMatId(), serial);
  EXPECT_EQ(layer.GetProjectionMatrix()[0], 1.0f);

  Begin();
  const uint64_t started = layer.GetProjMatId();
  layer.SetProjectionMatrix(scale);
  layer.SetProjectionMatrix(scale);
  // Setting equal values again counts as well: two calls with the same matrix raise the serial by
  // 2, so a differing serial does not prove a differing matrix.
  EXPECT_EQ(layer.GetProjMatId(), started + 2) << "every change raises the serial";
  EXPECT_EQ(layer.GetProjectionMatrix()[0], 2.0f);
  layer.PushProjectionMatrix();
  // Null stands for the identity, which puts element 0 back to 1 until the pop restores the pushed
  // 2.
  layer.SetProjectionMatrix(nullptr);
  EXPECT_EQ(layer.GetProjectionMatrix()[0], 1.0f);
  layer.PopProjectionMatrix();
  EXPECT_EQ(layer.GetProjectionMatrix()[0], 2.0f);
  layer.PopProjectionMatrix(); // empty: nothing
  EXPECT_EQ(layer.GetProjectionMatrix()[0], 2.0f);

  // A light keeps the first entry of its index; its direction is normalised.
  const float position[4] = {0, 0, 5, 0};
  const float other[4] = {3, 0, 0, 0};
  const float colour[4] = {1, 1, 1, 1};
  layer.SetLight(0, position, colour, colour, colour, nullptr, 0);
  // Were the second call to replace the first, direction[2] would be 0. It stays at 1, the
  // normalised 5 of the first position.
  layer.SetLight(0, other, colour, colour, colour, nullptr, 0);
  ASSERT_EQ(layer.GetLights().size(), 1u);
  EXPECT_EQ(layer.GetLights().at(0).direction[2], 1.0f);
  layer.DisableLight(0);
  EXPECT_TRUE(layer.GetLights().empty());

  // One normal is a constant attribute, not an array.
  const OdGeVector3d normal(0, 1, 0);
  // One normal serves four vertices, so the array stays off and OpenGL takes the attribute's
  // current value for each of them. That value is read back below.
  layer.SetNormalArray(&normal, 4, true);
  EXPECT_FALSE(layer.IsArrayEnabled(VY_NORMAL_ARRAY));
  float sent[4] = {};
  core()->glGetVertexAttribfv(VY_NORMAL_ARRAY, GL_CURRENT_VERTEX_ATTRIB, sent);
  EXPECT_EQ(sent[1], 1.0f);

  layer.EnableLineStipple(4, 0x1234);
  layer.ResetTraits();
  EXPECT_EQ(layer.Traits().m_lineStipplePattern, 0x00FF);
  EXPECT_FALSE(layer.Traits().m_lineStippleOn);

  // A nested simple paint returns to the outer one's program without leaving it.
  CVyGLShaderProgramCommon* program = manager->GetCurrentProgram();
  // Simple paints nest, and each end is given the kind of its begin, innermost first. The inner
  // end has to bring back the program that was current when the inner paint began, even though the
  // shaders were stopped in between.
  layer.BeginSimplePaint(CVyGL::eSimple3D);
  EXPECT_TRUE(layer.IsInSimplePaint());
  manager->StartProgram(&layer, program);
  layer.BeginSimplePaint(CVyGL::eBufferCopy);
  manager->StopShaders(); // the inner paint switches programs
  layer.EndSimplePaint(CVyGL::eBufferCopy);
  EXPECT_EQ(manager->GetCurrentProgram(), program);
  EXPECT_TRUE(layer.IsInSimplePaint());
  layer.EndSimplePaint(CVyGL::eSimple3D);
  EXPECT_FALSE(layer.IsInSimplePaint());
  EXPECT_EQ(manager->GetCurrentProgram(), program) << "back to the painting pass's program";

  // The front face turns only when the determinant's sign does.
  layer.FrontFaceByDeterminant(-1);
  GLint face = 0;
  core()->glGetIntegerv(GL_FRONT_FACE, &face);
  EXPECT_EQ(face, GL_CW);
  layer.FrontFaceByDeterminant(2);
  core()->glGetIntegerv(GL_FRONT_FACE, &face);
  EXPECT_EQ(face, GL_CCW);
  layer.EndPainting();
}

TEST_F(CoreDevice, HighlightedSurfacesOfAHiddenLineViewChangeEachPixelOnceAndLinesStillShow)
{
  // Both modes are set before Begin, which hands m_info to BeginPainting; the highlight use of the
  // stencil checked next follows from them.
  m_info.m_renderMode = 2;
  m_info.m_drawMode = 0x4;
  Begin();
  EXPECT_EQ(gl().GetStencilUses(), static_cast<uint32_t>(CVyGLImplCommon::STENCIL_HIGHLIGHT));
  core()->glEnable(GL_BLEND);
  // Each quad adds red 0x40 to black, so a pixel in the overlap would read 0x80 if both were drawn
  // there.
  core()->glBlendFunc(GL_ONE, GL_ONE); // adds: a pixel drawn twice would be brighter
  const OdGePoint3d a[4] = {{-1, -1, 0}, {0.5, -1, 0}, {-1, 0.5, 0}, {0.5, 0.5, 0}};
  const OdGePoint3d b[4] = {{-0.5, -0.5, 0}, {1, -0.5, 0}, {-0.5, 1, 0}, {1, 1, 0}};
  for (const OdGePoint3d* quad : {a, b}) {
    gl().SetColor(0xFF000040u);
    gl().SetVertexArray(quad, 4);
    gl().DrawArray(GL_TRIANGLE_STRIP, 4, 0);
    gl().DisableArrays();
  }
  EXPECT_EQ(Pixel(0, 0)[0], 0x40) << "the overlap is drawn once";
  EXPECT_EQ(Pixel(-0.75, -0.75)[0], 0x40);

  // The height 0.01 puts the line inside pixel row 32, while 0 would lie on the border between two
  // rows. Its green is a channel the red surfaces leave at 0, so the line can be told apart.
  const OdGePoint3d line[2] = {{-1, 0.01, 0}, {1, 0.01, 0}};
  gl().SetColor(0xFF004000u);
  gl().SetVertexArray(line, 2);
  gl().DrawArray(GL_LINES, 2, 0);
  gl().DisableArrays();
  EXPECT_EQ(Pixel(0, 0.01)[1], 0x40) << "a line shows over the highlighted surfaces";
  core()->glDisable(GL_BLEND);
  gl().EndPainting();
  EXPECT_EQ(gl().GetStencilUses(), 0u);
}

TEST_F(CoreDevice, AContextDestroyedWhileAnotherIsCurrentLeavesTheCurrentOnesObjectsAlone)
{
  auto other = std::make_unique<CVyGLPlatformContextImpl>(&m_context);
  ASSERT_TRUE(other->GetGLAPIptr());
  CVyGLImplCoreProfile& layer = static_cast<CVyGLImplCoreProfile&>(other->GetGLAPI());
  // Gives the second platform object a painting pass of its own while its context is current,
  // before it is destroyed under another one.
  layer.BeginPainting(&m_info);
  layer.EndPainting();

  // This context shares nothing with the first, so the same number can name different objects in
  // each. Deleting by name while this one is current would hit its objects instead.
  QOpenGLContext second;
  second.setFormat(m_context.format());
  ASSERT_TRUE(second.create());
  ASSERT_TRUE(second.makeCurrent(&m_surface));
  EXPECT_FALSE(other->IsActive());
  other.reset(); // no OpenGL call into the second context
  QOpenGLFunctions_3_3_Core secondCore;
  ASSERT_TRUE(secondCore.initializeOpenGLFunctions());
  EXPECT_EQ(secondCore.glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  second.doneCurrent();

  // The fixture's own layer still draws in its context.
  ASSERT_TRUE(m_context.makeCurrent(&m_surface));
  // Pixels are read from the bound framebuffer, so the fixture's picture is bound again before
  // painting.
  core()->glBindFramebuffer(GL_FRAMEBUFFER, PictureFrameBuffer());
  Begin();
  FillScreen(0xFF00FF00u);
  EXPECT_EQ(Pixel(0, 0), (std::array<int, 3>{0, 255, 0}));
  gl().EndPainting();
}

} // namespace
} // namespace noru::test::render
