/*
 * Builds the parameter frame: a tab control with three pages, each a scrolling content area above
 * a bottom panel with read, save and factory-settings buttons. The constructor fills only the
 * first page. BuildOutOfSightPages builds the other two once and then drops the Builder, and that
 * missing Builder is what OutOfSightPagesBuilt reports. The Builder makes each row as a panel
 * carrying a hint, a caption, the bound control and an optional unit, and can hide the row when
 * the controller lacks a parameter. It also records rows, captions and combo boxes so that
 * FinishPages can even row heights and switch on wrapping. SetVirtualZefo gives Controls() and the
 * controller to TGuiFrameParametry, binds the source, shows rows by parameter and sets the tab
 * captions.
 */
#include "FrameTabParametry.h"

#include "FrameSetUp.h"
#include "FrameView.h"
#include "KontrolerAplikacjiMarki.h"
#include "LeftButtonOnly.h"
#include "PageControl.h"
#include "QMVirtualZefoSource.h"
#include "QMZefoBitBtn.h"
#include "QMZefoCheckBox.h"
#include "QMZefoComboBox_2wer.h"
#include "QMZefoGroupBox.h"
#include "QMZefoLabel.h"
#include "QMZefoLabelValue.h"
#include "QMZefoLangTranslator.h"
#include "QMZefoPanel.h"
#include "QMZefoRXSpinEdit.h"
#include "QMZefoRadioButton.h"
#include "VirtualZefoInterfaces.h"
#include "WheelWithFocus.h"
#include "WidgetNaming.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>


namespace {

// The acceleration track bar never shrinks below 150 pixels beside its two labels and its check
// box.
constexpr int kSliderMinimumWidth = 150;
constexpr int kTrackBarPageSize = 2;
// Tab height is set through a tab-bar style sheet and the tab font through a bold pixel size, both
// in the constructor.
constexpr int kTabHeight = 28;
constexpr int kTabFontPixels = 13;
// The starting value of Builder::rowHeight_. EvenRows only ever raises it, so no evened row is
// lower than 22 pixels.
constexpr int kDesignedRowHeight = 22;

// Tab text colours, applied by tab index: navy for the first tab, green for the second, black for
// the third.
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);
const QColor kBlack(0, 0, 0);

using zefo::views::Named;

// Installs a horizontal layout on the given widget, with 2-pixel side margins, no top or bottom
// margin and 4-pixel spacing.
QHBoxLayout* RowLayout(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    return layout;
}

// A numeric edit's row settings; what a row leaves out keeps the edit's own
// setting (an Integer value, a step of 1, no range, text that cannot be
// typed).
struct SpinRow {
    bool real = false;
    // Zero and negative values act as "not given": decimals below 0, a step of 0 or less and a
    // maximum of 0 or less are never passed to the edit, so no zero or negative maximum can be set
    // through a SpinRow.
    int decimals = -1;
    double step = 0.0;
    // The buttons and Page Up/Down step the parameter by its own step.
    bool stepFromParameter = false;
    double maximum = 0.0;
    bool typed = false;
};

// The two columns of a page share its width alike, so that the captions of
// one wrap only where both are short of room.
void ShareColumns(QGridLayout& grid)
{
    grid.setColumnStretch(0, 1);
    grid.setColumnStretch(1, 1);
}

} // namespace

// Makes the rows of the pages: a panel carrying the row's hint, its caption
// and the bound control, with an optional unit after it.
class TFrameTabParametry::Builder {
public:
    explicit Builder(TQMZefoLangTranslator* translator) : translator_(translator) {}

    // The caption gets stretch 1 and so takes all spare width, while the control and unit keep
    // their natural width. A null captionKey or unit leaves that part out, and hidesBy 0 never
    // hides the row.
    TQMZefoPanel* Row(QLayout* into, QWidget* parent, const char* name, const char* hintKey, const char* captionKey,
                      QWidget* control, const char* unit = nullptr, int hidesBy = 0)
    {
        TQMZefoPanel* row = Panel(into, parent, name, hintKey, hidesBy);
        QHBoxLayout* layout = RowLayout(row);
        if (captionKey)
            layout->addWidget(RowCaption(row, captionKey), 1);
        control->setParent(row);
        layout->addWidget(control);
        if (unit)
            layout->addWidget(Unit(row, unit));
        // Only rows made here are recorded; stacked rows are not, so EvenRows neither measures
        // them nor gives them the common height.
        rows_.push_back(row);
        return row;
    }

    // A row whose control is too wide to stand beside its caption in a
    // column of the smallest window: the caption stands above it. It is
    // two rows high and left out of the even rows.
    TQMZefoPanel* StackedRow(QLayout* into, QWidget* parent, const char* name, const char* hintKey,
                             const char* captionKey, QWidget* control)
    {
        TQMZefoPanel* row = Panel(into, parent, name, hintKey, 0);
        // A vertical layout, so the caption stands above the control instead of beside it.
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->setSpacing(2);
        layout->addWidget(RowCaption(row, captionKey));
        control->setParent(row);
        layout->addWidget(control);
        return row;
    }

    // Every row as high as the tallest on one line: a row with a check box
    // alone is not thinner than one with a combo box or an edit. Then the
    // captions of the rows may take a second line where the page is narrow,
    // as the smallest window shows the page's columns side by side.
    void EvenRows()
    {
        // Only rows added since the last call are measured, and measuredRows_ records how far
        // measuring has got. Because rowHeight_ never drops, every row, including those of pages
        // evened earlier, gets the largest height seen so far. Example: the first page's tallest
        // row is 26, so every row gets 26; a later page brings a 30-pixel row, so all rows,
        // including the first page's, get 30.
        for (std::size_t i = measuredRows_; i < rows_.size(); ++i)
            rowHeight_ = std::max(rowHeight_, rows_[i]->sizeHint().height());
        measuredRows_ = rows_.size();
        for (QWidget* row : rows_)
            row->setMinimumHeight(rowHeight_);
        // Wrapping is switched on only after the heights are measured, so the height taken is that
        // of one-line captions. The exchange empties the list, so each caption is switched only
        // once.
        for (QLabel* caption : std::exchange(unwrappedCaptions_, {}))
            caption->setWordWrap(true);
    }

    // A caption that shows a hint of its own.
    static void CaptionHint(QWidget* row, const char* key)
    {
        // Takes the row's first TQMZefoLabel child, which is the caption because Row creates it
        // before the control and unit. The row must have been made with a caption, since the
        // result is used without a null check.
        auto* caption = row->findChild<TQMZefoLabel*>();
        // The caption shows its own hint instead of the one its panel carries.
        caption->SetShowHint(true);
        caption->SetParentShowHint(false);
        caption->SetHintTranslate(QString::fromLatin1(key));
    }

