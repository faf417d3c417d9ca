#pragma once

// The id of every row of cvyappvariables.def by name: kAppVar_<NAME> is the id of the variable
// NAME, spelt as in the table (kAppVar_OPMSTATE is 4447). Code that picks a variable by its id,
// such as the special accessors, names it with these so that a search for the name finds it.
enum CVyAppVarId : int
{
#define CVY_APP_VAR(NAME, ID, TYPE, DEFAULT, RULE, STORE, FLAGS) kAppVar_##NAME = ID,
#define CVY_HOST_VAR(NAME, ID, TYPE, DEFAULT, RULE, CONVERTER, FLAGS) kAppVar_##NAME = ID,
#include "cvyappvariables.def"
};
