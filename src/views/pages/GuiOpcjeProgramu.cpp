/*
 * Connects the program options dialog's controls to the map chart's view changer and to the brand
 * application controller. LoadSettings reads the "ProgramOptions" section and applies each value,
 * and SaveSettings writes the controls' current state back. Handlers are connected only on the
 * first SetVirtualZefo, so SetControls must come before it. The switch-key edit gets an event
 * filter that turns key presses into virtual-key codes and records which side of each modifier is
 * held. OnSwitchKeyDown then shows the key as "name (code)" and passes the code to the brand
 * controller.
 */
#include "GuiOpcjeProgramu.h"

#include "3DViewChanger.h"
#include "FlagScope.h"
#include "GuiWykresMap.h"
#include "IniFile.h"
#include "KeysAct.h"
#include "KontrolerAplikacjiMarki.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <utility>

std::shared_ptr<TGuiOpcjeProgramu> GuiOpcjeProgramu;

namespace {

const QString kSection = QStringLiteral("ProgramOptions");
const QString kThemeId = QStringLiteral("ThemeId");
const QString kShowMapCursor = QStringLiteral("ShowMapCursor");
const QString kShowMouseCursor = QStringLiteral("ShowMouseCursor");
const QString kShowLegend = QStringLiteral("ShowLegend");
const QString kSwitchKeyText = QStringLiteral("GasPetrolSwitchKey_String");
// Uses the same "name (code)" form that OnSwitchKeyDown writes into the edit.
const QString kDefaultSwitchKeyText = QStringLiteral("` (192)");

// Text keys for _LANG, one per look; a key's index is both its list row and the number in the
// theme name that ApplyTheme loads.
constexpr std::array<const char*, TGuiOpcjeProgramu::LookCount> kLookTexts{"1661", "1662", "1663", "1664", "1665"};

// KeyName checks these first, so the left and right side of a modifier each get their own name.
constexpr std::array<std::pair<std::uint16_t, const char*>, 6> kModifierNames{{
    {zefo::kVkLeftShift, "Shift"},
    {zefo::kVkRightShift, "Right Shift"},
    {zefo::kVkLeftControl, "Ctrl"},
    {zefo::kVkRightControl, "Right Ctrl"},
    {zefo::kVkLeftAlt, "Alt"},
    {zefo::kVkRightAlt, "Right Alt"},
}};

// Takes every key the switch-key edit receives, so none reaches a shortcut or
// the dialog's own keys, but for those the dialog takes first: Tab still moves
// the focus on, and Enter presses the dialog's default button without
// becoming the switch key.
class SwitchKeyFilter : public QObject {
public:
    explicit SwitchKeyFilter(TGuiOpcjeProgramu& gui, zefo::HeldModifierSides& sides) : gui_(gui), sides_(sides) {}

protected:
    // Returning false lets an event go on to the edit and the dialog; returning true stops it
    // there.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return false;
        default:
            break;
        }
        // The code is also worked out for ShortcutOverride, where it goes unused.
        const std::uint16_t code = zefo::VirtualKeyFromKeyPress(key->key(), key->modifiers(), key->nativeVirtualKey());
        switch (type) {
        case QEvent::ShortcutOverride:
            // Accepting the override keeps the key from firing a shortcut, and Qt then delivers it
            // to the edit as a KeyPress.
            event->accept();
            return true;
        case QEvent::KeyPress:
            // The side is recorded before OnSwitchKeyDown, so the override there already sees the
            // key just pressed.
            sides_.Press(code);
            gui_.OnSwitchKeyDown(code, key->modifiers());
            return true;
        default:
            // Releases are recorded so that a modifier let go no longer counts as held on a later
            // press.
            sides_.Release(code);
            return true;
        }
    }

private:
    TGuiOpcjeProgramu& gui_;
    zefo::HeldModifierSides& sides_;
};

T3DViewChanger* ProgramMapViewChanger()
{
    // Null while no map chart exists, and then every Apply method does nothing.
    return GuiWykresMap ? GuiWykresMap->viewChanger.get() : nullptr;
}

} // namespace

// The default looks the chart up on each call, so a chart created after this object is still
// found.
TGuiOpcjeProgramu::TGuiOpcjeProgramu() : MapViewChanger(ProgramMapViewChanger) {}

// The edit forgets a filter that is destroyed.
TGuiOpcjeProgramu::~TGuiOpcjeProgramu() = default;

void TGuiOpcjeProgramu::SetControls(const Controls& controls)
{
    controls_ = controls;
    FillLooks();
}

void TGuiOpcjeProgramu::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // Connecting again on later attaches would run each handler several times per click.
    if (!handlersBound_) {
        BindHandlers();
        handlersBound_ = true;
    }
    TranslateTexts();
    controller_ = controller;
}

void TGuiOpcjeProgramu::BindHandlers()
{
    // Each connection uses its control as the context object, so it ends when that control is
    // destroyed.
    QObject::connect(controls_.ok, &QPushButton::clicked, controls_.ok, [this] { OnOkClick(); });
    QObject::connect(controls_.looks, &QListWidget::currentRowChanged, controls_.looks, [this] {
        // FillLooks and LoadSettings move the row themselves and must not load a theme partway
        // through.
        if (!fillingLooks_)
            ApplyTheme();
    });
    QObject::connect(controls_.mapCursor, &QCheckBox::clicked, controls_.mapCursor, [this] { ApplyShowMapCursor(); });
    QObject::connect(controls_.mouseCursor, &QCheckBox::clicked, controls_.mouseCursor,
                     [this] { ApplyShowMouseCursor(); });
    QObject::connect(controls_.legend, &QCheckBox::clicked, controls_.legend, [this] { ApplyShowLegend(); });
    // The filter is owned here and refers back to this object and to heldSides_.
    switchKeyFilter_ = std::make_unique<SwitchKeyFilter>(*this, heldSides_);
    controls_.switchKey->installEventFilter(switchKeyFilter_.get());
    // A key moves the look list to another look and becomes the switch key
    // in the edit: the dialog opens with the keys on neither.
    zefo::controls::MarkKeysAct(*controls_.looks);
    zefo::controls::MarkKeysAct(*controls_.switchKey);
}

