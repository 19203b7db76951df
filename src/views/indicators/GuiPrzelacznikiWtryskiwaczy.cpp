/*
 * Drives the injector rows of the indicator column from three controller parameters and the
 * oscilloscope's playback events. SetVirtualZefo fetches the heater, pressure-release and
 * cylinder-count parameters, subscribes to the oscilloscope and starts the blink timer. Process
 * then polls that timer and follows changes of the count. Each timer tick steps a three-state mode
 * that picks both the picture of every injector switch and the caption, boldness and colour of the
 * group box. Subscription is made only in SetVirtualZefo, so the oscilloscope must be set before
 * it for playback to hide the rows.
 */
#include "GuiPrzelacznikiWtryskiwaczy.h"

#include "FrameOscyloskop.h"
#include "GuiOscyloskop.h"
#include "ImprovedVCLTimer.h"
#include "InjectorPictures.h"
#include "QMZefoGroupBox.h"
#include "QMZefoImageSwitch.h"
#include "QMZefoPanel.h"
#include "VirtualZefoInterfaces.h"

#include <QApplication>

namespace {

constexpr unsigned kHeaterWorking = 225;
constexpr unsigned kPressureRelease = 1340;
constexpr unsigned kCylinderCount = 102;

// Caption key, boldness and colour for one mode; LookOf indexes its table by the mode's number.
struct ModeLook {
    const char* captionKey;
    bool bold;
    QColor colour; // invalid: the system's text colour
};

const ModeLook& LookOf(TGuiPrzelacznikiWtryskiwaczy::EMode mode)
{
    static const std::array<ModeLook, 3> looks{{
        {"650", false, QColor()},
        {"651", true, QColor(255, 0, 0)},
        {"652", true, QColor(0, 0, 255)},
    }};
    // at() throws std::out_of_range for a mode outside 0 to 2 rather than reading past the table.
    return looks.at(static_cast<std::size_t>(mode));
}

} // namespace

// The pictures follow the EMode order (Active for Normal, Heated for Heater, PressureRelease for
// PressureRelease), so ApplyMode can index them by the mode.
TGuiPrzelacznikiWtryskiwaczy::TGuiPrzelacznikiWtryskiwaczy()
    : blinkTimer_(std::make_unique<TImprovedVCLTimer>()),
      activePictures_{zefo::InjectorPicture(zefo::EInjectorPicture::Active),
                      zefo::InjectorPicture(zefo::EInjectorPicture::Heated),
                      zefo::InjectorPicture(zefo::EInjectorPicture::PressureRelease)}
{
    // The timer stays off until SetVirtualZefo has fetched the parameters that the ticks read.
    blinkTimer_->SetEnabled(false);
    blinkTimer_->SetInterval(kBlinkMs);
    blinkTimer_->OnTimer = [this] { OnBlinkTimer(); };
}

// Removes the playback handlers so the oscilloscope calls nothing on a destroyed object; a
// destroyed oscilloscope leaves the QPointer null and nothing to remove.
TGuiPrzelacznikiWtryskiwaczy::~TGuiPrzelacznikiWtryskiwaczy() { Unsubscribe(); }

void TGuiPrzelacznikiWtryskiwaczy::SetOscilloscope(TFrameOscyloskop* oscilloscope)
{
    // Handlers leave the old oscilloscope before the pointer is replaced; the new one is
    // subscribed only by the next SetVirtualZefo.
    Unsubscribe();
    oscilloscope_ = oscilloscope;
}

void TGuiPrzelacznikiWtryskiwaczy::Subscribe()
{
    if (!oscilloscope_)
        return;
    oscilloscope_->Gui().OnPlaybackStarted.Add(this, &TGuiPrzelacznikiWtryskiwaczy::OnPlaybackStarted);
    oscilloscope_->Gui().OnPlaybackEnded.Add(this, &TGuiPrzelacznikiWtryskiwaczy::OnPlaybackEnded);
}

void TGuiPrzelacznikiWtryskiwaczy::Unsubscribe()
{
    if (!oscilloscope_)
        return;
    oscilloscope_->Gui().OnPlaybackStarted.Remove(this, &TGuiPrzelacznikiWtryskiwaczy::OnPlaybackStarted);
    oscilloscope_->Gui().OnPlaybackEnded.Remove(this, &TGuiPrzelacznikiWtryskiwaczy::OnPlaybackEnded);
}

