#pragma once

#include "FrameBuilder.h"
#include "TColor.h"

#include <QWidget>

#include <memory>

class QLabel;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;
class TQMVirtualZefoSource;
class TQMZefoLangTranslator;

// One coloured panel in the status area: ignition off (grey), running on
// petrol (blue) or on gas (green). It redraws only when ignition or gas
// valve reports a change.
class TFrameStanSamochoduPanel : public QWidget {
    Q_OBJECT

public:
    explicit TFrameStanSamochoduPanel(QWidget* owner = nullptr);
    ~TFrameStanSamochoduPanel() override;

    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process();

    QLabel* Panel1 = nullptr;
    TQMVirtualZefoSource* QMVirtualZefoSource1 = nullptr;
    TQMZefoLangTranslator* LangTranslator = nullptr;

private:
    void ShowState(const char* captionKey, zefo::TColor background);

    std::shared_ptr<TAVirtualZefo> controller_;
    TAVirtualZefoScalarParam* ignition_ = nullptr;
    TAVirtualZefoScalarParam* gasValve_ = nullptr;
};

namespace zefo {
BuiltFrame BuildFrameStanSamochoduPanel(const FrameHost& host);
} // namespace zefo
