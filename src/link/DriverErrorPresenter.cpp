/*
 * Keeps one process-wide presenter in a function-local static and passes driver messages to it, or
 * to qCritical when none is set or the one set is empty.
 */
#include "DriverErrorPresenter.h"

#include <QtGlobal>

#include <utility>

namespace zefo {

namespace {
DriverErrorPresenter& CurrentPresenter()
{
    static DriverErrorPresenter presenter;
    return presenter;
}
} // namespace

void SetDriverErrorPresenter(DriverErrorPresenter presenter)
{
    CurrentPresenter() = std::move(presenter);
}

void PresentDriverError(const QString& message)
{
    if (const auto& presenter = CurrentPresenter())
        presenter(message);
    else
        qCritical("%s", qUtf8Printable(message));
}

} // namespace zefo
