/*
 * Shows the car's state on one coloured, translated panel driven by two scalar parameters of the
 * controller: ignition and gas valve. SetVirtualZefo looks both parameters up, initializes the
 * source and runs one pass at once. Process redraws only when both parameters exist and at least
 * one reports a change, and ShowState sets the translated caption and the background colour
 * together.
 */
#include "FrameStanSamochoduPanel.h"

#include "FrameSetUp.h"
#include "FrameView.h"
#include "GenerationNumbers.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoLangTranslator.h"
#include "VirtualZefoInterfaces.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using zefo::gen::kIgnition;
using zefo::gen::kGasValveOpen;
// Background colours passed to ShowState, which converts them with ToQColor.
constexpr zefo::TColor kGrey = 0x808080;
constexpr zefo::TColor kBlue = 0xFF0000;
constexpr zefo::TColor kGreen = 0x8000;

} // namespace

TFrameStanSamochoduPanel::TFrameStanSamochoduPanel(QWidget* owner) : QWidget(owner)
{
    zefo::views::SetUpFrame(*this, "FrameStanSamochoduPanel", LangTranslator, QMVirtualZefoSource1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QFont font = Panel1->font();
    font.setPixelSize(13);
    Panel1->setFont(font);
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    Panel1->setPalette(palette);
    layout->addWidget(Panel1);
}

TFrameStanSamochoduPanel::~TFrameStanSamochoduPanel() = default;

void TFrameStanSamochoduPanel::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    controller_ = controller;
    // Cleared first, so a null controller leaves both pointers null and Process returns early
    // instead of using the previous controller's parameters.
    ignition_ = gasValve_ = nullptr;
    if (controller_) {
        controller_->GetScalarParam(kIgnition, ignition_);
        controller_->GetScalarParam(kGasValveOpen, gasValve_);
    }
    QMVirtualZefoSource1->Initialize();
    // Runs one pass at once; the panel redraws only if a parameter already reports a change.
    Process();
}

void TFrameStanSamochoduPanel::Process()
{
    QMVirtualZefoSource1->Process();
    // Nothing is redrawn while either parameter is missing or while neither reports a change.
    if (ignition_ == nullptr || gasValve_ == nullptr || (!ignition_->IsChanged() && !gasValve_->IsChanged()))
        return;
    const double ignition = ignition_->GetValue();
    const double valve = gasValve_->GetValue();
    // Only exact values choose a state. For example, ignition 1 with valve 0 shows "720_2" on
    // blue, and ignition 1 with valve 1 shows "720_3" on green. Any other pair, such as ignition
    // 2, leaves the previous text and colour in place.
    if (ignition == 0.0)
        ShowState("720_1", kGrey);
    else if (ignition == 1.0 && valve == 0.0)
        ShowState("720_2", kBlue);
    else if (ignition == 1.0 && valve == 1.0)
        ShowState("720_3", kGreen);
}

void TFrameStanSamochoduPanel::ShowState(const char* captionKey, zefo::TColor background)
{
    // The caption is translated at each change, so it uses the language active when the state last
    // changed.
    Panel1->setText(LangTranslator->Translate(QString::fromLatin1(captionKey)));
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, zefo::ToQColor(background));
    Panel1->setPalette(palette);
}

namespace zefo {

// The host is not used. The frame yields one registration, under FrameStanSamochoduPanel.
BuiltFrame BuildFrameStanSamochoduPanel(const FrameHost&)
{
    auto frame = std::make_unique<TFrameStanSamochoduPanel>();
    BrandView view = views::FrameView(frame.get());
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameStanSamochoduPanel, std::move(view));
    return result;
}

} // namespace zefo
