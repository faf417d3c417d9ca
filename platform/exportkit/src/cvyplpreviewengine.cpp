#include "cvyplpreviewengine.h"

#include <atomic>

namespace
{
std::atomic<CVyPreviewDialog*> g_previewDialog{nullptr};
} // namespace

CVyPlPreviewEngine::CVyPlPreviewEngine() = default;
CVyPlPreviewEngine::~CVyPlPreviewEngine() = default;

void CVyPlPreviewEngine::SetPreviewDialog(CVyPreviewDialog* dialog) { g_previewDialog.store(dialog); }

CVyPreviewDialog* CVyPlPreviewEngine::GetPreviewDialog() { return g_previewDialog.load(); }
