/*
 * A click gathers parameter lines from the linked source's controller, sorts them by name when the
 * right-press toggle has chosen so, and appends them to the output edit in colour; OnClick and
 * OnMouseDown, when assigned, take the place of the dump and the toggle.
 */
#include "QMVirtualZefoInfo.h"

#include "NumberFormats.h"
#include "QMVirtualZefoSource.h"
#include "QtMessageBoxPresenter.h"
#include "VirtualZefoInterfaces.h"

#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {
constexpr unsigned kNumberCount = 10000;
constexpr std::uint8_t kPreRegistered = 2;
constexpr std::uint8_t kDeleted = 3;
constexpr zefo::TColor kBlack = 0;

QString StateSuffix(std::uint8_t state)
{
    switch (state) {
    case kPreRegistered:
        return " (PreRegistred)";
    case kDeleted:
        return " (Deleted)";
    default:
        return {};
    }
}
} // namespace

TQMVirtualZefoInfo::TQMVirtualZefoInfo(QWidget* parent, std::shared_ptr<zefo::MessageBoxPresenter> presenter)
    : QPushButton(parent), presenter_(std::move(presenter))
{
    // A null presenter falls back to a Qt message box presenter, so presenter_ is never null
    // afterwards.
    if (!presenter_)
        presenter_ = std::make_shared<zefo::QtMessageBoxPresenter>();
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
        else
            OnClickEvent();
    });
}

void TQMVirtualZefoInfo::SetVirtualZefoSource(TQMVirtualZefoSource* source) { source_ = source; }

TQMVirtualZefoSource* TQMVirtualZefoInfo::GetVirtualZefoSource() const
{
    if (source_.isNull() || source_->objectName().isEmpty())
        return nullptr;
    return source_.data();
}

void TQMVirtualZefoInfo::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(this, event->button());
    else
        OnMouseDownEvent(event->button());
    // The base press still runs after the hook, so the button keeps its pressed look and its click
    // handling.
    QPushButton::mousePressEvent(event);
}

void TQMVirtualZefoInfo::OnMouseDownEvent(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    sortType_ = sortType_ == ESortType::sortNumber ? ESortType::sortName : ESortType::sortNumber;
}

std::vector<TQMVirtualZefoInfo::EParametr> TQMVirtualZefoInfo::CollectParameters(TAVirtualZefo& controller)
{
    std::vector<EParametr> parameters;
    for (unsigned number = 0; number < kNumberCount; ++number) {
        TAVirtualZefoParamHandler* handler = nullptr;
        EParamBucketInfo state = EParamBucketInfo::Free;
        EParametr line;
        // Numbers the controller rejects or that have no handler give no line, so the dump can
        // have gaps in its numbers.
        if (!controller.GetParamInfo(number, handler, state, line.name, line.taken) || handler == nullptr)
            continue;
        line.number = static_cast<std::int32_t>(number);
        line.stateSuffix = StateSuffix(static_cast<std::uint8_t>(state));
        if (const auto* scalar = dynamic_cast<const TAVirtualZefoScalarParam*>(handler))
            line.valueText = " = " + zefo::FloatToStrGeneral(scalar->GetValueAt(0), 4, 3);
        parameters.push_back(std::move(line));
    }
    return parameters;
}

void TQMVirtualZefoInfo::SortByName(std::vector<EParametr>& parameters)
{
    // std::sort is not stable, so parameters with equal names need not keep their number order.
    std::sort(parameters.begin(), parameters.end(), [](const EParametr& a, const EParametr& b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
}

void TQMVirtualZefoInfo::OnClickEvent()
{
    const TQMVirtualZefoSource* source = GetVirtualZefoSource();
    if (source == nullptr)
        return;
    TAVirtualZefo* controller = source->GetVirtualZefo();
    // No linked source shows nothing; a source without a controller, or an output edit that has
    // been destroyed, brings up the error box instead.
    if (controller == nullptr || output_.isNull()) {
        presenter_->Present(PortProblemText, presenter_->ApplicationTitle(), zefo::mb::Ok | zefo::mb::IconError);
        return;
    }
    std::vector<EParametr> parameters = CollectParameters(*controller);
    if (sortType_ == ESortType::sortName)
        SortByName(parameters);
    WriteDump(*output_, parameters);
}

void TQMVirtualZefoInfo::WriteDump(QTextEdit& output, const std::vector<EParametr>& parameters) const
{
    // An empty document already reads as one empty line; every further line
    // opens a block of its own.
    bool hasLines = !output.document()->isEmpty();
    QTextCursor cursor(output.document());
    cursor.movePosition(QTextCursor::End);
    auto addLine = [&](const QString& text, zefo::TColor color) {
        if (hasLines)
            cursor.insertBlock();
        QTextCharFormat format;
        format.setForeground(zefo::ToQColor(color));
        cursor.setBlockCharFormat(format);
        cursor.insertText(text, format);
        hasLines = true;
    };
    // Clearing starts a fresh document with no separator line; otherwise an empty line divides
    // this dump from the text already there.
    if (clearMemoAtStart_) {
        output.clear();
        cursor = QTextCursor(output.document());
        hasLines = false;
    } else {
        addLine({}, kBlack);
    }
    for (const EParametr& line : parameters) {
        // A line reads, for example, "12 (Deleted): \tname = 0.5".
        addLine(QString::number(line.number) + line.stateSuffix + ": \t" + line.name + line.valueText,
                line.taken ? kBlack : TakenParamColor);
    }
}
