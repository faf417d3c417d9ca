#pragma once

#include "preferences/cvyxmlwarning.h"
