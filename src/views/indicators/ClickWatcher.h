#pragma once

#include <QObject>

#include <functional>
#include <map>

// Calls a handler when a watched widget is clicked with the primary button
// (pressed and released on it), for widgets that have no click of their own.
class ClickWatcher : public QObject {
public:
    using Handler = std::function<void(QObject* sender)>;

    explicit ClickWatcher(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces the handler of a widget already watched.
    void Watch(QObject* widget, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QObject*, Handler> handlers_;
    QObject* pressed_ = nullptr;
};
