/*
 * Keeps a list of guarded pointers to controls and applies changes to all of them at once:
 * enabling, click handlers, a font charset property and a snapshot of geometry and font sizes.
 * AddControl also adds every descendant widget of the control, ahead of the earlier entries, and
 * puts the control itself at the end. Entries whose objects have been deleted stay in the list,
 * but GetControls skips them, and every bulk operation goes through GetControls.
 */
#include "VCLControlsChanger.h"

#include <QApplication>
#include <QTabWidget>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace {

// Every widget inside `parent`, depth first, each before its own children.
void CollectChildren(const QWidget& parent, std::vector<QPointer<QObject>>& into)
{
    // Only QWidget children are followed; other QObject children and their subtrees are skipped.
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        into.emplace_back(widget);
        CollectChildren(*widget, into);
    }
}

} // namespace

void TVCLControlsChanger::AddControl(QObject* component)
{
    if (!component)
        return;
    std::vector<QPointer<QObject>> collected;
    if (const auto* widget = qobject_cast<QWidget*>(component))
        CollectChildren(*widget, collected);
    // Descendants go to the front, before entries added earlier, and the component goes to the
    // back; for example, adding A with child B after X gives B, X, A.
    list_.insert(list_.begin(), collected.begin(), collected.end());
    list_.emplace_back(component);
}

void TVCLControlsChanger::AddControls(const std::vector<QObject*>& components)
{
    for (QObject* component : components)
        AddControl(component);
}

void TVCLControlsChanger::RemoveControl(const QObject* control)
{
    if (!control)
        return;
    // Removes every entry for the control, duplicates included, but not the descendants that
    // AddControl added with it.
    std::erase_if(list_, [control](const QPointer<QObject>& entry) { return entry.data() == control; });
}

std::vector<QObject*> TVCLControlsChanger::GetControls() const
{
    std::vector<QObject*> controls;
    // A QPointer becomes null when its object is deleted, so deleted controls drop out here.
    for (const QPointer<QObject>& entry : list_)
        if (entry)
            controls.push_back(entry.data());
    return controls;
}

void TVCLControlsChanger::SetEnabled(bool enabled)
{
    for (QObject* object : GetControls())
        if (auto* widget = qobject_cast<QWidget*>(object))
            widget->setEnabled(enabled);
}

void TVCLControlsChanger::SetOnClick(const TVCLControlWrapper::ClickHandler& handler)
{
    // Earlier wrappers are destroyed, so each call starts a fresh set with one wrapper per widget.
    clickWrappers_.clear();
    for (QObject* object : GetControls())
        if (auto* widget = qobject_cast<QWidget*>(object)) {
            auto wrapper = std::make_unique<TVCLControlWrapper>(widget);
            wrapper->SetOnClick(handler);
            clickWrappers_.push_back(std::move(wrapper));
        }
}

void TVCLControlsChanger::SetFontCharset(std::uint8_t charset)
{
    for (QObject* object : GetControls()) {
        // Widgets get the font charset and the application object gets only the menu charset; any
        // other object is left alone.
        if (object->isWidgetType())
            object->setProperty(FontCharsetProperty, charset);
        else if (object == QCoreApplication::instance())
            object->setProperty(MenuFontCharsetProperty, charset); // the menu font only
    }
}

void TVCLControlsChanger::TakeSnapshot()
{
    snapshot_.clear();
    for (QObject* object : GetControls()) {
        // The application object is recorded as the screen, with its fonts read only when it is a
        // QApplication.
        if (object == QCoreApplication::instance()) {
            auto screen = std::make_unique<TVCLScreenProperties>();
            screen->Object = object;
            screen->Name = QStringLiteral("obraz - Screen");
            if (qobject_cast<QApplication*>(object)) {
                screen->HintFontSize = QApplication::font("QToolTip").pointSize();
                screen->IconFontSize = QApplication::font("QListView").pointSize();
                screen->MenuFontSize = QApplication::font("QMenu").pointSize();
            }
            // The screen's general font size is taken from the hint font size.
            screen->FontSize = screen->HintFontSize;
            snapshot_.push_back(std::move(screen));
            continue;
        }
        const auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            continue;
        auto record = std::make_unique<TVCLObjectProperties>();
        record->Object = widget;
        record->Name = widget->objectName();
        record->Left = widget->x();
        record->Top = widget->y();
        record->Width = widget->width();
        record->Height = widget->height();
        if (const QWidget* parent = widget->parentWidget()) {
            // Room from the widget's top-left corner to its parent's bottom and right edges; for
            // example, y 40 in a parent 300 high leaves 260 below. Without a parent these fields
            // are not set.
            record->RoomBelow = parent->height() - widget->y();
            record->RoomRight = parent->width() - widget->x();
        }
        record->MaxHeight = widget->maximumHeight();
        record->MaxWidth = widget->maximumWidth();
        record->MinHeight = widget->minimumHeight();
        record->MinWidth = widget->minimumWidth();
        record->FontSize = widget->font().pointSize();
        // Only tab widgets record the height of their tab bar.
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            record->TabHeight = tabs->tabBar()->height();
        snapshot_.push_back(std::move(record));
    }
}
