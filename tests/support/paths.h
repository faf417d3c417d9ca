#pragma once

#include <QString>

namespace noru::test
{
// Folders of the built tree, for tests that load modules or read fixtures.
QString binDir();
QString moduleDir();
// The add-ins built for the tests, apart from the program's modules.
QString testAddInDir();
// The programs the tests start (fakes, probes, second processes), apart from the program's folder.
QString testHelperDir();
QString dataDir();
QString sourceDir();
} // namespace noru::test
