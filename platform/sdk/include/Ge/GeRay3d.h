#pragma once

#include "Ge/GeLinearEnt3d.h"
