// The record a sheet list table carries in a drawing ("ASDK_XREC_TOC2") on any chain of entries:
// its choices and columns read as far as the record goes, never a crash, a hang or a sanitizer
// finding. The drawing is not ours, so the counts in it are not believed beyond its end.
#include <cstdint>

#include "Sheetgroups/Publish/CVySheetListTableData.h"

namespace
{
const int kCodes[] = {1, 2, 40, 70, 90, 91, 92, 93, 94, 95, 290};

// Each entry: a byte choosing the group code, then its value (four bytes, or a length and text).
OdResBufPtr chainOf(const std::uint8_t* data, std::size_t size)
{
  OdResBufPtr head, last;
  std::size_t at = 0;
  while (at < size) {
    const int code = kCodes[data[at++] % (sizeof(kCodes) / sizeof(kCodes[0]))];
    OdResBufPtr rb = OdResBuf::newRb(code);
    std::int32_t value = 0;
    for (int i = 0; i < 4 && at < size; ++i)
      value |= std::int32_t(data[at++]) << (8 * i);
    switch (code) {
    case 1:
    case 2: {
      const std::size_t length =
        std::size_t(value & 0x3F) < size - at ? std::size_t(value & 0x3F) : size - at;
      rb->setString(
        OdString(QString::fromLatin1(reinterpret_cast<const char*>(data + at), int(length)).toStdWString()));
      at += length;
      break;
    }
    case 40:
      rb->setDouble(double(value) / 7.0);
      break;
    case 70:
      rb->setInt16(std::int16_t(value));
      break;
    case 290:
      rb->setBool(value & 1);
      break;
    default:
      rb->setInt32(value);
    }
    if (head.isNull())
      head = last = rb;
    else
      last = last->setNext(rb);
  }
  return head;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const OdResBufPtr chain = chainOf(data, size);
  CVySheetListSelection selection;
  const bool read = CVySheetListTableData::readSelection(chain.get(), selection);
  if (chain.isNull() && read)
    __builtin_trap(); // no record reads as none
  std::size_t entries = 0;
  for (const OdResBuf* rb = chain.get(); rb; rb = rb->next().get())
    ++entries;
  for (const auto& entry : selection.checked)
    if (!entry.first.startsWith(QLatin1Char('G')))
      __builtin_trap(); // every identifier gets its letter back
  if (selection.checked.size() > entries / 3 + 1)
    __builtin_trap(); // no more items than the record holds
  QList<CVySheetListColumn> columns;
  CVySheetListTableData::readColumns(chain.get(), columns);
  if (std::size_t(columns.size()) > entries)
    __builtin_trap();
  return 0;
}