    // Unlike RowCaption, this does not record the label, so its wrapping is left unchanged.
    TQMZefoLabel* Caption(QWidget* parent, const char* key)
    {
        auto* label = new TQMZefoLabel(parent);
        label->SetLangTranslator(translator_);
        label->SetCaptionTranslate(QString::fromLatin1(key));
        return label;
    }

    // A row's caption, on one line until the rows are evened.
    TQMZefoLabel* RowCaption(QWidget* parent, const char* key)
    {
        TQMZefoLabel* label = Caption(parent, key);
        unwrappedCaptions_.push_back(label);
        return label;
    }

    // "TemperatureUnit" and "PressureUnit" are keys, other units literal.
    QLabel* Unit(QWidget* parent, const char* unit)
    {
        // A unit that starts with '[' is shown literally in a plain QLabel; any other unit is a
        // translation key. Temperature-unit labels get numbered names in the order they are made.
        // The gas page's three rows become LabelCelcius1 to 3, and the advanced page's temperature
        // row becomes LabelCelcius4.
        const QString text = QString::fromLatin1(unit);
        if (text.startsWith(QLatin1Char('[')))
            return new QLabel(text, parent);
        TQMZefoLabel* label = Caption(parent, unit);
        if (text == QStringLiteral("TemperatureUnit"))
            label->setObjectName(QStringLiteral("LabelCelcius%1").arg(++celsiusLabels_));
        return label;
    }

    // The box is made without a parent, and Row reparents it. The Minimum horizontal policy keeps
    // it from going below its size hint. It is recorded for FitCombosToItems.
    TQMZefoComboBox_2wer* Combo(const char* name, int parameter, int dropDown = 8)
    {
        auto* box = Named(new TQMZefoComboBox_2wer, name);
        box->setMaxVisibleItems(dropDown);
        box->setSizePolicy(QSizePolicy::Minimum, box->sizePolicy().verticalPolicy());
        box->SetParameterNumber(parameter);
        combos_.push_back(box);
        return box;
    }

    // Items come and change with the controller and the language; from here
    // on each box made so far follows them and is never squeezed below its
    // widest one (the page scrolls instead). Until then a box sizes itself
    // to its items when it first shows: following them builds its drop-down
    // list at once, which the first page's boxes leave until after the
    // window's first paint.
    void FitCombosToItems()
    {
        // The exchange empties the list, so only boxes made since the last call are switched.
        // Since the Builder is destroyed after this is called, this covers every box of all three
        // pages.
        for (TQMZefoComboBox_2wer* box : std::exchange(combos_, {}))
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }

    TQMZefoCheckBox* Check(const char* name, int parameter)
    {
        auto* box = Named(new TQMZefoCheckBox, name);
        box->SetParameterNumber(parameter);
        return box;
    }

    // An edit as its row describes it.
    TQMZefoRXSpinEdit* Spin(const char* name, int parameter, const SpinRow& row = {})
    {
        // Made without a parent; Row reparents it. A parameter of 0 leaves the edit unbound, and
        // such edits reach the logic through Controls() instead.
        auto* edit = Named(new TQMZefoRXSpinEdit, name);
        edit->setMinimumWidth(70);
        if (row.real)
            edit->SetValueType(TQMZefoRXSpinEdit::EValueType::Float);
        if (row.decimals >= 0)
            edit->SetDecimal(row.decimals);
        if (row.step > 0.0)
            edit->SetIncrement(row.step);
        // Always set, so the SpinRow default of false is applied explicitly rather than left to
        // the edit.
        edit->SetIncrementByZefo(row.stepFromParameter);
        if (row.maximum > 0.0)
            edit->SetMaxValue(row.maximum);
        edit->SetEditorEnabled(row.typed);
        if (parameter > 0)
            edit->SetParameterNumber(parameter);
        return edit;
    }

    TQMZefoBitBtn* Button(QWidget* parent, const char* name, const char* captionKey, const char* hintKey = nullptr)
    {
        // The name may be empty here; FillPage renames its buttons right after this returns.
        auto* button = Named(new TQMZefoBitBtn(parent), name);
        button->SetLangTranslator(translator_);
        button->SetCaptionTranslate(QString::fromLatin1(captionKey));
        if (hintKey)
            button->SetHintTranslate(QString::fromLatin1(hintKey));
        // Every button made by this method is listed in Controls(), and its click is left to the
        // logic.
        button->SetSendCommandOnClick(false);
        return button;
    }

    TQMZefoGroupBox* Group(QWidget* parent, const char* name, const char* captionKey, int hidesBy = 0)
    {
        auto* group = Named(new TQMZefoGroupBox(parent), name);
        group->SetLangTranslator(translator_);
        group->SetCaptionTranslate(QString::fromLatin1(captionKey));
        // With hidesBy set, the whole group, with all of its rows, is hidden when the controller
        // lacks that parameter.
        if (hidesBy > 0) {
            group->SetParameterNumber(static_cast<std::uint32_t>(hidesBy));
            group->SetHideIfParamNotAvaible(true);
        }
        // A vertical layout with no spacing, so the group's rows stack directly on one another.
        auto* rows = new QVBoxLayout(group);
        rows->setContentsMargins(4, 2, 4, 2);
        rows->setSpacing(0);
        return group;
    }

private:
    // The panel of a row, carrying its hint; hidden with parameter `hidesBy`
    // where the controller lacks it.
    static TQMZefoPanel* Panel(QLayout* into, QWidget* parent, const char* name, const char* hintKey, int hidesBy)
    {
        auto* row = Named(new TQMZefoPanel(parent), name);
        if (hintKey)
            row->SetHintTranslate(QString::fromLatin1(hintKey));
        if (hidesBy > 0) {
            row->SetParameterNumber(hidesBy);
            row->SetHideIfParamNotAvaible(true);
        }
        // With a null layout the caller places the row itself, as the advanced page does with its
        // overlapping half-sequence rows.
        if (into)
            into->addWidget(row);
        return row;
    }

    TQMZefoLangTranslator* translator_;
    int celsiusLabels_ = 0;
    int rowHeight_ = kDesignedRowHeight;
    std::vector<QWidget*> rows_;
    // Counts how many entries of rows_ EvenRows has already measured.
    std::size_t measuredRows_ = 0;
    // Captions still on one line; EvenRows switches each of them to wrapping and then clears this
    // list.
    std::vector<QLabel*> unwrappedCaptions_;
    // Boxes not yet switched to AdjustToContents.
    std::vector<TQMZefoComboBox_2wer*> combos_;
};

