/*
 * Builds the program options dialog: a read-only key field, a map group with three option check
 * boxes and a look list, and an OK bar. The controls go to a TGuiOpcjeProgramu that the form
 * shares with the program-wide GuiOpcjeProgramu pointer. SetVirtualZefo binds that logic to a
 * controller and sets the group titles, and Process forwards to the logic.
 */
#include "FormOpcjeProgramu.h"

#include "DialogEnterKey.h"
#include "OpeningFocus.h"
#include "FixedBorder.h"
#include "FrameView.h"
#include "GuiOpcjeProgramu.h"
#include "KontrolerAplikacjiMarki.h"
#include "ReadOnlyItemView.h"
#include "WidgetNaming.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using zefo::views::Named;

QCheckBox* OptionBox(QWidget* parent, const char* name)
{
    auto* box = Named(new QCheckBox(parent), name);
    // Option boxes take no keyboard focus, so Tab passes over them.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TFormOpcjeProgramu::TFormOpcjeProgramu(QWidget* owner)
    : QDialog(owner), gui_(std::make_shared<TGuiOpcjeProgramu>())
{
    setObjectName(QStringLiteral("FormOpcjeProgramu"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* column = new QVBoxLayout(this);

    GroupBox2 = Named(new QGroupBox(this), "GroupBox2");
    auto* keys = new QHBoxLayout(GroupBox2);
    QMZefoLabel1 = Named(new QLabel(GroupBox2), "QMZefoLabel1");
    EditKlawiszPrzelaczeniaGazBenzyna = Named(new QLineEdit(GroupBox2), "EditKlawiszPrzelaczeniaGazBenzyna");
    // The user cannot type into the key field; only code sets its text.
    EditKlawiszPrzelaczeniaGazBenzyna->setReadOnly(true);
    keys->addWidget(QMZefoLabel1);
    keys->addWidget(EditKlawiszPrzelaczeniaGazBenzyna, 1);
    column->addWidget(GroupBox2);

    GroupBoxMapa3D = Named(new QGroupBox(this), "GroupBoxMapa3D");
    auto* map = new QVBoxLayout(GroupBoxMapa3D);
    CheckBoxPozycjaNadKursoremMapy = OptionBox(GroupBoxMapa3D, "CheckBoxPozycjaNadKursoremMapy");
    CheckBoxPozycjaPodKursoremMyszki = OptionBox(GroupBoxMapa3D, "CheckBoxPozycjaPodKursoremMyszki");
    CheckBoxPokarzLegende = OptionBox(GroupBoxMapa3D, "CheckBoxPokarzLegende");
    CheckBoxPokarzLegende->setChecked(true);
    GroupBox1 = Named(new QGroupBox(GroupBoxMapa3D), "GroupBox1");
    auto* looks = new QVBoxLayout(GroupBox1);
    ListaSkorek = Named(new QListWidget(GroupBox1), "ListaSkorek");
    // The list always shows the chart's look: no Ctrl gesture takes it off.
    zefo::controls::MakeReadOnlyItemView(*ListaSkorek);
    looks->addWidget(ListaSkorek);
    for (QWidget* widget : {static_cast<QWidget*>(CheckBoxPozycjaNadKursoremMapy),
                            static_cast<QWidget*>(CheckBoxPozycjaPodKursoremMyszki),
                            static_cast<QWidget*>(CheckBoxPokarzLegende), static_cast<QWidget*>(GroupBox1)})
        map->addWidget(widget);
    column->addWidget(GroupBoxMapa3D);

    Panel1 = Named(new QFrame(this), "Panel1");
    auto* bar = new QHBoxLayout(Panel1);
    BitBtnOK = Named(new QPushButton(Panel1), "BitBtnOK");
    // OK becomes the default button before it is passed below as the target for Enter.
    BitBtnOK->setDefault(true);
    zefo::controls::LeaveEnterToDefaultButton(*this, BitBtnOK);
    zefo::controls::OpenWithTheKeysWhereNoKeyActs(*this);
    zefo::controls::KeepOpenOnEscape(*this);
    bar->addStretch();
    bar->addWidget(BitBtnOK);
    bar->addStretch();
    column->addWidget(Panel1);

    // Every control exists by now. They are passed in this order: the form, OK, the list, the
    // three boxes, then the key field.
    gui_->SetControls({this, BitBtnOK, ListaSkorek, CheckBoxPozycjaNadKursoremMapy, CheckBoxPozycjaPodKursoremMyszki,
                       CheckBoxPokarzLegende, EditKlawiszPrzelaczeniaGazBenzyna});
    // The logic is published program-wide only after SetControls, so anyone reading
    // GuiOpcjeProgramu finds it already bound to this form's controls.
    GuiOpcjeProgramu = gui_;
    zefo::GiveFixedBorder(*this);
}

// A newer form may have replaced the global pointer. In that case the pointer is left alone, and
// only this form's own reference, gui_, is dropped.
TFormOpcjeProgramu::~TFormOpcjeProgramu()
{
    // The logic keeps plain pointers to this form's controls.
    if (GuiOpcjeProgramu == gui_)
        GuiOpcjeProgramu.reset();
}

void TFormOpcjeProgramu::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    gui_->SetVirtualZefo(controller);
    // Titles are set here, after the controller is bound, rather than in the constructor; each key
    // is looked up through _LANG.
    GroupBox1->setTitle(_LANG(QStringLiteral("1660")));
    GroupBoxMapa3D->setTitle(_LANG(QStringLiteral("425_V1")));
    GroupBox2->setTitle(_LANG(QStringLiteral("1670")));
    QMZefoLabel1->setText(_LANG(QStringLiteral("1671")));
}

void TFormOpcjeProgramu::Process()
{
    gui_->Process();
}

zefo::BrandView TFormOpcjeProgramu::AsBrandView() { return zefo::views::AttachedView(this); }

zefo::BrandView TFormOpcjeProgramu::AsGuiBrandView() { return zefo::views::GuiSettingsView(this); }
