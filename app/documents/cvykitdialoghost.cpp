#include "documents/cvykitdialoghost.h"

#include "cvyaccessors.h"
#include "cvydocument.h"
#include "cvysystemservices.h"
#include "documents/cvydatabaseimpl.h"
#include "sharedui/cvyuidialog.h"

namespace
{
class KitDialogHost : public VyUIKit::CVyUIDialogHost
{
public:
  void SetDialogState(short value) override
  {
    CVyDocument* document = ACTIVE_DOCUMENT();
    if (auto* drawing = document ? dynamic_cast<CVyDatabaseImpl*>(document->GetVyDatabase()) : nullptr)
      drawing->setDIASTAT(value);
  }
  int RibbonTheme() const override
  {
    CVySystemServices* services = GetVySystemServices();
    return services ? static_cast<int>(services->GetRibbonTheme()) : 0;
  }
};
} // namespace

struct CVyKitDialogHostInstall::Installed
{
  KitDialogHost host;
  VyUIKit::CVyUIDialogHostScope scope{&host};
};

CVyKitDialogHostInstall::CVyKitDialogHostInstall() : m_pInstalled(std::make_unique<Installed>()) {}
CVyKitDialogHostInstall::~CVyKitDialogHostInstall() = default;
