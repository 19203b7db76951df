/*
 * Builds the modal firmware-update dialog from UpdateFormBody and hands its tables, buttons and
 * gauge to a TGuiAktualizacjaSter that the dialog owns. The button clicks and the dialog's show
 * and close are forwarded to that logic. AsBrandView and AsGuiBrandView expose the dialog to the
 * application as callback bundles: one for attaching, refreshing, language and settings, the other
 * for the attach and a run that opens the dialog.
 */
#include "FormAktualizacjaSter.h"

#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "IniFile.h"
#include "KontrolerAplikacjiMarki.h"

#include <QPushButton>
#include <QVBoxLayout>

const QString TFormAktualizacjaSter::kPasswordSection = QStringLiteral("ProgramOptions");
const QString TFormAktualizacjaSter::kPasswordKey = QStringLiteral("UpdateArchivePassword");

TFormAktualizacjaSter::TFormAktualizacjaSter(QWidget* parent)
    : QDialog(parent), gui_(std::make_unique<TGuiAktualizacjaSter>())
{
    zefo::controls::LeaveEnterToDefaultButton(*this);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    setObjectName(QStringLiteral("FormAktualizacjaSter"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // The public widget pointers are copied from the body after it is built, and the logic is
    // wired only after they are set.
    body_ = zefo::updates::UpdateFormBody::Build(*this, *layout);
    QMZefoGroupBox1 = body_.deviceGroup;
    DrawGrid1 = body_.deviceGrid;
    QMZefoGroupBox2 = body_.imageGroup;
    DrawGrid2 = body_.imageGrid;
    CGauge1 = body_.gauge;
    ButtonWczytajAkt = body_.loadButton;
    ButtonAktualizuj = body_.updateButton;

    gui_->SetForm(this);
    gui_->SetGrids(DrawGrid1, DrawGrid2);
    gui_->SetButtons(ButtonAktualizuj, ButtonWczytajAkt);
    gui_->SetProgressGauge(CGauge1);
    connect(ButtonAktualizuj, &QPushButton::clicked, this, [this] { gui_->OnUpdateClick(); });
    connect(ButtonWczytajAkt, &QPushButton::clicked, this, [this] { gui_->OnLoadClick(); });
    // Fills the texts right away, so the dialog shows captions before any controller is attached.
    Retranslate();
}

TFormAktualizacjaSter::~TFormAktualizacjaSter() = default;

void TFormAktualizacjaSter::Retranslate() { body_.Translate(*this); }

void TFormAktualizacjaSter::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& zefo)
{
    // Translates again on every attach, so the captions follow the current language.
    Retranslate();
    gui_->SetVirtualZefo(zefo);
}

void TFormAktualizacjaSter::showEvent(QShowEvent* event)
{
    // The base show runs first, so the logic acts on a dialog that is already visible.
    QDialog::showEvent(event);
    gui_->OnFormShow();
}

void TFormAktualizacjaSter::done(int result)
{
    // The logic is told of the close before QDialog::done hides the dialog and ends exec.
    gui_->OnFormClose();
    QDialog::done(result);
}

zefo::BrandView TFormAktualizacjaSter::AsBrandView()
{
    zefo::BrandView view;
    view.widget = this;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.process = [this] { Process(); };
    view.setLanguageFile = [this](const QString&) { Retranslate(); };
    view.loadSettings = [this](zefo::IniFile& ini) {
        // A missing key gives an empty password.
        gui_->SetArchivePassword(ini.ReadString(kPasswordSection, kPasswordKey, QString()));
    };
    return view;
}

zefo::BrandView TFormAktualizacjaSter::AsGuiBrandView()
{
    zefo::BrandView view;
    view.setVirtualZefo = [this](const std::shared_ptr<TAVirtualZefo>& zefo) { SetVirtualZefo(zefo); };
    view.run = [this] { gui_->ShowUpdateForm(); };
    return view;
}
