#pragma once

#include <memory>

class TKontrolerAplikacji;
class TKontrolerAplikacjiMarkiOgolny;

namespace zefo {

// The application controller and the brand controller, in the globals the
// program reaches them through, for as long as this object lives. What calls
// them (the program's windows) is made after this object and goes before it,
// so that nothing outlives what it calls.
class ProgramControllers {
public:
    // `brand` is not null; `ticking` as the application controller takes it.
    explicit ProgramControllers(std::unique_ptr<TKontrolerAplikacjiMarkiOgolny> brand, bool ticking = true);
    ~ProgramControllers();
    ProgramControllers(const ProgramControllers&) = delete;
    ProgramControllers& operator=(const ProgramControllers&) = delete;

    TKontrolerAplikacji& Application() const { return application_; }
    TKontrolerAplikacjiMarkiOgolny& Brand() const { return brand_; }

private:
    TKontrolerAplikacjiMarkiOgolny& brand_;
    TKontrolerAplikacji& application_;
};

} // namespace zefo
