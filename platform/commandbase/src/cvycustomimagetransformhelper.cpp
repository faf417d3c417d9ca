/*
 * Keeps one process-wide helper pointer in an atomic, null until set; replacing it does not delete
 * the previous helper.
 */
#include "cvycustomimagetransformhelper.h"

#include <atomic>

namespace
{
std::atomic<CVyCustomImageTransformHelper*> g_helper{nullptr};
}

CVyCustomImageTransformCalculator::~CVyCustomImageTransformCalculator() = default;

void SetCustomImageTransformHelper(CVyCustomImageTransformHelper* helper) { g_helper = helper; }

CVyCustomImageTransformHelper* GetCustomImageTransformHelper() { return g_helper.load(); }
