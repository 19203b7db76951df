#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class TAVirtualZefo;

namespace zefo {

class IniFile;

// Every form, frame and view logic object the brand layer reaches. A form
// registers itself (TKontrolerAplikacjiMarkiOgolny::RegisterView) when it is
// created; one that is not registered, or whose widget has gone, is skipped
// by every fan-out.
enum class EBrandView : std::size_t {
    LanguageMenu,
    FormAboutBox,
    FormAktualizacjaAdapteraOBD,
    FormAktualizacjaRejestratora,
    FormAktualizacjaSter,
    FormAutoAdaptacja,
    FormAutoSearch,
    FormBledyOBD,
    FormKorekcjeWtr,
    FormMsgBoxMapaNieZebrana,
    FormMsgBoxWyborOpcjiVLMPoAutoKalibracji,
    FormInfoOSter,
    FormMain,
    FormOpcjeProgramu,
    FormOscyloskopSearch,
    FormRamkaZamrozona,
    FormUstawCzas,
    FormUstawienieLED,
    FrameAutoKalibracja,
    FrameBledy,
    FrameCentralka,
    FrameKorekcjaOdCisnienia,
    FrameKorekcjaOdTemperatury,
    FrameKorekcjaOdObrotow,
    FrameMapaEmulacjiLambda,
    FrameOscyloskop,
    FrameRejestrator,
    FrameStanSamochoduPanel,
    FrameTabParametry,
    FrameWskazniki,
    FrameWskaznikiCzasuWtr,
    FrameWykresMap,
    CustomDialogBox,
    // View logic objects without a widget of their own.
    GuiKorekcjaOdObrotow,
    GuiAutoKalibracja,
    GuiPortMenu,     // Run: connect with the remembered port or search
    GuiWskazniki,
    GuiWykresMap,
    GuiAutoAdaptacja,
    GuiOpcjeProgramu,
    GuiAktualizacjaSter, // SetVirtualZefo, then Run: show the update form when due
    GuiOscyloskop,       // Process: the live sampling step
    GuiFrameParametry,   // Run: mark injector types with a new characteristic
    Count
};

inline constexpr std::size_t BrandViewCount = static_cast<std::size_t>(EBrandView::Count);

// What the brand layer may ask of one view; every hook is optional.
struct BrandView {
    // The form or frame: its controls take the language's charset and it is
    // shown, enabled or looked into for named controls. Empty for view logic.
    QPointer<QWidget> widget{};
    std::function<void(const std::shared_ptr<TAVirtualZefo>&)> setVirtualZefo{};
    std::function<void()> process{};
    std::function<void(const QString& languageFile)> setLanguageFile{};
    std::function<void(IniFile&)> loadSettings{};
    std::function<void(IniFile&)> saveSettings{};
    // The view's one extra action, where the enum names it.
    std::function<void()> run{};
};

// The registered views, with the fixed orders in which the brand layer
// visits them.
class BrandViews {
public:
    void Register(EBrandView which, BrandView view);
    void Unregister(EBrandView which);

    // Null when not registered or when its widget has been destroyed.
    const BrandView* Find(EBrandView which) const;
    // How often `which` has been registered: a view registered again has
    // grown (a frame that built its out-of-sight part) and is to be given
    // anew what the start gave it.
    std::size_t Registrations(EBrandView which) const;
    QWidget* Widget(EBrandView which) const;
    // A named control inside a registered form; null when either is missing.
    template <class T>
    T* Control(EBrandView which, const char* name) const
    {
        QWidget* const widget = Widget(which);
        return widget ? widget->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    // Each registered view that has the hook, in the given order.
    template <class Order, class Visit>
    void ForEach(const Order& order, Visit&& visit) const
    {
        for (const EBrandView which : order)
            if (const BrandView* view = Find(which))
                visit(which, *view);
    }

private:
    struct Slot {
        BrandView view;
        bool registered = false;
        bool hasWidget = false;
        std::size_t registrations = 0;
    };
    std::array<Slot, BrandViewCount> slots_{};
};

} // namespace zefo
