#include "sharedui/cvyavaudio.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioOutput>
#include <QBuffer>
#include <QPointer>
#include <memory>

#include "UI/Impl/cvyuiobjectimpl.h"

namespace VyUIKit
{
namespace
{
QAudioFormat KitFormat()
{
  QAudioFormat format;
  format.setSampleRate(44100);
  format.setChannelCount(1);
  format.setSampleSize(16);
  format.setSampleType(QAudioFormat::SignedInt);
  format.setByteOrder(QAudioFormat::LittleEndian);
  format.setCodec(QStringLiteral("audio/pcm"));
  return format;
}

// The first device that is not the sound system's "null" sink, or an empty description.
QAudioDeviceInfo FirstDevice(QAudio::Mode mode)
{
  for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(mode))
    if (device.deviceName() != QLatin1String("null"))
      return device;
  return QAudioDeviceInfo();
}
} // namespace

class CVyAVAudioInputImpl : public CVyUIObjectImpl
{
public:
  explicit CVyAVAudioInputImpl(CVyAVAudioInput* pub) : CVyUIObjectImpl(pub), m_stopped(pub) {}
  QString GetFrontendClassName() const override { return QString(); }
  virtual void OnAudioRecorded(QByteArray) {}

  void OnState(QAudio::State state)
  {
    switch (state) {
    case QAudio::ActiveState:
    case QAudio::IdleState: m_state = 0; break;
    case QAudio::SuspendedState: m_state = 1; break;
    case QAudio::StoppedState:
      m_state = 2;
      m_stopped.Emit();
      break;
    default: break;
    }
  }

  CVyUISignal<void()> m_stopped;
  std::vector<unsigned char>* m_pTarget = nullptr;
  // Only the buffer of the running capture is kept; an earlier one goes when a new one starts.
  std::unique_ptr<QBuffer> m_pBuffer;
  int m_state = 2;
  bool m_hasDevice = false;
  QPointer<QAudioInput> m_pInput;
};

class CVyAVAudioOutputImpl : public CVyUIObjectImpl
{
public:
  explicit CVyAVAudioOutputImpl(CVyAVAudioOutput* pub) : CVyUIObjectImpl(pub), m_stopped(pub) {}
  QString GetFrontendClassName() const override { return QString(); }

  void OnState(QAudio::State state)
  {
    switch (state) {
    case QAudio::ActiveState: m_state = 0; break;
    case QAudio::SuspendedState: m_state = 1; break;
    case QAudio::StoppedState:
      m_state = 2;
      m_stopped.Emit();
      break;
    case QAudio::IdleState:
      // Everything played: stopping reports the stopped state, which the caller sees.
      if (m_pOutput)
        m_pOutput->stop();
      break;
    default: break;
    }
  }

  CVyUISignal<void()> m_stopped;
  std::unique_ptr<QBuffer> m_pBuffer;
  int m_state = 2;
  bool m_hasDevice = false;
  QPointer<QAudioOutput> m_pOutput;
};

namespace
{
CVyAVAudioInputImpl* InputImpl(CVyUIObjectImpl* impl) { return static_cast<CVyAVAudioInputImpl*>(impl); }
CVyAVAudioOutputImpl* OutputImpl(CVyUIObjectImpl* impl) { return static_cast<CVyAVAudioOutputImpl*>(impl); }
} // namespace

// Input.

CVyAVAudioInput::CVyAVAudioInput()
{
  auto* impl = new CVyAVAudioInputImpl(this);
  SetImpl(impl);
  const QAudioDeviceInfo device = FirstDevice(QAudio::AudioInput);
  impl->m_hasDevice = !device.isNull();
  auto* input = new QAudioInput(device, KitFormat(), nullptr);
  impl->m_pInput = input;
  setHandle(input);
  QObject::connect(input, &QAudioInput::stateChanged, input, [impl](QAudio::State state) { impl->OnState(state); });
}

