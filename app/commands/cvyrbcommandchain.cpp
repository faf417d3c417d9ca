#include "commands/cvyrbcommandchain.h"

#include "DbObjectId.h"
#include "Ge/GePoint3d.h"

OdResBufPtr CreateRbCommandChain(int type, va_list args)
{
  OdResBufPtr head;
  OdResBufPtr last;
  for (; type != OdResBuf::kRtNone && type != 0; type = va_arg(args, int)) {
    OdResBufPtr item;
    switch (type) {
    case 1000:
    case OdResBuf::kRtString: {
      const wchar_t* text = va_arg(args, const wchar_t*);
      item = OdResBuf::newRb(type);
      item->setString(text ? OdString(text) : OdString());
      break;
    }
    case OdResBuf::kRtDouble:
      item = OdResBuf::newRb(type);
      item->setDouble(va_arg(args, double));
      break;
    case OdResBuf::kRtInt16:
      item = OdResBuf::newRb(type);
      item->setInt16(static_cast<OdInt16>(va_arg(args, int)));
      break;
    case OdResBuf::kRtEntName: {
      const OdDbObjectId* id = va_arg(args, const OdDbObjectId*);
      item = OdResBuf::newRb(type);
      item->setObjectId(id ? *id : OdDbObjectId());
      break;
    }
    case OdResBuf::kRtPickSet:
      item = OdResBuf::newRb(type);
      item->setPickSet(va_arg(args, const OdRxObject*));
      break;
    case OdResBuf::kRt3dPoint: {
      const OdGePoint3d* point = va_arg(args, const OdGePoint3d*);
      item = OdResBuf::newRb(type);
      item->setPoint3d(point ? *point : OdGePoint3d());
      break;
    }
    case OdResBuf::kRtInt32:
      item = OdResBuf::newRb(type);
      item->setInt32(va_arg(args, int));
      break;
    case OdResBuf::kRtError:
    case OdResBuf::kRtCancel:
      item = OdResBuf::newRb(type);
      break;
    default:
      continue;
    }
    if (head.isNull())
      head = item;
    else
      last->setNext(item.get());
    last = item;
  }
  return head;
}

OdResBufPtr VyRbCommandChain(int type, ...)
{
  va_list args;
  va_start(args, type);
  OdResBufPtr chain = CreateRbCommandChain(type, args);
  va_end(args);
  return chain;
}
