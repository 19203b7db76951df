#pragma once

#include "MessageBoxPresenter.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace apptest {

// Records every message box and answers from a script; once the script is
// used up, with what `unscripted` gives for the box's buttons.
class RecordingPresenter : public zefo::MessageBoxPresenter {
public:
    struct Box {
        QString text;
        QString caption;
        std::uint32_t style;
    };
    using Answerer = int (*)(std::uint32_t style);

    RecordingPresenter(QString title, Answerer unscripted) : title_(std::move(title)), unscripted_(unscripted) {}

    int Present(const QString& text, const QString& caption, std::uint32_t style) override
    {
        boxes.push_back({text, caption, style});
        if (answers.empty())
            return unscripted_(style);
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString ApplicationTitle() const override { return title_; }

    QStringList Texts() const
    {
        QStringList texts;
        for (const Box& box : boxes)
            texts << box.text;
        return texts;
    }

    std::vector<Box> boxes;
    std::deque<int> answers;

private:
    QString title_;
    Answerer unscripted_;
};

} // namespace apptest
