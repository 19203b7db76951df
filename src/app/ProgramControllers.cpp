#include "ProgramControllers.h"

#include "KontrolerAplikacji.h"
#include "KontrolerAplikacjiMarki.h"
#include "KontrolerAplikacjiMarkiOgolny.h"

#include <utility>

namespace zefo {

namespace {

// Both globals are set, or neither is.
TKontrolerAplikacji& Install(std::unique_ptr<TKontrolerAplikacjiMarkiOgolny> brand, bool ticking)
{
    auto application = std::make_unique<TKontrolerAplikacji>(ticking);
    KontrolerAplikacjiMarki = std::move(brand);
    KontrolerAplikacji = std::move(application);
    return *KontrolerAplikacji;
}

} // namespace

ProgramControllers::ProgramControllers(std::unique_ptr<TKontrolerAplikacjiMarkiOgolny> brand, bool ticking)
    : brand_(*brand), application_(Install(std::move(brand), ticking))
{
}

ProgramControllers::~ProgramControllers()
{
    // The application controller takes the brand controller with it.
    KontrolerAplikacji.reset();
    KontrolerAplikacjiMarki.reset();
}

} // namespace zefo
