#pragma once

#include "BrandViews.h"
#include "FrameBuilder.h"
#include "QMZefoLangTranslator.h"

#include <QPointer>

#include <memory>
#include <utility>

namespace zefo::views {

// The brand layer's hooks of a form or frame with SetVirtualZefo and Process;
// each does nothing once it is gone.
template <class Frame>
BrandView AttachedView(Frame* frame)
{
    const QPointer<Frame> guarded = frame;
    BrandView view;
    view.widget = frame;
    view.setVirtualZefo = [guarded](const std::shared_ptr<TAVirtualZefo>& controller) {
        if (guarded)
            guarded->SetVirtualZefo(controller);
    };
    view.process = [guarded] {
        if (guarded)
            guarded->Process();
    };
    return view;
}

// The same for a frame with a translator of its own.
template <class Frame>
BrandView FrameView(Frame* frame)
{
    const QPointer<Frame> guarded = frame;
    BrandView view = AttachedView(frame);
    view.setLanguageFile = [guarded](const QString& fileName) {
        if (guarded)
            guarded->LangTranslator->SetLanguageFileName(fileName);
    };
    return view;
}

// The settings hooks of `owner`, whose section of the settings is kept by
// `keeper(*owner)`; each does nothing once the owner is gone.
template <class Owner, class Keeper>
BrandView SettingsView(Owner* owner, Keeper keeper)
{
    const QPointer<Owner> guarded = owner;
    BrandView view;
    view.loadSettings = [guarded, keeper](IniFile& ini) {
        if (guarded)
            keeper(*guarded).LoadSettings(ini);
    };
    view.saveSettings = [guarded, keeper](IniFile& ini) {
        if (guarded)
            keeper(*guarded).SaveSettings(ini);
    };
    return view;
}

// The same for an owner that keeps its section itself.
template <class Owner>
BrandView SettingsView(Owner* owner)
{
    return SettingsView(owner, [](Owner& self) -> Owner& { return self; });
}

// The same for a form whose view logic (Gui()) keeps the section.
template <class Form>
BrandView GuiSettingsView(Form* form)
{
    return SettingsView(form, [](Form& self) -> decltype(auto) { return self.Gui(); });
}

// A frame registered as `which` that takes every controller, is refreshed and
// follows the language through its translator, for as long as it exists.
template <class Frame>
BuiltFrame RegisteredFrame(EBrandView which, std::unique_ptr<Frame> frame)
{
    BrandView view = FrameView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(which, std::move(view));
    return result;
}

} // namespace zefo::views
