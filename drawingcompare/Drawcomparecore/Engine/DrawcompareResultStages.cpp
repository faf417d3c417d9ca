// The stages after the clouds: the preview drawing and the export. Until they build their
// drawings, a run ends with the pairing, the result entities, the clouds and the statistics in
// place, shows no preview, and an export request fails with its message rather than reporting a
// file that was never written.
#include "Drawcomparecore/Engine/DrawcompareProcessor.h"

int CDrawcompareProcessor::CreatePreview() { return kDone; }

int CDrawcompareProcessor::ExportDrawing() { return options.exportFileName.isEmpty() ? kDone : kFailed; }
