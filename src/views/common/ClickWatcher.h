#pragma once

#include <QObject>

#include <functional>
#include <map>

// Calls a handler when a watched widget is clicked with the primary button
// (pressed and released on it; other buttons do nothing), or at once when it
// is pressed with any mouse button, for widgets that have no click of their own.
// A disabled widget is neither clicked nor pressed.
class ClickWatcher : public QObject {
public:
    using Handler = std::function<void(QObject* sender)>;
    enum class ETrigger { Click, Press };

    explicit ClickWatcher(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces the handler of a widget already watched.
    void Watch(QObject* widget, Handler handler, ETrigger trigger = ETrigger::Click);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        Handler handler;
        ETrigger trigger;
    };
    std::map<QObject*, Watched> handlers_;
    QObject* pressed_ = nullptr;
};
