#pragma once

#include "MessageBoxPresenter.h"

namespace zefo {

// The message box on screen: a modal QMessageBox with the style's buttons,
// icon, default button and stay-on-top flag.
class QtMessageBoxPresenter final : public MessageBoxPresenter {
public:
    int Present(const QString& text, const QString& caption, std::uint32_t style) override;
    QString ApplicationTitle() const override;
};

} // namespace zefo