TFrameTabParametry::TFrameTabParametry(QWidget* owner, EPages build)
    : QWidget(owner), gui_(std::make_unique<TGuiFrameParametry>())
{
    // Comes first because the Builder and every control below take LangTranslator and
    // QMVirtualZefoSource1, which are passed to this call.
    zefo::views::SetUpFrame(*this, "FrameTabParametry", LangTranslator, QMVirtualZefoSource1);
    // The Builder lives until BuildOutOfSightPages resets it, and every Build and Fill method
    // dereferences it, so none may run after that.
    builder_ = std::make_unique<Builder>(LangTranslator);
    setMinimumSize(kDesignWidth, kDesignHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Named(new TPageControl(this), "PageControl1");
    QFont tabFont = PageControl1->font();
    tabFont.setBold(true);
    tabFont.setPixelSize(kTabFontPixels);
    PageControl1->tabBar()->setFont(tabFont);
    // On the tab bar alone: a style sheet on the page control would style
    // every control of the pages through the style-sheet engine, which makes
    // building them several times slower.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }").arg(kTabHeight));
    outer->addWidget(PageControl1);

    // All three tabs are added now, even the two still empty, so the tab bar, the colours below
    // and SetPageCaptions cover three tabs from the start.
    TabParametrySamochodu = AddPage("TabParametrySamochodu");
    TabUstSterownikaGazu = AddPage("TabUstSterownikaGazu");
    TabZaawansowane = AddPage("TabZaawansowane");
    // Page index 0 gives the bottom panel PanelDolny_1 and buttons ending in _1.
    BuildCarPage(FillPage(TabParametrySamochodu, "PanelDolny_1", 0));
    // Only the first page is finished now; finishing later pages evens them together with this
    // one.
    FinishPages({TabParametrySamochodu});
    // PageControl1 holds exactly the three tabs added above, matching the three colours and the
    // three caption keys in SetPageCaptions.
    const QColor colours[] = {kNavy, kGreen, kBlack};
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->tabBar()->setTabTextColor(i, colours[i]);
    // EPages::All builds everything at once; BuildFrameTabParametry passes InSightFirst and leaves
    // the other pages to its outOfSight callback.
    if (build == EPages::All)
        BuildOutOfSightPages();
}

QWidget* TFrameTabParametry::AddPage(const char* name)
{
    // The tab starts with an empty title; SetPageCaptions fills it once the controller is set.
    auto* tab = Named(new QWidget(PageControl1), name);
    PageControl1->addTab(tab, QString());
    return tab;
}

// One page: its content, then the bottom panel with the three buttons.
QWidget* TFrameTabParametry::FillPage(QWidget* tab, const char* panelName, int n)
{
    // n indexes the three button arrays (0 to 2), and n+1 is the suffix of their object names. The
    // returned content widget is what the Build methods fill.
    Builder& b = *builder_;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(4, 4, 4, 4);
    // A small window scrolls the page rather than squeezing its rows.
    auto* scroll = new QScrollArea(tab);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    // The scroll area has stretch 1, so the bottom panel keeps its natural height at the foot of
    // the tab.
    column->addWidget(scroll, 1);
    auto* bottom = Named(new QWidget(tab), panelName);
    auto* buttons = new QHBoxLayout(bottom);
    const QString suffix = QString::number(n + 1);
    ButtonOdczytUstawien[n] = b.Button(bottom, "", "90", "90_H");
    ButtonOdczytUstawien[n]->setObjectName(QStringLiteral("ButtonOdczytUstawien_") + suffix);
    ButtonZapisUstawien[n] = b.Button(bottom, "", "91", "91_H");
    ButtonZapisUstawien[n]->setObjectName(QStringLiteral("ButtonZapisUstawien_") + suffix);
    ButtonUstawieniaFabryczne[n] = b.Button(bottom, "", "92", "92_H");
    ButtonUstawieniaFabryczne[n]->setObjectName(QStringLiteral("ButtonUstawieniaFabryczne_") + suffix);
    buttons->addWidget(ButtonOdczytUstawien[n]);
    buttons->addWidget(ButtonZapisUstawien[n]);
    // Read and save sit on the left and factory settings on the far right, with the stretch
    // between them.
    buttons->addStretch(1);
    buttons->addWidget(ButtonUstawieniaFabryczne[n]);
    column->addWidget(bottom);
    return content;
}

// Every row as high as the tallest of all built so far; the bound controls of
// the pages just built take the frame's translator and source.
void TFrameTabParametry::FinishPages(std::initializer_list<QWidget*> built)
{
    // Rows are evened before the controls are bound, across every page built so far.
    builder_->EvenRows();
    for (QWidget* page : built)
        for (QObject* child : page->findChildren<QObject*>())
            if (auto* control = dynamic_cast<TQMZefoBoundControl*>(child); control && !control->GetLang())
                control->SetLangTranslator(LangTranslator);
    for (QWidget* page : built)
        zefo::views::ServeControls(*page, *QMVirtualZefoSource1);
}

void TFrameTabParametry::BuildOutOfSightPages()
{
    // A missing Builder means this has already run, so a second call does nothing.
    if (!builder_ || OutOfSightPagesBuilt())
        return;
    BuildGasControllerPage(FillPage(TabUstSterownikaGazu, "PanelDolny_2", 1));
    BuildAdvancedPage(FillPage(TabZaawansowane, "Panel1", 2));
    FinishPages({TabUstSterownikaGazu, TabZaawansowane});
    // Runs once both pages exist, so every combo box of all three pages switches to
    // AdjustToContents in a single pass.
    builder_->FitCombosToItems();
    // Resetting the Builder is what marks the pages as built; from here on, no Build method may be
    // called.
    builder_.reset();
    // Needs ComboBoxRodzajWtr and LabelNieznanyWtrysk, which only the gas page creates, so it runs
    // last.
    NarrowInjectorTypeToItsName();
}

// The injector types' widest name takes most of a column: at the smallest
// window the box is as narrow as the name it shows, or the notice of an
// unknown type, allows, so that the captions of the other column keep their
// room. Where there is room it shows the widest name whole.
void TFrameTabParametry::NarrowInjectorTypeToItsName()
{
    // Measures the wider of the box's current text and the notice's text, then lets the style add
    // the frame and arrow of a combo box. Example: a 120-pixel name and a 90-pixel notice give a
    // content width of 120, which the style widens to the box's minimum width.
    const auto fit = [box = ComboBoxRodzajWtr, notice = LabelNieznanyWtrysk] {
        const QFontMetrics metrics = box->fontMetrics();
        const int text = std::max(metrics.horizontalAdvance(box->currentText()),
                                  notice->fontMetrics().horizontalAdvance(notice->text()));
        QStyleOptionComboBox option;
        option.initFrom(box);
        box->setMinimumWidth(
            box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), box).width());
    };
    // Refits on every change of the shown text; the box is the context object, so the connection
    // goes when the box does. The direct call fits the text shown right now.
    connect(ComboBoxRodzajWtr, &QComboBox::currentTextChanged, ComboBoxRodzajWtr, fit);
    fit();
}

