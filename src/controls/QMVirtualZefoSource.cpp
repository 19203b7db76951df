/*
 * Binding source that walks its owner's object tree to file bound controls by kind, then calls
 * each live control's Initialize or Process through ForEachControl; Initialize rescans before
 * serving, while Process reuses the lists.
 */
#include "QMVirtualZefoSource.h"

TQMVirtualZefoSource::TQMVirtualZefoSource(QObject* owner)
    : QObject(owner), owner_(owner)
{
}

TQMVirtualZefoSource::~TQMVirtualZefoSource() = default;

void TQMVirtualZefoSource::SetVirtualZefo(TAVirtualZefo* controller) { controller_ = controller; }

void TQMVirtualZefoSource::FileChildrenOf(const QObject& parent)
{
    for (QObject* child : parent.children()) {
        if (child == nullptr)
            continue;
        // A bound control is filed and is still descended into, unless it holds a source of its
        // own.
        if (auto* control = dynamic_cast<TQMZefoBoundControl*>(child))
            lists_[static_cast<std::size_t>(control->GetKind())].push_back({child, control});
        // Checked on each child, never on the parent passed in, so the owner's own source does not
        // stop the scan of the owner.
        const bool hasOwnSource =
            child->findChild<TQMVirtualZefoSource*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
        if (!hasOwnSource)
            FileChildrenOf(*child);
    }
}

void TQMVirtualZefoSource::FindKontrolkiQMIn(QObject* owner)
{
    for (auto& list : lists_)
        list.clear();
    if (owner != nullptr)
        FileChildrenOf(*owner);
}

template <typename Step>
void TQMVirtualZefoSource::ForEachControl(Step step)
{
    // By index: a control's own step may rescan the lists (a form hook that
    // re-initialises the source) or delete a control.
    for (std::size_t kind = 0; kind < lists_.size(); ++kind) {
        for (std::size_t at = 0; at < lists_[kind].size(); ++at) {
            // Read before step runs and not after, since step may clear or regrow the list.
            const TFiledControl& filed = lists_[kind][at];
            if (!filed.object.isNull())
                step(*filed.control);
        }
    }
}

void TQMVirtualZefoSource::Initialize()
{
    // Without a live owner the lists stay as the last scan left them.
    if (owner_)
        FindKontrolkiQMIn(owner_);
    ForEachControl([](TQMZefoBoundControl& control) { control.Initialize(); });
}

void TQMVirtualZefoSource::Process()
{
    ForEachControl([](TQMZefoBoundControl& control) { control.Process(); });
}

std::vector<TQMZefoBoundControl*> TQMVirtualZefoSource::GetControls(EQMZefoKind kind) const
{
    std::vector<TQMZefoBoundControl*> controls;
    for (const TFiledControl& filed : lists_[static_cast<std::size_t>(kind)]) {
        if (!filed.object.isNull())
            controls.push_back(filed.control);
    }
    return controls;
}