void TGuiOpcjeProgramu::TranslateTexts()
{
    QString caption = _LANG(QStringLiteral("7"));
    // Only the first '&' is removed: "&Options" becomes "Options".
    const qsizetype mark = caption.indexOf(QLatin1Char('&'));
    if (mark >= 0)
        caption.remove(mark, 1);
    controls_.form->setWindowTitle(caption);
    controls_.ok->setText(_LANG(QStringLiteral("1303")));
    controls_.mapCursor->setText(_LANG(QStringLiteral("1650")));
    controls_.mouseCursor->setText(_LANG(QStringLiteral("1651")));
    controls_.legend->setText(_LANG(QStringLiteral("1652")));
    FillLooks();
}

void TGuiOpcjeProgramu::FillLooks()
{
    const zefo::FlagScope filling(fillingLooks_);
    // clear() drops the selection, so the row is saved first and restored after the refill; -1
    // stays as no selection.
    const int selected = controls_.looks->currentRow();
    controls_.looks->clear();
    for (const char* key : kLookTexts)
        controls_.looks->addItem(_LANG(QString::fromLatin1(key)));
    controls_.looks->setCurrentRow(selected);
}

void TGuiOpcjeProgramu::LoadSettings(zefo::IniFile& ini)
{
    {
        const zefo::FlagScope filling(fillingLooks_);
        const int look = ini.ReadInteger(kSection, kThemeId, 0);
        // An out-of-range value such as 7 or -2 leaves no look selected, and ApplyTheme then loads
        // nothing.
        controls_.looks->setCurrentRow(look >= 0 && look < LookCount ? look : -1);
    }
    ApplyTheme();
    controls_.mapCursor->setChecked(ini.ReadBool(kSection, kShowMapCursor, false));
    ApplyShowMapCursor();
    controls_.mouseCursor->setChecked(ini.ReadBool(kSection, kShowMouseCursor, true));
    ApplyShowMouseCursor();
    controls_.legend->setChecked(ini.ReadBool(kSection, kShowLegend, true));
    ApplyShowLegend();
    controls_.switchKey->setText(ini.ReadString(kSection, kSwitchKeyText, kDefaultSwitchKeyText));
}

void TGuiOpcjeProgramu::SaveSettings(zefo::IniFile& ini) const
{
    // Writes -1 when no look is selected, which LoadSettings reads back as no selection.
    ini.WriteInteger(kSection, kThemeId, controls_.looks->currentRow());
    ini.WriteBool(kSection, kShowMapCursor, controls_.mapCursor->isChecked());
    ini.WriteBool(kSection, kShowMouseCursor, controls_.mouseCursor->isChecked());
    ini.WriteBool(kSection, kShowLegend, controls_.legend->isChecked());
    ini.WriteString(kSection, kSwitchKeyText, controls_.switchKey->text());
}

void TGuiOpcjeProgramu::OnOkClick()
{
    controls_.form->close();
}

void TGuiOpcjeProgramu::ApplyTheme()
{
    const int look = controls_.looks->currentRow();
    // Row 2, for example, loads "THEME_2".
    if (look < 0 || look >= LookCount)
        return;
    if (T3DViewChanger* changer = MapViewChanger())
        changer->LoadTheme(QStringLiteral("THEME_%1").arg(look));
}

void TGuiOpcjeProgramu::ApplyShowMapCursor()
{
    if (T3DViewChanger* changer = MapViewChanger())
        changer->SetShowMapCursor(controls_.mapCursor->isChecked());
}

void TGuiOpcjeProgramu::ApplyShowMouseCursor()
{
    if (T3DViewChanger* changer = MapViewChanger())
        changer->SetShowMouseCursor(controls_.mouseCursor->isChecked());
}

void TGuiOpcjeProgramu::ApplyShowLegend()
{
    if (T3DViewChanger* changer = MapViewChanger())
        changer->SetShowLegend(controls_.legend->isChecked());
}

void TGuiOpcjeProgramu::OnSwitchKeyDown(std::uint16_t virtualKey, Qt::KeyboardModifiers held)
{
    const std::uint16_t key = heldSides_.Override(virtualKey, held);
    // A code of 0 would match every key the program has no code for.
    if (key == 0)
        return;
    // A Qt key without a name gives an empty name, so the edit shows only " (code)".
    controls_.switchKey->setText(QStringLiteral("%1 (%2)").arg(KeyName(key)).arg(key));
    // The key is only shown when no brand controller exists.
    if (KontrolerAplikacjiMarki)
        KontrolerAplikacjiMarki->SetGasPetrolSwitchKey(key);
}

QString TGuiOpcjeProgramu::KeyName(std::uint16_t virtualKey)
{
    for (const auto& [code, name] : kModifierNames)
        if (code == virtualKey)
            return QString::fromLatin1(name);
    const Qt::Key key = zefo::QtKeyFromVirtualKey(virtualKey);
    // Keys Qt cannot map are given an empty name rather than a placeholder.
    return key == Qt::Key_unknown ? QString() : QKeySequence(key).toString(QKeySequence::PortableText);
}
