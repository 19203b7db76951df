/*
 * Builds the parameter dump page. A dump button and a read-only text field sit in a panel, with
 * the button wired to write its output into the field and to take its device from the host's
 * source. The page is registered under the parameter tab view. Its device and language callbacks
 * only re-set the button caption from text id 10.
 */
#include "ParameterDumpPage.h"

#include "KontrolerAplikacjiMarki.h"
#include "QMVirtualZefoInfo.h"

#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zefo {

BuiltFrame BuildParameterDumpPage(const FrameHost& host)
{
    // The page owns the layouts and widgets through Qt parenting. The page itself leaves in the
    // returned frame.
    auto page = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(page.get());
    auto* panel = new QWidget(page.get());
    panel->setObjectName(QStringLiteral("PanelTabParametry"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* button = new TQMVirtualZefoInfo(panel);
    button->setObjectName(QStringLiteral("ButtonParameterDump"));
    auto* memo = new QTextEdit(panel);
    memo->setObjectName(QStringLiteral("MemoParameterDump"));
    memo->setReadOnly(true);
    button->SetOutput(memo);
    button->SetVirtualZefoSource(&host.source);
    button->SetClearMemoAtStart(true);
    inner->addWidget(button, 0, Qt::AlignLeft);
    inner->addWidget(memo, 1);
    column->addWidget(panel);

    // The guarded pointer makes the caption update a no-op once the button is deleted, since the
    // callbacks can outlive it.
    const auto caption = [shown = QPointer<TQMVirtualZefoInfo>(button)] {
        if (shown)
            shown->setText(_LANG(QStringLiteral("10")));
    };
    BrandView view;
    view.widget = page.get();
    view.setVirtualZefo = [caption](const std::shared_ptr<TAVirtualZefo>&) { caption(); };
    view.setLanguageFile = [caption](const QString&) { caption(); };
    BuiltFrame built{std::move(page), {}};
    built.registrations.emplace_back(EBrandView::FrameTabParametry, std::move(view));
    return built;
}

} // namespace zefo
