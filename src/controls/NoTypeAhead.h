#pragma once

#include <QString>

// A grid of cells as an item view, without the view's type-ahead: a typed
// character does not move the current cell to a row whose text starts with
// it. The keys the grid itself knows work as the view has them.
template <typename View>
class TNoTypeAhead : public View {
public:
    using View::View;

    void keyboardSearch(const QString&) override {}
};
