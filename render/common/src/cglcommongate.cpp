#include "cglcommongate.h"

CGlcommonGate::CGlcommonGate() = default;

CGlcommonGate::~CGlcommonGate() = default;
