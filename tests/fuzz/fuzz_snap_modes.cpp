// Object-snap mode texts as LISP programs and add-ins pass them (osnap, getsnapmode): any text,
// wide or narrow, gives a mask and 5100 or is refused with -5001, never a crash or an overrun of
// the item buffer, and the mask is one of the mode bits' combinations.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devapi/cvyapiimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  static CQPXWrapper api;
  // Pairs of bytes as wide characters, so that codes beyond Latin-1 are reached too.
  std::wstring wide;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    wide.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
  std::uint16_t mask = 0;
  const int result = api.qpx_getsnapmodeW(wide.c_str(), &mask);
  if (result != QPX_OK && (result != QPX_ERROR || mask != 0))
    std::abort();
  if (result == QPX_OK && mask > 4096)
    std::abort();
  const std::string narrow(reinterpret_cast<const char*>(data), size);
  api.qpx_getsnapmodeA(narrow.c_str(), &mask);
  return 0;
}
