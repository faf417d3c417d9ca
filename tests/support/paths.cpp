/*
 * Returns folder paths fixed at compile time by macros and read as UTF-8, so a build tree that
 * moves must be compiled again.
 */
#include "paths.h"

namespace noru::test
{
QString binDir() { return QString::fromUtf8(NORU_TEST_BIN_DIR); }
QString moduleDir() { return QString::fromUtf8(NORU_TEST_MODULE_DIR); }
QString testAddInDir() { return QString::fromUtf8(NORU_TEST_ADDIN_DIR); }
QString testHelperDir() { return QString::fromUtf8(NORU_TEST_HELPER_DIR); }
QString dataDir() { return QString::fromUtf8(NORU_TEST_DATA_DIR); }
QString sourceDir() { return QString::fromUtf8(NORU_SOURCE_DIR); }
} // namespace noru::test
