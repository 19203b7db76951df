/*
 * Raises a flag when a generation-11 controller reports reserved status bits, and shows one
 * information box for it at the next refresh. SetVirtualZefo moves the single subscription to the
 * new controller, Process turns a raised flag into a box, and AsBrandView hands both to the brand
 * controller as callbacks.
 */
#include "GuiCustomDialogBox.h"

#include "DialogBox.h"
#include "KontrolerAplikacjiMarki.h"
#include "MessageBoxPresenter.h"
#include "Zefo_v11.h"

namespace {
constexpr std::uint8_t kInformation = 2;
} // namespace

TGuiCustomDialogBox::~TGuiCustomDialogBox() { Unsubscribe(); }

void TGuiCustomDialogBox::Unsubscribe()
{
    if (zefo_)
        zefo_->ReservedFlagsEvent.Remove(this, &TGuiCustomDialogBox::OnReservedFlags);
}

void TGuiCustomDialogBox::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    Unsubscribe();
    zefo_ = std::dynamic_pointer_cast<TZefo_v11>(zefo);
    if (zefo_)
        zefo_->ReservedFlagsEvent.Add(this, &TGuiCustomDialogBox::OnReservedFlags);
}

void TGuiCustomDialogBox::Process()
{
    if (messageFlag_ == 0)
        return;
    // Cleared before the modal box opens: a report while it is open shows
    // at a later refresh.
    messageFlag_ = 0;
    if (DialogBox)
        DialogBox->Show(kInformation, _LANG(QStringLiteral("815")), zefo::mb::Ok);
}

zefo::BrandView TGuiCustomDialogBox::AsBrandView()
{
    zefo::BrandView view;
    // The callbacks capture this, so the view must not be called after the notice is destroyed.
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.process = [this] { Process(); };
    return view;
}
