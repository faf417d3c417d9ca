#include "dwfcodec.h"

OdDbDatabasePtr DWFIO_READDWFFILE(const wchar_t*) { return OdDbDatabasePtr(); }

bool DWFIO_WRITEDWFFILE(OdDbDatabase*, const wchar_t*) { return false; }
