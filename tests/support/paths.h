#pragma once

#include <QString>

namespace noru::test
{
// Folders of the built tree, for tests that load modules or read fixtures.
QString binDir();
QString moduleDir();
QString dataDir();
QString sourceDir();
} // namespace noru::test
