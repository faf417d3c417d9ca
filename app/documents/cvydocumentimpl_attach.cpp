#include "documents/cvydocumentimpl.h"

#include <cmath>

#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DbTextStyleTableRecord.h"
#include "EdEditorImpl.h"
#include "Gi/GiTextStyle.h"
#include "cvyaccessors.h"
#include "cvydocumentmanagerimpl.h"
#include "cvydocumentreactors.h"
#include "cvydocumentwindow.h"
#include "cvyeditor.h"
#include "cvygdidisplay.h"
#include "cvygsmodelimpl.h"
#include "cvyhostappservices.h"
#include "cvyrenderbasegate.h"
#include "cvyrenderbasegateimpl.h"
#include "cvysystemservices.h"
#include "cvytestutils.h"
#include "cvytimers.h"
#include "documents/cvydatabaseimpl.h"
#include "startup/vygraphicssettings.h"

namespace
{
constexpr int kOpenGLDevice = 0;
constexpr int kPainterDevice = 1;
// A text height this close to 0 counts as none.
constexpr double kNoTextSize = 1e-10;

CVyDocumentManagerImpl* hubManager()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyDocumentManagerImpl*>(hub->GetVyDocumentManager()) : nullptr;
}

CVyHostAppServices* hostServices()
{
  CVySystemServices* hub = GetVySystemServices();
  return hub ? dynamic_cast<CVyHostAppServices*>(hub->GetHostAppServices()) : nullptr;
}

// The manager lists this document as the document of its drawing.
bool isManagersDocument(CVyDocumentManagerImpl* manager, CVyDocument* document, const OdDbDatabase* db)
{
  return manager && db && manager->GetVyDocument(db) == document;
}

// Loads the fonts of every text style before the first picture is painted.
void preloadTextStyleFonts(OdDbDatabase* db)
{
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject());
  if (table.isNull())
    return;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step(true, true)) {
    OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(it->getRecord());
    if (record.isNull())
      continue;
    OdGiTextStyle style;
    giFromDbTextStyle(record.get(), style);
    style.loadStyleRec(db);
  }
}

// The program's editor reactors hear of every selection set a document makes.
void announceSelectionSet(CVySelectionSet* set)
{
  auto* editor = dynamic_cast<CVyEditor*>(odedEditor().get());
  if (editor)
    editor->FireVyReactors([set](CVyEditorReactor* reactor) { reactor->selectionSetCreated(set); });
}

CVyGsModelImpl* graphicsModel(CVyDatabase* db)
{
  return db ? dynamic_cast<CVyGsModelImpl*>(db->GetVyGsModel()) : nullptr;
}
} // namespace

int VyChooseDisplayDeviceType(int renderEngine, bool testMode, bool blacklistWantsPainter)
{
  if (renderEngine != 2 && renderEngine != 5)
    return kPainterDevice;
  return testMode && blacklistWantsPainter ? kPainterDevice : kOpenGLDevice;
}