bool TFrameTabParametry::OutOfSightPagesBuilt() const
{
    return !builder_;
}

// Car parameters: engine and petrol side.
void TFrameTabParametry::BuildCarPage(QWidget* content)
{
    Builder& b = *builder_;
    // The group has an empty caption key; the page's two row columns sit inside it.
    auto* group = b.Group(content, "QMZefoGroupBox1", "");
    auto* columns = new QHBoxLayout(content);
    columns->addWidget(group);
    auto* grid = new QHBoxLayout;
    // The columns are placed in the group's vertical layout, which Group created.
    group->layout()->addItem(grid);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The columns share the width alike, as those of the other pages do.
    grid->addLayout(left, 1);
    grid->addLayout(right, 1);
    b.Row(left, group, "PanelLiczbaCylindrow", "12_H", "12", b.Combo("ComboBoxLiczbaCylindrow", 102));
    PanelLiczbaCylNaCewke =
        b.Row(left, group, "PanelLiczbaCylNaCewke", "13_H", "13", b.Combo("ComboBoxLiczbaCylNaCewke", 101));
    // The panel gets no hint; CaptionHint puts the hint on the caption instead. The row hides when
    // parameter 1333 is missing.
    b.CaptionHint(
        b.Row(left, group, "QMZefoPanel19", nullptr, "22", b.Check("QMZefoCheckBox6", 1333), nullptr, 1333), "22_H");
    PanelLiczbaImpulsowNaObrot =
        b.Row(left, group, "PanelLiczbaImpulsowNaObrot", nullptr, "23",
              b.Spin("RXSpinEditLiczbaImpulsowNaObrot", 1334, {.decimals = 1, .maximum = 50}), nullptr, 1334);
    b.CaptionHint(PanelLiczbaImpulsowNaObrot, "23_H");
    // This row holds a combo box, a spin edit and a [V] unit. The edit and unit are added after
    // Row returns. LayOutByParameters shows the combo box by 171 and the edit and unit by 121,
    // each separately. The cast holds because Row installs a QHBoxLayout through RowLayout.
    ComboBoxSygnalObrotow = b.Combo("ComboBoxSygnalObrotow", 171);
    TQMZefoPanel* signal = b.Row(left, group, "QMZefoPanel44", "14_H", "14", ComboBoxSygnalObrotow);
    RXSpinEditSygnalObrotow =
        b.Spin("RXSpinEditSygnalObrotow", 121, {.real = true, .decimals = 1, .step = 0.1, .maximum = 50});
    RXSpinEditSygnalObrotow->setParent(signal);
    static_cast<QHBoxLayout*>(signal->layout())->addWidget(RXSpinEditSygnalObrotow);
    signalUnit_ = b.Unit(signal, "[V]");
    static_cast<QHBoxLayout*>(signal->layout())->addWidget(signalUnit_);
    b.Row(left, group, "PanelFiltrSilnika", "20_H", "20", b.Check("QMZefoCheckBox4", 715), nullptr, 715);
    // The stretch keeps the rows at the top of the column when the other column is taller.
    left->addStretch(1);
    b.Row(right, group, "QMZefoPanel3", "15_H", "15", b.Combo("QMZefoComboBox_2wer10", 173));
    b.CaptionHint(
        b.Row(right, group, "QMZefoPanel6", nullptr, "24", b.Check("QMZefoCheckBox5", 1326), nullptr, 1326), "24_H");
    b.Row(right, group, "QMZefoPanel4", "16_H", "16", b.Check("QMZefoCheckBox1", 177), nullptr, 177);
    ComboBoxLambdaType = b.Combo("ComboBoxLambdaType", 120);
    PanelTypLambdy = b.Row(right, group, "PanelTypLambdy", "17_H", "17", ComboBoxLambdaType, nullptr, 120);
    PanelTypWtrysku =
        b.Row(right, group, "PanelTypWtrysku", "18_H", "18", b.Combo("QMZefoComboBox_2wer5", 170), nullptr, 170);
    PanelTypSterWtrysku = b.Row(right, group, "PanelTypSterWtrysku", "19_H", "19",
                                b.Combo("QMZefoComboBox_2wer11", 223), nullptr, 223);
    right->addStretch(1);
}

