#pragma once
// Base of the managers that may exist only once per process. The rule is per most-derived class
// and outlives the instance: a second construction fails even after the first was destroyed.
// A reset of the services (tests) puts the process back to its start: it forgets the classes
// whose instance has gone, so the managers it dropped can be made again; one still alive keeps
// the rule.
//
// C++ cannot learn the most-derived class from a base constructor, so each subclass hands its
// qualified name in: the dotted package path and class name, as error reports show it (a C++
// name with "::" is accepted and written with dots):
//     class ApiConnector : public orrinFramework::abstract::Singleton {
//     public: ApiConnector() : Singleton("orrinFramework.managers.ApiConnector") {}
//     };
#include <string>
#include <string_view>

namespace orrinFramework::abstract {

class Singleton {
public:
    virtual ~Singleton();
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // "a::b::C" and "a.b.C" both give "a.b.C".
    static std::string qualifiedName(std::string_view name);
    // Whether an instance of that class has ever been built in this process.
    static bool isRegistered(std::string_view qualifiedName);

protected:
    explicit Singleton(std::string_view qualifiedName);

private:
    std::string _name;
};

}  // namespace orrinFramework::abstract
