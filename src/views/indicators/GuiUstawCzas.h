#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
class TAVirtualZefo;
class TAVirtualZefoScalarParam;

// The service interval: a distance and the distance covered in one engine
// hour give the engine hours to the next service, added to the controller's
// gas running time and written as its service time with the reminder on. The
// first item of the distance list means no service interval.
class TGuiUstawCzas {
public:
    // The most a controller's service-time counter keeps: four bytes of half
    // seconds, a little over 596523 hours.
    static constexpr std::int64_t kLongestServiceSeconds = 0xFFFFFFFFLL / 2;

    TGuiUstawCzas();
    virtual ~TGuiUstawCzas();
    TGuiUstawCzas(const TGuiUstawCzas&) = delete;
    TGuiUstawCzas& operator=(const TGuiUstawCzas&) = delete;

    void SetControls(QDialog* form, QComboBox* distance, QWidget* button, QLineEdit* speed);
    void SetLabels(QLabel* hours, QLabel* minutes, QLabel* seconds);
    void SetVirtualZefo(const std::shared_ptr<TAVirtualZefo>& controller);
    void Process() {}
    // Computes the result from the boxes and shows it.
    void Recalculate();
    void OnFormShow();
    // Writes the result the labels show, then closes the dialog.
    void OnSetClick();
    void ShowForm();

    // What the labels show: nothing computed yet, or the service time.
    struct Result {
        bool shown = false;
        bool reminder = false;
        std::int32_t hours = 0;
        std::int32_t minutes = 0;
        std::int32_t seconds = 0;
        bool bounded = false;
    };
    const Result& GetResult() const { return result_; }

private:
    void Clear();
    void ShowResult();
    void ShowNothing();

    std::shared_ptr<TAVirtualZefo> controller_;
    QPointer<QDialog> form_;
    QPointer<QComboBox> distance_;
    QPointer<QLineEdit> speed_;
    QPointer<QLabel> hours_, minutes_, seconds_;
    TAVirtualZefoScalarParam* serviceTime_ = nullptr;
    TAVirtualZefoScalarParam* gasTime_ = nullptr;
    TAVirtualZefoScalarParam* reminder_ = nullptr;
    Result result_;
    QString noIntervalText_;
    bool wired_ = false;
};