// Gas controller settings.
void TFrameTabParametry::BuildGasControllerPage(QWidget* content)
{
    Builder& b = *builder_;
    // Two columns: switching to gas, switching to petrol and calibration on the left; fuel,
    // injector options, sensors and the gas-level button on the right.
    auto* grid = new QGridLayout(content);
    auto* toGas = b.Group(content, "GroupBoxPrzelaczenieNaGaz", "31");
    QLayout* g = toGas->layout();
    auto* naGazTemp = b.Spin("SpinEditNaGazTemp", 105, {.stepFromParameter = true});
    // Engine-speed edits step by 20; the edits marked stepFromParameter take their step from the
    // parameter itself.
    auto* naGazProg = b.Spin("SpinEditNaGazProg", 103, {.step = 20});
    auto* naGazCzas = b.Spin("SpinEditNaGazCzas", 109, {.real = true, .decimals = 1, .stepFromParameter = true});
    auto* naGazPrzelaczanie = b.Spin("SpinEditNaGazPrzelaczanie", 110, {.stepFromParameter = true});
    auto* cieplyStart = b.Check("CheckBoxNaGazCieplyStart", 1400);
    b.Row(g, toGas, "QMZefoPanel7", "32_H", "32", naGazTemp, "TemperatureUnit");
    b.Row(g, toGas, "QMZefoPanel8", "33_H", "33", naGazProg, "[rpm]");
    b.Row(g, toGas, "QMZefoPanel9", "34_H", "34", naGazCzas, "[s]");
    b.Row(g, toGas, "QMZefoPanel10", "35_H", "35", naGazPrzelaczanie, "[ms]");
    PanelCieplyStart = b.Row(g, toGas, "PanelCieplyStart", "36_H", "36", cieplyStart, nullptr, 1400);

    GroupBoxPrzelaczenieNaBenzyne = b.Group(content, "GroupBoxPrzelaczenieNaBenzyne", "40");
    QLayout* p = GroupBoxPrzelaczenieNaBenzyne->layout();
    auto* naBenzTemp = b.Spin("SpinEditNaBenzTemp", 118, {.stepFromParameter = true});
    auto* naBenzMin = b.Spin("SpinEditNaBenzMinObroty", 117, {.step = 20});
    auto* naBenzMax = b.Spin("SpinEditNaBenzMaxObroty", 104, {.decimals = 0, .step = 20});
    // A real value shown without decimals, the only edit on this page whose text can be typed.
    auto* naBenzLoad = b.Spin("SpinEditNaBenzObciazenie", 710,
                             {.real = true, .decimals = 0, .stepFromParameter = true, .typed = true});
    auto* przyPierwszym = b.Check("CheckBoxNaBenzPrzyPierwszym", 220);
    b.Row(p, GroupBoxPrzelaczenieNaBenzyne, "QMZefoPanel11", "41_H", "41", naBenzTemp, "TemperatureUnit");
    b.Row(p, GroupBoxPrzelaczenieNaBenzyne, "QMZefoPanel12", "42_H", "42", naBenzMin, "[rpm]");
    b.Row(p, GroupBoxPrzelaczenieNaBenzyne, "QMZefoPanel13", "43_H", "43", naBenzMax, "[rpm]");
    PanelMaxObciazenieNaGazie = b.Row(p, GroupBoxPrzelaczenieNaBenzyne, "PanelMaxObciazenieNaGazie", "46_H",
                                      "46", naBenzLoad, "[%]", 710);
    // Panel8's two rows go after the stretch, so they sit at the bottom of the group. They are
    // made with Row, so EvenRows still evens them.
    auto* panel8 = Named(new QWidget(GroupBoxPrzelaczenieNaBenzyne), "Panel8");
    auto* panel8Rows = new QVBoxLayout(panel8);
    panel8Rows->setContentsMargins(0, 0, 0, 0);
    b.Row(panel8Rows, panel8, "QMZefoPanel14", "44_H", "44",
          b.Spin("QMZefoRXSpinEdit8", 108, {.stepFromParameter = true}), "[ms]");
    b.Row(panel8Rows, panel8, "QMZefoPanel15", "45_H", "45", przyPierwszym);
    static_cast<QVBoxLayout*>(p)->addStretch(1);
    p->addWidget(panel8);
    // Ten controls, copied by index into the logic's switching array in Controls(). Their count
    // must match TFrameParametryControls::kSwitchingControls, which bounds that copy.
    SwitchingControls = {naGazTemp, naGazProg,  naGazCzas, naGazPrzelaczanie, cieplyStart,
                         naBenzTemp, naBenzMin, naBenzMax, naBenzLoad,        przyPierwszym};

    auto* calibration = b.Group(content, "QMZefoGroupBox5", "50");
    auto* gasTemperature = Named(new TQMZefoLabelValue, "LabelTempGazuKalibracja");
    gasTemperature->SetParameterNumber(182);
    // Whole numbers only, with no minus sign on zero.
    gasTemperature->SetFloatFormat(QStringLiteral("0;-0;0"));
    b.Row(calibration->layout(), calibration, "PanelTempGazuKalibracja", nullptr, "51", gasTemperature,
          "TemperatureUnit");
    // A group nested in calibration; both pressure rows go into it, not into calibration directly.
    auto* pressures = b.Group(calibration, "QMZefoGroupBox6", "52");
    calibration->layout()->addWidget(pressures);
    // One SpinRow shared by both pressure edits: real values stepped by the parameter.
    const SpinRow pressure {.real = true, .stepFromParameter = true};
    b.Row(pressures->layout(), pressures, "QMZefoPanel17", "53_H", "53",
          b.Spin("EditCisnienieRobocze", 106, pressure), "PressureUnit");
    b.Row(pressures->layout(), pressures, "QMZefoPanel18", "54_H", "54", b.Spin("QMZefoRXSpinEdit10", 107, pressure),
          "PressureUnit");

    auto* fuel = b.Group(content, "QMZefoGroupBox12", "60");
    // LPG writes 0 to the fuel parameter, CNG 1.
    const auto fuelChoice = [this, fuel](const char* name, const char* captionKey, int value) {
        auto* choice = Named(new TQMZefoRadioButton(fuel), name);
        choice->SetLangTranslator(LangTranslator);
        choice->SetCaptionTranslate(QString::fromLatin1(captionKey));
        choice->SetCheckedValue(value);
        // Each button writes the other's value when unchecked: the LPG button (0) writes 1, and
        // the CNG button (1) writes 0. Both are bound to parameter 221.
        choice->SetUnCheckedValue(1 - value);
        choice->SetParameterNumber(221);
        fuel->layout()->addWidget(choice);
    };
    fuelChoice("QMZefoRadioButton1", "60_V1", 0);
    fuelChoice("QMZefoRadioButton2", "60_V2", 1);

    PanelZOpcjamiWtr = Named(new QWidget(content), "PanelZOpcjamiWtr");
    auto* options = new QVBoxLayout(PanelZOpcjamiWtr);
    options->setContentsMargins(0, 0, 0, 0);
    // Sixteen items visible in the list, sorted, and carrying its own hint besides the row's.
    ComboBoxRodzajWtr = b.Combo("ComboBoxRodzajWtr", 112, 16);
    ComboBoxRodzajWtr->SetSorted(true);
    ComboBoxRodzajWtr->SetHintTranslate(QStringLiteral("61_H"));
    b.StackedRow(options, PanelZOpcjamiWtr, "PanelTypWtryskiwacza", "61_H", "61", ComboBoxRodzajWtr);
    // The notice is a child of the combo box, laid over it by a layout installed on the box
    // itself. Its white fill covers the box's text, clicks pass through to the box, and it stays
    // hidden until the logic, given it through Controls(), shows it.
    LabelNieznanyWtrysk = Named(new QLabel(ComboBoxRodzajWtr), "LabelNieznanyWtrysk");
    LabelNieznanyWtrysk->setAutoFillBackground(true);
    QPalette unlisted = LabelNieznanyWtrysk->palette();
    unlisted.setColor(QPalette::Window, Qt::white);
    unlisted.setColor(QPalette::WindowText, kNavy);
    LabelNieznanyWtrysk->setPalette(unlisted);
    LabelNieznanyWtrysk->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelNieznanyWtrysk->hide();
    // Over the closed box's text, clear of its arrow.
    auto* overlay = new QHBoxLayout(ComboBoxRodzajWtr);
    overlay->setContentsMargins(3, 2, 20, 2);
    overlay->addWidget(LabelNieznanyWtrysk);
    PanelPodgrzewanieWtr =
        b.Row(options, PanelZOpcjamiWtr, "PanelPodgrzewanieWtr", "62_H", "62", b.Check("QMZefoCheckBox3", 224));
    PanelObcinanieDotryskow =
        b.Row(options, PanelZOpcjamiWtr, "PanelObcinanieDotryskow", "63_H", "63",
              b.Spin("QMZefoRXSpinEdit12", 700,
                     {.real = true, .decimals = 1, .stepFromParameter = true, .typed = true}),
              "[ms]", 700);
    PanelButtonKorekcjeWtr = Named(new QWidget(PanelZOpcjamiWtr), "PanelButtonKorekcjeWtr");
    ButtonKorekcjeWtr = b.Button(PanelButtonKorekcjeWtr, "ButtonKorekcjeWtr", "70");
    RowLayout(PanelButtonKorekcjeWtr)->addWidget(ButtonKorekcjeWtr);
    options->addWidget(PanelButtonKorekcjeWtr);
    options->addStretch(1);

    GroupBoxSensors = b.Group(content, "GroupBoxSensors", "510");
    QLayout* s = GroupBoxSensors->layout();
    // The three sensor boxes show twenty items at a time in their lists.
    auto* reducerSensor = b.Combo("QMZefoComboBox_2wer8", 161, 20);
    reducerSensor->SetHintTranslate(QStringLiteral("513_H"));
    auto* gasSensor = b.Combo("QMZefoComboBox_2wer9", 162, 20);
    gasSensor->SetHintTranslate(QStringLiteral("514_H"));
    auto* pressureSensor = b.Combo("QMZefoComboBox_2wer2", 164, 20);
    pressureSensor->SetHintTranslate(QStringLiteral("511_H"));
    b.Row(s, GroupBoxSensors, "QMZefoPanel42", "513_H", "513", reducerSensor);
    b.Row(s, GroupBoxSensors, "QMZefoPanel43", "514_H", "514", gasSensor);
    PanelPressureSensor = b.Row(s, GroupBoxSensors, "PanelPressureSensor", "511_H", "511", pressureSensor,
                                nullptr, 164);
    b.CaptionHint(PanelPressureSensor, "511_H");
    // Parented to the page directly, not to a group; it takes column 1 of grid row 3.
    ButtonWskaznikPoziomuGazu = b.Button(content, "ButtonWskaznikPoziomuGazu", "80");

    grid->addWidget(toGas, 0, 0);
    grid->addWidget(GroupBoxPrzelaczenieNaBenzyne, 1, 0);
    grid->addWidget(calibration, 2, 0);
    grid->addWidget(fuel, 0, 1);
    grid->addWidget(PanelZOpcjamiWtr, 1, 1);
    grid->addWidget(GroupBoxSensors, 2, 1);
    grid->addWidget(ButtonWskaznikPoziomuGazu, 3, 1);
    // The empty fifth grid row takes the spare height, so the groups stay packed at the top.
    grid->setRowStretch(4, 1);
    ShareColumns(*grid);
}