void TGuiPrzelacznikiWtryskiwaczy::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    controller_ = controller;
    // Cleared first so that with a null controller every handle is null and every reader treats it
    // as absent.
    heater_ = pressureRelease_ = cylinders_ = nullptr;
    if (controller_) {
        controller_->GetScalarParam(kHeaterWorking, heater_);
        controller_->GetScalarParam(kCylinderCount, cylinders_);
        controller_->GetScalarParam(kPressureRelease, pressureRelease_);
    }
    Subscribe();
    // Visibility and look are applied at once rather than waiting for the first change or tick.
    UpdateCylinderVisibility();
    blinkTimer_->SetEnabled(true);
    ApplyMode();
}

void TGuiPrzelacznikiWtryskiwaczy::Process()
{
    blinkTimer_->Poll();
    if (cylinders_ != nullptr && cylinders_->IsChanged())
        UpdateCylinderVisibility();
}

void TGuiPrzelacznikiWtryskiwaczy::OnPlaybackStarted()
{
    playback_ = true;
    UpdateCylinderVisibility();
}

void TGuiPrzelacznikiWtryskiwaczy::OnPlaybackEnded()
{
    playback_ = false;
    UpdateCylinderVisibility();
}

void TGuiPrzelacznikiWtryskiwaczy::UpdateCylinderVisibility()
{
    // The count stays 0 during playback or without the parameter, which hides every row; a count
    // of 4 shows rows 1 to 4 and hides 5 to 8.
    double count = 0.0;
    if (!playback_ && cylinders_ != nullptr)
        count = cylinders_->GetValueAt(0);
    for (int cylinder = 1; cylinder <= kCylinders; ++cylinder)
        if (const auto& row = QMZefoPanelWtr[static_cast<std::size_t>(cylinder - 1)])
            row->setVisible(count >= cylinder);
}

bool TGuiPrzelacznikiWtryskiwaczy::IsActive(const TAVirtualZefoScalarParam* handle)
{
    // Only a value of exactly 1 counts as active; a missing parameter never does.
    return handle != nullptr && handle->GetValue() == 1.0;
}

void TGuiPrzelacznikiWtryskiwaczy::OnBlinkTimer()
{
    // Each tick moves one step. With only the heater on, the mode alternates Normal, Heater,
    // Normal, so the look blinks red every 700 ms. With both on, it cycles Normal, Heater,
    // PressureRelease, Normal. With neither on, it stays Normal.
    switch (mode_) {
    case EMode::Normal:
        if (IsActive(heater_))
            SetMode(EMode::Heater);
        else if (IsActive(pressureRelease_))
            SetMode(EMode::PressureRelease);
        break;
    case EMode::Heater:
        SetMode(IsActive(pressureRelease_) ? EMode::PressureRelease : EMode::Normal);
        break;
    case EMode::PressureRelease:
        SetMode(EMode::Normal);
        break;
    }
}

void TGuiPrzelacznikiWtryskiwaczy::SetMode(EMode mode)
{
    mode_ = mode;
    ApplyMode();
}

void TGuiPrzelacznikiWtryskiwaczy::ApplyMode()
{
    const QPixmap& picture = activePictures_.at(static_cast<std::size_t>(mode_));
    for (const auto& image : QMZefoImageSwitchWtr)
        if (image)
            image->SetValue1Picture(picture);
    if (!GroupBoxAktyWtr)
        return;
    const ModeLook& look = LookOf(mode_);
    GroupBoxAktyWtr->SetCaptionTranslate(QString::fromLatin1(look.captionKey));
    QFont font = GroupBoxAktyWtr->font();
    font.setBold(look.bold);
    GroupBoxAktyWtr->setFont(font);
    QPalette palette = GroupBoxAktyWtr->palette();
    // Normal's invalid colour puts back the application palette's text colour for this widget,
    // undoing an earlier red or blue.
    palette.setColor(QPalette::WindowText,
                     look.colour.isValid() ? look.colour
                                           : QApplication::palette(GroupBoxAktyWtr).color(QPalette::WindowText));
    GroupBoxAktyWtr->setPalette(palette);
}
