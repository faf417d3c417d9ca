// The frame a second start hands to the running instance (its arguments) on any bytes: decoded
// or refused, never a crash, an overlong read or a sanitizer finding.
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "startup/cvysingleinstancechannel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const QByteArray frame(reinterpret_cast<const char*>(data), static_cast<int>(size));
  QStringList arguments;
  if (CVySingleInstanceChannel::Decode(frame, arguments)) {
    // What decodes, encodes to a frame that decodes to the same arguments.
    QStringList again;
    if (!CVySingleInstanceChannel::Decode(CVySingleInstanceChannel::Encode(arguments), again) ||
        again != arguments)
      std::abort();
  }
  return 0;
}