void CVyDocumentImpl::AttachDatabase(const OdSmartPtr<CVyDatabase>& database)
{
  CVyIncrementalTimerHelper timer("CVyDocumentImpl::AttachDatabase", true, true, false);
  DetachDatabase();
  if (database.isNull())
    return;

  m_database = database;
  CVyDatabase* db = m_database.get();
  if (auto* impl = dynamic_cast<CVyDatabaseImpl*>(db)) {
    impl->addReactor(&m_reactors->drawing);
    impl->SetOwnerDocument(this);
  } else
    db->addReactor(&m_reactors->drawing);

  m_mainSelection = std::make_unique<CVyMainSelectionSet>(this);
  m_mainSelection->SetDatabase(db);
  m_userIO.SetMainSelectionSet(m_mainSelection.get());
  announceSelectionSet(m_mainSelection.get());
  m_workingSelection = std::make_unique<CVyWorkingSelectionSet>(this);
  m_workingSelection->SetDatabase(db);
  announceSelectionSet(m_workingSelection.get());
  // The engine comes with the first drawing and stays through later ones.
  if (!m_lispInitialized) {
    m_lispInitialized = true;
    m_lisp.InitializeLISP(GetVyAPI());
  }
  m_api.SetDatabase(this);

  // A drawing without a text height gets the usual one of its measurement system.
  if (std::fabs(db->getTEXTSIZE()) <= kNoTextSize)
    db->setTEXTSIZE(db->getMEASUREMENT() != OdDb::kEnglish ? 2.5 : 0.2);

  CVyHostAppServices* host = hostServices();
  // Only the automated test mode asks the driver blacklist whether to paint with the painter.
  const bool testMode = CVyTestUtils::IsATFMode();
  const int type =
    VyChooseDisplayDeviceType(host ? host->getRENDERENGINE() : 0, testMode,
                              testMode && CVyGraphicsDriver::Installed()->UseQPainterRenderer());
  CVyRenderBaseGateImpl fallbackGate;
  CVyRenderBaseGateImpl* gate = GetVyRenderBaseGate() ? GetVyRenderBaseGate() : &fallbackGate;
  CVyDisplayContext* context = gate->CreateDisplayContext(GetVyDocumentWindow(), this, type);
  CVyDisplayDevice* device = gate->CreateVyDisplayDevice(this, context, type);
  if (!device)
    delete context;
  SetVyDisplayDevice(std::unique_ptr<CVyDisplayDeviceBase>(device));

  if (device) {
    device->AddReactor(this);
    // The document window shows the drawing in the context's window.
    auto* window = dynamic_cast<CVyDocumentWindow*>(GetVyDocumentWindow());
    QWidget* area = device->GetDisplayContext()->GetWidget();
    if (window && area && area != window)
      window->SetOverallWindow(area);
  }
  preloadTextStyleFonts(db);
  CVyGsModelImpl* model = graphicsModel(db);
  if (model) {
    model->OnAttach();
    if (device)
      device->AddReactor(model->GetDeviceReactor());
  }

  if (device) {
    // Without a window of its own the device keeps the size its context has.
    const int width = device->GetDisplayContext()->GetWidth();
    const int height = device->GetDisplayContext()->GetHeight();
    device->onSize(width, height);
    device->InitializeLayout(db->currentLayoutId());
    device->SetRegeneration(true);
    // A device shown in a drawing window is painted by the window's paint, at the size the
    // window settles at, and only once it is shown: a picture made here would be thrown away,
    // and a large drawing paints for seconds. Without such a window nothing else would paint it.
    QWidget* area = device->GetDisplayContext()->GetWidget();
    if (area && area != GetVyDocumentWindow())
      device->InvalidateAllViewports();
    else
      device->Update(static_cast<double>(width), static_cast<double>(height), true);
  }

  CVyDocumentManagerImpl* manager = hubManager();
  if (isManagersDocument(manager, this, db))
    manager->Fire_DatabaseAttached(this);

  // The preparation above changed header values; a freshly attached drawing is unmodified.
  if (auto* impl = dynamic_cast<CVyDatabaseImpl*>(db))
    impl->setDBMOD(0);
}

void CVyDocumentImpl::DetachDatabase()
{
  if (m_database.isNull()) {
    dropSelectionSets();
    return;
  }
  CVyDatabase* db = m_database.get();
  CVyDocumentManagerImpl* manager = hubManager();
  if (isManagersDocument(manager, this, db))
    manager->Fire_DatabaseDetached(this);

  if (CVyDisplayDevice* device = GetVyPaintingDevice()) {
    if (CVyGsModelImpl* model = graphicsModel(db))
      device->RemoveReactor(model->GetDeviceReactor());
    device->DestroyLayout();
    device->RemoveReactor(this);
  }
  m_userIO.ReleaseViews();
  m_displayDevice.reset();
  if (auto* impl = dynamic_cast<CVyDatabaseImpl*>(db)) {
    impl->removeReactor(&m_reactors->drawing);
    if (impl->GetOwnerDocument() == this)
      impl->SetOwnerDocument(nullptr);
  } else
    db->removeReactor(&m_reactors->drawing);
  m_thumbnails.clear();
  dropSelectionSets();
  m_api.SetDatabase(nullptr);
  m_database.release();
}

void CVyDocumentImpl::dropSelectionSets()
{
  if (m_userIO.GetMainSelectionSet() == m_mainSelection.get())
    m_userIO.SetMainSelectionSet(nullptr);
  m_mainSelection.reset();
  m_workingSelection.reset();
}
