/*
 * Fills the error page's trees from controller parameters. SetControls wires the three trees, the
 * help box and the clear button, and it has to run first; SetVirtualZefo then looks up the error,
 * message and freeze-frame parameters by number. Each Process rebuilds a tree only when its
 * parameters report a change, then fires OnListsChanged. Every tree item stores an index into a
 * NodeList of TNodeData kept alongside its tree, and TreeChange reads that entry to build the help
 * text. Freeze-frame values are added as child lines under the latest recorded error whose code
 * matches.
 */
#include "GuiFrameBledy.h"

#include "KontrolerAplikacjiMarki.h"
#include "KontrolerZefo_v2.h"
#include "NumberFormats.h"
#include "ReadOnlyItemView.h"
#include "VZParBladAktualny.h"
#include "VZParDisable.h"
#include "VZParListaBledow.h"
#include "VirtualZefoInterfaces.h"
#include "Zefo_v2.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// Each of these is shown as a node of its own while it is set; slot order in singleErrors_ follows
// this array.
constexpr std::array<unsigned, 15> SingleErrorNumbers{
    1502, 1503, 1504, 1505, 1507, 1508, 1509, 1510, 1513, 1514, 1515, 1516, 1517, 1518, 1519};
constexpr unsigned GasInjectorError = 1500;
// Injector n of a group is its first number plus n − 1, so gas injector 3 is parameter 1523 and
// petrol injector 3 is parameter 1533.
constexpr unsigned FirstGasInjector = 1521;
constexpr unsigned PetrolInjectorError = 1506;
constexpr unsigned FirstPetrolInjector = 1531;
constexpr unsigned EmergencyStartLimit = 1355;
constexpr unsigned EmergencyStartCount = 1356;
constexpr unsigned RecordedErrorList = 80;
const QString MissingTranslation = QStringLiteral("Err in trans");
// The role under which each item keeps the index of its TNodeData in its tree's NodeList.
constexpr int NodeIndexRole = Qt::UserRole;

bool IsSet(const TAVirtualZefoScalarParam* param)
{
    // Only a value of exactly 1.0 counts as set; a missing parameter counts as not set.
    return param != nullptr && param->GetValue() == 1.0;
}

const TVZPar_templateBladAktualny* AsError(const TAVirtualZefoScalarParam* param)
{
    // Gives null for parameters of another type, and the three helpers below then fall back to an
    // empty name, help or info text.
    return dynamic_cast<const TVZPar_templateBladAktualny*>(param);
}

QString NameOf(const TAVirtualZefoScalarParam* param)
{
    const auto* error = AsError(param);
    return error != nullptr ? error->GetName() : QString();
}

QString HelpOf(const TAVirtualZefoScalarParam* param)
{
    const auto* error = AsError(param);
    return error != nullptr ? error->GetHelp() : _LANG(QString());
}

QString InfoTextOf(const TAVirtualZefoScalarParam* param)
{
    const auto* error = AsError(param);
    return error != nullptr ? error->GetInfoText() : QString();
}

// " 2 3" for flags set at injectors 2 and 3.
QString FlagNumbers(const std::vector<bool>& flags)
{
    QString numbers;
    for (std::size_t bit = 0; bit < flags.size(); ++bit)
        if (flags[bit])
            numbers += QLatin1Char(' ') + QString::number(bit + 1);
    return numbers;
}

// A recorded error's code label and its error text, standing apart: a
// single label ends in its blank, the joined labels of flagged channels come
// without the last one.
QString LabelledText(const QString& label, const QString& text)
{
    // "E12" and "Text" give "E12 Text"; "E12 " gives the same without an added blank; an empty
    // label gives "Text" alone.
    if (label.isEmpty() || label.endsWith(QLatin1Char(' ')))
        return label + text;
    return label + QLatin1Char(' ') + text;
}

// Draws a node in its own colour, and a selected one on a light grey ground
// instead of the highlight, so the colour stays readable.
class NodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->state.testFlag(QStyle::State_Selected))
            return;
        // Clearing the selected flag keeps the style from painting its highlight over the node's
        // own foreground colour.
        option->state.setFlag(QStyle::State_Selected, false);
        option->backgroundBrush = QColor(TGuiFrameBledy::SelectedNodeColour);
    }
};

// Runs an action whenever the watched widget takes the input focus.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QWidget* watched, std::function<void()> onFocus)
        : QObject(watched), onFocus_(std::move(onFocus))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            onFocus_();
        // Returns false so that the focus event still reaches the tree.
        return false;
    }

private:
    std::function<void()> onFocus_;
};

} // namespace

