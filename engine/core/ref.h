#pragma once
// Ref<T>: a weak handle to an object or component. It tests false once the
// target is destroyed (at once, not only when the memory is freed at the end
// of the frame), so fields holding other objects never dangle.

#include <memory>

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::weak_ptr<T> p) : p_(std::move(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : p_(other.weak()) {}

  // The target, or nullptr when it is gone or destroyed.
  T* get() const {
    auto s = p_.lock();
    if (!s || s->isDestroyed()) return nullptr;
    return s.get();  // freed only at the end of the frame, so safe for this call
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  const std::weak_ptr<T>& weak() const { return p_; }
  void reset() { p_.reset(); }

 private:
  std::weak_ptr<T> p_;
};

// Handle to something owned by shared_ptr and derived from enable_shared_from_this.
template <class T>
Ref<T> refTo(T* t) {
  if (!t) return {};
  return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(t->shared_from_this())));
}

}  // namespace eng
