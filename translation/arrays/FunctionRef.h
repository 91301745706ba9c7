#pragma once
// A non-owning reference to a callable, for the element functions that the
// erased walks over arrays call: no allocation, one indirect call.  It must
// not outlive the callable it refers to.
#include <memory>
#include <type_traits>
#include <utility>

namespace Corvanta::Lang::Translations {

template <class Sig>
class FunctionRef;

template <class R, class... A>
class FunctionRef<R(A...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    FunctionRef(F&& f) noexcept  // NOLINT: implicit, like a function argument
        : obj_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* o, A... a) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<A>(a)...);
          }) {}

    R operator()(A... a) const { return call_(obj_, std::forward<A>(a)...); }

private:
    void* obj_;
    R (*call_)(void*, A...);
};

}  // namespace Corvanta::Lang::Translations