TGuiFrameBledy::~TGuiFrameBledy()
{
    // The controls may outlive this object.
    for (const auto& connection : connections_)
        QObject::disconnect(connection);
    // QPointer becomes null if a tree has already deleted its watcher, and deleting null does
    // nothing.
    for (const QPointer<QObject>& watcher : focusWatchers_)
        delete watcher.data();
}

void TGuiFrameBledy::SetControls(QTreeWidget* currentErrors, QTreeWidget* recordedErrors, QPlainTextEdit* help,
    QAbstractButton* clearButton, QTreeWidget* messages)
{
    currentTree_ = currentErrors;
    recordedTree_ = recordedErrors;
    help_ = help;
    clearButton_ = clearButton;
    messagesTree_ = messages;
    // All three trees get the same read-only look, headerless items, delegate and help wiring.
    for (QTreeWidget* tree : {currentTree_, recordedTree_, messagesTree_}) {
        zefo::controls::MakeReadOnlyItemView(*tree);
        tree->setIndentation(19);
        tree->setHeaderHidden(true);
        tree->setItemDelegate(new NodeDelegate(tree));
        const auto showHelp = [this](QTreeWidgetItem* item) { TreeChange(item); };
        // The connections take the tree as their context, so they also end when the tree is
        // destroyed.
        connections_.push_back(QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, showHelp));
        // itemPressed shows the help again when the node pressed is already current, a case in
        // which currentItemChanged does not fire.
        connections_.push_back(QObject::connect(tree, &QTreeWidget::itemPressed, tree, showHelp));
        // Entering a tree shows the help of the node selected in it.
        focusWatchers_.emplace_back(new FocusWatcher(tree, [this, tree] { TreeChange(tree->currentItem()); }));
    }
    connections_.push_back(
        QObject::connect(clearButton_, &QAbstractButton::clicked, clearButton_, [this] { ClearErrorsClick(); }));
}

void TGuiFrameBledy::SetVirtualZefo(std::shared_ptr<TAVirtualZefo> controller)
{
    controller_ = std::move(controller);
    // The help box is set read-only and emptied before the parameters of the new controller are
    // looked up.
    help_->setReadOnly(true);
    help_->clear();
    AttachCurrentErrors();
    AttachRecordedErrors();
    AttachMessages();
    AttachFreezeFrame();
}

void TGuiFrameBledy::Process()
{
    // Nothing is refreshed before a controller is set, because Scalar dereferences controller_.
    if (controller_ == nullptr)
        return;
    RefreshCurrentErrors();
    RefreshRecordedErrors();
    RefreshMessages();
    RefreshFreezeFrame();
}

bool TGuiFrameBledy::HasCurrentErrors() const
{
    return currentTree_ != nullptr && currentTree_->topLevelItemCount() > 0;
}

bool TGuiFrameBledy::HasMessages() const
{
    return messagesTree_ != nullptr && messagesTree_->topLevelItemCount() > 0;
}

// Current errors take precedence over messages; with neither present the tab keeps no special
// colour.
std::optional<QColor> TGuiFrameBledy::TabColour() const
{
    if (HasCurrentErrors())
        return QColor(CurrentErrorColour);
    if (HasMessages())
        return QColor(MessageColour);
    return std::nullopt;
}

TAVirtualZefoScalarParam* TGuiFrameBledy::Scalar(unsigned number) const
{
    TAVirtualZefoScalarParam* scalar = nullptr;
    // The result stays null unless GetScalarParam fills it in.
    controller_->GetScalarParam(number, scalar);
    return scalar;
}

void TGuiFrameBledy::AttachCurrentErrors()
{
    Empty(currentTree_, currentNodes_);
    for (std::size_t slot = 0; slot < SingleErrorNumbers.size(); ++slot)
        singleErrors_[slot] = Scalar(SingleErrorNumbers[slot]);
    gasInjectors_[0] = Scalar(GasInjectorError);
    petrolInjectors_[0] = Scalar(PetrolInjectorError);
    // Index 0 of each group holds its leading parameter and indices 1 to InjectorCount hold the
    // injectors.
    for (unsigned injector = 1; injector <= InjectorCount; ++injector) {
        gasInjectors_[injector] = Scalar(FirstGasInjector + injector - 1);
        petrolInjectors_[injector] = Scalar(FirstPetrolInjector + injector - 1);
    }
}

void TGuiFrameBledy::AttachRecordedErrors()
{
    recordedErrors_ = dynamic_cast<TVZPar_templateListaBledow*>(Scalar(RecordedErrorList));
}

