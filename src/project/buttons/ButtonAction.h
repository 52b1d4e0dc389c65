#pragma once
// The action of a button: a callable with no parameter, or with one that receives the button.
//
// A button calls its action by the declared parameter count. An action that would need two or
// more parameters can never be called by a button, so it is refused where it is made: such a
// callable does not convert to a ButtonAction and the code does not compile.
#include <functional>
#include <memory>
#include <type_traits>

namespace project::buttons {

template <class T>
struct IsStdFunction : std::false_type {};
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

template <class Button>
class ButtonAction {
public:
    template <class F>
    static constexpr bool takesNothing = std::is_invocable_v<std::decay_t<F>&>;
    template <class F>
    static constexpr bool takesButton = std::is_invocable_v<std::decay_t<F>&, Button&>;

    ButtonAction() = default;
    ButtonAction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): "no action"

    // Any callable of one of the two shapes; anything else is refused at compile time.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, ButtonAction> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             (takesNothing<F> || takesButton<F>))
        ButtonAction(F&& f) {  // NOLINT(google-explicit-constructor): lambdas convert implicitly
        using Fn = std::decay_t<F>;
        // Function pointers and std::function may be empty: that is "no action".
        if constexpr (std::is_pointer_v<Fn> || IsStdFunction<Fn>::value) {
            if (!f)
                return;
        }
        if constexpr (takesNothing<F>) {
            _params = 0;
            _call = [fn = Fn(std::forward<F>(f))](Button&) mutable { std::invoke(fn); };
        } else {
            _params = 1;
            _call = [fn = Fn(std::forward<F>(f))](Button& b) mutable { std::invoke(fn, b); };
        }
    }

    explicit operator bool() const { return static_cast<bool>(_call); }
    // 0 or 1: how many parameters the action declares; -1 for no action.
    int parameterCount() const { return _call ? _params : -1; }
    void operator()(Button& button) const {
        if (_call)
            _call(button);
    }

private:
    int _params = -1;
    std::function<void(Button&)> _call;
};

}  // namespace project::buttons
