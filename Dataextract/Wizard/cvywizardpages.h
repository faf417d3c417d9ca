#pragma once

// The pages between Begin and Finish, for the frame and its tests.
#include "Dataextract/Wizard/cvydatafilterpage.h"
#include "Dataextract/Wizard/cvydatasourcepage.h"
#include "Dataextract/Wizard/cvyoutputtablepage.h"
#include "Dataextract/Wizard/cvypropertiespage.h"
#include "Dataextract/Wizard/cvyselectionpage.h"
#include "Dataextract/Wizard/cvytablestylepage.h"
