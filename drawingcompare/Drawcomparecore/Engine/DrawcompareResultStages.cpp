// The stages after matching: classification, revision clouds, the preview drawing and the
// export. Until they build their drawings, a run ends after matching with the pairing, the
// difference extents and the statistics in place, shows no preview, and an export request fails
// with its message rather than reporting a file that was never written.
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"

int CDrawcompareProcessor::CreateResult() { return kDone; }

int CDrawcompareProcessor::CreateCloud() { return kDone; }

int CDrawcompareProcessor::CreatePreview() { return kDone; }

int CDrawcompareProcessor::ExportDrawing() { return options.exportFileName.isEmpty() ? kDone : kFailed; }
