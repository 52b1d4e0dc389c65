#pragma once
// Something with an explicit, idempotent end of life.
namespace project::abstract::interfaces {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
    virtual bool isDisposed() const = 0;
};

}  // namespace project::abstract::interfaces