// Advanced.
void TFrameTabParametry::BuildAdvancedPage(QWidget* content)
{
    Builder& b = *builder_;
    auto* grid = new QGridLayout(content);
    // The left column is a plain widget spanning grid rows 0 and 1, while the right column takes
    // only row 0.
    auto* group = Named(new QWidget(content), "QMZefoGroupBox4");
    auto* left = new QVBoxLayout(group);
    left->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(group, 0, 0, 2, 1);

    // Pressure release.
    auto* release = b.Group(group, "QMZefoGroupBox8", "64", 1320);
    CheckBoxOproznianieCisnienia = Named(new QCheckBox(release), "CheckBoxOproznianieCisnienia");
    // Edits made with parameter 0, and the plain check boxes beside them, are unbound; the logic
    // drives them through Controls().
    RXSpinEditOproznianieCisnienia_Prog =
        b.Spin("RXSpinEditOproznianieCisnienia_Prog", 0, {.real = true, .decimals = 1, .step = 0.1});
    RXSpinEditOproznianieCisnienia_Intensywnosc =
        b.Spin("RXSpinEditOproznianieCisnienia_Intensywnosc", 0, {.real = true});
    TQMZefoPanel* releaseRow = b.Row(release->layout(), release, "QMZefoPanel5", "65_H", "65",
                                     RXSpinEditOproznianieCisnienia_Prog, "PressureUnit");
    // The check box goes at the end of the threshold row, after the pressure unit.
    static_cast<QHBoxLayout*>(releaseRow->layout())->addWidget(CheckBoxOproznianieCisnienia);
    b.Row(release->layout(), release, "QMZefoPanel20", "66_H", "66", RXSpinEditOproznianieCisnienia_Intensywnosc,
          "[1/s]");
    left->addWidget(release);

    // Emergency starts.
    auto* starts = b.Group(group, "QMZefoGroupBox9", "47", 1355);
    CheckBoxDopuszczalneUruchomieniaAwaryjne =
        Named(new QCheckBox(starts), "CheckBoxDopuszczalneUruchomieniaAwaryjne");
    RXSpinEditDopuszczalneUruchomieniaAwaryjne =
        b.Spin("RXSpinEditDopuszczalneUruchomieniaAwaryjne", 0, {.stepFromParameter = true});
    TQMZefoPanel* limitRow = b.Row(starts->layout(), starts, "QMZefoPanel1", "47_1_H", "47_1",
                                   RXSpinEditDopuszczalneUruchomieniaAwaryjne);
    static_cast<QHBoxLayout*>(limitRow->layout())->addWidget(CheckBoxDopuszczalneUruchomieniaAwaryjne);
    // Shows parameter 1356 as a whole number; the clear button is added to the same row.
    auto* count = Named(new TQMZefoLabelValue, "QMZefoLabelValue1");
    count->SetParameterNumber(1356);
    count->SetFloatFormat(QStringLiteral("0;-0;0"));
    TQMZefoPanel* const countRow = b.Row(starts->layout(), starts, "QMZefoPanel2", "47_2_H", "47_2", count);
    ButtonKasujWykonaneUruchAwaryjne = b.Button(countRow, "ButtonKasujWykonaneUruchAwaryjne", "49");
    static_cast<QHBoxLayout*>(countRow->layout())->addWidget(ButtonKasujWykonaneUruchAwaryjne);
    left->addWidget(starts);

    // Cold-engine enleanment.
    PanelZubozanie = b.Group(group, "PanelZubozanie", "110", 2200);
    PanelZubozanie->SetHintTranslate(QStringLiteral("110_H"));
    CheckBoxZubozanie = Named(new QCheckBox(PanelZubozanie), "CheckBoxZubozanie");
    CheckBoxZubozanie_ProgTempRed = Named(new QCheckBox(PanelZubozanie), "CheckBoxZubozanie_ProgTempRed");
    RXSpinEditZubozanie_MaxCzasWtr = b.Spin("RXSpinEditZubozanie_MaxCzasWtr", 0, {.real = true, .decimals = 1});
    RXSpinEditZubozanie_ProgTempRed = b.Spin("RXSpinEditZubozanie_ProgTempRed", 0, {.real = true, .decimals = 0});
    RXSpinEditZubozanie_MaxObroty = b.Spin("RXSpinEditZubozanie_MaxObroty", 0,
                                            {.real = true, .decimals = 0, .stepFromParameter = true});
    TQMZefoPanel* timeRow = b.Row(PanelZubozanie->layout(), PanelZubozanie, "QMZefoPanel16", "111_H", "111",
                                  RXSpinEditZubozanie_MaxCzasWtr, "[ms]");
    static_cast<QHBoxLayout*>(timeRow->layout())->addWidget(CheckBoxZubozanie);
    TQMZefoPanel* temperatureRow = b.Row(PanelZubozanie->layout(), PanelZubozanie, "QMZefoPanel21", "112_H", "112",
                                         RXSpinEditZubozanie_ProgTempRed, "TemperatureUnit");
    static_cast<QHBoxLayout*>(temperatureRow->layout())->addWidget(CheckBoxZubozanie_ProgTempRed);
    PanelZubozanie_MaxObroty = b.Row(PanelZubozanie->layout(), PanelZubozanie, "PanelZubozanie_MaxObroty", "113_H",
                                     "113", RXSpinEditZubozanie_MaxObroty, "[rpm]", 2202);
    left->addWidget(PanelZubozanie);
    left->addStretch(1);

    // The right column: the half-sequence enleanment of either kind in one place, the options below.
    auto* right = new QVBoxLayout;
    grid->addLayout(right, 0, 1);
    auto* halfSequence = new QGridLayout;
    right->addLayout(halfSequence);
    auto* halfSequenceEdit = b.Spin("QMZefoRXSpinEdit14", 702, {.real = true, .decimals = 0, .typed = true});
    // Both half-sequence rows go in the same cell and overlap. LayOutByParameters shows each by
    // 702 or 703, so the one the controller has takes the place. They share caption and hint keys.
    PanelZubozanieMazda702 = b.Row(nullptr, content, "PanelZubozanieMazda702", "21_H", "21", halfSequenceEdit);
    PanelZubozanieMazda703 =
        b.Row(nullptr, content, "PanelZubozanieMazda703", "21_H", "21", b.Check("QMZefoCheckBox2", 703));
    halfSequence->addWidget(PanelZubozanieMazda702, 0, 0);
    halfSequence->addWidget(PanelZubozanieMazda703, 0, 0);
    PanelWylaczajElektrozawor = b.Row(right, content, "PanelWylaczajElektrozawor", "120_H", "120",
                                      b.Check("QMZefoCheckBox9", 2205), nullptr, 2205);
    // The row's caption gets its own object name, taken from its first TQMZefoLabel child.
    PanelWylaczajElektrozawor->findChild<TQMZefoLabel*>()->setObjectName(QStringLiteral("LabelWylaczajElektrozawor"));
    PanelPracaTylkoNaGazie = b.Row(right, content, "PanelPracaTylkoNaGazie", "121_H", "121",
                                   b.Check("QMZefoCheckBox10", 2206), nullptr, 2206);

    // A plain QGroupBox built without the Builder, so none of its controls is bound; all of them
    // reach the logic through Controls().
    AccelEnleanment_GroupBox = Named(new QGroupBox(content), "AccelEnleanment_GroupBox");
    auto* accel = new QHBoxLayout(AccelEnleanment_GroupBox);
    AccelEnleanment_MinLabel = Named(new TQMZefoLabel(AccelEnleanment_GroupBox), "AccelEnleanment_MinLabel");
    AccelEnleanment_TrackBar =
        Named(new QSlider(Qt::Horizontal, AccelEnleanment_GroupBox), "AccelEnleanment_TrackBar");
    AccelEnleanment_TrackBar->setTickPosition(QSlider::TicksBelow);
    // A page of the track bar (Page Up, Page Down, a click beside the knob)
    // is two positions, not Qt's ten.
    AccelEnleanment_TrackBar->setPageStep(kTrackBarPageSize);
    zefo::controls::TakeWheelOnlyWithFocus(*AccelEnleanment_TrackBar);
    zefo::controls::TakeLeftButtonOnly(*AccelEnleanment_TrackBar);
    AccelEnleanment_TrackBar->setMinimumWidth(kSliderMinimumWidth);
    AccelEnleanment_MaxLabel = Named(new TQMZefoLabel(AccelEnleanment_GroupBox), "AccelEnleanment_MaxLabel");
    AccelEnleanment_CheckBox = Named(new QCheckBox(AccelEnleanment_GroupBox), "AccelEnleanment_CheckBox");
    accel->addWidget(AccelEnleanment_MinLabel);
    accel->addWidget(AccelEnleanment_TrackBar, 1);
    accel->addWidget(AccelEnleanment_MaxLabel);
    accel->addWidget(AccelEnleanment_CheckBox);
    right->addWidget(AccelEnleanment_GroupBox);

    // Starts hidden; its edit is bound to parameter 2999.
    PanelDolewanieBenzyny = Named(new QWidget(content), "PanelDolewanieBenzyny");
    b.Row(RowLayout(PanelDolewanieBenzyny), PanelDolewanieBenzyny, "PanelDolewanieBenzynyRow", nullptr, "1840",
          b.Spin("QMZefoRXSpinEdit1", 2999, {.real = true, .decimals = 0}));
    PanelDolewanieBenzyny->hide();
    right->addWidget(PanelDolewanieBenzyny);

    // Starts hidden; LayOutByParameters shows it when the controller has parameter 900.
    PanelEmulacjaSondyLambda = Named(new QWidget(content), "PanelEmulacjaSondyLambda");
    auto* emulation = new QVBoxLayout(PanelEmulacjaSondyLambda);
    b.Row(emulation, PanelEmulacjaSondyLambda, "PanelEmulacjaWlaczona", nullptr, "520",
          b.Check("QMZefoCheckBox7", 900));
    b.Row(emulation, PanelEmulacjaSondyLambda, "PanelProgEmulacji", nullptr, "521",
          b.Spin("QMZefoRXSpinEdit13", 901, {.real = true, .step = 0.01}), "[V]");
    PanelEmulacjaSondyLambda->hide();
    right->addWidget(PanelEmulacjaSondyLambda);
    right->addStretch(1);
    ShareColumns(*grid);
}

