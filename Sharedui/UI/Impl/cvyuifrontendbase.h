#pragma once

namespace VyUIKit
{
// Mix-in of every frontend: the back pointer to its implementation. Null until the implementation
// binds the frontend and again once the implementation dies; handlers then act as plain Qt.
template <class Impl>
class CVyUIFrontendBase
{
public:
  Impl* GetImpl() const { return m_pImpl; }
  void SetImpl(Impl* impl) { m_pImpl = impl; }

protected:
  ~CVyUIFrontendBase() = default;

private:
  Impl* m_pImpl = nullptr;
};
} // namespace VyUIKit
