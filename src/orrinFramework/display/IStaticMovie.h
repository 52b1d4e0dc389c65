#pragma once
// Marks a mesh batch that is a baked movie of the animation runtime: its own disposal releases
// its texture, so the standard disposal does not empty it first.
namespace orrinFramework::display {

class IStaticMovie {
public:
    virtual ~IStaticMovie() = default;
    virtual bool isStatic() const = 0;
};

}  // namespace orrinFramework::display