// Defined here, after Builder's definition, so the unique_ptr deletes a complete type.
TFrameTabParametry::~TFrameTabParametry() = default;

// Gathers the widget pointers the logic works on. The arrays are copied by index up to
// kSwitchingControls and kPages, and SwitchingControls and the three button arrays must hold at
// least that many entries.
TFrameParametryControls TFrameTabParametry::Controls() const
{
    TFrameParametryControls c;
    c.lambdaType = ComboBoxLambdaType;
    c.injectorType = ComboBoxRodzajWtr;
    c.unlistedInjectorType = LabelNieznanyWtrysk;
    c.pressureReleaseBox = CheckBoxOproznianieCisnienia;
    c.pressureReleaseRate = RXSpinEditOproznianieCisnienia_Intensywnosc;
    c.pressureReleaseThreshold = RXSpinEditOproznianieCisnienia_Prog;
    c.emergencyStartsBox = CheckBoxDopuszczalneUruchomieniaAwaryjne;
    c.emergencyStarts = RXSpinEditDopuszczalneUruchomieniaAwaryjne;
    c.coilRow = PanelLiczbaCylNaCewke;
    c.pulsesRow = PanelLiczbaImpulsowNaObrot;
    c.coldEnleanmentBox = CheckBoxZubozanie;
    c.coldEnleanmentTemperatureBox = CheckBoxZubozanie_ProgTempRed;
    c.coldEnleanmentTime = RXSpinEditZubozanie_MaxCzasWtr;
    c.coldEnleanmentTemperature = RXSpinEditZubozanie_ProgTempRed;
    c.coldEnleanmentRpm = RXSpinEditZubozanie_MaxObroty;
    for (int i = 0; i < TFrameParametryControls::kSwitchingControls; ++i)
        c.switching[i] = SwitchingControls[i];
    for (int i = 0; i < TFrameParametryControls::kPages; ++i) {
        c.readSettings[i] = ButtonOdczytUstawien[i];
        c.saveSettings[i] = ButtonZapisUstawien[i];
        c.factorySettings[i] = ButtonUstawieniaFabryczne[i];
    }
    c.clearEmergencyStarts = ButtonKasujWykonaneUruchAwaryjne;
    c.ledThresholds = ButtonWskaznikPoziomuGazu;
    c.injectorCorrections = ButtonKorekcjeWtr;
    c.accelTrackBar = AccelEnleanment_TrackBar;
    c.accelBox = AccelEnleanment_CheckBox;
    c.accelMinLabel = AccelEnleanment_MinLabel;
    c.accelMaxLabel = AccelEnleanment_MaxLabel;
    c.accelGroup = AccelEnleanment_GroupBox;
    return c;
}

