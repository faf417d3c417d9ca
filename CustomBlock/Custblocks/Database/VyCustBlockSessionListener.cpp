/*
 * Keeps a single factory pointer for all sessions; a later SetFactory replaces it, and setting
 * null makes Create return null.
 */
#include "VyCustBlockSessionListener.h"

namespace
{
CVyCustBlockSessionListener::Factory s_factory = nullptr;
} // namespace

CVyCustBlockSessionListener::~CVyCustBlockSessionListener() = default;

void CVyCustBlockSessionListener::SetFactory(Factory factory) { s_factory = factory; }

CVyCustBlockSessionListener* CVyCustBlockSessionListener::Create() { return s_factory ? s_factory() : nullptr; }
