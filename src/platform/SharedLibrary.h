#pragma once

#include <string>

namespace zefo {

// A library of the system that the program opens when a feature first needs
// it rather than at start-up: archives, sounds, USB adapters and curve
// fitting are not needed for the first window, and each library linked at
// start costs its loading and relocation before main. A library that is
// missing or lacks a function gives a std::runtime_error naming the library,
// what it is needed for and the loader's own words.
class SharedLibrary {
public:
    // `soname` is the name the program was built against (libzip.so.4),
    // `purpose` says what it is needed for, in an error message.
    SharedLibrary(std::string soname, std::string purpose);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of the named function, never null.
    void* Symbol(const char* name) const;

    // The function `name` as the type its header declares.
    template <typename Function>
    Function* Resolve(const char* name) const
    {
        return reinterpret_cast<Function*>(Symbol(name));
    }

private:
    std::string soname_;
    std::string purpose_;
    void* handle_ = nullptr;
};

} // namespace zefo

// Resolves `function` with the type its header gives it, so that a table of
// functions cannot disagree with the header it was compiled against.
#define ZEFO_RESOLVE(library, function) (library).Resolve<decltype(::function)>(#function)