void TFrameTabParametry::SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller)
{
    // The logic receives the controls before the controller; the source is initialised before the
    // rows are laid out and the captions set.
    gui_->SetControls(Controls());
    gui_->SetVirtualZefo(controller);
    controller_ = controller;
    QMVirtualZefoSource1->SetVirtualZefo(controller.get());
    QMVirtualZefoSource1->Initialize();
    // Shows or hides rows through the raw pointer; with a null controller every listed row is
    // hidden.
    LayOutByParameters(controller.get());
    SetPageCaptions();
    // Null until the advanced page is built, so the tooltip is set only once the check box exists.
    if (CheckBoxZubozanie)
        CheckBoxZubozanie->setToolTip(_LANG(QStringLiteral("110_H")));
}

void TFrameTabParametry::Process()
{
    QMVirtualZefoSource1->Process();
    gui_->Process();
}

void TFrameTabParametry::SetLanguageFileName(const QString& fileName) { LangTranslator->SetLanguageFileName(fileName); }

void TFrameTabParametry::SetPageCaptions()
{
    // Pads each tab caption with two spaces on both sides when the language file name contains
    // "Russian.lng"; otherwise the pad is empty. Example: a caption X becomes "  X  ".
    const QString pad =
        LangTranslator->GetLanguageFileName().contains(QStringLiteral("Russian.lng")) ? QStringLiteral("  ") : QString();
    const char* keys[] = {"11", "30", "100"};
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabText(i, pad + _LANG(QString::fromLatin1(keys[i])) + pad);
}

void TFrameTabParametry::LayOutByParameters(TAVirtualZefo* controller)
{
    // Answers false when there is no controller, so rows are hidden rather than read from a null
    // pointer.
    const auto has = [controller](unsigned number) { return controller && controller->HasParameter(number); };
    // The groups take the height of the rows they show.
    ComboBoxSygnalObrotow->setVisible(has(171));
    RXSpinEditSygnalObrotow->setVisible(has(121));
    signalUnit_->setVisible(has(121));
    // Each row is visible only if the controller has its parameter. Rows on pages not yet built
    // are null and skipped, so a later call is needed to lay them out.
    const std::pair<QWidget*, unsigned> rowsByParameter[] = {
        {PanelMaxObciazenieNaGazie, 710},
        {PanelTypLambdy, 120},          {PanelTypWtrysku, 170},          {PanelTypSterWtrysku, 223},
        {PanelPodgrzewanieWtr, 224},    {PanelCieplyStart, 1400},        {PanelZubozanieMazda702, 702},
        {PanelZubozanieMazda703, 703},  {PanelObcinanieDotryskow, 700},  {PanelEmulacjaSondyLambda, 900},
        {PanelPressureSensor, 164},     {PanelZubozanie, 2200},          {PanelZubozanie_MaxObroty, 2202},
        {PanelWylaczajElektrozawor, 2205}, {PanelPracaTylkoNaGazie, 2206},
    };
    for (const auto& [row, number] : rowsByParameter)
        if (row)
            row->setVisible(has(number));
}

namespace zefo {

BuiltFrame BuildFrameTabParametry(const FrameHost&, TFrameParametryActions actions)
{
    // Made without an owner, with only the first page built; the logic receives the actions before
    // anything is registered.
    auto frame = std::make_unique<TFrameTabParametry>(nullptr, TFrameTabParametry::EPages::InSightFirst);
    frame->Gui().SetActions(std::move(actions));
    // A QPointer, so each lambda finds it null once the frame is destroyed and does nothing.
    const QPointer<TFrameTabParametry> built(frame.get());
    BrandView logic;
    logic.run = [built] {
        if (built)
            built->Gui().MarkNewCharacteristics = true;
    };
    // Ownership of the frame moves into the result, and the registrations refer to it through the
    // guarded pointer.
    BuiltFrame result{std::move(frame), {}};
    result.registrations.emplace_back(EBrandView::FrameTabParametry, views::FrameView(built.data()));
    result.registrations.emplace_back(EBrandView::GuiFrameParametry, std::move(logic));
    // The frame grown by its other pages is registered again, to be given
    // the language and the controller as a whole.
    result.outOfSight = [built]() -> FrameRegistrations {
        if (!built || built->OutOfSightPagesBuilt())
            return {};
        built->BuildOutOfSightPages();
        return {{EBrandView::FrameTabParametry, views::FrameView(built.data())}};
    };
    return result;
}

} // namespace zefo