void TGuiFrameBledy::AttachMessages()
{
    Empty(messagesTree_, messageNodes_);
    messages_.clear();
    for (const auto& [number, key] : {std::pair{1501u, QStringLiteral("Par1501_V1")},
             std::pair{1511u, QStringLiteral("Par1511_V1")}, std::pair{1512u, QStringLiteral("Par1512_V1")}})
        if (auto* param = Scalar(number))
            messages_.emplace_back(param, key);
    TAVirtualZefoParamHandler* limit = nullptr;
    controller_->GetParamHandler(EmergencyStartLimit, limit);
    emergencyStartLimit_ = dynamic_cast<TVZPar_template1OffsetByteWithDisable*>(limit);
    emergencyStartCount_ = Scalar(EmergencyStartCount);
}

bool TGuiFrameBledy::AnyCurrentErrorChanged() const
{
    // A missing parameter counts as unchanged.
    const auto changed = [](const TAVirtualZefoScalarParam* param) { return param != nullptr && param->IsChanged(); };
    return std::any_of(singleErrors_.begin(), singleErrors_.end(), changed) ||
        std::any_of(gasInjectors_.begin() + 1, gasInjectors_.end(), changed) ||
        std::any_of(petrolInjectors_.begin(), petrolInjectors_.end(), changed);
}

void TGuiFrameBledy::RefreshCurrentErrors()
{
    // The whole tree is rebuilt, and only when one of its parameters has changed.
    if (!AnyCurrentErrorChanged())
        return;
    // The help is cleared only while the user is in this tree, since its selected node is about to
    // vanish.
    ClearHelpIfFocused(currentTree_);
    Empty(currentTree_, currentNodes_);
    for (const auto* error : singleErrors_)
        if (IsSet(error))
            AddNode(currentTree_, currentNodes_,
                {QColor(CurrentErrorColour), HelpOf(error), InfoTextOf(error) + NameOf(error)});
    AddInjectorGroupNode(gasInjectors_);
    AddInjectorGroupNode(petrolInjectors_);
    OnListsChanged.Fire(nullptr);
}

// With the leading parameter set and injectors 2 and 3 set, the node reads prefix + name + " 2 3".
// The prefix gathers the info text of injectors 1 to 4 whose truncated value is non-zero.
void TGuiFrameBledy::AddInjectorGroupNode(const InjectorGroup& group)
{
    const auto* leading = group[0];
    if (!IsSet(leading))
        return;
    QString numbers;
    QString prefix;
    for (std::size_t injector = 1; injector <= InjectorCount; ++injector) {
        const auto* member = group[injector];
        if (IsSet(member))
            numbers += QLatin1Char(' ') + QString::number(injector);
        if (injector <= 4 && member != nullptr && std::trunc(member->GetValue()) != 0.0)
            prefix += InfoTextOf(member);
    }
    // When no injector is set, the group adds no node even though its leading parameter is set.
    if (numbers.isEmpty())
        return;
    AddNode(
        currentTree_, currentNodes_, {QColor(CurrentErrorColour), HelpOf(leading), prefix + NameOf(leading) + numbers});
}

void TGuiFrameBledy::RefreshRecordedErrors()
{
    if (recordedErrors_ == nullptr || !recordedErrors_->IsChanged())
        return;
    ClearHelpIfFocused(recordedTree_);
    Empty(recordedTree_, recordedNodes_);
    for (int record = 0; record < recordedErrors_->GetErrorCount(); ++record) {
        AddNode(recordedTree_, recordedNodes_,
            {QColor(RecordedErrorColour), recordedErrors_->GetErrorHelpKey(record),
                LabelledText(recordedErrors_->GetErrorDetails(record), recordedErrors_->GetErrorTextKey(record)) +
                    FlagNumbers(recordedErrors_->GetErrorFlags(record))});
        // Fires once for each record added, so a list with no records fires nothing.
        OnListsChanged.Fire(nullptr);
    }
}

bool TGuiFrameBledy::EmergencyStartLimitReached() const
{
    // The count may fall slightly short: with a limit of 5, a count of 4.9995 reaches it, since 5
    // ≤ 5.0005.
    return emergencyStartLimit_ != nullptr && emergencyStartCount_ != nullptr &&
        emergencyStartLimit_->IsParamEnabled() &&
        emergencyStartLimit_->GetValue() <= emergencyStartCount_->GetValue() + 0.001;
}

