/*
 * Keeps one slot per view, indexed by the enum. Registering fills a slot and counts it, and
 * unregistering empties it but keeps the count. Lookups pass over views whose widget was
 * destroyed.
 */
#include "BrandViews.h"

#include <utility>

namespace zefo {

void BrandViews::Register(EBrandView which, BrandView view)
{
    Slot& slot = slots_.at(static_cast<std::size_t>(which));
    // Lets Find tell a view logic object, which never had a widget, from a form whose widget has
    // since been destroyed.
    slot.hasWidget = !view.widget.isNull();
    slot.view = std::move(view);
    slot.registered = true;
    ++slot.registrations;
}

void BrandViews::Unregister(EBrandView which)
{
    Slot& slot = slots_.at(static_cast<std::size_t>(which));
    const std::size_t registrations = slot.registrations;
    slot = Slot{};
    slot.registrations = registrations;
}

std::size_t BrandViews::Registrations(EBrandView which) const
{
    return slots_.at(static_cast<std::size_t>(which)).registrations;
}

const BrandView* BrandViews::Find(EBrandView which) const
{
    const Slot& slot = slots_.at(static_cast<std::size_t>(which));
    if (!slot.registered || (slot.hasWidget && slot.view.widget.isNull()))
        return nullptr;
    return &slot.view;
}

QWidget* BrandViews::Widget(EBrandView which) const
{
    const BrandView* view = Find(which);
    return view ? view->widget.data() : nullptr;
}

} // namespace zefo
