// The publish list SSMPUBLISH reads (the sheet set palette's hand-over, or any file a user names)
// on any bytes: a list within its bounds or a reason, never a crash, a hang or a sanitizer finding.
#include <QByteArray>

#include <cstdint>

#include "vypublishlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  vycommands::PublishList list;
  QString why;
  const bool read =
    vycommands::readPublishList(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)), list, why);
  if (read != why.isEmpty())
    __builtin_trap(); // a refusal always says why, a list never does
  if (static_cast<int>(list.sheets.size()) > vycommands::kMaxPublishSheets)
    __builtin_trap();
  if (!read && !list.sheets.empty())
    __builtin_trap(); // nothing half-read reaches the publish
  return 0;
}