void TGuiFrameBledy::RefreshMessages()
{
    const bool changed =
        std::any_of(messages_.begin(), messages_.end(), [](const auto& message) { return message.first->IsChanged(); });
    const bool limitReached = EmergencyStartLimitReached();
    // While the limit holds, the tree is rebuilt on every Process even if no message parameter
    // changed.
    if (!changed && !limitReached)
        return;
    ClearHelpIfFocused(messagesTree_);
    Empty(messagesTree_, messageNodes_);
    for (const auto& [param, key] : messages_) {
        // Only the first value of a message parameter decides whether it is shown.
        if (param->GetValueAt(0) != 1.0)
            continue;
        TNodeData data{QColor(MessageColour), _LANG(QString()), _LANG(key)};
        // A message whose translation contains the missing-translation marker is left out.
        if (!data.Text.contains(MissingTranslation))
            AddNode(messagesTree_, messageNodes_, std::move(data));
    }
    if (limitReached)
        AddNode(messagesTree_, messageNodes_, {QColor(MessageColour), QString(), QString()})
            ->setText(0, _LANG(QStringLiteral("48")));
    OnListsChanged.Fire(nullptr);
}

namespace {

// Each frozen value: the live parameter whose channel names it, the
// parameter holding it, its number format and the scale it is shown in.
struct FreezeFrameLine {
    unsigned live;
    unsigned frozen;
    const char* format;
    double scale = 1.0;
};

// The RPM channel is named in thousands of revolutions, as the oscilloscope
// draws it, so its frozen value is shown in thousands too.
constexpr double kThousands = 0.001;

std::vector<FreezeFrameLine> FreezeFrameLines()
{
    std::vector<FreezeFrameLine> lines;
    for (unsigned cylinder = 0; cylinder < 8; ++cylinder)
        lines.push_back({1001 + cylinder, 3001 + cylinder, "0.0"});
    for (unsigned cylinder = 0; cylinder < 8; ++cylinder)
        lines.push_back({1021 + cylinder, 3021 + cylinder, "0.0"});
    lines.insert(lines.end(), {{1030, 3030, "0.00", kThousands}, {1050, 3050, "0.00"}, {1051, 3051, "0.00"},
                                  {1110, 3110, "0"}, {1111, 3111, "0"}, {1080, 3080, "0.00"}});
    return lines;
}

constexpr unsigned FreezeFrameValid = 2990;
constexpr unsigned FreezeFrameError = 2991;

} // namespace

void TGuiFrameBledy::AttachFreezeFrame()
{
    freezeFrame_.clear();
    // The distance lines read the parameters 600/601 and 3600/3601 as well.
    for (const unsigned number : {FreezeFrameValid, FreezeFrameError, 600u, 601u, 3600u, 3601u})
        freezeFrame_[number] = Scalar(number);
    for (const auto& line : FreezeFrameLines())
        freezeFrame_[line.frozen] = Scalar(line.frozen);
}

void TGuiFrameBledy::RefreshFreezeFrame()
{
    const auto* valid = freezeFrame_[FreezeFrameValid];
    // Lines are added only when the validity parameter has changed and is non-zero.
    if (valid == nullptr || !valid->IsChanged() || std::trunc(valid->GetValue()) == 0.0)
        return;
    for (const auto& line : FreezeFrameLines())
        AddFreezeFrameValue(line.live, line.frozen, QLatin1String(line.format), line.scale);
    AddDistanceLine(600, 3600, QStringLiteral("1111"), 0x0000FF);
    AddDistanceLine(601, 3601, QStringLiteral("1113"), 0x008000);
}

void TGuiFrameBledy::AddFreezeFrameValue(
    unsigned liveNumber, unsigned frozenNumber, const QString& format, double scale)
{
    const auto* frozen = freezeFrame_[frozenNumber];
    if (frozen == nullptr)
        return;
    // Without a lookup or a matching channel, the line shows the bare live number in the
    // recorded-error colour.
    const auto channel = channelLookup_ ? channelLookup_(liveNumber) : std::nullopt;
    const QString name = channel ? channel->first : QString::number(liveNumber);
    const QColor colour = channel ? channel->second : QColor(RecordedErrorColour);
    // An RPM of 2500 × 0.001 with the pattern "0.00" shows "2.50".
    const QString value = zefo::FormatFloatPattern(frozen->GetValue() * scale, format);
    AddRecordedErrorDetail(colour, name + QStringLiteral(" - ") + value);
}

void TGuiFrameBledy::AddDistanceLine(unsigned nowNumber, unsigned atErrorNumber, const QString& key, QRgb colour)
{
    const auto* now = freezeFrame_[nowNumber];
    const auto* atError = freezeFrame_[atErrorNumber];
    if (now == nullptr || atError == nullptr)
        return;
    // Work time in seconds to distance in km.
    const double distance = std::max(0.0, (now->GetValueAt(0) - atError->GetValueAt(0)) / 72.0);
    const QString kilometres = zefo::FormatFloatPattern(distance, QStringLiteral("0.0"));
    AddRecordedErrorDetail(QColor(colour), _LANG(key) + QLatin1Char(' ') + kilometres + QStringLiteral(" [km]"));
}