CVyAVAudioInput::~CVyAVAudioInput()
{
  CVyAVAudioInputImpl* impl = InputImpl(GetImpl());
  // The device goes first, so that it no longer writes into the buffer or reports.
  if (QAudioInput* input = impl->m_pInput) {
    QObject::disconnect(input, nullptr, input, nullptr);
    setHandle(nullptr);
    delete input;
  }
  impl->m_pBuffer.reset();
}

void CVyAVAudioInput::start(std::vector<unsigned char>* target)
{
  CVyAVAudioInputImpl* impl = InputImpl(GetImpl());
  auto* input = qobject_cast<QAudioInput*>(getHandle());
  if (!input)
    return;
  impl->m_pTarget = target;
  auto buffer = std::make_unique<QBuffer>();
  buffer->open(QIODevice::ReadWrite);
  input->start(buffer.get());
  impl->m_pBuffer = std::move(buffer);
}

void CVyAVAudioInput::stop()
{
  CVyAVAudioInputImpl* impl = InputImpl(GetImpl());
  auto* input = qobject_cast<QAudioInput*>(getHandle());
  if (!input)
    return;
  input->stop();
  QBuffer* buffer = impl->m_pBuffer.get();
  if (!buffer || !buffer->isOpen() || !impl->m_pTarget)
    return;
  buffer->seek(0);
  const QByteArray bytes = buffer->readAll();
  buffer->close();
  impl->m_pTarget->insert(impl->m_pTarget->end(), bytes.begin(), bytes.end());
  impl->OnAudioRecorded(bytes);
}

void CVyAVAudioInput::suspend() {}
void CVyAVAudioInput::resume() {}
int CVyAVAudioInput::state() const { return InputImpl(GetImpl())->m_state; }
bool CVyAVAudioInput::hasDevice() const { return InputImpl(GetImpl())->m_hasDevice; }
CVyUISignal<void()>& CVyAVAudioInput::stopped() { return InputImpl(GetImpl())->m_stopped; }

// Output.

CVyAVAudioOutput::CVyAVAudioOutput()
{
  auto* impl = new CVyAVAudioOutputImpl(this);
  SetImpl(impl);
  const QAudioDeviceInfo device = FirstDevice(QAudio::AudioOutput);
  impl->m_hasDevice = !device.isNull();
  auto* output = new QAudioOutput(device, KitFormat(), nullptr);
  impl->m_pOutput = output;
  setHandle(output);
  QObject::connect(output, &QAudioOutput::stateChanged, output,
                   [impl](QAudio::State state) { impl->OnState(state); });
}

CVyAVAudioOutput::~CVyAVAudioOutput()
{
  CVyAVAudioOutputImpl* impl = OutputImpl(GetImpl());
  if (QAudioOutput* output = impl->m_pOutput) {
    QObject::disconnect(output, nullptr, output, nullptr);
    setHandle(nullptr);
    delete output;
  }
  impl->m_pBuffer.reset();
}

void CVyAVAudioOutput::start(const std::vector<unsigned char>& samples)
{
  CVyAVAudioOutputImpl* impl = OutputImpl(GetImpl());
  auto* output = qobject_cast<QAudioOutput*>(getHandle());
  if (!output)
    return;
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(reinterpret_cast<const char*>(samples.data()), int(samples.size()));
  buffer->open(QIODevice::ReadWrite);
  buffer->seek(0);
  output->start(buffer.get());
  impl->m_pBuffer = std::move(buffer);
}

void CVyAVAudioOutput::stop()
{
  if (auto* output = qobject_cast<QAudioOutput*>(getHandle()))
    output->stop();
}

void CVyAVAudioOutput::suspend() {}
void CVyAVAudioOutput::resume() {}
int CVyAVAudioOutput::state() const { return OutputImpl(GetImpl())->m_state; }
bool CVyAVAudioOutput::hasDevice() const { return OutputImpl(GetImpl())->m_hasDevice; }
CVyUISignal<void()>& CVyAVAudioOutput::stopped() { return OutputImpl(GetImpl())->m_stopped; }
} // namespace VyUIKit
