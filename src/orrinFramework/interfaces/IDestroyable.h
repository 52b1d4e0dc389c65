#pragma once
// A display object with an end of life of its own (the touch buttons), called before the
// framework disposes what is left of it.
namespace orrinFramework::interfaces {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void destroy() = 0;
};

}  // namespace orrinFramework::interfaces
