#include "SharedLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <utility>

namespace zefo {

namespace {

std::string LoaderError()
{
    const char* error = dlerror();
    return error ? std::string(error) : std::string("unknown error");
}

} // namespace

SharedLibrary::SharedLibrary(std::string soname, std::string purpose)
    : soname_(std::move(soname)), purpose_(std::move(purpose))
{
    // Bound at once: a function the library lacks is reported here, not as a
    // crash at its first call.
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error("The library " + soname_ + ", needed " + purpose_ +
                                 ", cannot be loaded: " + LoaderError());
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::Symbol(const char* name) const
{
    dlerror();
    void* const address = dlsym(handle_, name);
    if (!address)
        throw std::runtime_error("The library " + soname_ + ", needed " + purpose_ + ", has no function " + name +
                                 ": " + LoaderError());
    return address;
}

} // namespace zefo
