// Tablet calibration, which this program does not support.
#include "devapi/cvyapiimpl.h"

int CVyAPIImpl::qpx_tabletinfoW(tablet_recW*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}

int CVyAPIImpl::qpx_tabletinfoA(tablet_recA*)
{
  ResetVCERRNO();
  return QPX_ERROR;
}
