// OdError codes, descriptions and contexts; the result-code table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "OdError.h"
#include "sdkvaluesfixture.h"

namespace sdkval
{
namespace
{
// Runs without the SdkStarted fixture, because the generic text appears only while no services are
// installed.
TEST(OdError, CodesAndFallbackText)
{
  EXPECT_EQ(OdError(48).code(), 48);
  EXPECT_EQ(OdError(eCantOpenFile).code(), eCantOpenFile);
  // No services installed: a generic text.
  EXPECT_EQ(OdError(eCantOpenFile).description(), OdString(L"Error 48"));
  EXPECT_STREQ(OdError(eCantOpenFile).what(), "Error 48");
  // An error made from a text alone takes the code eExtendedError. The last check shows that a
  // code given with the text replaces it.
  const OdError own(OdString(L"Ein eigener Fehler \u00e4"));
  EXPECT_EQ(own.code(), eExtendedError);
  EXPECT_EQ(own.description(), OdString(L"Ein eigener Fehler \u00e4"));
  // what() delivers UTF-8: U+00E4 becomes the two bytes C3 A4.
  EXPECT_STREQ(own.what(), "Ein eigener Fehler \xc3\xa4");
  EXPECT_EQ(OdError(OdString(L"x"), eInvalidInput).code(), eInvalidInput);
}

// The fixture installs MessageServices before the body runs, so the same code that gave "Error 48"
// above now gets its text from there.
TEST_F(SdkStarted, DescriptionThroughTheServices)
{
  EXPECT_EQ(OdError(eCantOpenFile).description(), OdString(L"Can't open file"));
  const OdError_InvalidIndex index;
  EXPECT_EQ(index.code(), 28);
  EXPECT_EQ(index.description(), OdString(L"Invalid index"));
  // A code the services have no text for keeps the generic one.
  EXPECT_EQ(OdError(eNotAvailable).description(), OdString(L"Error 417"));
}

TEST(OdError, KindsAndContexts)
{
  EXPECT_EQ(OdError_NotThatKindOfClass().code(), 63);
  const OdError_InvalidSysvarValue sysvar(OdString(L"LANGUAGE"));
  EXPECT_EQ(sysvar.name(), OdString(L"LANGUAGE"));
  // Callers catch the base class, so the code must survive a throw of the derived type.
  try {
    throw OdError_InvalidSysvarValue(OdString(L"COMPARECOLOR1"));
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidSysvarValue);
  }

  OdError tx(eTxError);
  // The code eTxError alone brings no context; it exists only once it has been set.
  EXPECT_EQ(tx.context(), nullptr);
  tx.setContext(1, OdString(L"AecBase"));
  const OdError copy = tx; // contexts travel with copies
  // The cast gives null for any other kind of context, which the assertion catches before the
  // pointer is used.
  auto* context = dynamic_cast<TxErrorContext*>(copy.context());
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->kind(), 1);
  EXPECT_EQ(context->appName(), OdString(L"AecBase"));
  EXPECT_EQ(copy.contextKind(), 1);
  EXPECT_EQ(copy.contextAppName(), OdString(L"AecBase"));
  EXPECT_EQ(copy.code(), 447);
}

TEST(OdResult, OneTableOfUniqueCodes)
{
  // OD_RESULT turns each entry of the included table into its number and a comma, so the table
  // becomes the initializer list. The macro is undefined again so that it does not leak into the
  // code below.
  const std::vector<int> codes = {
#define OD_RESULT(name, code) code,
#include "OdResult.def"
#undef OD_RESULT
  };
  std::set<int> unique(codes.begin(), codes.end());
  // The set drops repeats, so equal sizes mean that no code occurs twice.
  EXPECT_EQ(unique.size(), codes.size());
  // The order matters for the next two checks, which take the first and last entries as the
  // smallest and largest.
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  EXPECT_EQ(codes.front(), 0);
  EXPECT_LE(codes.back(), 852);
  // Numbers callers rely on.
  const std::pair<OdResult, int> fixed[] = {
    {eOk, 0},
    {eNotImplementedYet, 3},
    {eNotApplicable, 4},
    {eInvalidInput, 5},
    {eNullObjectPointer, 20},
    {eNullObjectId, 21},
    {eInvalidIndex, 28},
    {eInvalidExtents, 35},
    {eInvalidDwgVersion, 42},
    {eEndOfFile, 46},
    {eCantOpenFile, 48},
    {eNoFileName, 51},
    {eNotThatKindOfClass, 63},
    {eBadDxfSequence, 69},
    {eDwgNotRecoverable, 77},
    {eDwgObjectImproperlyRead, 83},
    {eNoDatabase, 122},
    {eInvalidRegApp, 126},
    {eIteratorDone, 129},
    {eGeneralModelingFailure, 144},
    {eNotAllowedForThisProxy, 209},
    {eNullExtents, 212},
    {eNotInitializedYet, 255},
    {eFileOpenCancelled, 293},
    {eDwgFileIsEncrypted, 306},
    {eUnableToDecrypt, 308},
    {eExtendedError, 313},
    {eGripOpGripHotToWarm, 316},
    {eContextNotActive, 338},
    {eNotAvailable, 417},
    {eTxError, 447},
  };
  // A changed number fails here even if the table is still sorted and unique.
  for (const auto& f : fixed)
    EXPECT_EQ(static_cast<int>(f.first), f.second);
}
} // namespace
} // namespace sdkval
