#include "cvyvariablespecial.h"

// The special accessors still served by the variable's own value object, as a plain variable
// is. Each line gives way to the accessor's own body once the part of the application it reads
// or guards (profile, documents, main window, machine-wide settings) is wired in.

#define CVY_STORED_GET(ID, T)                                                  \
  template <>                                                                  \
  T CVyVariableImpl::get<ID, T>(const CVySysVariable<ID, T>& variable)         \
  {                                                                            \
    return variable.m_value;                                                   \
  }
#define CVY_STORED_SET(ID, T)                                                                          \
  template <>                                                                                          \
  bool CVyVariableImpl::set<ID, T>(CVySysVariable<ID, T> * variable, T value, const CVyString& name, \
                                   bool valid, T* secondDestination)                                  \
  {                                                                                                    \
    return set_impl(variable, value, name, valid, secondDestination);                                  \
  }

CVY_STORED_GET(4156, short) // ANNOAUTOSCALE
CVY_STORED_GET(4197, OdString) // DCTCUST
CVY_STORED_GET(4198, OdString) // DCTMAIN
CVY_STORED_GET(4202, short) // DIMFIT
CVY_STORED_GET(4205, short) // TEXTED
CVY_STORED_GET(4211, short) // AUTOSNAP
CVY_STORED_GET(4228, short) // FILETABSTATE
CVY_STORED_GET(4229, OdString) // FONTMAP
CVY_STORED_GET(4276, OdString) // MTEXTED
CVY_STORED_GET(4289, int) // OSNAPHATCH
CVY_STORED_GET(4332, int) // SELECTBOX
CVY_STORED_GET(4408, short) // UOSNAP
CVY_STORED_GET(4430, OdString) // ACADPREFIX
CVY_STORED_GET(4432, short) // ACTDB
CVY_STORED_GET(4434, short) // CLEANSCREENSTATE
CVY_STORED_GET(4435, OdString) // CPROFILE
CVY_STORED_GET(4444, OdString) // LOCALE
CVY_STORED_GET(4445, int) // MEMORYSIZE
CVY_STORED_GET(4446, OdString) // MYDOCUMENTSPREFIX
CVY_STORED_GET(4447, short) // OPMSTATE
CVY_STORED_GET(4448, short) // CLOUDSTORAGESTATE
CVY_STORED_GET(4449, short) // COMMENTSPALETTESTATE
CVY_STORED_GET(4450, short) // DRAWINGCOMPARESTATE
CVY_STORED_GET(4452, OdString) // PLATFORM
CVY_STORED_GET(4454, OdString) // REFEDITNAME
CVY_STORED_GET(4455, OdString) // BEDITNAME
CVY_STORED_GET(4456, OdString) // ROAMABLEROOTPREFIX
CVY_STORED_GET(4459, OdGePoint2d) // SCREENSIZE
CVY_STORED_GET(4463, OdString) // SSFOUND
CVY_STORED_GET(4464, OdString) // TEMPPREFIX
CVY_STORED_GET(4465, short) // VPMAXIMIZEDSTATE
CVY_STORED_GET(4466, short) // ADCSTATE
CVY_STORED_GET(4469, short) // CLISTATE
CVY_STORED_GET(4471, short) // DRSTATE
CVY_STORED_GET(4472, short) // LAYERMANAGERSTATE
CVY_STORED_GET(4476, OdString) // PRODUCT
CVY_STORED_GET(4477, OdString) // PROGRAM
CVY_STORED_GET(4480, short) // SSMSTATE
CVY_STORED_GET(4484, short) // ACTRECORDERSTATE
CVY_STORED_GET(4488, OdString) // BUILDVERSION
CVY_STORED_GET(4490, OdString) // WSCURRENT

CVY_STORED_SET(4156, short) // ANNOAUTOSCALE
CVY_STORED_SET(4197, OdString) // DCTCUST
CVY_STORED_SET(4198, OdString) // DCTMAIN
CVY_STORED_SET(4202, short) // DIMFIT
CVY_STORED_SET(4205, short) // TEXTED
CVY_STORED_SET(4211, short) // AUTOSNAP
CVY_STORED_SET(4228, short) // FILETABSTATE
CVY_STORED_SET(4229, OdString) // FONTMAP
CVY_STORED_SET(4265, int) // LANGUAGE
CVY_STORED_SET(4276, OdString) // MTEXTED
CVY_STORED_SET(4289, int) // OSNAPHATCH
CVY_STORED_SET(4306, short) // PRESELECTIONEFFECT
CVY_STORED_SET(4331, bool) // SDI
CVY_STORED_SET(4332, int) // SELECTBOX
CVY_STORED_SET(4338, short) // SELECTIONEFFECT
CVY_STORED_SET(4408, short) // UOSNAP
CVY_STORED_SET(4432, short) // ACTDB
CVY_STORED_SET(4454, OdString) // REFEDITNAME
CVY_STORED_SET(4455, OdString) // BEDITNAME
CVY_STORED_SET(4490, OdString) // WSCURRENT
