/*
 * Checks how render threads are torn down, how plot settings are kept per drawing, and the preview
 * engine's plot permission and dialog pointer. The thread tests run a real worker that loops until
 * it is interrupted, so a teardown that did not interrupt it would hang or abort the run. Plot
 * settings, the default storage type and the dialog pointer are static state, so each test puts
 * back what it changed before it ends.
 */
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>

#include "cvyplotsettingsbase.h"
#include "cvyplpreviewengine.h"
#include "cvyrenderthreadbase.h"

namespace
{
class WaitingRender : public CVyRenderThreadBase
{
public:
  using CVyRenderThreadBase::CVyRenderThreadBase;
  // The stop has to happen in this destructor: once the base destructor runs, this override of
  // render() and the stopped member are already gone.
  ~WaitingRender() override { stopRendering(); }
  std::atomic<bool>* stopped = nullptr;

protected:
  void render() override
  {
    while (!isInterruptionRequested())
      msleep(1);
    // Written only after the loop has ended, so a true flag proves that render() returned by
    // itself.
    if (stopped)
      *stopped = true;
  }
};

// No object lives at these addresses, so they can serve only as keys that are compared, not
// followed.
const OdDbDatabase* drawingA = reinterpret_cast<const OdDbDatabase*>(0x10);
const OdDbDatabase* drawingB = reinterpret_cast<const OdDbDatabase*>(0x20);
} // namespace

TEST(RenderThreads, ShutDownStopsAndFreesTheThreadsStillAround)
{
  std::atomic<bool> stopped{false};
  auto* orphan = new WaitingRender;
  orphan->stopped = &stopped;
  QObject owner;
  // A QPointer turns null when its object is deleted, which is how the test tells a kept thread
  // from a freed one.
  QPointer<WaitingRender> owned = new WaitingRender(&owner);
  orphan->start();
  owned->start();
  EXPECT_EQ(CVyRenderThreadBase::allocatedRenderThreads(), 2);

  // The orphan has no parent and is deleted here; the owned thread is only stopped, because its
  // parent will delete it.
  CVyRenderThreadBase::deallocateRenderThreads();
  EXPECT_TRUE(stopped);
  EXPECT_EQ(CVyRenderThreadBase::allocatedRenderThreads(), 1); // the owned one stays, stopped
  ASSERT_FALSE(owned.isNull());
  EXPECT_TRUE(owned->isFinished());
}

TEST(RenderThreads, DeletingARunningThreadStopsItFirst)
{
  auto* thread = new WaitingRender;
  thread->start();
  delete thread;
  EXPECT_EQ(CVyRenderThreadBase::allocatedRenderThreads(), 0);
}

TEST(PlotSettings, PrintConfigurationsAreTheDefaultStorage)
{
  EXPECT_EQ(CVyPlotSettingsBase::defaultStorageType(), 4);
  CVyPlotSettingsBase::setDefaultStorageType(CVyPlotSettingsBase::kStorageInDrawing);
  EXPECT_EQ(CVyPlotSettingsBase::defaultStorageType(), 0);
  CVyPlotSettingsBase::setDefaultStorageType(CVyPlotSettingsBase::kStoragePrintConfigurations);
}

TEST(PlotSettings, AvailableSettingsPerDrawing)
{
  CVyPlotSettingsBase::storePlotSettings(drawingA, CVyPlotSettings(QStringLiteral("Model A3"), true));
  CVyPlotSettingsBase::storePlotSettings(drawingA, CVyPlotSettings(QStringLiteral("Sheet A1"), false));
  // Names match without regard to case: this entry takes the place of "Sheet A1", so the list
  // stays at two and now shows the new spelling and flag.
  CVyPlotSettingsBase::storePlotSettings(drawingA,
                                         CVyPlotSettings(QStringLiteral("sheet a1"), true)); // replaces
  CVyPlotSettingsBase::storePlotSettings(drawingB, CVyPlotSettings(QStringLiteral("Only B"), false));
  CVyPlotSettingsBase::storePlotSettings(drawingB, CVyPlotSettings(QString(), false)); // refused

  const CVyPlotSettingsList all = CVyPlotSettingsBase::availablePlotSettings(false, drawingA);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], CVyPlotSettings(QStringLiteral("Model A3"), true));
  EXPECT_EQ(all[1], CVyPlotSettings(QStringLiteral("sheet a1"), true));
  // The only entry of this drawing has its flag false, so asking with true leaves nothing and
  // asking with false finds it.
  EXPECT_EQ(CVyPlotSettingsBase::availablePlotSettings(true, drawingB).size(), 0u);
  EXPECT_EQ(CVyPlotSettingsBase::availablePlotSettings(false, drawingB).size(), 1u);
  EXPECT_TRUE(CVyPlotSettingsBase::availablePlotSettings(false, nullptr).empty());

  CVyPlotSettingsBase::removePlotSettings(drawingA);
  CVyPlotSettingsBase::removePlotSettings(drawingB);
  EXPECT_TRUE(CVyPlotSettingsBase::availablePlotSettings(false, drawingA).empty());
}

TEST(PreviewEngine, PlotPermissionAndTheDialogRunner)
{
  // Nothing can plot until a plot service allows it.
  CVyPlPreviewEngine engine;
  EXPECT_FALSE(engine.isPlotAllowed());
  engine.setPlotAllowed(true);
  EXPECT_TRUE(engine.isPlotAllowed());
  engine.setPlotAllowed(false);
  EXPECT_FALSE(engine.isPlotAllowed());

  auto* runner = reinterpret_cast<CVyPreviewDialog*>(0x40);
  CVyPlPreviewEngine::SetPreviewDialog(runner);
  EXPECT_EQ(CVyPlPreviewEngine::GetPreviewDialog(), runner);
  CVyPlPreviewEngine::SetPreviewDialog(nullptr);
  EXPECT_EQ(CVyPlPreviewEngine::GetPreviewDialog(), nullptr);
}
