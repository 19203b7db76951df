#include "KontrolerAplikacjiMarkiQuorvantel.h"

#include <QLabel>

using zefo::EBrandView;

QString TKontrolerAplikacjiMarkiQuorvantel::GetSettingsSubfolder()
{
    return QStringLiteral("/Quorvantel/");
}

void TKontrolerAplikacjiMarkiQuorvantel::Initialize()
{
    TKontrolerAplikacjiMarkiOgolny::Initialize();
    if (const zefo::BrandView* parameters = Views().Find(EBrandView::GuiFrameParametry); parameters && parameters->run)
        parameters->run();
    SetShowHint(false);
}

void TKontrolerAplikacjiMarkiQuorvantel::AfterViewsAttached(const ViewFilter& wanted)
{
    if (wanted && !wanted(EBrandView::FrameTabParametry))
        return;
    // The frame has just set the caption from its text id, so the mark is added once.
    if (auto* label = Views().Control<QLabel>(EBrandView::FrameTabParametry, "LabelWylaczajElektrozawor"))
        label->setText(label->text() + QStringLiteral(" (TAP)"));
}

QString TKontrolerAplikacjiMarkiQuorvantel::GetDefaultLanguageFile()
{
    return GetProgramFolder() + QStringLiteral("Lang/Russian.lng");
}

void TKontrolerAplikacjiMarkiQuorvantel::ApplyFontCharset()
{
    TKontrolerAplikacjiMarkiOgolny::ApplyFontCharset();
    constexpr int kRussianCharset = 204;
    if (QWidget* label = Views().Control<QWidget>(EBrandView::FormAboutBox, "Label3"))
        label->setProperty(TVCLControlsChanger::FontCharsetProperty, kRussianCharset);
}

QString TKontrolerAplikacjiMarkiQuorvantel::GetProductName()
{
    return QStringLiteral("Quorvantel Nolar");
}

// The windows the main window owns are its children here, and a disabled
// widget disables its children: the box that locks the main window would lock
// itself. They are windows of their own and stay usable; one that was
// switched off on its own account stays off.
void TKontrolerAplikacjiMarkiQuorvantel::SetMainWindowEnabled(bool enabled)
{
    QWidget* const main = Views().Widget(EBrandView::FormMain);
    if (!main)
        return;
    main->setEnabled(enabled);
    if (enabled)
        return;
    for (QWidget* owned : main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled))
            owned->setEnabled(true);
    }
}
