#pragma once

#include "QMZefoBoundControl.h"

#include <QLabel>

// A label with a translated caption; binds no parameter.
class TQMZefoLabel : public QLabel, public TQMZefoBoundControl {
    Q_OBJECT
    Q_PROPERTY(QString vzCaptionTranslate READ GetCaptionTranslate WRITE SetCaptionTranslate)
    Q_PROPERTY(QString vzHintTranslate READ GetHintTranslate WRITE SetHintTranslate)
    Q_PROPERTY(bool ShowHint READ GetShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ GetParentShowHint WRITE SetParentShowHint)

public:
    explicit TQMZefoLabel(QWidget* parent = nullptr);

    EQMZefoKind GetKind() const override { return EQMZefoKind::Label; }
    // Translates the caption key; the hint key only when the label shows its
    // own hint (ShowHint set, ParentShowHint clear).
    void Initialize() override;
    void Process() override {}

    using TQMZefoBoundControl::GetCaptionTranslate;
    using TQMZefoBoundControl::SetCaptionTranslate;

    // Whether the label shows a hint of its own rather than its parent's
    // choice; only stored.
    void SetShowHint(bool show) { showHint_ = show; }
    bool GetShowHint() const { return showHint_; }
    void SetParentShowHint(bool parentShowHint) { parentShowHint_ = parentShowHint; }
    bool GetParentShowHint() const { return parentShowHint_; }

private:
    bool showHint_ = false;
    bool parentShowHint_ = true;
};
