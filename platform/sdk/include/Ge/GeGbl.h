#pragma once

#include "Ge/Ge.h"
#include "Ge/GeTol.h"
