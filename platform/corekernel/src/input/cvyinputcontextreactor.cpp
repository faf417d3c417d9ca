#include "cvyinputcontextreactor.h"

CVyInputContextReactor::~CVyInputContextReactor() = default;