// The lines go under the latest record of the frozen error's number, found
// among the top-level nodes so that lines already added do not shift it.
void TGuiFrameBledy::AddRecordedErrorDetail(const QColor& colour, const QString& text)
{
    const auto* errorNumber = freezeFrame_[FreezeFrameError];
    if (recordedErrors_ == nullptr || errorNumber == nullptr)
        return;
    const auto code = static_cast<unsigned>(std::trunc(errorNumber->GetValue()));
    // Searching from the last record backwards picks the latest record with that code.
    for (int record = recordedErrors_->GetErrorCount() - 1; record >= 0; --record) {
        if (recordedErrors_->GetErrorCode(record) != code)
            continue;
        // Top-level item i is record i, because RefreshRecordedErrors adds exactly one top-level
        // node per record, in record order.
        auto* parent = recordedTree_->topLevelItem(record);
        if (parent == nullptr)
            return;
        const auto index = parent->data(0, NodeIndexRole).toInt();
        const TNodeData& parentData = *recordedNodes_.at(static_cast<std::size_t>(index));
        // The child copies its parent's help and text, so selecting it shows the parent's help;
        // only the text displayed is then replaced.
        AddNode(recordedTree_, recordedNodes_, {colour, parentData.Help, parentData.Text}, parent)->setText(0, text);
        return;
    }
}

void TGuiFrameBledy::ClearErrorsClick()
{
    // Only a TZefo_v2 controller that has a KontrolerZefo is told to clear its errors; the trees
    // and help are emptied in every case.
    if (auto* definition = dynamic_cast<TZefo_v2*>(controller_.get()))
        if (auto* kontroler = definition->GetKontrolerZefo())
            kontroler->ClearErrors();
    // The recorded errors stay in the controller, so their tree stays too.
    Empty(messagesTree_, messageNodes_);
    Empty(currentTree_, currentNodes_);
    help_->clear();
    OnListsChanged.Fire(nullptr);
}

void TGuiFrameBledy::TreeChange(QTreeWidgetItem* item)
{
    help_->clear();
    if (item == nullptr)
        return;
    const QTreeWidget* tree = item->treeWidget();
    // A node from any tree other than the current or recorded one is looked up in the message
    // nodes.
    const NodeList& nodes = tree == currentTree_ ? currentNodes_
        : tree == recordedTree_                  ? recordedNodes_
                                                 : messageNodes_;
    const int index = item->data(0, NodeIndexRole).toInt();
    // An index outside the list leaves the help box empty.
    if (index < 0 || index >= static_cast<int>(nodes.size()))
        return;
    const TNodeData& data = *nodes[static_cast<std::size_t>(index)];
    if (!data.Help.contains(MissingTranslation)) {
        QString header = _LANG(QStringLiteral("HelpForError"));
        const auto placeholder = header.indexOf(QStringLiteral("%s"));
        // Only the first "%s" in the header is replaced with the node's text; each ';' in the help
        // starts a new line, and the lines are joined with CRLF.
        if (placeholder >= 0)
            header.replace(placeholder, 2, data.Text);
        QStringList lines{header};
        lines += data.Help.split(QLatin1Char(';'));
        help_->setPlainText(lines.join(QStringLiteral("\r\n")));
    }
    // The cursor is moved to the start, so the help is shown from its first line.
    help_->moveCursor(QTextCursor::Start);
}

QTreeWidgetItem* TGuiFrameBledy::AddNode(QTreeWidget* tree, NodeList& nodes, TNodeData data, QTreeWidgetItem* parent)
{
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, data.Text);
    item->setForeground(0, data.Colour);
    // The index is the list's size before the push, so the item points at its own entry; the third
    // node gets index 2.
    item->setData(0, NodeIndexRole, static_cast<int>(nodes.size()));
    nodes.push_back(std::make_shared<TNodeData>(std::move(data)));
    return item;
}

void TGuiFrameBledy::Empty(QTreeWidget* tree, NodeList& nodes)
{
    // Emptying a tree is no choice of a node: the help text goes only where
    // the caller says so.
    const QSignalBlocker quiet(tree);
    tree->clear();
    // The item list and the node list are emptied together, so indices start again at 0 for the
    // next AddNode.
    nodes.clear();
}

void TGuiFrameBledy::ClearHelpIfFocused(const QTreeWidget* tree)
{
    if (tree->hasFocus())
        help_->clear();
}
