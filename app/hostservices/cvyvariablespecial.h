#pragma once

#include "sysvars/cvyvariable.h"

// The application variables whose getter or setter does more than read or change their own
// value object: they compute the value from the running application, keep it in the profile,
// the active drawing or the machine-wide settings, or forward it to another variable. Their
// accessors on the host services call these specialisations (rows flagged kVarSpecialGet and
// kVarSpecialSet in cvyappvariables.def); one list entry per flagged row.

#define CVY_SPECIAL_GETTERS(X)                    \
  X(4156, short)       /* ANNOAUTOSCALE */        \
  X(4197, OdString)    /* DCTCUST */              \
  X(4198, OdString)    /* DCTMAIN */              \
  X(4202, short)       /* DIMFIT */               \
  X(4205, short)       /* TEXTED */               \
  X(4211, short)       /* AUTOSNAP */             \
  X(4228, short)       /* FILETABSTATE */         \
  X(4229, OdString)    /* FONTMAP */              \
  X(4276, OdString)    /* MTEXTED */              \
  X(4289, int)         /* OSNAPHATCH */           \
  X(4332, int)         /* SELECTBOX */            \
  X(4408, short)       /* UOSNAP */               \
  X(4418, short)       /* SECURELOAD */           \
  X(4419, OdString)    /* TRUSTEDPATHS */         \
  X(4420, bool)        /* LEGACYCODESEARCH */     \
  X(4421, bool)        /* ACADLSPASDOC */         \
  X(4422, bool)        /* SECUREREMOTEACCESS */   \
  X(4430, OdString)    /* ACADPREFIX */           \
  X(4432, short)       /* ACTDB */                \
  X(4434, short)       /* CLEANSCREENSTATE */     \
  X(4435, OdString)    /* CPROFILE */             \
  X(4444, OdString)    /* LOCALE */               \
  X(4445, int)         /* MEMORYSIZE */           \
  X(4446, OdString)    /* MYDOCUMENTSPREFIX */    \
  X(4447, short)       /* OPMSTATE */             \
  X(4448, short)       /* CLOUDSTORAGESTATE */    \
  X(4449, short)       /* COMMENTSPALETTESTATE */ \
  X(4450, short)       /* DRAWINGCOMPARESTATE */  \
  X(4452, OdString)    /* PLATFORM */             \
  X(4454, OdString)    /* REFEDITNAME */          \
  X(4455, OdString)    /* BEDITNAME */            \
  X(4456, OdString)    /* ROAMABLEROOTPREFIX */   \
  X(4459, OdGePoint2d) /* SCREENSIZE */           \
  X(4463, OdString)    /* SSFOUND */              \
  X(4464, OdString)    /* TEMPPREFIX */           \
  X(4465, short)       /* VPMAXIMIZEDSTATE */     \
  X(4466, short)       /* ADCSTATE */             \
  X(4469, short)       /* CLISTATE */             \
  X(4471, short)       /* DRSTATE */              \
  X(4472, short)       /* LAYERMANAGERSTATE */    \
  X(4476, OdString)    /* PRODUCT */              \
  X(4477, OdString)    /* PROGRAM */              \
  X(4480, short)       /* SSMSTATE */             \
  X(4484, short)       /* ACTRECORDERSTATE */     \
  X(4488, OdString)    /* BUILDVERSION */         \
  X(4490, OdString)    /* WSCURRENT */

#define CVY_SPECIAL_SETTERS(X)               \
  X(4156, short)    /* ANNOAUTOSCALE */      \
  X(4197, OdString) /* DCTCUST */            \
  X(4198, OdString) /* DCTMAIN */            \
  X(4202, short)    /* DIMFIT */             \
  X(4205, short)    /* TEXTED */             \
  X(4211, short)    /* AUTOSNAP */           \
  X(4228, short)    /* FILETABSTATE */       \
  X(4229, OdString) /* FONTMAP */            \
  X(4265, int)      /* LANGUAGE */           \
  X(4276, OdString) /* MTEXTED */            \
  X(4289, int)      /* OSNAPHATCH */         \
  X(4306, short)    /* PRESELECTIONEFFECT */ \
  X(4331, bool)     /* SDI */                \
  X(4332, int)      /* SELECTBOX */          \
  X(4338, short)    /* SELECTIONEFFECT */    \
  X(4408, short)    /* UOSNAP */             \
  X(4418, short)    /* SECURELOAD */         \
  X(4419, OdString) /* TRUSTEDPATHS */       \
  X(4420, bool)     /* LEGACYCODESEARCH */   \
  X(4421, bool)     /* ACADLSPASDOC */       \
  X(4422, bool)     /* SECUREREMOTEACCESS */ \
  X(4432, short)    /* ACTDB */              \
  X(4454, OdString) /* REFEDITNAME */        \
  X(4455, OdString) /* BEDITNAME */          \
  X(4490, OdString) /* WSCURRENT */

#define CVY_DECLARE_SPECIAL_GET(ID, T) \
  template <>                          \
  T CVyVariableImpl::get<ID, T>(const CVySysVariable<ID, T>& variable);
#define CVY_DECLARE_SPECIAL_SET(ID, T)                                                               \
  template <>                                                                                        \
  bool CVyVariableImpl::set<ID, T>(CVySysVariable<ID, T> * variable, T value, const CVyString& name, \
                                   bool valid, T* secondDestination);
CVY_SPECIAL_GETTERS(CVY_DECLARE_SPECIAL_GET)
CVY_SPECIAL_SETTERS(CVY_DECLARE_SPECIAL_SET)
#undef CVY_DECLARE_SPECIAL_GET
#undef CVY_DECLARE_SPECIAL_SET
