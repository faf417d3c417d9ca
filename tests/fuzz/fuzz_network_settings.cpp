// The network layer's outside input: the proxy settings file (ProxyServerConfig.xml) and the
// legacy credential form it may hold. The first byte picks the reader. Whatever decodes encodes
// back to the same bytes; nothing crashes or trips a sanitizer.
#include <QByteArray>
#include <QNetworkProxy>

#include <cstdint>
#include <cstdlib>

#include "services/cvynetworkaccessmanagerimpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size < 1)
    return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
  if (data[0] & 1) {
    QByteArray plain, again, back;
    if (CVyNetworkAccessManagerImpl::decrypt(bytes, plain)) {
      if (!CVyNetworkAccessManagerImpl::encrypt(plain, again) ||
          !CVyNetworkAccessManagerImpl::decrypt(again, back) || back != plain)
        std::abort();
    }
  } else {
    QNetworkProxy proxy;
    bool useSystem = false;
    CVyNetworkAccessManagerImpl::readSettings(bytes, proxy, useSystem);
  }
  return 0;
}
